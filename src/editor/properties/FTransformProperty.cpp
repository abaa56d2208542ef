/*
 * Lets the user edit the font, layout, spacing, conversions and distortion of one text object, and
 * pick the distortion pattern from a scrolling grid of thumbnails. LoadText comes first: it stores
 * the text and fills the controls with handlers muted by FLoading, and from then on each handler
 * writes its own setting straight into that text. Distortion has its own path, in which
 * DistortionSwitched and UsePattern copy a pattern from CDDFile into the text and then OnModify is
 * raised. The picker works on pattern indexes alone and hands its choice back after OK. Both forms
 * draw their thumbnails through GetTransformThumbnail, which cuts them from one shared image.
 */
#include "editor/properties/FTransformProperty.h"

#include "editor/properties/FocusFrame.h"
#include "editor/properties/PropertyDialogServices.h"
#include "editor/properties/UCDDFile.h"

#include "controls/FormParts.h"
#include "controls/UImagePanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "document/objects/ULOText.h"
#include "document/text/UTextUtil.h"
#include "foundation/UAppFrame.h"
#include "imaging/UCoonsDistortion.h"
#include "imaging/UImagePack.h"
#include "imaging/UResourceImageLoader.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QScopedValueRollback>

#include <exception>

namespace {

constexpr int ThumbnailWidth = 94;
constexpr int ThumbnailHeight = 37;
// Must equal the columns times rows set in ThumbnailPack, 4 x 16 = 64, since GetTransformThumbnail
// checks its index against this number alone.
constexpr int ThumbnailCells = 64;
constexpr int DefaultFontSize = 10;

const QString PatternUnreadable = QStringLiteral("変形パターンを読み込めませんでした");

// The spacing presets by item index, then "詳細設定".
constexpr int CharSpacings[] = {-4, -2, 0, 10, 20};
// Five entries, like CharSpacings, because PresetOf takes arrays of exactly five and the combo
// index is used directly as the array index.
constexpr int LineSpacings[] = {-20, -10, 0, 10, 20};
// The combo item right after the five presets, so also the one index that must never be used to
// read the preset arrays.
constexpr int DetailItem = 5;

// Finds the combo item for a stored spacing by exact match. With CharSpacings, 10 gives item 3,
// while 15 matches nothing and gives DetailItem, which makes the spin edit show the value.
int PresetOf(int value, const int (&presets)[5])
{
    for (int i = 0; i < 5; ++i)
        if (presets[i] == value)
            return i;
    return DetailItem;
}

// The sheet is loaded at the first call and then kept for the rest of the run. It is never
// deleted, so the returned reference stays valid for every caller.
TMatrixImagePack& ThumbnailPack()
{
    static TMatrixImagePack* pack = [] {
        auto* made = new TMatrixImagePack(nullptr);
        made->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
        made->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
        made->ImageLoader()->SetResName(QStringLiteral("TRANSFORMPATTERN"));
        made->ImageLoader()->LoadImage();
        made->SetCountCol(4);
        made->SetCountRow(16);
        return made;
    }();
    return *pack;
}

// Makes one style button, whose tag is also its picture's index in StyleImages. Groups from 100 up
// may have all buttons up, so a button alone in such a group is an independent on/off switch.
// Lower groups keep one button down, as a choice among alternatives needs.
vcl::TSpeedButton* AddToggle(vcl::TComponent* owner, QWidget* parent, const QString& name, int tag, int left, int top,
                             const QString& hint, int group)
{
    auto* button = AddControl<vcl::TSpeedButton>(owner, parent, name, {left, top, 24, 22});
    button->SetTag(tag);
    button->SetHint(hint);
    button->SetGroupIndex(group);
    button->SetAllowAllUp(group >= 100);
    SetPackGlyph(button, PropertyDialogServices().StyleImages, tag);
    return button;
}

} // namespace

// An index outside 0 to 63 yields a 0 x 0 bitmap instead of an error. Callers rely on this: -1
// stands for no chosen pattern, and the picker tests the result with Empty().
void GetTransformThumbnail(vcl::TBitmap& thumbnail, int index)
{
    thumbnail.SetSize(ThumbnailWidth, ThumbnailHeight);
    if (index < 0 || index >= ThumbnailCells) {
        thumbnail.SetSize(0, 0);
        return;
    }
    ThumbnailPack().Draw(*thumbnail.Canvas(), 0, 0, index);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TfrmTransformProperty, "TfrmTransformProperty")

