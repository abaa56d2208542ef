// The thumbnail pipeline of the material browsers: 1,000 JPEG photos of 1600 x 1200 in a
// folder image pack, produced by the loader thread through the image cache's thumbnail
// loader, collected on the GUI thread one result per event as the loader posts them, page
// after page of 40 as each page fills (a user scrolling down); each collected picture is
// rendered into a thumbnail of size 100 as the browser does. Cold: an empty image cache;
// warm: the cache the cold run filled. Counters: seconds to the first thumbnail, to the
// first page and to all; the longest step of the event loop (taking one result) in
// milliseconds; the growth of the peak resident memory in megabytes.
// The browser runs: the same photos in the thumbnail browser itself, shown (offscreen) and
// painted after every event-loop pass; when every thumbnail in sight has arrived, the list
// scrolls to the next screenful. The page is the first screenful; a step is one pass of the
// event loop with its painting.
#include "BenchSupport.h"
#include "BrowserSight.h"

#include "app/DMain.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageBrowserLoader.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UImageCache.h"
#include "imaging/UPictureEx.h"
#include "imaging/UPictureUtil.h"

#include "foundation/UGeometry.h"

#include "platform/core/NativePath.h"
#include "platform/pictures/JpegCodec.h"
#include "platform/ui/ListView.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>

namespace {

constexpr int Photos = 1000;
constexpr int PhotoWidth = 1600;
constexpr int PhotoHeight = 1200;
constexpr int PageSize = 40;
constexpr int ThumbnailSize = 100;

// The photos, written once per run of the program. The cache keeps files whose folder names
// have 31 characters at most, which the default temporary names exceed.
const QTemporaryDir& PhotoFolder()
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/photos-XXXXXX"));
    static const bool written = [] {
        vcl::TDibSection dib(PhotoWidth, PhotoHeight, vcl::TPixelFormat::pf24bit);
        for (int n = 0; n < Photos; ++n) {
            bench::ForEachPixel24(dib, PhotoWidth, PhotoHeight, [n](int x, int y, uint8_t* p) {
                p[0] = static_cast<uint8_t>(x / 7 + n);
                p[1] = static_cast<uint8_t>(y / 5);
                p[2] = static_cast<uint8_t>((x + y + 3 * n) / 11);
            });
            QFile file(folder.filePath(QStringLiteral("photo%1.jpg").arg(n, 4, 10, QLatin1Char('0'))));
            if (!file.open(QIODevice::WriteOnly) || file.write(vcl::EncodeJpeg(dib, 85, false, false)) <= 0)
                return false;
        }
        return true;
    }();
    if (!written)
        qFatal("the photos could not be written");
    return folder;
}

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

struct TFigures {
    double First = 0;
    double FirstPage = 0;
    double All = 0;
    double LongestStep = 0;
};

// The photos' folder pack, loading through the image cache in CacheFile.
struct TPhotoPack {
    explicit TPhotoPack(const QString& cacheFile)
    {
        Cache.Open(cacheFile, false);
        Pack.OnFileLoad = [this](vcl::TObject*, const QString& fileName, vcl::TPicture* picture) {
            LoadThumbnail(Cache, fileName, picture);
        };
        Pack.SetFileMask(vcl::FromNativePath(PhotoFolder().path()) + QStringLiteral("\\*.jpg"));
    }

    TImageCacheStorage Cache;
    TFolderImagePack Pack{nullptr};
};

// One pass over every photo with the cache in CacheFile.
TFigures Browse(const QString& cacheFile)
{
    TPhotoPack source(cacheFile);
    TFolderImagePack& pack = source.Pack;

    TFigures figures;
    QEventLoop loop;
    QObject receiver;
    TImageLoadThread loader;
    QElapsedTimer clock;
    int collected = 0;
    int requested = 0;
    const auto requestPage = [&] {
        const int end = std::min(requested + PageSize, Photos);
        // The rows of a page are drawn top to bottom: the last one is the newest request.
        for (int i = end - 1; i >= requested; --i)
            loader.RequestImage(i);
        requested = end;
    };
    std::function<void()> collect = [&] {
        QElapsedTimer step;
        step.start();
        TPictureEx picture;
        bool failed = false;
        if (loader.TakeResult(picture, failed) >= 0) {
            // The thumbnail as the browser renders it: fitted into (size - 2) x (size - 12).
            const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, picture.Width(), picture.Height()},
                                                    ThumbnailSize - 2, ThumbnailSize - 12);
            vcl::TBitmap thumbnail;
            thumbnail.SetPixelFormat(vcl::TPixelFormat::pf24bit);
            thumbnail.SetSize(std::max(1, fitted.Right - fitted.Left), std::max(1, fitted.Bottom - fitted.Top));
            RenderPictureToBitmap(&picture, &thumbnail, vcl::clNone, vcl::clWhite, true);
            ++collected;
            if (collected == 1)
                figures.First = clock.nsecsElapsed() / 1e9;
            if (collected == PageSize)
                figures.FirstPage = clock.nsecsElapsed() / 1e9;
            if (collected == requested && requested < Photos)
                requestPage();
        }
        figures.LongestStep = std::max(figures.LongestStep, step.nsecsElapsed() / 1e6);
        if (collected == Photos)
            loop.quit();
        else if (loader.HasResults())
            QMetaObject::invokeMethod(&receiver, collect, Qt::QueuedConnection);
    };
    loader.OnResultPosted = [&] { QMetaObject::invokeMethod(&receiver, collect, Qt::QueuedConnection); };
    loader.SetImagePack(&pack);
    clock.start();
    requestPage();
    loop.exec();
    figures.All = clock.nsecsElapsed() / 1e9;
    loader.Stop();
    return figures;
}

