/*
 * Edits the focus, brightness, contrast and tint filters of a TImageData it does not own, through
 * a list of preset styles or a panel of single controls. User input goes from a control to its
 * filter; the listener then reports changes of the image data, and ImageDataChanged refreshes
 * whichever of the two panels is in use. FLoading stops control events from writing while values
 * are loaded, and FClicking stops the style list from being rebuilt while one of its own styles is
 * applied. The host must call SetImageData before input has an effect.
 */
#include "editor/properties/FBackEffectEditor.h"

#include "editor/properties/FEffectStyleBrowser.h"

#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UImagePanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <functional>

namespace {

// Indexed by the focus choice, from strongest softening to strongest sharpening; positive counts
// blur, negative ones sharpen, and index 3 is no effect. The order must match the captions of
// rgFocus, and FocusIndexOf must map each count back to its own index.
constexpr int FocusCounts[] = {10, 5, 1, 0, -1, -3, -6};
// The values are the item indexes of rgMono and also index the colour table in MonoClick, so all
// three must keep the same order.
enum TMonoChoice { monoNone, monoMonochrome, monoSepia, monoCustom };

} // namespace

TBackEffectEditorValues& BackEffectEditorValues()
{
    static TBackEffectEditorValues values;
    return values;
}

VCL_DEFINE_CLASS(TfrmBackEffectEditor, "TfrmBackEffectEditor")

TfrmBackEffectEditor::TfrmBackEffectEditor(vcl::TComponent* owner)
    : vcl::TForm(owner),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          // A picture change only marks the sample; the next ImageDataChanged in list mode acts on
          // the mark. On destruction the pointer is cleared so that neither SetImageData nor the
          // destructor detaches from an object that is gone.
          if (id == NID_Changed)
              ImageDataChanged();
          else if (id == ImageDataPictureChanged)
              FSampleStale = true;
          else if (id == NID_Destroyed)
              FImageData = nullptr;
      }))
{
    SetName(QStringLiteral("frmBackEffectEditor"));
    // Makes the form an ordinary child widget, so it can sit inside a dialog instead of opening
    // its own window.
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(360, 300);
    rgMode = AddCaptionedControl<vcl::TRadioGroup>(this, this, QStringLiteral("rgMode"), QStringLiteral("指定方法"),
                                                   {4, 2, 352, 40});
    rgMode->SetColumns(2);
    rgMode->Items()->SetCommaText(QStringLiteral("一覧から選択,詳細指定"));

    pnlList = AddControl<TFormPanel>(this, this, QStringLiteral("pnlList"), {0, 46, 360, 254});
    StyleBrowser = new TfrmEffectStyleBrowser(this);
    StyleBrowser->AfterConstruction();
    pnlList->EmbedForm(StyleBrowser);
    actStyleClick = new vcl::TAction(this);
    actStyleClick->SetName(QStringLiteral("actStyleClick"));
    actStyleClick->OnExecute = [this](vcl::TObject*) { StyleClick(); };
    StyleBrowser->SetClickAction(actStyleClick);

    pnlDetail = AddPlainPanel(this, this, QStringLiteral("pnlDetail"), {0, 46, 360, 254});
    BuildDetail();
    // The kept mode is clamped to the two existing items. OnClick is set afterwards and ModeClick
    // is called directly, so the first layout does not depend on the radio group raising a click.
    rgMode->SetItemIndex(std::clamp(BackEffectEditorValues().InputMode, 0, 1));
    rgMode->OnClick = [this](vcl::TObject*) { ModeClick(); };
    ModeClick();
}

TfrmBackEffectEditor::~TfrmBackEffectEditor()
{
    BackEffectEditorValues().InputMode = rgMode->ItemIndex();
    // Detaching needs a live FImageData, because the broadcaster is obtained from it.
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
    pnlList->EmbedForm(nullptr);
}