TfrmTransformProperty::TfrmTransformProperty(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmTransformProperty"));
    setWindowFlags(Qt::Widget);
    resize(356, 340);
    SetDialogFont(this);
    CDDFile = new TCDDFile(this);
    CDDFile->SetName(QStringLiteral("CDDFile"));
    // A pattern file that fails to open is only logged, so the rest of the form is still built and
    // the other text settings can be edited.
    try {
        CDDFile->Open(ExpandMacroString(QStringLiteral("$(CoonsDistortionData)")));
    } catch (const std::exception& e) {
        qWarning("The distortion patterns could not be opened: %s", e.what());
    }
    BuildControls();
}

TfrmTransformProperty::~TfrmTransformProperty() = default;

void TfrmTransformProperty::BuildControls()
{
    cmbFontName = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFontName"), {90, 8, 180, 22});
    AddLabel(this, this, QStringLiteral("lblFontName"), QStringLiteral("フォント(&F)"), {8, 12}, cmbFontName);
    // FLoading keeps LoadText from writing back values it is just reading, and the FText test
    // covers events that arrive before a text is loaded. The other handlers follow the same
    // pattern.
    cmbFontName->OnChange = [this](vcl::TObject*) {
        if (!FLoading && FText)
            FText->Font()->SetName(cmbFontName->Text());
    };
    cmbFontSize = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmbFontSize"), {276, 8, 60, 22});
    cmbFontSize->Items()->SetCommaText(QStringLiteral("8,9,10,11,12,14,16,18,20,22,24,26,28,32,36,48,72"));
    cmbFontSize->OnChange = [this](vcl::TObject*) {
        if (FLoading || !FText)
            return;
        // The box accepts typed text, so the input may be anything. Surrounding blanks are
        // ignored, a whole number is clamped to the permitted range, and text that is no whole
        // number, such as "12.5" or an empty box, gives size 10.
        bool ok = false;
        const int size = cmbFontSize->Text().trimmed().toInt(&ok);
        FText->Font()->SetSize(ok ? std::clamp(size, MinFontSize, MaxFontSize) : DefaultFontSize);
    };

    AddLabel(this, this, QStringLiteral("lblStyle"), QStringLiteral("スタイル"), {8, 40});
    // Each of the four styles has a group of its own, 100 to 103, so that they combine freely.
    btnBold = AddToggle(this, this, QStringLiteral("btnBold"), 0, 8, 56, QStringLiteral("文字や数字を強調体にします"), 100);
    btnItalic = AddToggle(this, this, QStringLiteral("btnItalic"), 1, 34, 56, QStringLiteral("文字や数字を斜体にします"), 101);
    btnUnderline = AddToggle(this, this, QStringLiteral("btnUnderline"), 2, 60, 56,
                             QStringLiteral("文字や数字に下線を付けます"), 102);
    btnStrikeOut = AddToggle(this, this, QStringLiteral("btnStrikeOut"), 3, 86, 56,
                             QStringLiteral("文字や数字に打消し線を付けます"), 103);
    for (vcl::TSpeedButton* button : {btnBold, btnItalic, btnUnderline, btnStrikeOut})
        button->OnClick = [this](vcl::TObject*) { StyleClicked(); };
    AddLabel(this, this, QStringLiteral("lblAlign"), QStringLiteral("文字配置"), {122, 40});
    const char* const alignNames[] = {"btnLeftAlign", "btnCentering", "btnRightAlign", "btnEquality"};
    const char* const alignHints[] = {"文字や日付文字を左寄せにします", "文字や日付文字をセンタリングします",
                                      "文字や日付文字を右寄せにします", "文字や日付文字を均等配置にします"};
    // The loop index is itself the alignment value given to SetAlign and compared in LoadText, so
    // the order of the names and hints is fixed by the values TLOText uses. The pictures are 4 to
    // 7.
    for (int i = 0; i < 4; ++i) {
        vcl::TSpeedButton* button = AddToggle(this, this, QString::fromLatin1(alignNames[i]), 4 + i, 122 + i * 26, 56,
                                              QString::fromUtf8(alignHints[i]), 1);
        button->OnClick = [this, i](vcl::TObject*) {
            if (!FLoading && FText)
                FText->SetAlign(i);
        };
        btnAligns[static_cast<size_t>(i)] = button;
    }
    AddLabel(this, this, QStringLiteral("lblFeed"), QStringLiteral("斜め配置"), {236, 40});
    const char* const feedNames[] = {"btnFeedAngle0", "btnFeedAngleCounter45", "btnFeedAngle45"};
    const char* const feedHints[] = {"複数行の文字をまっすぐに配置します", "複数行の文字を右方向にずらして配置します",
                                     "複数行の文字を左方向にずらして配置します"};
    // LoadText holds the same three angles in the same order to find the button to press. Change
    // both lists together.
    const int feedAngles[] = {0, -45, 45};
    for (int i = 0; i < 3; ++i) {
        vcl::TSpeedButton* button = AddToggle(this, this, QString::fromLatin1(feedNames[i]), 15 + i, 236 + i * 26, 56,
                                              QString::fromUtf8(feedHints[i]), 2);
        const int angle = feedAngles[i];
        button->OnClick = [this, angle](vcl::TObject*) {
            if (!FLoading && FText)
                FText->SetFeedAngle(angle);
        };
        btnFeedAngles[static_cast<size_t>(i)] = button;
    }

    // The item order is a contract: the first five lines match the preset arrays by position, and
    // the sixth is DetailItem.
    const QString presets = QStringLiteral("もっと狭く\n狭く\n普通\n広く\nもっと広く\n詳細設定");
    // Builds one row of combo, spin edit and unit label. The flag character is captured by the
    // handlers and decides whether they use the character or the line spacing. Preset values and
    // spin values reach the same setters unchanged, so both are in the same unit.
    const auto addSpacing = [&](const QString& name, const QString& caption, int top, bool character) {
        auto* combo = AddControl<vcl::TComboBox>(this, this, QStringLiteral("cmb") + name, {90, top, 110, 22});
        combo->SetStyle(vcl::TComboBoxStyle::csDropDownList);
        combo->Items()->SetText(presets);
        AddLabel(this, this, QStringLiteral("lbl") + name, caption, {8, top + 4}, combo);
        auto* spin = AddControl<TExSpinEdit>(this, this, QStringLiteral("spn") + name, {206, top, 60, 22});
        spin->SetValueRatio(10);
        spin->SetDisplayFormat(QStringLiteral("%.1f"));
        spin->SetMinValue(-99);
        spin->SetMaxValue(99);
        AddLabel(this, this, QString(), QStringLiteral("mm"), {270, top + 4});
        combo->OnChange = [this, combo, spin, character](vcl::TObject*) { SpacingChanged(combo, spin, character); };
        spin->OnChange = [this, spin, character](vcl::TObject*) { SpinChanged(spin, character); };
        return std::pair{combo, spin};
    };
    // std::tie stores the returned pair into the two members, which LoadText needs later to fill
    // the row.
    std::tie(cmbCharSpace, spnCharSpace) = addSpacing(QStringLiteral("CharSpace"), QStringLiteral("文字間(&C)"), 88, true);
    std::tie(cmbLineSpace, spnLineSpace) = addSpacing(QStringLiteral("LineSpace"), QStringLiteral("行間(&L)"), 116, false);

    // The setter is passed as a member pointer, so one handler body serves all the check boxes and
    // a new option needs just one more call, plus its line in LoadText.
    const auto addCheck = [this](const QString& name, const QString& caption, const QRect& bounds,
                                 void (TLOText::*setter)(bool)) {
        auto* check = AddCaptionedControl<vcl::TCheckBox>(this, this, name, caption, bounds);
        check->OnClick = [this, check, setter](vcl::TObject*) {
            if (!FLoading && FText)
                (FText->*setter)(check->Checked());
        };
        return check;
    };
    cbVertical = addCheck(QStringLiteral("cbVertical"), QStringLiteral("縦書き(&V)"), {8, 146, 160, 20},
                          &TLOText::SetVertical);
    cbMinusExc = addCheck(QStringLiteral("cbMinusExc"), QStringLiteral("マイナス記号を除く(&M)"), {176, 146, 176, 20},
                          &TLOText::SetMinusExc);
    cbNumToKnj = addCheck(QStringLiteral("cbNumToKnj"), QStringLiteral("全角数字を漢数字に変換(&N)"),
                          {8, 168, 200, 20}, &TLOText::SetNumToKnj);
    cbHanToZen = addCheck(QStringLiteral("cbHanToZen"), QStringLiteral("半角を全角に変換(&Z)"), {8, 190, 200, 20},
                          &TLOText::SetHanToZen);

    GroupBox1 = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("GroupBox1"),
                                                    QStringLiteral("文字変形(&T)"), {8, 216, 340, 112});
    // Both radio buttons have GroupBox1 as parent, which makes them exclude each other, while the
    // form remains their owner.
    rbTransformOn = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbTransformOn"),
                                                           QStringLiteral("す  る"), {12, 22, 70, 20});
    rbTransformOff = AddCaptionedControl<vcl::TRadioButton>(this, GroupBox1, QStringLiteral("rbTransformOff"),
                                                            QStringLiteral("しない"), {12, 46, 70, 20});
    // Both buttons share one handler because DistortionSwitched reads the current state of
    // rbTransformOn instead of being told which was clicked.
    rbTransformOn->OnClick = [this](vcl::TObject*) { DistortionSwitched(); };
    rbTransformOff->OnClick = [this](vcl::TObject*) { DistortionSwitched(); };
    lblPatternBtn = AddLabel(this, GroupBox1, QStringLiteral("lblPatternBtn"), QStringLiteral("変形パターン"), {100, 22});
    btnTransform = AddControl<vcl::TSpeedButton>(this, GroupBox1, QStringLiteral("btnTransform"), {100, 40, 104, 45});
    btnTransform->SetHint(QStringLiteral("変形ﾊﾟﾀｰﾝを一覧から選択できます"));
    btnTransform->OnClick = [this](vcl::TObject*) { ChoosePattern(); };
    tbDistortionRatio = AddControl<vcl::TTrackBar>(this, GroupBox1, QStringLiteral("tbDistortionRatio"),
                                                   {214, 40, 120, 36});
    tbDistortionRatio->SetMax(100);
    tbDistortionRatio->SetFrequency(10);
    tbDistortionRatio->SetHint(QStringLiteral("左右にスライドして変形量を指定します"));
    tbDistortionRatio->OnChange = [this](vcl::TObject*) {
        if (FLoading || !FText)
            return;
        FText->SetDistortionRatio(tbDistortionRatio->Position());
        NotifyChange();
    };
    lblDistortionRatio = AddLabel(this, GroupBox1, QStringLiteral("lblDistortionRatio"), QStringLiteral("変形量(&D)"),
                                  {214, 22}, tbDistortionRatio);
}

