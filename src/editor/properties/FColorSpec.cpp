/*
 * Edits one fill, FFill, as a solid colour, an image or a gradation, each on its own notebook
 * page. SetColorSpec copies a fill in and loads the controls, their handlers write straight to
 * FFill, and GetColorSpec hands it back and records it in the history. FLoading silences handlers
 * while controls are set from code. The gradation colours live twice: in FFill for the slots in
 * use, and in FWorkingColors for all slots, so both must be kept in step. A history menu entry
 * goes back in through SetColorSpec.
 */
#include "editor/properties/FColorSpec.h"

#include "editor/properties/FocusFrame.h"
#include "editor/properties/PropertyDialogServices.h"
#include "editor/properties/UColorSpecHistory.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UColorGrid.h"
#include "controls/UMiscUtils.h"
#include "controls/UPaintPanel.h"
#include "controls/USpinEdit.h"
#include "foundation/UAppFrame.h"
#include "foundation/UGeometry.h"
#include "foundation/USupportUtil.h"
#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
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
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// Colours are in $00BBGGRR order: white, black, red, yellow, green, white, cyan. They fill the
// slots that a loaded gradation does not use, so raising the colour number offers these first.
constexpr std::array<vcl::TColor, TfrmColorSpec::GradationColorSlots> DefaultWorkingColors = {
    vcl::TColor(0x00FFFFFF), vcl::TColor(0x00000000), vcl::TColor(0x000000FF), vcl::TColor(0x0000FFFF),
    vcl::TColor(0x0000FF00), vcl::TColor(0x00FFFFFF), vcl::TColor(0x00FFFF00)};
constexpr int SampleWidth = 136;
constexpr int SampleHeight = 81;
constexpr int HistoryItemSize = 48;

const QString UseHistorySetting = QStringLiteral("UseColorSpecHistory");

// The page whose handlers the shared colour grid holds, or null.
TfrmColorSpec* GridUser = nullptr;

// The partner shown for a kind that runs towards the centre, or the kind itself.
bool NormalisedKind(rgGradationKind kind, rgGradationKind& shown)
{
    // A true result tells the caller that the direction was turned round, so the colours must be
    // reversed to match. Red to blue towards the centre becomes blue to red towards the rim.
    switch (kind) {
    case rgGradationKind::rgkBoxToCenter: shown = rgGradationKind::rgkBoxToRim; return true;
    case rgGradationKind::rgkCircleToCenter: shown = rgGradationKind::rgkCircleToRim; return true;
    case rgGradationKind::rgkConeCounterClockwise: shown = rgGradationKind::rgkConeClockwise; return true;
    default: shown = kind; return false;
    }
}

TExSpinEdit* AddSpin(vcl::TComponent* owner, QWidget* parent, const QString& name, const QRect& bounds, int min,
                     int max, int increment)
{
    auto* spin = AddControl<TExSpinEdit>(owner, parent, name, bounds);
    spin->SetMinValue(min);
    spin->SetMaxValue(max);
    spin->SetIncrement(increment);
    // The value starts at the minimum, before the caller attaches a handler, so building the page
    // changes nothing in the fill.
    spin->SetValue(min);
    return spin;
}

vcl::TSpeedButton* AddButton(vcl::TComponent* owner, QWidget* parent, const QString& name, const QString& caption,
                             const QRect& bounds, const QString& hint)
{
    auto* button = AddCaptionedControl<vcl::TSpeedButton>(owner, parent, name, caption, bounds);
    button->SetHint(hint);
    return button;
}

} // namespace

VCL_DEFINE_CLASS(TfrmColorSpec, "TfrmColorSpec")

TfrmColorSpec::TfrmColorSpec(vcl::TComponent* owner) : vcl::TForm(owner), FFill(std::make_unique<TColorSpec>())
{
    SetName(QStringLiteral("frmColorSpec"));
    setWindowFlags(Qt::Widget);
    resize(356, 250);
    SetDialogFont(this);
    FWorkingColors = DefaultWorkingColors;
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
    BuildGradationPage(Notebook1->Page(2));
    Notebook1->SetPageIndex(0);
    rbColor->SetChecked(true);
    ReplaceDesignColors(this);
    ExpandComponentMacros(this);
    // This needs History, its file name and pmHistory, all set up above.
    RebuildHistoryMenu();
}