void TfrmBackEffectEditor::BuildDetail()
{
    AddLabel(this, pnlDetail, QStringLiteral("lblSource"), QStringLiteral("元絵"), {8, 4});
    pnlSource = AddControl<TImagePanel>(this, pnlDetail, QStringLiteral("pnlSource"), {8, 20, 120, 100});
    // Builds one label, track bar and spin edit set. The bar only passes its position to the spin
    // edit; the spin edit's handler is the one place that stores to the filter, so both ways of
    // input share one path.
    const auto addSlider = [this](const QString& name, const QString& caption, const QString& hint, int top,
                                  vcl::TTrackBar*& bar, TExSpinEdit*& spin, std::function<void(int)> store) {
        AddLabel(this, pnlDetail, QStringLiteral("lbl") + name, caption, {140, top});
        bar = AddControl<vcl::TTrackBar>(this, pnlDetail, QStringLiteral("tb") + name, {136, top + 16, 160, 30});
        bar->SetMin(-100);
        bar->SetMax(100);
        bar->SetPageSize(10);
        bar->SetFrequency(10);
        bar->SetHint(hint);
        spin = AddControl<TExSpinEdit>(this, pnlDetail, QStringLiteral("se") + name, {298, top + 20, 44, 22});
        spin->SetMinValue(-100);
        spin->SetMaxValue(100);
        spin->SetValue(0);
        AddLabel(this, pnlDetail, QStringLiteral("lblPercent") + name, QStringLiteral("%"), {344, top + 24});
        // The handlers outlive this call, so they capture copies of the pointers, not the
        // reference parameters bar and spin.
        vcl::TTrackBar* b = bar;
        TExSpinEdit* s = spin;
        bar->OnChange = [this, b, s](vcl::TObject*) {
            // The comparison ends the echo between the pair: moving the bar to 30 sets the spin
            // edit to 30, whose handler sets the bar to 30 again, and by then the values agree.
            if (!FLoading && s->Value() != b->Position())
                s->SetValue(b->Position());
        };
        spin->OnChange = [this, b, s, store = std::move(store)](vcl::TObject*) {
            // Text that is not a valid number, as may occur halfway through typing, reaches
            // neither the filter nor the bar.
            if (FLoading || s->IsInvalidValue())
                return;
            // The store functions use FImageData unchecked, so this test must come before them.
            if (FImageData)
                store(s->Value());
            b->SetPosition(s->Value());
        };
    };
    addSlider(QStringLiteral("Brightness"), QStringLiteral("明るさ"), QStringLiteral("スライドさせて明るさを調整してください"),
              4, tbBrightness, seBrightness, [this](int value) { FImageData->LightFilter()->SetBrightness(value); });
    addSlider(QStringLiteral("Contrast"), QStringLiteral("コントラスト"),
              QStringLiteral("スライドさせてコントラストを調整してください"), 58, tbContrast, seContrast,
              [this](int value) { FImageData->LightFilter()->SetContrast(value); });

    rgFocus = AddCaptionedControl<vcl::TRadioGroup>(this, pnlDetail, QStringLiteral("rgFocus"),
                                                    QStringLiteral("フォーカス"), {8, 126, 170, 124});
    rgFocus->SetColumns(2);
    rgFocus->Items()->SetCommaText(
        QStringLiteral("ソフト強,ソフト中,ソフト弱,なし,シャープ弱,シャープ中,シャープ強"));
    rgFocus->setToolTip(QStringLiteral("フォーカスの度合いを指定してください"));
    rgFocus->OnClick = [this](vcl::TObject*) {
        // An index of -1 means no choice; without this test BlurCountOf would clamp it to the
        // strongest softening.
        if (!FLoading && FImageData && rgFocus->ItemIndex() >= 0)
            FImageData->BlurFilter()->SetBlurCount(BlurCountOf(rgFocus->ItemIndex()));
    };
    rgMono = AddCaptionedControl<vcl::TRadioGroup>(this, pnlDetail, QStringLiteral("rgMono"), QStringLiteral("単色効果"),
                                                   {186, 126, 166, 80});
    rgMono->SetColumns(2);
    rgMono->Items()->SetCommaText(QStringLiteral("なし,白黒,セピア,指定色"));
    rgMono->SetItemIndex(monoNone);
    rgMono->OnClick = [this](vcl::TObject*) { MonoClick(); };
    btnColor = AddCaptionedControl<vcl::TSpeedButton>(this, pnlDetail, QStringLiteral("btnColor"), QStringLiteral("色"),
                                                      {186, 212, 64, 26});
    btnColor->SetHint(QStringLiteral("単色効果に使う色を設定します"));
    // A group of its own with all-up allowed lets the button stay down while the colour grid is
    // open and be released by code afterwards.
    btnColor->SetGroupIndex(1);
    btnColor->SetAllowAllUp(true);
    btnColor->setEnabled(false);
    btnColor->OnClick = [this](vcl::TObject*) { ColorClick(); };
    ShowCustomColor();
}

