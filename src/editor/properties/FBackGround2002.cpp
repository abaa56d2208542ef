/*
 * Builds the background dialog in code and keeps which source and which target the user has
 * chosen. The constructor creates the controls group by group, then restores the last method and
 * apply-to button; the destructor stores them again. The pressed source button and the radio
 * buttons of its page are the only record of the method: PressMethod sets them and GetMethod reads
 * them back. Clicks in the hosted browsers go through two shared actions to ApplySelection, and
 * closing by OK goes through actOK. Until SetBackImage supplies a working object, the handlers run
 * during construction adjust controls only.
 */
#include "editor/properties/FBackGround2002.h"

#include "editor/properties/FBackImageBrowser.h"
#include "editor/properties/FGradationSelector.h"
#include "editor/properties/FPreviewBackImage.h"

#include "materials/FImageFileBrowser2004.h"
#include "materials/FPluginImprt.h"

#include "albums/AlbumFormParts.h"
#include "controls/FColorGrid.h"
#include "controls/FormParts.h"
#include "controls/ResourceGlyph.h"
#include "controls/UColorGrid.h"
#include "controls/UFormPanel.h"
#include "controls/UImagePanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "imaging/UPictureEx.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QApplication>
#include <QClipboard>

namespace {

constexpr int ApplyToGroup = 1;
constexpr int SourceGroup = 2;
// The left column ends at 8 + 220 = 228, so the pages start after a gap of 8. 236 + 476 = 712
// leaves the same margin of 8 in the initial width of 720.
constexpr int PageLeft = 236;
constexpr int PageWidth = 476;

// "BACKPAINTSELECT": three pictures of 40 x 32 in a row.
constexpr int ApplyToPictureWidth = 40;

} // namespace

// The static is made at the first call with both fields 0, which means the collection page and
// "全体". The constructor reads it and the destructor overwrites it, so if two dialogs overlap, the
// one destroyed last decides what is remembered.
TBackGroundDialogValues& BackGroundDialogValues()
{
    static TBackGroundDialogValues values;
    return values;
}

VCL_DEFINE_CLASS(TfrmBackGround2002, "TfrmBackGround2002")

TfrmBackGround2002::TfrmBackGround2002(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmBackGround2002"));
    SetCaption(QStringLiteral("背景柄の設定"));
    SetHelpContext(5022);
    // The form must see keys before the focused control does, because FormKeyDown handles Enter
    // for the whole dialog.
    SetKeyPreview(true);
    OnKeyDown = [this](vcl::TObject*, int& key, vcl::TShiftState) { FormKeyDown(key); };
    resize(720, 540);
    setMinimumSize(680, 540);
    SetDialogFont(this);
    // Made before the controls because CanOk reads it as soon as PressMethod restores the
    // clipboard method. The form owns it through a raw pointer and the destructor deletes it.
    FClipboardPicture = new vcl::TPicture();
    // BuildPages and BuildButtons register their actions in this list, so it has to exist before
    // them.
    ActionList1 = new vcl::TActionList(this);
    BuildApplyTo();
    BuildOptions();
    BuildSources();
    BuildPages();
    BuildButtons();

    // Uses the same numbering as ApplyToIndex: 1 fill, 2 frame, anything else the whole
    // background.
    const int applyTo = BackGroundDialogValues().ApplyTo;
    (applyTo == 1 ? btnApplyFill : applyTo == 2 ? btnApplyFrame : btnApplyAll)->SetDown(true);
    // There is no working object yet, so this only sets the enabled state of the width controls;
    // SetBackImage later brings the width itself into line with the button.
    ApplyToClicked();
    // Needs all the pages built, since it ends in PageChanged, which touches controls of the
    // colour and capture pages.
    PressMethod(BackGroundDialogValues().Method);
    cmbRotate->SetItemIndex(0);
    // The form is the context object of the connection, so Qt drops it when the form is destroyed.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { ClipboardChanged(); });
    PrepareForm(this);
}

