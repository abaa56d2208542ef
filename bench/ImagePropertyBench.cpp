// The image property dialog on a 4000 x 3000 JPEG photo, offscreen, as the user meets it:
// - FirstPreview: from LoadObject of an image object placed on a site to the first drawn
//   preview (the dialog is shown, as in its modal run);
// - TransparentPick: a click of the eyedropper on the "イラスト" page, alternating between
//   two colours, to the refreshed preview;
// - ClipChange: a new clip rectangle, alternating between two, to the refreshed preview.
// The first preview should come well under 500 ms, each refresh under 100 ms.

#include "BenchSupport.h"

#include "editor/properties/FIllustProperty.h"
#include "editor/properties/FPreviewImageObject.h"
#include "editor/properties/FTransparentEditor.h"

#include "controls/UImagePanel.h"
#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/draw/URectGhost.h"
#include "document/objects/ULOImage.h"
#include "foundation/UAppFrame.h"
#include "imaging/UCanvas.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "platform/core/NativePath.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int PhotoWidth = 4000;
constexpr int PhotoHeight = 3000;

// The units the dialog needs, an empty program folder, and a site holding the photo as an
// image object.
class TDialogUnits {
public:
    TDialogUnits() : FApplication(std::make_unique<vcl::TApplication>(nullptr))
    {
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeGhostList();
        InitializeDesignerList();
        InitializeActionHistory();
        RegisterRectGhostDesigner();
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Loaded();
        FFrame->Macro()->SetValues(QStringLiteral("ExeDir"), vcl::FromNativePath(FFolder.path()) + QLatin1Char('\\'));
        FFrame->Macro()->SetValues(QStringLiteral("SysApplicationFolder"), QString());
        FFrame->SetCDPath(QString());

        FHost = std::make_unique<vcl::TForm>(nullptr);
        Site = new TDrawSite(FHost.get());
        Site->setParent(FHost.get());
        Site->SetLogSize(1500, 1500);
        const auto shapes = bench::ShapesWithNoise(vcl::TPixelFormat::pf24bit, PhotoWidth, PhotoHeight, 7);
        vcl::TJPEGImage jpeg;
        jpeg.Assign(shapes.get());
        jpeg.Compress();
        TPictureEx photo;
        photo.SetGraphic(&jpeg);
        Image = new TLOWizardImage(Site);
        Image->ImageData()->SetPicture(&photo);
        Image->SetLogRect(vcl::TRect{100, 100, 900, 700});
        Site->AddObject(Image);
    }
    ~TDialogUnits()
    {
        FHost.reset();
        FFrame.reset();
        FinalizeActionHistory();
        FinalizeDesignerList();
        FinalizeGhostList();
        FinalizeSafetyBitmap();
    }

    TDrawSite* Site = nullptr;
    TLOImage* Image = nullptr;

private:
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TAppFrame> FFrame;
    std::unique_ptr<vcl::TForm> FHost;
};

TDialogUnits& Units()
{
    static TDialogUnits units;
    return units;
}

std::unique_ptr<TfrmIllustProperty> ShownDialog()
{
    auto dialog = std::make_unique<TfrmIllustProperty>(nullptr);
    dialog->AfterConstruction();
    dialog->show();
    QCoreApplication::processEvents();
    return dialog;
}

bool PreviewDrawn(const TfrmIllustProperty& dialog)
{
    const TfrmPreviewImageObject& preview = *dialog.frmPreview;
    return !preview.Marked() && !preview.ipEffect->Picture()->Graphic()->Empty();
}

void FirstPreview(benchmark::State& state)
{
    TLOImage* image = Units().Image;
    for (auto _ : state) {
        state.PauseTiming();
        auto dialog = ShownDialog();
        state.ResumeTiming();
        dialog->LoadObject(image);
        while (!PreviewDrawn(*dialog))
            QCoreApplication::processEvents();
        state.PauseTiming();
        dialog.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(FirstPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// Runs Change on a loaded dialog, timing each change to the refreshed preview.
template <typename TChange>
void TimeRefresh(benchmark::State& state, TChange change)
{
    auto dialog = ShownDialog();
    dialog->LoadObject(Units().Image);
    QCoreApplication::processEvents();
    TImageData& data = *dialog->WorkingImageData();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        QElapsedTimer clock;
        clock.start();
        const vcl::TColor before = data.TransparentColor();
        const vcl::TRect clipBefore = data.ClipFilter()->ClipRect();
        change(*dialog, flip);
        dialog->frmPreview->ipEffect->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!PreviewDrawn(*dialog) || (data.TransparentColor() == before && data.ClipFilter()->ClipRect() == clipBefore)) {
            state.SkipWithError("the change did not reach the preview");
            break;
        }
    }
}

void TransparentPick(benchmark::State& state)
{
    TimeRefresh(state, [](TfrmIllustProperty& dialog, bool flip) {
        TfrmTransparentEditor& page = *dialog.frmTransparent;
        const vcl::TRect r = page.ipImage->ImageRect();
        // The shapes' background at the top left, a shape in the middle.
        page.PickColor(flip ? r.Left + 2 : (r.Left + r.Right) / 2, flip ? r.Top + 2 : (r.Top + r.Bottom) / 2);
    });
}
BENCHMARK(TransparentPick)->Unit(benchmark::kMillisecond)->UseManualTime();

void ClipChange(benchmark::State& state)
{
    TimeRefresh(state, [](TfrmIllustProperty& dialog, bool flip) {
        TClipFilter clip;
        clip.Assign(dialog.WorkingImageData()->ClipFilter());
        clip.SetClipRect(flip ? vcl::TRect{500, 400, 3500, 2600} : vcl::TRect{0, 0, 2000, 3000});
        dialog.WorkingImageData()->SetClipFilter(&clip);
    });
}
BENCHMARK(ClipChange)->Unit(benchmark::kMillisecond)->UseManualTime();

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