TfrmColorSpec::~TfrmColorSpec()
{
    // The grid is shared between pages and its handlers capture this page. They are cleared only
    // if this page was the last to set them, so another page's handlers stay in place.
    if (GridUser == this) {
        GridUser = nullptr;
        if (frmColorGrid) {
            frmColorGrid->OnSelect = nullptr;
            frmColorGrid->OnCancel = nullptr;
        }
    }
    // The fill's notice captures this page too, so it is cut before the members are destroyed.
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
        // The tag serves as both the notebook page number and the index into the table in
        // KindClick: 0 solid, 1 bitmap, 2 gradation. The three orders must stay the same.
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
    // A pick in the grid goes to the fill first; ShowColor then brings the grid's default colour
    // and the caption panel into line.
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
        // SetColorSpec checks this box while loading. Without the guard, loaded values would be
        // handled as if the user had clicked.
        if (FLoading)
            return;
        FFill->SetTile(cbTile->Checked());
        // Alternating rows apply only to a tiled image, so the second box follows the first. Its
        // own check mark is kept while it is disabled.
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
        // The background is painted before the test for a picture, so an empty fill shows a plain
        // face instead of what was drawn before.
        canvas.Brush()->SetColor(vcl::clBtnFace);
        canvas.FillRect(vcl::TRect{0, 0, SampleWidth, SampleHeight});
        TPictureEx* picture = FFill->ImageData()->GetFilteredPicture();
        if (IsPictureEmpty(picture))
            return;
        vcl::TRect r{0, 0, SampleWidth, SampleHeight};
        // A tiled fill gets the whole 136 by 81 area to repeat in. An untiled one gets a centred
        // rectangle fitted from the graphic's own size.
        if (!FFill->Tile()) {
            const vcl::TGraphic* graphic = picture->Graphic();
            r = CenterFitRect(vcl::TRect{0, 0, graphic->Width(), graphic->Height()}, r);
        }
        FFill->PaintSample(canvas, r);
    };
    btnImageEdit = AddButton(this, page, QStringLiteral("btnImageEdit"), QStringLiteral("画質調整..."),
                             {176, 116, 100, 24}, QStringLiteral("イメージの切り抜きやモノトーン効果などを設定できます"));
    // The image-quality dialog comes later.
    btnImageEdit->setVisible(false);
    btnSelectImage = AddButton(this, page, QStringLiteral("btnSelectImage"), QStringLiteral("イメージ選択..."),
                               {8, 116, 100, 24}, QStringLiteral("BMPなどのイメージファイルを選択します"));
    btnSelectImage->OnClick = [this](vcl::TObject*) { SelectImage(); };
}