TfrmBackGround2002::~TfrmBackGround2002()
{
    // Read from the buttons, so this must come before DestroyComponents. It runs however the
    // dialog was closed, so a cancelled dialog also changes what the next one opens with.
    BackGroundDialogValues() = {GetMethod(), ApplyToIndex()};
    // The hosted forms are taken out of their panels before the components are destroyed. The
    // search is recursive and covers every page of the notebook; the preview panel lies outside
    // the notebook and is released separately below.
    for (QObject* child : Notebook1->findChildren<TFormPanel*>())
        static_cast<TFormPanel*>(child)->EmbedForm(nullptr);
    pnlPreview->EmbedForm(nullptr);
    delete FClipboardPicture;
    DestroyComponents();
}

// Page numbers follow the source buttons from left to right: 0 collection, 1 image file, 2 colour,
// 3 capture, 4 plug-in. PageChanged works out the same numbers.
QWidget* TfrmBackGround2002::Page(int index) const
{
    return Notebook1->Page(index);
}

void TfrmBackGround2002::BuildApplyTo()
{
    auto* group = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpApplyTo"), QStringLiteral("適用対象"),
                                                      {8, 8, 220, 100});
    // The last column is the cell in the glyph strip, not the apply-to index: "塗り色" has cell 2 but
    // index 1, and "枠線" has cell 1 but index 2.
    const std::tuple<vcl::TSpeedButton**, const char*, const char*, int> buttons[] = {
        {&btnApplyAll, "btnApplyAll", "全体", 0},
        {&btnApplyFill, "btnApplyFill", "塗り色", 2},
        {&btnApplyFrame, "btnApplyFrame", "枠線", 1}};
    // With a step of 68 the buttons start at 8, 76 and 144; the last one ends at 210, inside the
    // group's width of 220.
    int left = 8;
    for (const auto& [button, name, caption, picture] : buttons) {
        *button = AddCaptionedControl<vcl::TSpeedButton>(this, group, QString::fromLatin1(name),
                                                         QString::fromUtf8(caption), {left, 18, 66, 48});
        (*button)->SetFlat(true);
        (*button)->SetGroupIndex(ApplyToGroup);
        (*button)->SetLayout(vcl::TButtonLayout::blGlyphTop);
        SetResourceCellGlyph(*button, QStringLiteral("BACKPAINTSELECT"), picture, ApplyToPictureWidth);
        (*button)->OnClick = [this](vcl::TObject*) { ApplyToClicked(); };
        left += 68;
    }
    seFrameWidth = AddControl<TExSpinEdit>(this, group, QStringLiteral("seFrameWidth"), {100, 72, 60, 22});
    // The control's value counts tenths of a millimetre and is divided by 10 for display. A value
    // of 15 shows as 1.5, the range 0 to 200 is 0 to 20 mm, and one step of 10 is 1 mm. The
    // working object's frame width is exchanged in the same tenths.
    seFrameWidth->SetValueRatio(10);
    seFrameWidth->SetDisplayFormat(QStringLiteral("%.1f"));
    seFrameWidth->SetMinValue(0);
    seFrameWidth->SetMaxValue(200);
    seFrameWidth->SetIncrement(10);
    seFrameWidth->SetHint(QStringLiteral("背景柄の枠線の太さを0～20mmの間で指定してください"));
    seFrameWidth->OnChange = [this](vcl::TObject*) { FrameWidthChanged(); };
    lblFrameWidth = AddLabel(this, group, QStringLiteral("lblFrameWidth"), QStringLiteral("枠線の太さ"), {8, 76}, seFrameWidth);
    lblMillimetre = AddLabel(this, group, QStringLiteral("lblMillimetre"), QStringLiteral("mm"), {166, 76});

    auto* preview = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpPreview"), QStringLiteral("プレビュー"),
                                                        {8, 112, 220, 190});
    pnlPreview = AddPlainPanel<TFormPanel>(this, preview, QStringLiteral("pnlPreview"), {6, 18, 208, 166});
    Preview = new TfrmPreviewBackImage(this);
    // C++ does not run AfterConstruction by itself as the VCL does, so it is called by hand for
    // each embedded form, before the form goes into its panel.
    Preview->AfterConstruction();
    pnlPreview->EmbedForm(Preview);
}

