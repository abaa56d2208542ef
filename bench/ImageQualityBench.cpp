// The picture pages on a 4000 x 3000 JPEG photo, offscreen, as the user meets them:
// - StyleThumbnails: the image-quality page's style browser takes the photo
//   (SetSourceImage: the reduced sample, decoded at a reduced scale) until its eight
//   style thumbnails of "Effect.dat" have arrived from the loader thread;
// - ClipDragEnd: the end of a drag of the clip rectangle on the image clip page, from the
//   release through the clip filter's change to the repainted clip editor.
// Each should stay under 200 ms.

#include "BenchSupport.h"

#include "editor/properties/FClipEditor.h"
#include "editor/properties/FEffectStyleBrowser.h"
#include "editor/properties/UClipEditor.h"

#include "materials/FImageBrowser.h"

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UGhost.h"
#include "document/draw/URectGhost.h"
#include "foundation/UAppFrame.h"
#include "foundation/UGeometry.h"
#include "imaging/UCanvas.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;

// The number of sections is fixed at eight in StyleThumbnails, so a style added or removed here
// changes the 8s there too.
const char* const EffectStyles = "[S1]\r\nTitle=標準\r\n[S2]\r\nTitle=明るく\r\nBrightness=30\r\n"
                                 "[S3]\r\nTitle=暗く\r\nBrightness=-30\r\n[S4]\r\nTitle=くっきり\r\nFocus=-3\r\n"
                                 "[S5]\r\nTitle=ソフト\r\nFocus=5\r\n[S6]\r\nTitle=白黒\r\nColor=$FFFFFF\r\n"
                                 "[S7]\r\nTitle=セピア\r\nColor=$6680A0\r\n[S8]\r\nTitle=青\r\nColor=$C08040\r\n";

// The units the pages need, a program folder holding "Effect.dat", and the photo.
class TPageUnits {
public:
    TPageUnits() : FApplication(std::make_unique<vcl::TApplication>(nullptr))
    {
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeGhostList();
        InitializeDesignerList();
        InitializeActionHistory();
        RegisterRectGhostDesigner();
        QFile styles(FFolder.filePath(QStringLiteral("Effect.dat")));
        if (!styles.open(QIODevice::WriteOnly) || styles.write(vcl::ToCp932(QString::fromUtf8(EffectStyles))) <= 0)
            qFatal("Effect.dat could not be written");
        styles.close();
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Loaded();
        FFrame->Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(FFolder.path()) + QLatin1Char('\\'));
        FFrame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
        FFrame->SetCDPath(QString());

        // The pixels go through the JPEG encoder so that Photo is given a compressed picture; a
        // plain bitmap would leave no decoding to time.
        const auto shapes = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, PhotoWidth, PhotoHeight, 7);
        vcl::TJPEGImage jpeg;
        jpeg.Assign(shapes.get());
        jpeg.Compress();
        TPictureEx photo;
        photo.SetGraphic(&jpeg);
        Photo.SetPicture(&photo);
    }
    // The frame goes before the units it was built on, and those are finalized in the reverse of
    // their initialization. The application and the temporary folder are members, so they outlive
    // this body, the folder longest of the two.
    ~TPageUnits()
    {
        FFrame.reset();
        FinalizeActionHistory();
        FinalizeDesignerList();
        FinalizeGhostList();
        FinalizeSafetyBitmap();
    }

    TImageData Photo;

private:
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TAppFrame> FFrame;
};

TPageUnits& Units()
{
    // Built on the first call, which both benchmarks make ahead of their loops, so encoding the
    // 12-megapixel photo is not timed.
    static TPageUnits units;
    return units;
}

void StyleThumbnails(benchmark::State& state)
{
    TImageData& photo = Units().Photo;
    TfrmEffectStyleBrowser browser(nullptr);
    browser.AfterConstruction();
    browser.resize(420, 520);
    browser.show();
    // An error set before the loop makes it run no iteration, so eight indexes are not polled in a
    // list of another length.
    if (browser.Styles().size() != 8)
        state.SkipWithError("the eight styles were not read");
    // Fitting first to the sample and then to 98 x 88 carries the rounding of the sample's sides
    // into the expected size. At 4:3 the width is the bound: 98 wide gives 73.5 high, under 88.
    const vcl::TRect sample = AspectFitRect({0, 0, PhotoWidth, PhotoHeight}, TfrmEffectStyleBrowser::SampleSize,
                                            TfrmEffectStyleBrowser::SampleSize);
    const vcl::TRect thumbnail = AspectFitRect(sample, 98, 88);
    // A thumbnail is known by its size alone, and one mismatch among the eight means waiting on.
    // From the second iteration the old thumbnails would match too, so the timing relies on
    // SetSourceImage discarding them.
    const auto arrived = [&] {
        for (int i = 0; i < 8; ++i) {
            const TPictureEx* picture = browser.Browser->Thumbnails().GetCachedPicture(i);
            if (picture->Width() != RectWidth(thumbnail) || picture->Height() != RectHeight(thumbnail))
                return false;
        }
        return true;
    };
    for (auto _ : state) {
        browser.SetSourceImage(&photo);
        do {
            browser.Browser->ListView1->repaint();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        } while (!arrived());
    }
}
// Wall-clock time, because this thread's CPU time would leave out the loader thread's work.
BENCHMARK(StyleThumbnails)->Unit(benchmark::kMillisecond)->UseRealTime();

void Send(QWidget& site, QEvent::Type type, QPoint p, Qt::MouseButtons buttons)
{
    // In Qt a move has no causing button. The buttons argument is the state after the event, which
    // is why a release is sent with NoButton.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(p), site.mapToGlobal(QPointF(p)), button, buttons, Qt::NoModifier);
    // sendEvent returns after the handlers have run, which lets ClipDragEnd time the release.
    QApplication::sendEvent(&site, &event);
}

void ClipDragEnd(benchmark::State& state)
{
    TImageData& photo = Units().Photo;
    vcl::TForm host(nullptr);
    host.resize(400, 360);
    auto* page = new TfrmClipEditor(&host);
    page->AfterConstruction();
    page->setParent(&host);
    page->SetImageData(&photo);
    page->show();
    host.show();
    QCoreApplication::processEvents();
    // Leaves 1000 pixels free at the left and right and 750 above and below, so a drag can go
    // either way.
    photo.ClipFilter()->SetClipRect({1000, 750, 3000, 2250});
    TClipEditor& editor = *page->ClipEditor;
    editor.repaint();
    int shift = 8;
    vcl::TRect before = photo.ClipFilter()->ClipRect();
    for (auto _ : state) {
        const vcl::TRect r = editor.LogRectToDev(editor.ClipObject()->LogRect());
        const QPoint from((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        const QPoint to = from + QPoint(shift, 0);
        // Alternating +8 and -8 turns the clip back on every second drag, so it does not creep to
        // the photo's edge over many iterations.
        shift = -shift;
        Send(editor, QEvent::MouseButtonPress, from, Qt::LeftButton);
        Send(editor, QEvent::MouseMove, to, Qt::LeftButton);
        QElapsedTimer clock;
        clock.start();
        Send(editor, QEvent::MouseButtonRelease, to, Qt::NoButton);
        // repaint paints before it returns; update would only queue the painting, and the clock
        // would miss it.
        editor.repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        // An unchanged clip would mean timing a drag that did nothing. SkipWithError does not
        // leave the loop, hence the break.
        if (photo.ClipFilter()->ClipRect() == before) {
            state.SkipWithError("the drag did not move the clip");
            break;
        }
        before = photo.ClipFilter()->ClipRect();
    }
}
BENCHMARK(ClipDragEnd)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
