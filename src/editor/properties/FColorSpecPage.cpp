#include "editor/properties/FColorSpecPage.h"

#include "editor/properties/FImageDataEditor.h"
#include "editor/properties/GradationControls.h"
#include "editor/properties/PropertyDialogServices.h"
#include "editor/properties/UColorSpecHistory.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UColorGrid.h"
#include "controls/UMiscUtils.h"
#include "controls/UPaintPanel.h"
#include "foundation/UAppFrame.h"
#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/URectGrad.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Speed buttons as the page places them.
constexpr auto AddButton = &AddHintedControl<vcl::TSpeedButton>;

constexpr int SampleWidth = 136;
constexpr int SampleHeight = 81;
constexpr int HistoryItemSize = 48;

const QString UseHistorySetting = QStringLiteral("UseColorSpecHistory");

} // namespace

VCL_DEFINE_CLASS(TfrmColorSpec, "TfrmColorSpec")

TfrmColorSpec::TfrmColorSpec(vcl::TComponent* owner) : vcl::TForm(owner), FFill(std::make_unique<TColorSpec>())
{
    SetName(QStringLiteral("frmColorSpec"));
    setWindowFlags(Qt::Widget);
    resize(356, 250);
    SetDialogFont(this);
    FFill->OnChange = [this](vcl::TObject*) {
        if (OnChange)
            OnChange(FFill.get());
    };
    History = new TColorSpecHistory(this);
    History->SetName(QStringLiteral("History"));
    History->SetFilename(ExpandMacroString(QStringLiteral("$(ColorSpecHistory)")));
    pmHistory = new vcl::TPopupMenu(this);
    pmHistory->SetName(QStringLiteral("pmHistory"));

    BuildKindBar();
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"), {0, 30, 356, 220});
    Notebook1->Pages()->SetCommaText(QStringLiteral("Color,Bitmap,Gradation"));
    BuildColorPage(Notebook1->Page(0));
    BuildBitmapPage(Notebook1->Page(1));
    Gradation = std::make_unique<TGradationControls>(this, Notebook1->Page(2), *FFill, 50);
    for (size_t i = 1; i < Gradation->pnlKinds.size(); ++i)
        Gradation->pnlKinds[i]->SetHint(QStringLiteral("グラデーションの方向を選択します"));
    Notebook1->SetPageIndex(0);
    rbColor->SetChecked(true);
    ReplaceDesignColors(this);
    ExpandComponentMacros(this);
    RebuildHistoryMenu();
}

TfrmColorSpec::~TfrmColorSpec()
{
    FFill->OnChange = nullptr;
    // The entries draw the previews, which go before the entries would.
    pmHistory->Items()->Clear();
}

void TfrmColorSpec::BuildKindBar()
{
    pnlKind = AddPlainPanel(this, this, QStringLiteral("pnlKind"), {0, 0, 356, 28});
    pnlKind->SetHint(QStringLiteral("指定方法を選びます"));
    const char* const captions[] = {"色指定(&C)", "イメージ(&I)", "ｸﾞﾗﾃﾞｰｼｮﾝ(&G)"};
    const char* const names[] = {"rbColor", "rbBitmap", "rbGradation"};
    vcl::TRadioButton* buttons[3];
    for (int i = 0; i < 3; ++i) {
        buttons[i] = AddCaptionedControl<vcl::TRadioButton>(this, pnlKind, QString::fromLatin1(names[i]),
                                                            QString::fromUtf8(captions[i]), {4 + i * 88, 4, 86, 20});
        buttons[i]->SetTag(i);
        buttons[i]->OnClick = [this](vcl::TObject* sender) { KindClick(sender); };
    }
    rbColor = buttons[0];
    rbBitmap = buttons[1];
    rbGradation = buttons[2];
    btnHistory = AddButton(this, pnlKind, QStringLiteral("btnHistory"), QStringLiteral("▼"), {272, 3, 22, 22},
                           QStringLiteral("色の選択履歴を表示します"));
    btnHistory->OnClick = [this](vcl::TObject*) {
        const QPoint corner = btnHistory->mapToGlobal(QPoint(btnHistory->width(), 0));
        pmHistory->Popup(corner.x(), corner.y());
    };
    lblHistory = AddLabel(this, pnlKind, QStringLiteral("lblHistory"), QStringLiteral("履歴から"), {298, 7});
}