void TfrmColorSpec::BuildGradationPage(QWidget* page)
{
    AddLabel(this, page, QStringLiteral("lblKind"), QStringLiteral("種類"), {8, 4});
    // These are numeric values of rgGradationKind, cast back when a panel paints or is clicked.
    // They have to follow that enum if its order changes.
    const int tags[] = {0, 1, 3, 5};
    for (int i = 0; i < 4; ++i) {
        auto* panel = AddControl<TPaintPanel>(this, page, QStringLiteral("pnlKind%1").arg(i), {12 + i * 62, 24, 50, 50});
        panel->SetTag(tags[i]);
        panel->SetHint(i == 0 ? QStringLiteral("グラデーションの種類を選択します")
                              : QStringLiteral("グラデーションの方向を選択します"));
        panel->OnPaint = [this, panel](vcl::TObject*) {
            // Each preview paints a copy with its own kind forced in, taking the present colours
            // and angle from FFill. Setting the kind on FFill itself would change the user's
            // choice with every repaint.
            TColorSpec copy;
            copy.Assign(FFill.get());
            copy.SetKind(TColorSpecKind::cskGradation);
            copy.SetGradKind(static_cast<rgGradationKind>(panel->Tag()));
            copy.Paint(*panel->Canvas(), vcl::TRect{0, 0, panel->width(), panel->height()});
        };
        panel->OnClick = [this, panel](vcl::TObject*) {
            FSelectedKind = panel->Tag();
            FFill->SetGradKind(static_cast<rgGradationKind>(FSelectedKind));
            PlaceFocusFrame();
        };
        pnlKinds[static_cast<size_t>(i)] = panel;
    }
    shpFocus = new TFocusFrame(page, 4);
    AddLabel(this, page, QStringLiteral("lblAngle"), QStringLiteral("方向"), {8, 84});
    tbAngle = AddControl<vcl::TTrackBar>(this, page, QStringLiteral("tbAngle"), {40, 80, 200, 30});
    // The range ends at 359 because 360 degrees is the same direction as 0.
    tbAngle->SetMax(359);
    tbAngle->SetPageSize(45);
    tbAngle->SetFrequency(10);
    tbAngle->SetHint(QStringLiteral("グラテーションの向きを設定します"));
    seAngle = AddSpin(this, page, QStringLiteral("seAngle"), {244, 82, 56, 22}, 0, 359, 10);
    AddLabel(this, page, QStringLiteral("lblDegree"), QStringLiteral("度"), {304, 86});
    // The slider is the one that writes the angle. It copies its position to the spin edit under
    // FLoading, so the spin edit's handler does not send it back, and the previews are redrawn
    // after the flag is restored.
    tbAngle->OnChange = [this](vcl::TObject*) {
        if (FLoading)
            return;
        FFill->SetGradAngle(tbAngle->Position());
        {
            const QScopedValueRollback loading(FLoading, true);
            seAngle->SetValue(tbAngle->Position());
        }
        RepaintKinds();
    };
    // Typing 90 moves the slider to 90, and the slider's handler then stores the angle. An invalid
    // entry, such as a half-typed one, leaves the slider and the fill as they were.
    seAngle->OnChange = [this](vcl::TObject*) {
        if (!FLoading && !seAngle->IsInvalidValue())
            tbAngle->SetPosition(seAngle->Value());
    };
    AddLabel(this, page, QStringLiteral("lblColNum"), QStringLiteral("色数"), {8, 118});
    seColNum = AddSpin(this, page, QStringLiteral("seColNum"), {40, 114, 40, 22}, 2, 7, 1);
    // One digit is enough for the range 2 to 7; the repeat field below allows two because it goes
    // up to 10.
    seColNum->SetMaxLength(1);
    seColNum->OnChange = [this](vcl::TObject*) {
        if (FLoading || seColNum->IsInvalidValue())
            return;
        // The new count must be set before the colours are stored, since StoreWorkingColors runs
        // up to it. Going from 3 colours to 2 and back to 3 restores the third one, because its
        // working slot was not cleared.
        FFill->SetGradColNum(seColNum->Value());
        StoreWorkingColors();
        RepaintKinds();
    };
    for (int slot = 0; slot < GradationColorSlots; ++slot) {
        auto* button = AddButton(this, page, QStringLiteral("btnColor%1").arg(slot), QString(),
                                 {88 + slot * 30, 112, 28, 28}, QStringLiteral("グラデーションに使用する色を選択します"));
        button->SetTag(slot);
        // Sharing a group keeps at most one colour button down, and allowing all up permits none.
        // The button that is down is how GridSelected knows which slot to change.
        button->SetGroupIndex(1);
        button->SetAllowAllUp(true);
        button->OnClick = [this, slot](vcl::TObject*) { ColorButtonClick(slot); };
        btnColors[static_cast<size_t>(slot)] = button;
    }
    AddLabel(this, page, QStringLiteral("lblRepeat"), QStringLiteral("色の繰返し"), {8, 152});
    seRepeat = AddSpin(this, page, QStringLiteral("seRepeat"), {72, 148, 40, 22}, 1, 10, 1);
    seRepeat->SetMaxLength(2);
    seRepeat->OnChange = [this](vcl::TObject*) {
        if (FLoading || seRepeat->IsInvalidValue())
            return;
        FFill->GradColors()->SetRepeatCount(seRepeat->Value());
        RepaintKinds();
    };
    btnReverse = AddButton(this, page, QStringLiteral("btnReverse"), QStringLiteral("色を反転"), {124, 148, 80, 24},
                           QStringLiteral("グラテーションの向きを反転させます"));
    btnReverse->OnClick = [this](vcl::TObject*) {
        // Here the fill is changed first and the working colours are read back from it. Left
        // unread, the old order would be written over the reversed one at the next change of
        // colour or count.
        FFill->GradColors()->Reverse();
        LoadWorkingColors();
        RebuildColorButtons();
        RepaintKinds();
    };
    btnGradSample = AddButton(this, page, QStringLiteral("btnGradSample"), QStringLiteral("色サンプル..."),
                              {212, 148, 90, 24}, QStringLiteral("サンプル一覧からグラデーションを指定できます"));
    // The gradation picker comes later.
    btnGradSample->setVisible(false);
}