// Stores the pointer without copying the text, so the text must stay alive as long as the controls
// can write to it. Calling it again with another text moves the whole form over to that one.
void TfrmTransformProperty::LoadText(TLOText* text)
{
    {
        // Setting the controls below fires their handlers, and the flag makes those return early.
        // It is restored when this block ends, even through an exception, and the block ends
        // before DistortionSwitched, which would otherwise do nothing.
        const QScopedValueRollback loading(FLoading, true);
        FText = text;
        for (int i = 0; i < 4; ++i)
            btnAligns[static_cast<size_t>(i)]->SetDown(text->Align() == i);
        cbVertical->SetChecked(text->Vertical());
        const int feedAngles[] = {0, -45, 45};
        for (int i = 0; i < 3; ++i)
            btnFeedAngles[static_cast<size_t>(i)]->SetDown(text->FeedAngle() == feedAngles[i]);
        // A spacing of 10 selects item 3 and leaves the spin edit disabled with its previous
        // number. A spacing of 15 selects DetailItem, and the spin edit is then set to 15 and
        // enabled.
        cmbCharSpace->SetItemIndex(PresetOf(text->CharSpacing(), CharSpacings));
        if (cmbCharSpace->ItemIndex() == DetailItem)
            spnCharSpace->SetValue(text->CharSpacing());
        cmbLineSpace->SetItemIndex(PresetOf(text->LineSpacing(), LineSpacings));
        if (cmbLineSpace->ItemIndex() == DetailItem)
            spnLineSpace->SetValue(text->LineSpacing());
        spnCharSpace->setEnabled(cmbCharSpace->ItemIndex() == DetailItem);
        spnLineSpace->setEnabled(cmbLineSpace->ItemIndex() == DetailItem);
        // The font list is rebuilt at each load, and the current name is set afterwards so that
        // the rebuild cannot disturb it.
        cmbFontName->Items()->Clear();
        GetTrueTypeFontNames(*cmbFontName->Items());
        cmbFontName->SetText(text->Font()->Name());
        cmbFontSize->SetText(QString::number(text->Font()->Size()));
        const vcl::TFontStyles style = text->Font()->Style();
        btnBold->SetDown(style.Contains(vcl::TFontStyle::fsBold));
        btnItalic->SetDown(style.Contains(vcl::TFontStyle::fsItalic));
        btnUnderline->SetDown(style.Contains(vcl::TFontStyle::fsUnderline));
        btnStrikeOut->SetDown(style.Contains(vcl::TFontStyle::fsStrikeOut));
        // Three cases follow from here. A distortion found in the file has an index of 0 or more,
        // an empty one means none, and a filled one that the file does not contain is marked
        // foreign, so that it is shown as switched on and kept as it is.
        FPatternIndex = CDDFile->IndexOf(*text->CoonsDistortion());
        FForeignDistortion = FPatternIndex < 0 && !text->CoonsDistortion()->IsEmpty();
        (FPatternIndex >= 0 || FForeignDistortion ? rbTransformOn : rbTransformOff)->SetChecked(true);
        tbDistortionRatio->SetPosition(text->DistortionRatio());
        // Needs FPatternIndex from above. A foreign distortion has a negative index and therefore
        // no thumbnail.
        ShowThumbnail();
        cbHanToZen->SetChecked(text->HanToZen());
        cbNumToKnj->SetChecked(text->NumToKnj());
        cbMinusExc->SetChecked(text->MinusExc());
    }
    // Runs with FLoading cleared, to bring the enabled and visible states in line with the loaded
    // text. It also reads a known pattern into the text again and raises OnModify, so loading
    // already counts as a change to a listener.
    DistortionSwitched();
}