void TfrmColorSpec::BuildColorPage(QWidget* page)
{
    pnlColor = AddCaptionedControl<vcl::TPanel>(this, page, QStringLiteral("pnlColor"), QStringLiteral("選択中の色"),
                                                {8, 4, 157, 28});
    pnlColor->SetHint(QStringLiteral("現在選択されている色です"));
    ColGrid = AddControl<TColGrid>(this, page, QStringLiteral("ColGrid"), {8, 38, 157, 105});
    ColGrid->SetBevelOuter(vcl::TBevelCut::bvNone);
    ColGrid->SetColCount(8);
    ColGrid->SetRowCount(5);
    ColGrid->SetUseOtherColor(true);
    ColGrid->SetUseTransparent(false);
    ColGrid->ColorList()->SetText(ColorGridColors().join(QLatin1Char('\n')));
    ColGrid->OnChangeColor = [this](vcl::TObject*, vcl::TColor color, bool) {
        FFill->SetColor(color);
        ShowColor(color);
    };
}

void TfrmColorSpec::BuildBitmapPage(QWidget* page)
{
    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbOption"),
                                                   QStringLiteral("表示オプション"), {8, 4, 160, 64});
    cbTile = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("cbTile"),
                                                 QStringLiteral("並べて表示(&T)"), {10, 18, 140, 20});
    cbTile->setToolTip(QStringLiteral("ｲﾒｰｼﾞを並べて表示します"));
    cbTile->OnClick = [this](vcl::TObject*) {
        if (FLoading)
            return;
        FFill->SetTile(cbTile->Checked());
        cbTileShift->setEnabled(cbTile->Checked());
        RepaintSample();
    };
    cbTileShift = AddCaptionedControl<vcl::TCheckBox>(this, gbOption, QStringLiteral("cbTileShift"),
                                                      QStringLiteral("交互に並べる(&E)"), {10, 40, 140, 20});
    cbTileShift->setToolTip(QStringLiteral("ｲﾒｰｼﾞを並べる際に交互にします"));
    cbTileShift->setEnabled(false);
    cbTileShift->OnClick = [this](vcl::TObject*) {
        if (FLoading)
            return;
        FFill->SetTileShift(cbTileShift->Checked());
        RepaintSample();
    };
    gbSample = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbSample"), QStringLiteral("サンプル"),
                                                   {176, 4, 152, 104});
    pnlSample = AddControl<TPaintPanel>(this, gbSample, QStringLiteral("pnlSample"), {8, 18, SampleWidth, SampleHeight});
    pnlSample->OnPaint = [this](vcl::TObject*) {
        vcl::TCanvas& canvas = *pnlSample->Canvas();
        canvas.Brush()->SetColor(vcl::clBtnFace);
        canvas.FillRect(vcl::TRect{0, 0, SampleWidth, SampleHeight});
        TPictureEx* picture = FFill->ImageData()->GetFilteredPicture();
        if (IsPictureEmpty(picture))
            return;
        vcl::TRect r{0, 0, SampleWidth, SampleHeight};
        if (!FFill->Tile()) {
            const vcl::TGraphic* graphic = picture->Graphic();
            r = CenterFitRect(vcl::TRect{0, 0, graphic->Width(), graphic->Height()}, r);
        }
        FFill->PaintSample(canvas, r);
    };
    btnImageEdit = AddButton(this, page, QStringLiteral("btnImageEdit"), QStringLiteral("画質調整..."),
                             {176, 116, 100, 24}, QStringLiteral("イメージの切り抜きやモノトーン効果などを設定できます"));
    btnImageEdit->OnClick = [this](vcl::TObject*) { EditImage(); };
    btnSelectImage = AddButton(this, page, QStringLiteral("btnSelectImage"), QStringLiteral("イメージ選択..."),
                               {8, 116, 100, 24}, QStringLiteral("BMPなどのイメージファイルを選択します"));
    btnSelectImage->OnClick = [this](vcl::TObject*) { SelectImage(); };
}

