// The music-disc import as the user meets it: OK in the import dialog (several-albums mode)
// with the test importer that finds ten albums of twenty tracks, the result dialog taken
// at once, and the albums stored; and the drive check the dialogs make every 500 ms on
// the GUI thread.

#include "BenchSupport.h"

#include "albums/FMusicDiscImport.h"
#include "albums/FMusicDiscResult.h"
#include "albums/UAlbumInfo.h"
#include "foundation/UAppFrame.h"
#include "foundation/UVQAppFrameClient.h"
#include "platform/core/NativePath.h"
#include "platform/optical/OpticalDrives.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

// A program folder whose plug-in folder holds the importer of ten albums, a disc image as
// the only drive and the host object.
class TMusicDiscData {
public:
    TMusicDiscData() : FApplication(std::make_unique<vcl::TApplication>(nullptr))
    {
        qputenv("LABELDESIGNER_REGISTRY_DIR", FFolder.filePath(QStringLiteral("registry")).toUtf8());
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\MusicDiscBench"));
        FFrame->Loaded();
        FFrame->Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(FFolder.path()) + '\\');
        QDir(FFolder.path()).mkdir(QStringLiteral("Plugins"));
        QFile::link(QStringLiteral(LD_TEST_PLUGIN_DIR "/music-11.so"), FFolder.filePath(QStringLiteral("Plugins/ten.so")));
        QFile image(Image());
        image.open(QIODevice::WriteOnly);
        image.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
        image.close();
        qputenv(vcl::OpticalDrivesVariable, Image().toLocal8Bit());
        AppFrameClient() = new TVQAppFrameClient;
    }
    ~TMusicDiscData() { AppFrameClient().Reset(); }
    QString Image() const { return FFolder.filePath(QStringLiteral("disc.cue")); }
    QString Store(int n) const { return vcl::FromNativePath(FFolder.filePath(QStringLiteral("Albums%1.dat").arg(n))); }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TAppFrame> FFrame;
};

TMusicDiscData& Data()
{
    static TMusicDiscData data;
    return data;
}

// Takes the result dialog with OK as soon as it is up.
void AcceptResults()
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
        if (auto* result = qobject_cast<TfrmResult*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            result->btnOk->click();
        }
    });
    poll->start(0);
}

void BM_ImportOkToAlbums(benchmark::State& state)
{
    TMusicDiscData& data = Data();
    auto dialog = std::make_unique<TfrmMusicDiscImport>(nullptr);
    dialog->MultiSelect = true;
    dialog->AfterConstruction();
    static int run = 0; // a fresh store each time, over every run of the benchmark
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<TAlbums>(data.Store(run++), false);
        dialog->SetModalResult(vcl::mrNone);
        state.ResumeTiming();
        AcceptResults();
        dialog->btnOk->click();
        dialog->AddAlbumsTo(*store);
        if (store->GetCount() != 10 || store->GetAlbum(9)->TrackCount() != 20) {
            state.SkipWithError("the albums were not stored");
            break;
        }
    }
}
BENCHMARK(BM_ImportOkToAlbums)->Unit(benchmark::kMillisecond);

void BM_IsDriveReady(benchmark::State& state)
{
    const QString image = Data().Image();
    for (auto _ : state)
        benchmark::DoNotOptimize(vcl::IsDriveReady(image));
}
BENCHMARK(BM_IsDriveReady)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