void TfrmColorSpec::SetColorSpec(const TColorSpec* fill)
{
    {
        // The flag covers the loading of the controls only and is restored at the end of this
        // block, before the kind is chosen. Without it, setting seColNum or tbAngle would run
        // handlers that write to the fill halfway through loading.
        const QScopedValueRollback loading(FLoading, true);
        FFill->Assign(fill);
        rgGradationKind shown;
        // The page offers no panel for kinds that run to the centre or counter-clockwise. Such a
        // fill is changed to its partner with the colours reversed, so the fill handed back later
        // may name a different kind from the one passed in.
        if (NormalisedKind(FFill->GradKind(), shown)) {
            FFill->GradColors()->Reverse();
            FFill->SetGradKind(shown);
        }
        // Read after the change above, so that PlaceFocusFrame looks for a kind that has a panel.
        FSelectedKind = static_cast<int>(FFill->GradKind());
        tbAngle->SetPosition(FFill->GradAngle());
        seAngle->SetValue(FFill->GradAngle());
        cbTile->SetChecked(FFill->Tile());
        cbTileShift->SetChecked(FFill->TileShift());
        cbTileShift->setEnabled(FFill->Tile());
        // Resetting first keeps colours of the previous fill out of the unused slots. With a fill
        // of 3 colours, slots 0 to 2 come from it and slots 3 to 6 become yellow, green, white and
        // cyan.
        FWorkingColors = DefaultWorkingColors;
        LoadWorkingColors();
        seColNum->SetValue(FFill->GradColNum());
        seRepeat->SetValue(FFill->GradColors()->RepeatCount());
    }
    // Indexed by the numeric value of the kind, so the order must match TColorSpecKind.
    vcl::TRadioButton* kindButtons[] = {rbColor, rbBitmap, rbGradation};
    vcl::TRadioButton* kind = kindButtons[static_cast<int>(FFill->Kind())];
    // Checking a button that is already checked is no change and cannot be relied on to run its
    // click handler. KindClick is then called directly, so the notebook page and the previews are
    // brought up to date either way.
    if (kind->Checked())
        KindClick(kind);
    else
        kind->SetChecked(true);
    PlaceFocusFrame();
    ShowColor(FFill->Color());
    RebuildColorButtons();
    RepaintSample();
}

TColorSpec* TfrmColorSpec::GetColorSpec()
{
    // A picture is kept only for an enabled page set to an image. Otherwise it is dropped from
    // FFill itself, before the history entry is made, so neither the result nor the history
    // carries an unused image, and switching back to the image page finds it empty.
    if ((!isEnabled() || FFill->Kind() != TColorSpecKind::cskBitmap) && !FFill->ImageData()->IsEmpty())
        FFill->ImageData()->Clear();
    if (HistoryOn())
        History->AddQuietly(*FFill);
    // The page still owns the returned fill, so the pointer is good only as long as the page
    // lives.
    return FFill.get();
}

void TfrmColorSpec::SetSolidOnly(bool value)
{
    pnlKind->setVisible(!value);
    // Hiding the kind bar leaves the user no way to change the kind, so the solid page is selected
    // here.
    if (value)
        rbColor->SetChecked(true);
}

vcl::TColor TfrmColorSpec::GetSolidColor() const
{
    // Read from the grid, not from FFill; ShowColor keeps this equal to the colour last shown.
    return ColGrid->DefaultColor();
}