void TfrmColorSpec::SetColorSpec(const TColorSpec* fill)
{
    {
        const QScopedValueRollback loading(FLoading, true);
        FFill->Assign(fill);
        NormalizeGradKind(*FFill);
        cbTile->SetChecked(FFill->Tile());
        cbTileShift->SetChecked(FFill->TileShift());
        cbTileShift->setEnabled(FFill->Tile());
    }
    Gradation->Load();
    vcl::TRadioButton* kindButtons[] = {rbColor, rbBitmap, rbGradation};
    vcl::TRadioButton* kind = kindButtons[static_cast<int>(FFill->Kind())];
    if (kind->Checked())
        KindClick(kind);
    else
        kind->SetChecked(true);
    ShowColor(FFill->Color());
    RepaintSample();
}

TColorSpec* TfrmColorSpec::GetColorSpec()
{
    if ((!isEnabled() || FFill->Kind() != TColorSpecKind::cskBitmap) && !FFill->ImageData()->IsEmpty())
        FFill->ImageData()->Clear();
    if (HistoryOn())
        History->AddQuietly(*FFill);
    return FFill.get();
}

void TfrmColorSpec::SetSolidOnly(bool value)
{
    pnlKind->setVisible(!value);
    if (value)
        rbColor->SetChecked(true);
}

vcl::TColor TfrmColorSpec::GetSolidColor() const
{
    return ColGrid->DefaultColor();
}

void TfrmColorSpec::KindClick(vcl::TObject* sender)
{
    const int tag = dynamic_cast<vcl::TRadioButton*>(sender)->Tag();
    Notebook1->SetPageIndex(tag);
    const TColorSpecKind kinds[] = {TColorSpecKind::cskSolid, TColorSpecKind::cskBitmap, TColorSpecKind::cskGradation};
    FFill->SetKind(kinds[tag]);
    if (tag == 2)
        Gradation->RepaintKinds();
}

void TfrmColorSpec::ShowColor(vcl::TColor color)
{
    ColGrid->SetDefaultColor(color);
    pnlColor->SetColor(color);
    pnlColor->Font()->SetColor(vcl::TColor(vcl::ColorToRGB(color) ^ 0xAAAAAA));
    ColGrid->update();
}

void TfrmColorSpec::RepaintSample()
{
    const bool hasPicture = !IsPictureEmpty(FFill->ImageData()->GetFilteredPicture());
    btnImageEdit->setEnabled(hasPicture);
    cbTile->setEnabled(hasPicture);
    pnlSample->update();
}

void TfrmColorSpec::MakeColorGlyph(vcl::TSpeedButton& button, vcl::TColor color)
{
    const int width = button.width() * 8 / 10;
    const int height = button.height() * 8 / 10;
    vcl::TBitmap glyph;
    glyph.SetSize(width, height);
    vcl::TCanvas& canvas = *glyph.Canvas();
    canvas.Brush()->SetColor(color == vcl::TColor(0) ? vcl::clWhite : vcl::clBlack);
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    canvas.Brush()->SetColor(color);
    canvas.Pen()->SetColor(vcl::TColor(0x808080));
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Rectangle(1, 1, width - 2, height - 2);
    button.SetGlyph(&glyph);
}