// False in one case only: distortion is switched on, but there is neither a pattern index nor a
// foreign distortion to apply.
bool TfrmTransformProperty::IsComplete() const
{
    return rbTransformOff->Checked() || FPatternIndex >= 0 || FForeignDistortion;
}

// Raises the text's own OnModify by hand, and does nothing when no text is loaded or no handler is
// set.
void TfrmTransformProperty::NotifyChange()
{
    if (FText && FText->OnModify)
        FText->OnModify(FText);
}

// Brings both the controls and the text in line with the on/off choice. FPatternIndex survives
// switching off, so switching on again reads the same pattern back, whereas a foreign distortion
// is lost once switched off.
void TfrmTransformProperty::DistortionSwitched()
{
    if (FLoading)
        return;
    const bool on = rbTransformOn->Checked();
    const bool chosen = FPatternIndex >= 0 || FForeignDistortion;
    btnTransform->setVisible(on);
    // The amount is offered only when there is something to distort with. Switched on without a
    // pattern, the user sees just the pattern button.
    tbDistortionRatio->setVisible(on && chosen);
    // Size, underline, strikeout and alignment are locked while distortion is on. Their values are
    // not reset, so they are still there when it is switched off.
    for (QWidget* control : {static_cast<QWidget*>(cmbFontSize), static_cast<QWidget*>(btnUnderline),
                             static_cast<QWidget*>(btnStrikeOut)})
        control->setEnabled(!on);
    for (vcl::TSpeedButton* button : btnAligns)
        button->setEnabled(!on);
    lblPatternBtn->setEnabled(on);
    lblDistortionRatio->setEnabled(on && chosen);
    // Must come before the next test. With the flag still set, the text's distortion would be
    // skipped there and would stay in place although the user chose none.
    if (!on)
        FForeignDistortion = false;
    // A foreign distortion exists only in the text and cannot be read again from the file, so it
    // must not be cleared or overwritten here.
    if (FText && !FForeignDistortion) {
        if (!on || FPatternIndex < 0) {
            FText->CoonsDistortion()->Clear();
        } else {
            try {
                CDDFile->ReadPattern(*FText->CoonsDistortion(), FPatternIndex);
            } catch (const std::exception&) {
                // A failed read ends with an empty distortion, not with whatever was in the text
                // before or was read up to the failure.
                FText->CoonsDistortion()->Clear();
            }
        }
    }
    NotifyChange();
}