void TfrmBackGround2002::BuildOptions()
{
    grpOptions = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpOptions"), QStringLiteral("オプション"),
                                                     {8, 306, 220, 180});
    // The page of single pictures and the page of arranged ones share the group's top.
    pnlSingleOptions = AddPlainPanel(this, grpOptions, QStringLiteral("pnlSingleOptions"), {4, 16, 212, 96});
    // Has the same bounds as the single-picture panel; UpdateControls shows exactly one of the
    // two. The rotation list below belongs to the group itself and so stays visible for both.
    pnlArrangedOptions = AddPlainPanel(this, grpOptions, QStringLiteral("pnlArrangedOptions"), {4, 16, 212, 96});
    pnlArrangedOptions->setVisible(false);
    const auto check = [this](const QString& name, const QString& caption, int top) {
        return AddCaptionedControl<vcl::TCheckBox>(this, pnlSingleOptions, name, caption, {8, top, 190, 20});
    };
    cbTile = check(QStringLiteral("cbTile"), QStringLiteral("並べる"), 4);
    cbTileShift = check(QStringLiteral("cbTileShift"), QStringLiteral("ずらす"), 26);
    // Indented under "並べる" because the offset depends on it: UpdateControls enables this box only
    // while tiling is checked.
    cbTileShift->move(24, 26);
    cbReverseHorz = check(QStringLiteral("cbReverseHorz"), QStringLiteral("左右反転"), 50);
    cbReverseVert = check(QStringLiteral("cbReverseVert"), QStringLiteral("上下反転"), 72);
    // The two arrangement buttons have no click handler, so choosing one does not change the
    // working object by itself.
    rbArrangeTile = AddCaptionedControl<vcl::TRadioButton>(this, pnlArrangedOptions, QStringLiteral("rbArrangeTile"),
                                                           QStringLiteral("並べる"), {8, 4, 190, 20});
    rbArrangeTile->SetChecked(true);
    rbArrangeRandom = AddCaptionedControl<vcl::TRadioButton>(this, pnlArrangedOptions, QStringLiteral("rbArrangeRandom"),
                                                             QStringLiteral("ランダム"), {8, 26, 190, 20});
    // Tiling and transforming have separate handlers because they write to different objects:
    // tiling to the target's colour specification, flips and rotation to its background picture.
    cbTile->OnClick = [this](vcl::TObject*) { TilingClicked(); };
    cbTileShift->OnClick = [this](vcl::TObject*) { TilingClicked(); };
    cbReverseHorz->OnClick = [this](vcl::TObject*) { TransformClicked(); };
    cbReverseVert->OnClick = [this](vcl::TObject*) { TransformClicked(); };
    cmbRotate = AddControl<vcl::TComboBox>(this, grpOptions, QStringLiteral("cmbRotate"), {80, 120, 120, 22});
    cmbRotate->SetStyle(vcl::TComboBoxStyle::csDropDownList);
    // The order of the items must match the values of TRotateStyle, since the item index is cast
    // to that type and back. Inserting or reordering an entry without changing the enumeration
    // would turn pictures the wrong way.
    for (const char* item : {"標準", "右90度", "180度", "左90度"})
        cmbRotate->Items()->Add(QString::fromUtf8(item));
    cmbRotate->OnChange = [this](vcl::TObject*) { TransformClicked(); };
    AddLabel(this, grpOptions, QStringLiteral("lblRotate"), QStringLiteral("画像回転"), {12, 124}, cmbRotate);
}

void TfrmBackGround2002::BuildSources()
{
    auto* group = AddCaptionedControl<vcl::TGroupBox>(this, this, QStringLiteral("grpSources"), QStringLiteral("指定方法"),
                                                      {PageLeft, 8, PageWidth, 52});
    // The order here fixes only the positions, 8, 100, 192, 284 and 376. Which page a button opens
    // is decided in PageChanged, so a new source needs an entry there and in GetMethod and
    // PressMethod too.
    const std::pair<vcl::TSpeedButton**, std::pair<const char*, const char*>> buttons[] = {
        {&btnSourceCollection, {"btnSourceCollection", "背景集"}},
        {&btnSourceImage, {"btnSourceImage", "画像"}},
        {&btnSourceColor, {"btnSourceColor", "カラー"}},
        {&btnSourceCapture, {"btnSourceCapture", "取り込み"}},
        {&btnSourcePlugin, {"btnSourcePlugin", "プラグイン"}}};
    int left = 8;
    for (const auto& [button, texts] : buttons) {
        *button = AddCaptionedControl<vcl::TSpeedButton>(this, group, QString::fromLatin1(texts.first),
                                                         QString::fromUtf8(texts.second), {left, 20, 88, 26});
        (*button)->SetGroupIndex(SourceGroup);
        (*button)->OnClick = [this](vcl::TObject*) { PageChanged(); };
        left += 92;
    }
}