void TfrmColorSpec::KindClick(vcl::TObject* sender)
{
    // The sender must be one of the three kind buttons, since its tag is used as an index without
    // a check.
    const int tag = dynamic_cast<vcl::TRadioButton*>(sender)->Tag();
    Notebook1->SetPageIndex(tag);
    const TColorSpecKind kinds[] = {TColorSpecKind::cskSolid, TColorSpecKind::cskBitmap, TColorSpecKind::cskGradation};
    FFill->SetKind(kinds[tag]);
    if (tag == 2)
        RepaintKinds();
}

void TfrmColorSpec::ShowColor(vcl::TColor color)
{
    ColGrid->SetDefaultColor(color);
    pnlColor->SetColor(color);
    // The caption is made to stand out by flipping alternate bits of each channel: white gives
    // $555555 and black gives $AAAAAA. Each channel moves by at least 86, so the text cannot merge
    // with the panel. System colours are turned into RGB first, because their own codes are not
    // channel values.
    pnlColor->Font()->SetColor(vcl::TColor(vcl::ColorToRGB(color) ^ 0xAAAAAA));
    ColGrid->update();
}

void TfrmColorSpec::RepaintSample()
{
    // The test uses the filtered picture, the same one the sample draws, so the controls are on
    // only when there is something to show.
    const bool hasPicture = !IsPictureEmpty(FFill->ImageData()->GetFilteredPicture());
    btnImageEdit->setEnabled(hasPicture);
    cbTile->setEnabled(hasPicture);
    pnlSample->update();
}

void TfrmColorSpec::RepaintKinds()
{
    for (TPaintPanel* panel : pnlKinds)
        panel->update();
}

void TfrmColorSpec::PlaceFocusFrame()
{
    // If no panel carries the selected kind, the frame stays where it was.
    for (TPaintPanel* panel : pnlKinds)
        if (panel->Tag() == FSelectedKind)
            shpFocus->Surround(*panel, 5);
}

void TfrmColorSpec::StoreWorkingColors()
{
    // Only the slots in use are written; the rest wait in FWorkingColors until the colour number
    // grows. The buttons are redrawn here, so callers need only repaint the previews.
    for (int slot = 0; slot < FFill->GradColNum(); ++slot)
        FFill->SetGradColor(slot, FWorkingColors[static_cast<size_t>(slot)]);
    RebuildColorButtons();
}

void TfrmColorSpec::LoadWorkingColors()
{
    // The limit keeps the index inside the working slots when the fill has more colours than there
    // are buttons. Higher slots are not touched.
    for (int slot = 0; slot < std::min(FFill->GradColNum(), GradationColorSlots); ++slot)
        FWorkingColors[static_cast<size_t>(slot)] = FFill->GradColor(slot);
}

void TfrmColorSpec::RebuildColorButtons()
{
    for (int slot = 0; slot < GradationColorSlots; ++slot) {
        vcl::TSpeedButton* button = btnColors[static_cast<size_t>(slot)];
        button->setVisible(slot < FFill->GradColNum());
        MakeColorGlyph(*button, FWorkingColors[static_cast<size_t>(slot)]);
    }
}

void TfrmColorSpec::MakeColorGlyph(vcl::TSpeedButton& button, vcl::TColor color)
{
    // The glyph takes eight tenths of the button in whole pixels: a side of 28 gives 22.
    const int width = button.width() * 8 / 10;
    const int height = button.height() * 8 / 10;
    vcl::TBitmap glyph;
    glyph.SetSize(width, height);
    vcl::TCanvas& canvas = *glyph.Canvas();
    // The rim is black, except around black itself, where a white one keeps the swatch's edge
    // visible.
    canvas.Brush()->SetColor(color == vcl::TColor(0) ? vcl::clWhite : vcl::clBlack);
    canvas.FillRect(vcl::TRect{0, 0, width, height});
    canvas.Brush()->SetColor(color);
    canvas.Pen()->SetColor(vcl::TColor(0x808080));
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Rectangle(1, 1, width - 2, height - 2);
    button.SetGlyph(&glyph);
}