// Whether image Index shows its own thumbnail, not the pending one.
bool Arrived(TfrmImageBrowser& browser, int index, const vcl::TRect& photoThumbnail)
{
    const TPictureEx* picture = browser.Thumbnails().GetCachedPicture(index);
    return picture->Width() == photoThumbnail.Right - photoThumbnail.Left
        && picture->Height() == photoThumbnail.Bottom - photoThumbnail.Top;
}

TFigures BrowseInBrowser(const QString& cacheFile)
{
    TPhotoPack source(cacheFile);
    TFolderImagePack& pack = source.Pack;
    const vcl::TRect photoThumbnail = AspectFitRect(vcl::TRect{0, 0, PhotoWidth, PhotoHeight}, ThumbnailSize - 2, ThumbnailSize - 12);

    TFigures figures;
    TfrmImageBrowser browser(nullptr);
    browser.resize(513, 383);
    browser.SetImagePack(&pack);
    browser.SetThumbnailSize(ThumbnailSize);
    browser.show();
    QElapsedTimer clock;
    clock.start();
    browser.FillItems();
    int arrived = 0; // the items before it have all arrived
    while (arrived < Photos && clock.elapsed() < 600000) {
        QElapsedTimer step;
        step.start();
        QCoreApplication::processEvents();
        browser.ListView1->grab();
        figures.LongestStep = std::max(figures.LongestStep, step.nsecsElapsed() / 1e6);
        if (figures.First == 0 && Arrived(browser, 0, photoThumbnail))
            figures.First = clock.nsecsElapsed() / 1e9;
        const std::vector<int> sight = bench::ItemsInSight(browser);
        const bool all = !sight.empty()
            && std::all_of(sight.begin(), sight.end(), [&](int i) { return Arrived(browser, i, photoThumbnail); });
        if (!all)
            continue;
        if (figures.FirstPage == 0)
            figures.FirstPage = clock.nsecsElapsed() / 1e9;
        arrived = sight.back() + 1;
        if (arrived < Photos)
            browser.ListView1->Items()->Item(std::min(Photos - 1, arrived + static_cast<int>(sight.size()) - 1))->MakeVisible();
    }
    figures.All = clock.nsecsElapsed() / 1e9;
    browser.StopLoader();
    return figures;
}

void Report(benchmark::State& state, const TFigures& figures, double memoryBefore)
{
    state.counters["first_s"] = figures.First;
    state.counters["page_s"] = figures.FirstPage;
    state.counters["all_s"] = figures.All;
    state.counters["step_max_ms"] = figures.LongestStep;
    state.counters["peak_growth_MB"] = PeakMegabytes() - memoryBefore;
}

// One pass with an empty image cache: Browse is the pipeline or the browser form.
template <TFigures (*Browse)(const QString&)> void BrowseCold(benchmark::State& state)
{
    PhotoFolder();
    for (auto _ : state) {
        QTemporaryDir cacheFolder;
        const double before = PeakMegabytes();
        Report(state, Browse(vcl::FromNativePath(cacheFolder.filePath(QStringLiteral("cache.ic")))), before);
    }
}

// One pass with the image cache a first pass filled.
template <TFigures (*Browse)(const QString&)> void BrowseWarm(benchmark::State& state)
{
    PhotoFolder();
    QTemporaryDir cacheFolder;
    const QString cacheFile = vcl::FromNativePath(cacheFolder.filePath(QStringLiteral("cache.ic")));
    Browse(cacheFile);
    for (auto _ : state) {
        const double before = PeakMegabytes();
        Report(state, Browse(cacheFile), before);
    }
}

BENCHMARK(BrowseCold<Browse>)->Name("BM_ThumbnailBrowserCold")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BrowseWarm<Browse>)->Name("BM_ThumbnailBrowserWarm")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BrowseCold<BrowseInBrowser>)->Name("BM_ThumbnailBrowserFormCold")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BrowseWarm<BrowseInBrowser>)->Name("BM_ThumbnailBrowserFormWarm")->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