void TfrmBackGround2002::BuildPages()
{
    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"), {PageLeft, 64, PageWidth, 422});
    // Emptied first so that the five pages added next are numbered 0 to 4, as Page and PageChanged
    // expect.
    Notebook1->Pages()->Clear();
    for (int i = 0; i < 5; ++i)
        Notebook1->Pages()->Add(QStringLiteral("Page%1").arg(i));
    // The panel takes its name from the form, so the form must already have its name when it is
    // hosted.
    const auto host = [this](QWidget* page, vcl::TCustomForm* form, const QRect& bounds) {
        auto* panel = AddPlainPanel<TFormPanel>(this, page, QStringLiteral("pnl") + form->Name(), bounds);
        panel->EmbedForm(form);
    };
    // Both click actions are made before the browsers, which receive them as they are set up.
    actSingleClick = AddAction(this, ActionList1, QStringLiteral("actSingleClick"), QString(), QString());
    actSingleClick->OnExecute = [this](vcl::TObject*) {
        const int method = GetMethod();
        // In the arranged mode a click only adds to or changes the selection of files; the picture
        // is made by "作成", so nothing is applied here.
        if ((method == bmCollection && BackBrowser->HasSelection()) || method == bmImage)
            ApplySelection();
    };
    actDoubleClick = AddAction(this, ActionList1, QStringLiteral("actDoubleClick"), QString(), QString());
    actDoubleClick->OnExecute = [this](vcl::TObject*) {
        // The clicked picture is applied before the dialog closes. actOK does not exist until
        // BuildButtons runs, which is fine because the member is read only when the action
        // executes.
        actSingleClick->Execute();
        if (actOK->Enabled())
            actOK->Execute();
    };

    BackBrowser = new TfrmBackImageBrowser(this);
    BackBrowser->AfterConstruction();
    BackBrowser->SetDoubleClickAction(actDoubleClick);
    BackBrowser->SetSingleClickAction(actSingleClick);
    host(Page(0), BackBrowser, {0, 0, PageWidth, 422});

    rbWhole = AddCaptionedControl<vcl::TRadioButton>(this, Page(1), QStringLiteral("rbWhole"), QStringLiteral("全面に画像"),
                                                     {8, 4, 110, 20});
    // Checked before the click handlers are attached, so that setting the initial state cannot run
    // ArrangeModeClicked while FileBrowser is still null. The radio pairs on the other pages are
    // set up in the same order for the controls PageChanged needs.
    rbWhole->SetChecked(true);
    rbArranged = AddCaptionedControl<vcl::TRadioButton>(this, Page(1), QStringLiteral("rbArranged"),
                                                        QStringLiteral("複数画像を配置"), {124, 4, 130, 20});
    rbWhole->OnClick = [this](vcl::TObject*) { ArrangeModeClicked(); };
    rbArranged->OnClick = [this](vcl::TObject*) { ArrangeModeClicked(); };
    btnMake = AddCaptionedControl<vcl::TBitBtn>(this, Page(1), QStringLiteral("btnMake"), QStringLiteral("作成"),
                                                {260, 2, 72, 24});
    btnMake->setEnabled(false);
    btnMake->OnClick = [this](vcl::TObject*) { MakeClicked(); };
    FileBrowser = new TfrmImageFileBrowser2004(this);
    FileBrowser->AfterConstruction();
    FileBrowser->SetDoubleClickAction(actDoubleClick);
    FileBrowser->SetSingleClickAction(actSingleClick);
    // The browser starts below the row of radio buttons: 30 + 392 fills the page height of 422.
    host(Page(1), FileBrowser, {0, 30, PageWidth, 392});

    rbSolid = AddCaptionedControl<vcl::TRadioButton>(this, Page(2), QStringLiteral("rbSolid"), QStringLiteral("単色"),
                                                     {8, 4, 80, 20});
    rbSolid->SetChecked(true);
    rbGradation = AddCaptionedControl<vcl::TRadioButton>(this, Page(2), QStringLiteral("rbGradation"),
                                                         QStringLiteral("グラデーション"), {96, 4, 130, 20});
    rbSolid->OnClick = [this](vcl::TObject*) { PageChanged(); };
    rbGradation->OnClick = [this](vcl::TObject*) { PageChanged(); };
    // Shares its place with the gradation selector; PageChanged shows one or the other.
    ColorGrid = AddControl<TColGrid>(this, Page(2), QStringLiteral("ColorGrid"), {8, 30, 240, 160});
    ColorGrid->SetColCount(8);
    ColorGrid->SetRowCount(5);
    ColorGrid->SetButtonFrameWidth(4);
    ColorGrid->SetUseOtherColor(true);
    ColorGrid->SetUseTransparent(false);
    // The list takes one colour per line; the grid has 8 x 5 = 40 cells.
    ColorGrid->ColorList()->SetText(ColorGridColors().join(QLatin1Char('\n')));
    ColorGrid->OnChangeColor = [this](vcl::TObject*, vcl::TColor color, bool) { ColorChosen(color); };
    GradationSelector = new TfrmGradationSelector(this);
    GradationSelector->AfterConstruction();
    // PageChanged shows and hides the selector through its parent widget, so it must be hosted
    // before the first PageChanged.
    host(Page(2), GradationSelector, {0, 30, PageWidth, 392});

    rbTwain = AddCaptionedControl<vcl::TRadioButton>(this, Page(3), QStringLiteral("rbTwain"), QStringLiteral("TWAIN"),
                                                     {8, 4, 80, 20});
    rbClipboard = AddCaptionedControl<vcl::TRadioButton>(this, Page(3), QStringLiteral("rbClipboard"),
                                                         QStringLiteral("クリップボード"), {96, 4, 130, 20});
    rbTwain->SetChecked(true);
    rbTwain->OnClick = [this](vcl::TObject*) { PageChanged(); };
    rbClipboard->OnClick = [this](vcl::TObject*) { PageChanged(); };
    pnlTwain = AddControl<TImagePanel>(this, Page(3), QStringLiteral("pnlTwain"), {8, 30, PageWidth - 16, 352});
    pnlTwain->SetBorder(true);
    btnTwain = AddCaptionedControl<vcl::TBitBtn>(this, Page(3), QStringLiteral("btnTwain"), QStringLiteral("取り込み"),
                                                 {8, 390, 90, 26});
    btnTwain->setToolTip(QStringLiteral("ﾃﾞｼﾞｶﾒなどのTWAIN機器からｲﾒｰｼﾞを取込みます"));
    btnTwain->OnClick = [this](vcl::TObject*) { AcquireFromTwain(); };
    // Lies over the TWAIN panel and its button, and is taller because it needs no button beneath
    // it. PageChanged shows only the set that fits the method.
    pnlClipboard = AddControl<TImagePanel>(this, Page(3), QStringLiteral("pnlClipboard"), {8, 30, PageWidth - 16, 380});
    pnlClipboard->SetBorder(true);

    PluginImprt = new TfrmPluginImprt(this);
    PluginImprt->AfterConstruction();
    host(Page(4), PluginImprt, {0, 0, PageWidth, 422});
}

