// The movie frame picker on a minute of 640 x 480 MPEG-4 with a key frame every 100 frames,
// in AVI (frames counted from its index) and in an MPEG program stream (counted by reading
// every packet): opening the movie, the 16 thumbnails and a scroll move to a new preview.
// Each grab includes the picker's 10 ms pause after a frame.

#include "BenchSupport.h"

#include "support/TestMovies.h"

#include "controls/USpinEdit.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "materials/FImageBrowser.h"
#include "materials/FMPSelect.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollBar.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int MovieFrames = 60 * 25;

// The benchmarks' argument "mpg": 0 for the AVI movie, 1 for the MPEG one.

class TMovies {
public:
    TMovies()
    {
        for (const auto& [kind, name] : {std::pair{TTestMovieKind::Mpeg4Avi, "minute.avi"},
                                         std::pair{TTestMovieKind::Mpeg4Mpg, "minute.mpg"}}) {
            Paths.push_back(FDir.filePath(QString::fromLatin1(name)));
            WriteTestMovie(Paths.back(), {kind, MovieFrames, 640, 480, 100, false});
        }
    }
    std::vector<QString> Paths;

private:
    QTemporaryDir FDir;
};

const QString& MoviePath(int index)
{
    static TMovies movies;
    return movies.Paths[static_cast<size_t>(index)];
}

vcl::TApplication& BenchApplication()
{
    static vcl::TApplication application(nullptr);
    return application;
}

std::unique_ptr<TfrmMPSelect> PickerOn(const QString& movie, benchmark::State& state)
{
    BenchApplication();
    auto picker = std::make_unique<TfrmMPSelect>(nullptr);
    if (!picker->SetMovie(movie))
        state.SkipWithError("the movie does not open");
    return picker;
}

void BM_SetMovie(benchmark::State& state)
{
    const QString& movie = MoviePath(static_cast<int>(state.range(0)));
    BenchApplication();
    for (auto _ : state) {
        state.PauseTiming();
        auto picker = std::make_unique<TfrmMPSelect>(nullptr);
        state.ResumeTiming();
        if (!picker->SetMovie(movie))
            state.SkipWithError("the movie does not open");
        state.PauseTiming();
        picker.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SetMovie)->ArgName("mpg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SixteenThumbnails(benchmark::State& state)
{
    auto picker = PickerOn(MoviePath(static_cast<int>(state.range(0))), state);
    picker->sePictureCount->SetValue(16);
    TCustomImagePack& thumbnails = picker->frmImageBrowser->Thumbnails();
    for (auto _ : state) {
        picker->ipFrame->Refresh();
        picker->ipThumbnail->Refresh(); // and with it the browser's thumbnails
        for (int i = 0; i < 16; ++i) {
            TPictureEx picture;
            thumbnails.GetImage(picture, i);
            benchmark::DoNotOptimize(picture.Bitmap()->Handle());
        }
    }
}
BENCHMARK(BM_SixteenThumbnails)->ArgName("mpg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each move lands on another frame between key frames (up to 99 frames after one).
void BM_ScrollToNewPreview(benchmark::State& state)
{
    auto picker = PickerOn(MoviePath(static_cast<int>(state.range(0))), state);
    picker->frmImageBrowser->SetSelectedIndex(1);
    int frame = 0;
    for (auto _ : state) {
        frame = (frame + 397) % MovieFrames;
        picker->sbFrame->SetPosition(frame);
        picker->ApplicationIdle();
        TPictureEx preview;
        picker->ipPreview->GetImage(preview, 0);
        benchmark::DoNotOptimize(preview.Bitmap()->Handle());
    }
}
BENCHMARK(BM_ScrollToNewPreview)->ArgName("mpg")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