void TfrmColorSpec::ColorButtonClick(int slot)
{
    if (!frmColorGrid)
        return;
    // A second click on the same button would let it spring up, so it is put down explicitly;
    // GridSelected finds the slot by this state.
    btnColors[static_cast<size_t>(slot)]->SetDown(true);
    frmColorGrid->SetAllowTransparent(0);
    frmColorGrid->SetColor(FWorkingColors[static_cast<size_t>(slot)]);
    const vcl::TSpeedButton* button = btnColors[static_cast<size_t>(slot)];
    const QPoint corner = button->mapToGlobal(QPoint(0, button->height()));
    frmColorGrid->move(corner + QPoint(4, 4));
    // Recorded together with the handlers, which replace those of any page that used the grid
    // before. The destructor relies on this to know whose handlers the grid holds.
    GridUser = this;
    frmColorGrid->OnSelect = [this](vcl::TObject*) { GridSelected(); };
    frmColorGrid->OnCancel = [this](vcl::TObject*) { ReleaseColorButtons(); };
    frmColorGrid->Show();
}

void TfrmColorSpec::GridSelected()
{
    // The chosen colour goes to the slot whose button is down, so the buttons may be released only
    // after this loop. StoreWorkingColors then passes the colours to the fill before the previews
    // are redrawn from it.
    for (int slot = 0; slot < GradationColorSlots; ++slot)
        if (btnColors[static_cast<size_t>(slot)]->Down())
            FWorkingColors[static_cast<size_t>(slot)] = frmColorGrid->GetColor();
    StoreWorkingColors();
    RepaintKinds();
    ReleaseColorButtons();
}

void TfrmColorSpec::ReleaseColorButtons()
{
    for (vcl::TSpeedButton* button : btnColors)
        button->SetDown(false);
}

void TfrmColorSpec::SelectImage()
{
    // The image dialog is an optional service; while none is set, the button does nothing.
    if (!PropertyDialogServices().SelectUserImage)
        return;
    TPictureEx picture;
    // The dialog works on a copy that starts with the present picture, and the fill receives it
    // only after the dialog reports success.
    picture.Assign(FFill->ImageData()->Picture());
    // Nothing taken (cancelled, or a Photo CD load cancelled after OK): the page keeps its picture.
    if (!PropertyDialogServices().SelectUserImage(this, picture))
        return;
    FFill->ImageData()->SetPicture(&picture);
    RepaintSample();
}

bool TfrmColorSpec::HistoryOn() const
{
    // A setting that was not written yet counts as on.
    return ReadSettingBool(UseHistorySetting, true);
}

void TfrmColorSpec::RebuildHistoryMenu()
{
    // The menu items go before the previews because their draw handlers hold plain pointers into
    // FHistoryPreviews. With the history off, the list stays empty and only the settings submenu
    // is added.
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
        // The pointer stays good until the next rebuild, since FHistoryPreviews owns the preview
        // and is not changed in between.
        const TPictureEx* preview = FHistoryPreviews[index].get();
        item->OnDrawItem = [preview](vcl::TObject*, vcl::TCanvas* canvas, const vcl::TRect& rect, bool) {
            canvas->FillRect(rect);
            if (preview->Graphic()) {
                vcl::TRect inner = rect;
                // A margin of 3 on each side leaves 42 by 42 for the preview in a cell of 48. An
                // entry without a graphic shows just the blank cell.
                InflateRect(inner, -3, -3);
                canvas->StretchDraw(inner, preview->Graphic());
            }
        };
        // The position in the preview list is also the index that LoadHistoryEntry passes to
        // History, so both must list the entries in the same order.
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
    // The two switches are enabled in opposite states, so only the one that would change something
    // can be chosen. That state is fixed when the menu is built, which is why each handler writes
    // the setting first and then rebuilds.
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
    // This depends on the history file and not on the setting, so stored entries can be erased
    // while the history is switched off.
    clear->SetEnabled(History->FileExists());
    clear->OnClick = [this](vcl::TObject*) {
        History->Clear();
        RebuildHistoryMenu();
    };
}

void TfrmColorSpec::LoadHistoryEntry(int index)
{
    // The entry is read into a local fill, so a failed read is logged and leaves the page as it
    // was. A good one takes the same path as a fill from the host, including the change of kind
    // and the reset of unused slots.
    TColorSpec entry;
    try {
        History->GetFill(index, entry);
    } catch (const std::exception& e) {
        qWarning("The colour history entry could not be read: %s", e.what());
        return;
    }
    SetColorSpec(&entry);
}