// Switches the page to other image data, or to none with null. The old broadcaster is detached
// while FImageData still points to it, and the sample is marked stale because the new data brings
// another picture. With null the controls keep their last values.
void TfrmBackEffectEditor::SetImageData(TImageData* imageData)
{
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
    FImageData = imageData;
    FSampleStale = true;
    if (FImageData)
        FListener->Attach(vcl::Supports<IBroadcaster>(FImageData).Get());
    ImageDataChanged();
}

bool TfrmBackEffectEditor::CanAdjust() const
{
    return FImageData && FImageData->BlurFilter()->CanFilter(*FImageData->Picture());
}

// Maps ranges, since a count may have been set elsewhere: 6 and above show as index 0, 2 to 5 as
// 1, -2 and -3 as 5, and -4 and below as 6. Showing a count does not change it: 7 appears as the
// strongest softening and stays 7 until the user picks a choice.
int TfrmBackEffectEditor::FocusIndexOf(int blurCount)
{
    if (blurCount > 5)
        return 0;
    if (blurCount >= 2)
        return 1;
    // Covers 1, 0 and -1, which give the indexes 2, 3 and 4.
    if (blurCount >= -1)
        return 3 - blurCount; // 1 ソフト弱, 0 なし, -1 シャープ弱
    return blurCount >= -3 ? 5 : 6;
}

int TfrmBackEffectEditor::BlurCountOf(int focusIndex)
{
    return FocusCounts[std::clamp(focusIndex, 0, 6)];
}

void TfrmBackEffectEditor::ModeClick()
{
    // An index of -1 counts as the list, so one of the two panels is visible in every case.
    const bool list = rgMode->ItemIndex() != 1;
    pnlList->setVisible(list);
    pnlDetail->setVisible(!list);
    // The newly shown panel may have missed changes made while the other was in use, so it is
    // brought up to date here.
    if (FImageData)
        ImageDataChanged();
}

void TfrmBackEffectEditor::ImageDataChanged()
{
    if (!FImageData)
        return;
    // In detail mode FSampleStale is left as it is, so a picture changed meanwhile is still
    // reduced when the list is next shown.
    if (rgMode->ItemIndex() == 1) {
        pnlSource->SetPicture(FImageData->Picture());
        if (!FImageData->IsEmpty())
            LoadDetails();
    } else if (!FClicking && !FImageData->IsEmpty()) {
        // Only a new picture is reduced again; other changes keep the reduced sample.
        if (FSampleStale)
            StyleBrowser->SetSourceImage(FImageData);
        else
            StyleBrowser->SetSourceEffects(FImageData);
        FSampleStale = false;
    }
}

