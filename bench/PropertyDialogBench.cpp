// The property dialogs as the user meets them: opening the text dialog on a 30-line
// outlined, shadowed and distorted text, the preview's answer to one keystroke, recording
// a 12-megapixel picture fill in the colour history, and building and drawing the
// history menu of ten such entries.

#include "BenchSupport.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FTextEdit.h"
#include "editor/properties/FTextProperty.h"
#include "editor/properties/UCDDFile.h"
#include "editor/properties/UColorSpecHistory.h"

#include "document/draw/UAction.h"
#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "document/creator/ULOCreator.h"
#include "document/objects/ULOText.h"
#include "document/objects/ULOWizardText.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"
#include "foundation/UAppFrame.h"
#include "imaging/UCanvas.h"
#include "imaging/UColorFill.h"
#include "imaging/UCoonsDistortion.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/Memo.h"
#include "platform/ui/Menus.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidgetAction>

namespace {

constexpr int TrackCount = 30;

// The program's units, a frame with the two macros the dialogs read, and a scratch folder.
class TDialogUnits {
public:
    TDialogUnits() : FApplication(std::make_unique<vcl::TApplication>(nullptr))
    {
        InitializeSafetyBitmap();
        InstallCanvasHooks();
        InitializeTextUtil();
        InitializeSimpleText();
        InitializeGhostList();
        InitializeDesignerList();
        InitializeActionHistory();
        RegisterLOCreator();
        FFrame = std::make_unique<TAppFrame>(nullptr);
        FFrame->Macro()->SetValues(QStringLiteral("ColorSpecHistory"), HistoryFile());
        FFrame->Macro()->SetValues(
            QStringLiteral("CoonsDistortionData"),
            vcl::FromNativePath(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.cdd")));
        FFrame->Loaded();
    }
    ~TDialogUnits()
    {
        FFrame.reset();
        FinalizeActionHistory();
        FinalizeDesignerList();
        FinalizeGhostList();
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyBitmap();
    }
    QString HistoryFile() const { return vcl::FromNativePath(FFolder.filePath(QStringLiteral("ColorSpec.hst"))); }

private:
    QTemporaryDir FFolder;
    std::unique_ptr<vcl::TApplication> FApplication;
    std::unique_ptr<TAppFrame> FFrame;
};

// A 30-line track list with an outline, a shadow and the first shipped distortion.
std::unique_ptr<TLOText> DecoratedText()
{
    auto text = std::make_unique<TLOText>(nullptr);
    QStringList lines;
    for (int i = 1; i <= TrackCount; ++i)
        lines << QStringLiteral("%1. 夜明けの歌 Track Title %2  3:%3").arg(i, 2).arg(i).arg(10 + i);
    text->Text()->SetText(lines.join(QLatin1Char('\n')));
    text->SetLogRect({0, 0, 1200, 1400});
    text->SetOutline(true);
    text->SetOutLineWidth(5);
    text->SetShadow(8);
    TCDDFile patterns(nullptr);
    patterns.Open(ExpandMacroString(QStringLiteral("$(CoonsDistortionData)")));
    TCoonsDistortion distortion;
    patterns.ReadPattern(distortion, 0);
    text->SetCoonsDistortion(&distortion);
    return text;
}

std::unique_ptr<TfrmTextProperty> OpenTextDialog(TLOText& text)
{
    auto dialog = std::make_unique<TfrmTextProperty>(nullptr);
    dialog->AfterConstruction();
    dialog->LoadObject(&text);
    dialog->show();
    dialog->dsPreview->repaint();
    return dialog;
}

// A picture fill of 4000 x 3000 pixels whose colour tells the fills apart.
std::unique_ptr<TColorSpec> PictureFill(int variant)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(4000, 3000);
    bitmap.Canvas()->Brush()->SetColor(vcl::TColor(0x102030 + variant));
    bitmap.Canvas()->FillRect({0, 0, 4000, 3000});
    TPictureEx picture;
    picture.SetGraphic(&bitmap);
    auto fill = std::make_unique<TColorSpec>();
    fill->ImageData()->SetPicture(&picture);
    fill->SetKind(TColorSpecKind::cskBitmap);
    fill->SetColor(vcl::TColor(variant));
    return fill;
}

void BM_OpenTextDialog(benchmark::State& state)
{
    const TDialogUnits units;
    const std::unique_ptr<TLOText> text = DecoratedText();
    for (auto _ : state) {
        const std::unique_ptr<TfrmTextProperty> dialog = OpenTextDialog(*text);
        benchmark::DoNotOptimize(dialog.get());
    }
}
BENCHMARK(BM_OpenTextDialog)->Unit(benchmark::kMillisecond);

void BM_KeystrokePreview(benchmark::State& state)
{
    const TDialogUnits units;
    const std::unique_ptr<TLOText> text = DecoratedText();
    const std::unique_ptr<TfrmTextProperty> dialog = OpenTextDialog(*text);
    vcl::TMemo& memo = *dialog->frmTextEdit->memText;
    int typed = 0;
    for (auto _ : state) {
        memo.Lines()->Put(0, memo.Lines()->Strings(0) + QChar(u'a' + typed++ % 26));
        dialog->dsPreview->repaint();
    }
    // The copy took every keystroke.
    state.counters["line"] = static_cast<double>(dialog->Copy()->Text()->Strings(0).size());
}
BENCHMARK(BM_KeystrokePreview)->Unit(benchmark::kMillisecond);

void BM_HistoryAdd12Megapixels(benchmark::State& state)
{
    const TDialogUnits units;
    TColorSpecHistory history(nullptr);
    history.SetFilename(units.HistoryFile());
    int variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::unique_ptr<TColorSpec> fill = PictureFill(++variant);
        state.ResumeTiming();
        history.Add(*fill);
    }
}
BENCHMARK(BM_HistoryAdd12Megapixels)->Unit(benchmark::kMillisecond)->Iterations(12);

void BM_HistoryMenuOfTen(benchmark::State& state)
{
    const TDialogUnits units;
    {
        TColorSpecHistory history(nullptr);
        history.SetFilename(units.HistoryFile());
        for (int variant = 1; variant <= 10; ++variant)
            history.Add(*PictureFill(variant));
    }
    TfrmColorSpec page(nullptr);
    page.AfterConstruction();
    QImage canvas(48, 48, QImage::Format_ARGB32);
    for (auto _ : state) {
        page.RebuildHistoryMenu();
        // every entry drawn once, as the shown menu draws it
        for (int i = 0; i < 10; ++i) {
            vcl::TMenuItem* item = page.pmHistory->Items()->Items(i);
            QPainter painter(&canvas);
            vcl::TPainterCanvas target(painter, canvas.size());
            item->OnDrawItem(item, &target, vcl::TRect{0, 0, 48, 48}, false);
        }
    }
}
BENCHMARK(BM_HistoryMenuOfTen)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunBenchmarks(argc, argv);
}