// Runs the picker as a modal dialog, preset to the current pattern. Its index is used only after
// OK, so cancelling changes neither the text nor FPatternIndex, though OnModify is raised in both
// cases.
void TfrmTransformProperty::ChoosePattern()
{
    TfrmTransform picker(this, CDDFile->GetCount());
    picker.AfterConstruction();
    picker.SetPatternIndex(FPatternIndex);
    if (picker.ShowModal() == vcl::mrOk)
        UsePattern(picker.PatternIndex());
    NotifyChange();
}

// Makes a pattern of the file the text's distortion. LoadText must have run before, as the pattern
// is assigned straight to FText.
void TfrmTransformProperty::UsePattern(int index)
{
    // Reading goes into a local object first. If it fails, the user gets a message and the text,
    // FPatternIndex and the foreign flag all keep their former state.
    TCoonsDistortion pattern;
    try {
        CDDFile->ReadPattern(pattern, index);
    } catch (const std::exception& e) {
        qWarning("Distortion pattern %d could not be read: %s", index, e.what());
        AppMessageBox(PatternUnreadable, {vcl::TBitBtnKind::bkOK}, 0, 0);
        return;
    }
    FPatternIndex = index;
    // The new pattern replaces a foreign one. Left set, the flag would make DistortionSwitched
    // pass over the text's distortion from then on.
    FForeignDistortion = false;
    FText->CoonsDistortion()->Assign(&pattern);
    // DistortionSwitched is not called on this path, so the amount controls, hidden until a first
    // pattern is chosen, are brought up here.
    lblDistortionRatio->setEnabled(true);
    tbDistortionRatio->setVisible(true);
    ShowThumbnail();
}