void TfrmColorSpec::SelectImage()
{
    if (!PropertyDialogServices().SelectUserImage)
        return;
    TPictureEx picture;
    picture.Assign(FFill->ImageData()->Picture());
    // Nothing taken (cancelled, or a Photo CD load cancelled after OK): the page keeps its picture.
    if (!PropertyDialogServices().SelectUserImage(this, picture))
        return;
    FFill->ImageData()->SetPicture(&picture);
    RepaintSample();
}

void TfrmColorSpec::EditImage()
{
    const std::unique_ptr<TfrmImageDataEditor> editor(new TfrmImageDataEditor(this));
    editor->AfterConstruction();
    editor->SetColorPageMode();
    editor->SetImageData(FFill->ImageData());
    if (editor->ShowModal() != vcl::mrOk)
        return;
    FFill->ImageData()->Assign(editor->ImageData());
    RepaintSample();
}

bool TfrmColorSpec::HistoryOn() const
{
    return ReadSettingBool(UseHistorySetting, true);
}

void TfrmColorSpec::RebuildHistoryMenu()
{
    pmHistory->Items()->Clear();
    FHistoryPreviews.clear();
    if (HistoryOn())
        FHistoryPreviews = History->GetPreviews();
    for (size_t index = 0; index < FHistoryPreviews.size(); ++index) {
        auto* item = new vcl::TMenuItem(this);
        item->OnMeasureItem = [](vcl::TObject*, vcl::TCanvas*, int& width, int& height) {
            width = HistoryItemSize;
            height = HistoryItemSize;
        };
        const TPictureEx* preview = FHistoryPreviews[index].get();
        item->OnDrawItem = [preview](vcl::TObject*, vcl::TCanvas* canvas, const vcl::TRect& rect, bool) {
            canvas->FillRect(rect);
            if (preview->Graphic()) {
                vcl::TRect inner = rect;
                InflateRect(inner, -3, -3);
                canvas->StretchDraw(inner, preview->Graphic());
            }
        };
        const int entry = static_cast<int>(index);
        item->OnClick = [this, entry](vcl::TObject*) { LoadHistoryEntry(entry); };
        pmHistory->Items()->Add(item);
    }
    AddSettingsMenu();
}

void TfrmColorSpec::AddSettingsMenu()
{
    const auto addItem = [this](vcl::TMenuItem* parent, const QString& caption) {
        auto* item = new vcl::TMenuItem(this);
        item->SetCaption(caption);
        parent->Add(item);
        return item;
    };
    addItem(pmHistory->Items(), QStringLiteral("-"));
    vcl::TMenuItem* settings = addItem(pmHistory->Items(), QStringLiteral("設定"));
    vcl::TMenuItem* enable = addItem(settings, QStringLiteral("履歴を使用する"));
    enable->SetName(QStringLiteral("miEnableHistory"));
    enable->SetEnabled(!HistoryOn());
    enable->OnClick = [this](vcl::TObject*) {
        WriteSettingBool(UseHistorySetting, true);
        RebuildHistoryMenu();
    };
    vcl::TMenuItem* disable = addItem(settings, QStringLiteral("履歴を使用しない"));
    disable->SetName(QStringLiteral("miDisableHistory"));
    disable->SetEnabled(HistoryOn());
    disable->OnClick = [this](vcl::TObject*) {
        WriteSettingBool(UseHistorySetting, false);
        RebuildHistoryMenu();
    };
    addItem(settings, QStringLiteral("-"));
    vcl::TMenuItem* clear = addItem(settings, QStringLiteral("履歴の消去"));
    clear->SetName(QStringLiteral("miClearHistory"));
    clear->SetEnabled(History->FileExists());
    clear->OnClick = [this](vcl::TObject*) {
        History->Clear();
        RebuildHistoryMenu();
    };
}

void TfrmColorSpec::LoadHistoryEntry(int index)
{
    TColorSpec entry;
    try {
        History->GetFill(index, entry);
    } catch (const std::exception& e) {
        qWarning("The colour history entry could not be read: %s", e.what());
        return;
    }
    SetColorSpec(&entry);
}