void TfrmBackGround2002::BuildButtons()
{
    actOK = AddAction(this, ActionList1, QStringLiteral("actOK"), QString(), QStringLiteral("OK"));
    // The enabled state is worked out anew from CanOk at each update, so code that changes the
    // method or a captured picture need not set it.
    actOK->OnUpdate = [this](vcl::TObject*) { actOK->SetEnabled(CanOk()); };
    actOK->OnExecute = [this](vcl::TObject*) {
        FResultCode = rcOk;
        SetModalResult(vcl::mrOk);
    };
    btnClear = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnClear"), QStringLiteral("クリア"),
                                                 {8, 500, 80, 28});
    btnClear->setToolTip(QStringLiteral("背景柄を削除します"));
    btnClear->OnClick = [this](vcl::TObject*) { Clear(); };
    btnImageEditor = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnImageEditor"),
                                                       QStringLiteral("画質調整 >>"), {96, 500, 110, 28});
    btnImageEditor->setToolTip(QStringLiteral("背景イメージの画質調整やフレームを指定します"));
    btnImageEditor->OnClick = [this](vcl::TObject*) {
        if (!btnImageEditor->isEnabled())
            return;
        // The order matters: actOK sets the result code to rcOk and closes with mrOk, and only
        // then is the code replaced by rcImageEditor. The caller sees mrOk in both cases and tells
        // them apart by GetResultCode.
        actOK->Execute();
        FResultCode = rcImageEditor;
    };
    AddHelpButton(this, this, {PageLeft, 500, 92, 28});
    btnOk = AddOkButton(this, this, {520, 500, 92, 28});
    // The button must not close the dialog by itself: actOK does that and also sets the result
    // code, which would otherwise stay rcCancel.
    btnOk->SetModalResult(vcl::mrNone);
    // Enter reaches the form's key handler (FormKeyDown), which lets an edit have it first.
    btnOk->SetDefault(false);
    vcl::SetBitBtnAction(btnOk, actOK);
    btnCancel = AddCancelButton(this, this, {616, 500, 96, 28});
}