void TfrmTransformProperty::ShowThumbnail()
{
    vcl::TBitmap thumbnail;
    GetTransformThumbnail(thumbnail, FPatternIndex);
    btnTransform->SetGlyph(&thumbnail);
}

// Item 0 gives -4 for characters but -20 for lines. The spin edit keeps its number while a preset
// is active: with 15 in it, choosing item 1 sets -2 for characters, and going back to DetailItem
// applies 15 again.
void TfrmTransformProperty::SpacingChanged(vcl::TComboBox* combo, TExSpinEdit* spin, bool character)
{
    const int item = combo->ItemIndex();
    // Done before the loading test, so the spin edit's state follows the combo even when LoadText
    // selects the item.
    spin->setEnabled(item == DetailItem);
    if (FLoading || !FText || item < 0)
        return;
    const int value = item == DetailItem ? spin->Value() : (character ? CharSpacings : LineSpacings)[item];
    if (character)
        FText->SetCharSpacing(value);
    else
        FText->SetLineSpacing(value);
}

// Ignores a number that is invalid, as may happen during typing, and a disabled spin edit, whose
// value must not override the chosen preset.
void TfrmTransformProperty::SpinChanged(TExSpinEdit* spin, bool character)
{
    if (FLoading || !FText || spin->IsInvalidValue() || !spin->isEnabled())
        return;
    if (character)
        FText->SetCharSpacing(spin->Value());
    else
        FText->SetLineSpacing(spin->Value());
}

// Builds the whole style set anew from the four buttons instead of flipping one style, so each
// button must show the true state beforehand. Down counts even on a disabled button, which keeps
// underline and strikeout in the font while distortion is on.
void TfrmTransformProperty::StyleClicked()
{
    if (FLoading || !FText)
        return;
    vcl::TFontStyles style;
    if (btnBold->Down())
        style.Include(vcl::TFontStyle::fsBold);
    if (btnItalic->Down())
        style.Include(vcl::TFontStyle::fsItalic);
    if (btnUnderline->Down())
        style.Include(vcl::TFontStyle::fsUnderline);
    if (btnStrikeOut->Down())
        style.Include(vcl::TFontStyle::fsStrikeOut);
    FText->Font()->SetStyle(style);
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TfrmTransform, "TfrmTransform")