void TfrmBackEffectEditor::LoadDetails()
{
    // Setting the controls raises their change handlers; with FLoading set these return before
    // writing to the filters. That is also why bar and spin edit are both set here: their handlers
    // do not synchronise each other during loading.
    const QScopedValueRollback loading(FLoading, true);
    rgFocus->SetItemIndex(FocusIndexOf(FImageData->BlurFilter()->BlurCount()));
    LoadTint(FImageData->MonotoneFilter()->RefColor());
    const int brightness = FImageData->LightFilter()->Brightness();
    const int contrast = FImageData->LightFilter()->Contrast();
    tbBrightness->SetPosition(brightness);
    seBrightness->SetValue(brightness);
    tbContrast->SetPosition(contrast);
    seContrast->SetValue(contrast);
}

// Shows a filter colour as a choice of rgMono. Its SetItemIndex calls may run MonoClick, so it
// relies on the FLoading guard held by LoadDetails.
void TfrmBackEffectEditor::LoadTint(vcl::TColor refColor)
{
    const bool known = refColor == MonochromeColor || refColor == SepiaColor;
    // With the custom choice active, a picked colour that happens to equal the monochrome or sepia
    // colour stays a custom colour. Otherwise picking SepiaColor in the grid would make the choice
    // jump to sepia and disable the colour button.
    if (rgMono->ItemIndex() == monoCustom && known) {
        FCustomColor = refColor;
    } else if (refColor == vcl::clNone) {
        rgMono->SetItemIndex(monoNone);
    } else if (refColor == MonochromeColor) {
        rgMono->SetItemIndex(monoMonochrome);
    } else if (refColor == SepiaColor) {
        rgMono->SetItemIndex(monoSepia);
    } else {
        FCustomColor = refColor;
        rgMono->SetItemIndex(monoCustom);
    }
    btnColor->setEnabled(rgMono->ItemIndex() == monoCustom);
    ShowCustomColor();
}

void TfrmBackEffectEditor::MonoClick()
{
    // Done before the early return, so the button follows the choice even while loading or without
    // image data.
    btnColor->setEnabled(rgMono->ItemIndex() == monoCustom);
    if (FLoading || !FImageData)
        return;
    // Built on each click because the last entry is the current custom colour. An index of -1
    // writes nothing.
    const vcl::TColor colors[] = {vcl::clNone, MonochromeColor, SepiaColor, FCustomColor};
    const int choice = rgMono->ItemIndex();
    if (choice >= 0 && choice <= monoCustom)
        FImageData->MonotoneFilter()->SetRefColor(colors[choice]);
}

void TfrmBackEffectEditor::ShowCustomColor()
{
    btnColor->SetGlyph(CreateColorSwatch(FCustomColor, 17, 15).get());
}

void TfrmBackEffectEditor::ColorClick()
{
    // The grid is created once and reused, so its handlers read the members at the time of the
    // event. Both selecting and cancelling release the button, which stays down while the grid is
    // open.
    if (!ColorGrid) {
        ColorGrid = new TfrmColorGrid(this);
        ColorGrid->AfterConstruction();
        ColorGrid->OnSelect = [this](vcl::TObject*) {
            FCustomColor = ColorGrid->GetColor();
            btnColor->SetDown(false);
            ShowCustomColor();
            if (FImageData)
                FImageData->MonotoneFilter()->SetRefColor(FCustomColor);
        };
        ColorGrid->OnCancel = [this](vcl::TObject*) { btnColor->SetDown(false); };
    }
    btnColor->SetDown(true);
    ColorGrid->SetAllowTransparent(0);
    ColorGrid->SetColor(FCustomColor);
    ColorGrid->move(btnColor->mapToGlobal(QPoint(0, btnColor->height())));
    ColorGrid->Show();
}

void TfrmBackEffectEditor::StyleClick()
{
    if (FClicking || !FImageData)
        return;
    // ApplyStyle may report several changes; in list mode ImageDataChanged ignores them while this
    // flag is set, so the thumbnails are not rebuilt in the middle of a click. The flag is
    // restored on leaving the scope, also after an exception.
    const QScopedValueRollback clicking(FClicking, true);
    TEffectStyle style;
    StyleBrowser->GetSelectedStyle(style);
    TfrmEffectStyleBrowser::ApplyStyle(style, *FImageData);
}