// Setting the key to 0 marks it as used. Enter presses OK unless an edit claims it or OK is
// disabled; in the latter case the key is left as it came.
void TfrmBackGround2002::FormKeyDown(int& key)
{
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    // An edit with a key handler of its own has the key first.
    for (QWidget* widget = QApplication::focusWidget(); widget && widget != this; widget = widget->parentWidget()) {
        // The walk starts at the focused widget and goes up, because the focus may be on a part
        // inside the edit. Edits without a handler are passed over, and only the nearest one with
        // a handler is asked.
        if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(widget); edit && edit->OnKeyPress) {
            QChar typed(u'\r');
            edit->OnKeyPress(edit, typed);
            // The handler reports that it used the key by clearing the character, as in the VCL.
            if (typed.isNull()) {
                key = 0;
                return;
            }
            break;
        }
    }
    // Brings the enabled state up to date first, since it may date from before the last change.
    actOK->Update();
    if (!actOK->Enabled())
        return;
    key = 0;
    btnOk->Click();
}

// The inverse of GetMethod: presses the source button and, where a page has two methods, checks
// the matching radio button. For example, 4 (bmGradation) presses "カラー" and checks rbGradation.
void TfrmBackGround2002::PressMethod(int method)
{
    switch (method) {
    case bmImage:
    case bmArranged:
        btnSourceImage->SetDown(true);
        (method == bmImage ? rbWhole : rbArranged)->SetChecked(true);
        break;
    case bmSolid:
    case bmGradation:
        btnSourceColor->SetDown(true);
        (method == bmSolid ? rbSolid : rbGradation)->SetChecked(true);
        break;
    case bmTwain:
    case bmClipboard:
        btnSourceCapture->SetDown(true);
        (method == bmTwain ? rbTwain : rbClipboard)->SetChecked(true);
        break;
    case bmPlugin:
        btnSourcePlugin->SetDown(true);
        break;
    // Takes bmCollection and any value outside the enumeration.
    default:
        btnSourceCollection->SetDown(true);
        break;
    }
    PageChanged();
}

// The method is derived from the controls each time and stored nowhere, so it cannot disagree with
// what the user sees. With no other source button down, the answer is the collection.
int TfrmBackGround2002::GetMethod() const
{
    if (btnSourceImage->Down())
        return rbArranged->Checked() ? bmArranged : bmImage;
    if (btnSourceColor->Down())
        return rbGradation->Checked() ? bmGradation : bmSolid;
    if (btnSourceCapture->Down())
        return rbTwain->Checked() ? bmTwain : bmClipboard;
    if (btnSourcePlugin->Down())
        return bmPlugin;
    return bmCollection;
}

// "全体" counts as the fill too: it edits the fill with a frame width of 0.
bool TfrmBackGround2002::IsFillTarget() const
{
    return !btnApplyFrame->Down();
}

int TfrmBackGround2002::ApplyToIndex() const
{
    return btnApplyFrame->Down() ? 2 : btnApplyFill->Down() ? 1 : 0;
}