TfrmTransform::TfrmTransform(vcl::TComponent* owner, int count) : vcl::TForm(owner), FCount(count)
{
    SetName(QStringLiteral("frmTransform"));
    SetCaption(QStringLiteral("変形パターンの選択"));
    SetHelpContext(5059);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(460, 300);
    SetDialogFont(this);
    // The panels are a fixed window onto the patterns. A panel's tag is its place in the grid,
    // counted row by row, and its pattern index is that tag plus Columns for each row scrolled.
    for (int tag = 0; tag < Columns * VisibleRows; ++tag) {
        auto* panel = AddControl<TImagePanel>(this, this, QStringLiteral("ImagePanel%1").arg(tag),
                                              {12 + tag % Columns * 100, 12 + tag / Columns * 42, 96, 39});
        panel->SetTag(tag);
        panel->SetColor(vcl::TColor(0xCDF8DF));
        panel->OnClick = [this, tag](vcl::TObject*) { PanelClick(tag); };
        panel->OnDblClick = [this, tag](vcl::TObject*) {
            // The click selects first, and OK follows only if this very cell became the selection.
            // A double click on a cell past the last pattern is refused by PanelClick and so does
            // not close the dialog.
            PanelClick(tag);
            if (SelectedIndex() == tag + Columns * ScrollPosition())
                btnOk->Click();
        };
        Panels[static_cast<size_t>(tag)] = panel;
    }
    shpFocus = new TFocusFrame(this, 4);
    ScrollBar1 = AddControl<vcl::TScrollBar>(this, this, QStringLiteral("ScrollBar1"), {412, 12, 17, 250});
    ScrollBar1->SetKind(vcl::TScrollBarKind::sbVertical);
    // Positions count rows, not pixels: the value is the pattern row shown at the top.
    ScrollBar1->SetMax(10);
    ScrollBar1->SetLargeChange(6);
    // The panels themselves do not move, so each scroll step has to refill them and put the frame
    // where the selected pattern now is.
    ScrollBar1->OnChange = [this](vcl::TObject*) {
        LoadThumbnails();
        PlaceFocusFrame();
    };
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {256, 266, 92, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    // Clicks change only FSelectedIndex, and the choice becomes final here.
    btnOk->OnClick = [this](vcl::TObject*) { FPatternIndex = FSelectedIndex; };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {356, 266, 92, 28});
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);
    // The first fill has to be made directly, since the scroll bar has not changed yet. It needs
    // ScrollBar1 and the panels to exist.
    LoadThumbnails();
}

// Scrolls just far enough for the pattern to be in the last visible row. In a grid 4 wide and 6
// high, for example, index 30 lies in row 7 and gives position 7 - 5 = 2, while indexes up to 23
// need no scrolling. With -1 the first pattern is preselected, but FPatternIndex stays -1 until
// OK.
void TfrmTransform::SetPatternIndex(int index)
{
    FPatternIndex = index;
    if (index > Columns * VisibleRows - 1)
        SetScrollPosition(index / Columns - (VisibleRows - 1));
    FSelectedIndex = std::max(index, 0);
    // Scrolling above may have placed the frame already, but by the old selection, so it is placed
    // again.
    PlaceFocusFrame();
}

int TfrmTransform::ScrollPosition() const
{
    return ScrollBar1->Position();
}

void TfrmTransform::SetScrollPosition(int position)
{
    ScrollBar1->SetPosition(position);
}

void TfrmTransform::PanelClick(int tag)
{
    // Turns the grid place into a pattern index. Cells past the last pattern are ignored, and the
    // former selection stays.
    const int index = tag + Columns * ScrollPosition();
    if (index >= FCount)
        return;
    FSelectedIndex = index;
    PlaceFocusFrame();
}

void TfrmTransform::showEvent(QShowEvent* event)
{
    vcl::TForm::showEvent(event);
    PlaceFocusFrame();
}

void TfrmTransform::LoadThumbnails()
{
    for (TImagePanel* panel : Panels) {
        const int index = panel->Tag() + Columns * ScrollPosition();
        // Stays empty for a cell past the last pattern. The empty picture is still assigned,
        // because the panel may hold a thumbnail from the previous scroll position.
        vcl::TBitmap thumbnail;
        if (index < FCount)
            GetTransformThumbnail(thumbnail, index);
        vcl::TPicture picture;
        if (!thumbnail.Empty())
            picture.SetGraphic(&thumbnail);
        panel->SetPicture(&picture);
    }
}

void TfrmTransform::PlaceFocusFrame()
{
    // The selection's row relative to the top visible row. It is negative when scrolled off above
    // and at least VisibleRows when off below. The frame is then hidden but the selection is kept,
    // so it reappears on scrolling back.
    const int row = FSelectedIndex / Columns - ScrollPosition();
    // The test against FCount also covers a picker without patterns, where the selection is 0 and
    // the count is 0.
    if (row < 0 || row >= VisibleRows || FSelectedIndex >= FCount) {
        shpFocus->hide();
        return;
    }
    shpFocus->Surround(*Panels[static_cast<size_t>(row * Columns + FSelectedIndex % Columns)], 5);
}
