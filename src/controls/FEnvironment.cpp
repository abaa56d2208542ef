/*
 * Builds the settings dialog in code and moves its values between the controls and the stored
 * settings. The constructor makes the three pages and wires the handlers; FormCreate then embeds
 * the proxy page, reads the settings and checks the matching buttons. Clicking a choice changes
 * only control states, the shown print explanation and the pending print mode. btnOkClick does the
 * writing, and also hands the program path and the hint display to the running application. The
 * proxy page loads and saves its own fields when FormCreate and btnOkClick tell it to.
 */
#include "controls/FEnvironment.h"

#include "controls/FInternetEnvironment.h"
#include "controls/FSelectDir.h"
#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "controls/UFramedSpeedButton.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "controls/UTabPanel.h"

#include "foundation/UAppFrame.h"
#include "foundation/UHistoryManager.h"

#include "platform/text/StrUtil.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

#include <array>

namespace {

// One value serves both as tab index and as notebook page index, so the order here, the tab
// captions and the comma text of Notebook1 have to match.
enum TPage { pgEnv, pgInternet, pgCache };

// The range of the size in MB that the spin edit accepts. The stored limit 0 lies outside it and
// stands for no limit.
constexpr int MinCacheSize = 10;
constexpr int MaxCacheSize = 9999;

// The explanation of each print method, by its tag.
const std::array<QString, 3> PrintExplanations{
    QStringLiteral("プリンタへの転送データを減らし最も高速で印刷します。ただし、\n"
                   "お使いのプリンタやドライバによっては、イラストや装飾文字等が\n"
                   "正しく印刷されなかったり、処理時間が長くなる場合があります。"),
    QStringLiteral("印字品質と印刷速度のバランスの良い印刷方式です。\n"
                   "プリンタの解像度よりも低いDPIで印刷しますが、ほとんどの場合\n"
                   "充分な品質で印字することができます。"),
    QStringLiteral("プリンタの解像度に合わせた、一番きれいな印刷方法です。\n"
                   "高解像度のプリンタをお使いの場合はデータの転送量が\n"
                   "多くなりますので、印刷に時間がかかかることがあります。"),
};

// A radio button that runs OnChecked whenever it becomes checked.
vcl::TRadioButton* AddRadioButton(vcl::TComponent* owner, QWidget* parent, const QString& name,
                                  const QString& caption, const QRect& bounds, vcl::TNotifyEvent onChecked = {})
{
    auto* button = AddCaptionedControl<vcl::TRadioButton>(owner, parent, name, caption, bounds);
    // The hint buttons pass no handler and keep an empty one, since nothing else on the page
    // depends on them; their state is read when OK is pressed.
    button->OnClick = std::move(onChecked);
    return button;
}

} // namespace

std::function<void()>& ImageCacheClearer()
{
    // A local static exists from the first call on, so another source file can fill the hook at
    // start-up whatever the initialisation order. The function returns a reference, which lets the
    // caller assign to it.
    static std::function<void()> clearer;
    return clearer;
}

VCL_DEFINE_CLASS(TfrmEnvironment, "TfrmEnvironment")

TfrmEnvironment::TfrmEnvironment(vcl::TComponent* owner) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmEnvironment"));
    SetCaption(QStringLiteral("環境設定"));
    // The dialog has a fixed size, so the controls can use plain pixel positions with no layout to
    // follow a resize.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(582, 457);
    // The form keeps its designed position, so that the common preparation centres it and wires its help.
    SetDialogFont(this);

    TabbedPanel1 = new TTabbedPanel(this);
    TabbedPanel1->SetName(QStringLiteral("TabbedPanel1"));
    TabbedPanel1->setParent(this);
    TabbedPanel1->setGeometry(8, 8, 566, 24);
    TabbedPanel1->SetStartMargin(4);
    TabbedPanel1->SetUnSelectedColor(vcl::clBtnFace);
    // The literals are plain char strings and are decoded as UTF-8, so the compiler has to keep
    // them in that encoding.
    for (const char* tab : {"環境設定", "インターネット設定", "キャッシュ設定"})
        TabbedPanel1->Tabs()->Add(QString::fromUtf8(tab));
    // The handler uses Notebook1, which is made only below. Nothing may change the tab between
    // this line and that one, which is why the tabs are added before the handler is set.
    TabbedPanel1->OnChange = [this](vcl::TObject*) { Notebook1->SetPageIndex(TabbedPanel1->TabIndex()); };

    Notebook1 = AddControl<vcl::TNotebook>(this, this, QStringLiteral("Notebook1"), {8, 32, 566, 374});
    Notebook1->Pages()->SetCommaText(QStringLiteral("Env,Internet,Cache"));
    // The comma text has to come first, since it makes the pages that the three builders fill.
    BuildEnvPage(Notebook1->Page(pgEnv));
    BuildInternetPage(Notebook1->Page(pgInternet));
    BuildCachePage(Notebook1->Page(pgCache));

    pnlHelp = AddPlainPanel(this, this, QStringLiteral("pnlHelp"), {8, 418, 92, 28});
    btnHelp = AddCaptionedControl<TFramedSpeedButton>(this, pnlHelp, QStringLiteral("btnHelp"),
                                                      QStringLiteral("ヘルプ"), {0, 0, 92, 28});
    btnHelp->SetFlat(true);
    btnHelp->setToolTip(QStringLiteral("この項目のヘルプを呼び出します"));
    btnOk = AddControl<vcl::TBitBtn>(this, this, QStringLiteral("btnOk"), {380, 418, 92, 28});
    btnOk->SetKind(vcl::TBitBtnKind::bkOK);
    btnOk->OnClick = [this](vcl::TObject* sender) { btnOkClick(sender); };
    btnCancel = AddCaptionedControl<vcl::TBitBtn>(this, this, QStringLiteral("btnCancel"), QStringLiteral("キャンセル"),
                                                  {480, 418, 92, 28});
    // The button has no click handler: its modal result alone closes the dialog, and as the cancel
    // button it also answers Escape.
    btnCancel->SetModalResult(vcl::mrCancel);
    btnCancel->SetCancel(true);

    // Reading the settings waits for OnCreate, when all the controls that FormCreate touches
    // exist.
    OnCreate = [this](vcl::TObject* sender) { FormCreate(sender); };
}

TfrmEnvironment::~TfrmEnvironment()
{
    // The body runs ahead of the base class destructor, so the panel and the page both still exist
    // at this point.
    FormPanel1->EmbedForm(nullptr);
}

void TfrmEnvironment::BuildEnvPage(QWidget* page)
{
    // Both path buttons share this handler. It looks at the buttons' state and not at the sender,
    // so it does not matter which of them fires.
    const vcl::TNotifyEvent updatePath = [this](vcl::TObject*) { UpdatePathControls(); };
    grpProgramPath = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("grpProgramPath"),
                                                         QStringLiteral("プログラムパス"), {8, 8, 550, 108});
    rbAutoSearch = AddRadioButton(this, grpProgramPath, QStringLiteral("rbAutoSearch"), QStringLiteral("自動検索(&A)"),
                                  {16, 22, 200, 20}, updatePath);
    rbManualSearch = AddRadioButton(this, grpProgramPath, QStringLiteral("rbManualSearch"), QStringLiteral("指定(&S)"),
                                    {16, 46, 200, 20}, updatePath);
    pnlCDPath = AddPlainPanel(this, grpProgramPath, QStringLiteral("pnlCDPath"), {36, 70, 500, 28});
    edtCDPath = AddControl<vcl::TEdit>(this, pnlCDPath, QStringLiteral("edtCDPath"), {0, 3, 360, 21});
    btnBrowse = AddCaptionedControl<vcl::TBitBtn>(this, pnlCDPath, QStringLiteral("btnBrowse"),
                                                  QStringLiteral("参照(&R)..."), {366, 1, 96, 25});
    btnBrowse->OnClick = [this](vcl::TObject* sender) { btnBrowseClick(sender); };
    // The button gets no caption and no click handler of its own; actHistory below carries the
    // arrow, the handler and the enabled state.
    btnHistory = AddControl<vcl::TBitBtn>(this, pnlCDPath, QStringLiteral("btnHistory"), {466, 1, 25, 25});
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    actHistory = new vcl::TAction(this);
    actHistory->SetName(QStringLiteral("actHistory"));
    actHistory->SetCaption(QStringLiteral("▼"));
    actHistory->SetActionList(ActionList1);
    actHistory->OnExecute = [this](vcl::TObject* sender) { actHistoryExecute(sender); };
    actHistory->OnUpdate = [this](vcl::TObject* sender) { actHistoryUpdate(sender); };
    vcl::SetBitBtnAction(btnHistory, actHistory);
    pmHistory = new vcl::TPopupMenu(this);
    pmHistory->SetName(QStringLiteral("pmHistory"));
    mnuHistoryEntries = new vcl::TMenuItem(this);
    mnuHistoryEntries->SetName(QStringLiteral("mnuHistoryEntries"));
    pmHistory->Items()->Add(mnuHistoryEntries);
    HistoryManager1 = new THistoryManager(this);
    HistoryManager1->SetName(QStringLiteral("HistoryManager1"));
    HistoryManager1->SetRegistryKey(QStringLiteral("$(CDPathHistory)"));
    HistoryManager1->SetClearHistoryCaption(QStringLiteral("履歴の消去"));
    HistoryManager1->SetMenuItem(mnuHistoryEntries);
    // A picked entry only fills the edit field. The path takes effect when OK is pressed, like a
    // typed one.
    HistoryManager1->OnMenuClick = [this](vcl::TObject*, const QString& path) { edtCDPath->SetText(path); };

    grpHint = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("grpHint"), QStringLiteral("ヒント表示"),
                                                  {8, 124, 550, 76});
    rbShowHint = AddRadioButton(this, grpHint, QStringLiteral("rbShowHint"), QStringLiteral("ヒントを表示する(&H)"),
                                {16, 22, 300, 20});
    rbHideHint = AddRadioButton(this, grpHint, QStringLiteral("rbHideHint"), QStringLiteral("ヒントを表示しない(&O)"),
                                {16, 46, 300, 20});

    grpPrint = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("grpPrint"), QStringLiteral("印刷方式"),
                                                   {8, 208, 550, 110});
    const vcl::TNotifyEvent printClick = [this](vcl::TObject* sender) { rbPrtClick(sender); };
    rbPrtSpeed = AddRadioButton(this, grpPrint, QStringLiteral("rbPrtSpeed"), QStringLiteral("高速印刷(&F)"),
                                {16, 24, 130, 20}, printClick);
    rbPrtNormal = AddRadioButton(this, grpPrint, QStringLiteral("rbPrtNormal"), QStringLiteral("標準印刷(&N)"),
                                 {16, 50, 130, 20}, printClick);
    rbPrtQuality = AddRadioButton(this, grpPrint, QStringLiteral("rbPrtQuality"), QStringLiteral("高精細印刷(&Q)"),
                                  {16, 76, 130, 20}, printClick);
    // The tags 0, 1 and 2 follow the buttons' order and do three jobs: page of nbPrint, index into
    // PrintExplanations and the value stored as the print method. Reordering the buttons would
    // change the meaning of settings already stored.
    int tag = 0;
    for (vcl::TRadioButton* button : {rbPrtSpeed, rbPrtNormal, rbPrtQuality})
        button->SetTag(tag++);
    nbPrint = AddControl<vcl::TNotebook>(this, grpPrint, QStringLiteral("nbPrint"), {150, 22, 392, 80});
    nbPrint->Pages()->SetCommaText(QStringLiteral("Speed,Normal,Quality"));
    // The page names and the explanations have to be equal in number: at() throws when a page has
    // no text.
    for (int method = 0; method < nbPrint->PageCount(); ++method)
        AddLabel(this, nbPrint->Page(method), QString(), PrintExplanations.at(static_cast<size_t>(method)), {4, 4});
}

void TfrmEnvironment::BuildInternetPage(QWidget* page)
{
    // The panel stays empty until FormCreate embeds the proxy form in it.
    FormPanel1 = AddPlainPanel<TFormPanel>(this, page, QStringLiteral("FormPanel1"), {8, 8, 550, 310});
}

void TfrmEnvironment::BuildCachePage(QWidget* page)
{
    const vcl::TNotifyEvent updateCache = [this](vcl::TObject*) { UpdateCacheControls(); };
    grpCache = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("grpCache"),
                                                   QStringLiteral("キャッシュ設定"), {8, 8, 550, 136});
    rbCacheEnable = AddRadioButton(this, grpCache, QStringLiteral("rbCacheEnable"),
                                   QStringLiteral("キャッシュ機能を使用する(&U)"), {16, 22, 300, 20}, updateCache);
    rbCacheDisable = AddRadioButton(this, grpCache, QStringLiteral("rbCacheDisable"),
                                    QStringLiteral("キャッシュ機能を使用しない(&N)"), {16, 106, 300, 20}, updateCache);
    // The limit's choice is a set of its own.
    pnlCacheLimit = AddPlainPanel(this, grpCache, QStringLiteral("pnlCacheLimit"), {36, 44, 300, 56});
    rbCacheUnlimit = AddRadioButton(this, pnlCacheLimit, QStringLiteral("rbCacheUnlimit"), QStringLiteral("無制限(&M)"),
                                    {4, 4, 200, 20}, updateCache);
    rbCacheLimit = AddRadioButton(this, pnlCacheLimit, QStringLiteral("rbCacheLimit"),
                                  QStringLiteral("最大サイズを指定する(&L)"), {4, 30, 180, 20}, updateCache);
    spnCacheSize = AddControl<TExSpinEdit>(this, pnlCacheLimit, QStringLiteral("spnCacheSize"), {188, 29, 72, 22});
    spnCacheSize->SetMinValue(MinCacheSize);
    spnCacheSize->SetMaxValue(MaxCacheSize);
    spnCacheSize->SetIncrement(10);
    spnCacheSize->setToolTip(QStringLiteral("10～9999までの値を指定してください"));
    lblCacheSize = AddLabel(this, pnlCacheLimit, QStringLiteral("lblCacheSize"), QStringLiteral("MB(&B)"), {266, 33},
                            spnCacheSize);

    grpCacheClear = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("grpCacheClear"),
                                                        QStringLiteral("キャッシュのクリア"), {8, 152, 550, 88});
    lblCacheClear = AddLabel(this, grpCacheClear, QStringLiteral("lblCacheClear"),
                             QStringLiteral("キャッシュに格納されている現在までの情報をすべて削除します"), {16, 26});
    btnClearCache = AddCaptionedControl<vcl::TBitBtn>(this, grpCacheClear, QStringLiteral("btnClearCache"),
                                                      QStringLiteral("クリア"), {440, 50, 96, 25});
    btnClearCache->OnClick = [this](vcl::TObject* sender) { btnClearCacheClick(sender); };
}

// Fills the controls from the settings. Checking a button can run its click handler, so the
// handlers already work here, before the user has done anything.
void TfrmEnvironment::FormCreate(vcl::TObject*)
{
    // The dialog owns the page and calls AfterConstruction by hand, as btnBrowseClick does for its
    // chooser. Its settings are loaded near the end of this method, once it sits in the panel.
    frmInternetEnvironment = new TfrmInternetEnvironment(this);
    frmInternetEnvironment->AfterConstruction();
    FormPanel1->EmbedForm(frmInternetEnvironment);
    SelectTab(pgEnv);

    const bool showHint = ReadSettingBool(QStringLiteral("DefaultShowHint"), true);
    rbShowHint->SetChecked(showHint);
    rbHideHint->SetChecked(!showHint);

    // The mode is 1, the standard method, when nothing is stored. Checking the button with that
    // tag runs rbPrtClick, which brings up the matching explanation.
    FPrintMode = ReadSettingInteger(QStringLiteral("Banding"), 1);
    for (vcl::TRadioButton* button : {rbPrtSpeed, rbPrtNormal, rbPrtQuality})
        if (button->Tag() == FPrintMode)
            button->SetChecked(true);

    // An empty path means automatic search, so no separate flag is stored. Without an AppFrame the
    // path is empty too, and the dialog starts on the automatic choice.
    const QString path = AppFrame ? AppFrame->GetCDPath() : QString();
    edtCDPath->SetText(path);
    rbAutoSearch->SetChecked(path.isEmpty());
    rbManualSearch->SetChecked(!path.isEmpty());
    // The explicit call settles the panel whether or not checking the buttons has run the handler.
    UpdatePathControls();
    // Sets the state of the history button at once, so that it is right when the dialog first
    // appears.
    actHistory->Update();

    const bool cacheEnabled = ReadSettingBool(QStringLiteral("CacheEnabl"), true);
    rbCacheEnable->SetChecked(cacheEnabled);
    rbCacheDisable->SetChecked(!cacheEnabled);
    // One number holds both the choice and the size: 0 checks the unlimited button, while 250
    // checks the limit button and shows 250 in the spin edit.
    const int limit = ReadSettingInteger(QStringLiteral("CacheLimit"), 0);
    rbCacheUnlimit->SetChecked(limit == 0);
    rbCacheLimit->SetChecked(limit != 0);
    spnCacheSize->SetValue(limit);
    UpdateCacheControls();

    frmInternetEnvironment->LoadSettings();
    PrepareForm(this);
}

// Call it after FormCreate, which selects the first tab itself and would undo an earlier choice.
void TfrmEnvironment::ShowInternetPage(bool flag)
{
    SelectTab(flag ? pgInternet : pgEnv);
}

// Sets the tab and the page itself, so the two agree whether or not a tab index set from code
// fires OnChange.
void TfrmEnvironment::SelectTab(int index)
{
    TabbedPanel1->SetTabIndex(index);
    Notebook1->SetPageIndex(index);
}

void TfrmEnvironment::UpdatePathControls()
{
    const bool manual = rbManualSearch->Checked();
    pnlCDPath->setEnabled(manual);
    pnlCDPath->setVisible(manual);
}

// The size field needs both conditions: with the cache off it is disabled even if the limit button
// is checked. The limit buttons keep their checks meanwhile, so switching the cache on again
// brings the former choice back.
void TfrmEnvironment::UpdateCacheControls()
{
    const bool enabled = rbCacheEnable->Checked();
    rbCacheUnlimit->setEnabled(enabled);
    rbCacheLimit->setEnabled(enabled);
    const bool sized = enabled && rbCacheLimit->Checked();
    spnCacheSize->setEnabled(sized);
    lblCacheSize->setEnabled(sized);
}

// Writes the settings in turn, with the proxy page last. It asks no questions and cannot refuse to
// close.
void TfrmEnvironment::btnOkClick(vcl::TObject*)
{
    WriteSettingInteger(QStringLiteral("Banding"), FPrintMode);

    // Automatic search is passed on as an empty path, which FormCreate reads back as automatic. A
    // manual choice with an empty field therefore also returns as automatic. The text left in the
    // hidden edit field is ignored.
    const QString path = rbAutoSearch->Checked() ? QString() : edtCDPath->Text();
    // Only a path in use enters the history; an empty entry would be of no use in the menu.
    if (!path.isEmpty())
        HistoryManager1->Add(path);
    if (AppFrame)
        AppFrame->SetCDPath(path);

    const bool showHint = rbShowHint->Checked();
    WriteSettingBool(QStringLiteral("DefaultShowHint"), showHint);
    // The application takes the new state at once, while the stored value serves the next reading.
    if (vcl::Application)
        vcl::Application->SetShowHint(showHint);

    WriteSettingBool(QStringLiteral("CacheEnabl"), rbCacheEnable->Checked());
    // The limit is written even when the cache is off, so the choice is kept. A size the spin edit
    // calls invalid is not written, and the limit stored before stays as it was.
    if (rbCacheUnlimit->Checked())
        WriteSettingInteger(QStringLiteral("CacheLimit"), 0);
    else if (!spnCacheSize->IsInvalidValue())
        WriteSettingInteger(QStringLiteral("CacheLimit"), spnCacheSize->Value());

    frmInternetEnvironment->SaveSettings();
}

void TfrmEnvironment::btnClearCacheClick(vcl::TObject*)
{
    if (ImageCacheClearer())
        ImageCacheClearer()();
    InformMessage(QStringLiteral("キャッシュの内容をクリアしました"));
}

void TfrmEnvironment::btnBrowseClick(vcl::TObject*)
{
    // The chooser lives on the stack, so it is gone when the handler returns, whether a file was
    // chosen or not.
    TfrmSelectDir chooser(this);
    chooser.AfterConstruction();
    chooser.CustomOpenDialog1->SetInitialDir(edtCDPath->Text());
    // The dialog returns a file name and only its folder part is kept. When the user cancels, the
    // field keeps its text.
    if (chooser.CustomOpenDialog1->Execute())
        edtCDPath->SetText(vcl::ExtractFilePath(chooser.CustomOpenDialog1->FileName()));
}

void TfrmEnvironment::rbPrtClick(vcl::TObject* sender)
{
    // The sender has to be one of the three print buttons, since its tag is used as a page index.
    // The mode is then read back from the notebook, so it matches the explanation on view.
    nbPrint->SetPageIndex(dynamic_cast<vcl::TComponent*>(sender)->Tag());
    FPrintMode = nbPrint->PageIndex();
}

void TfrmEnvironment::actHistoryExecute(vcl::TObject*)
{
    // The point at x = width, y = 0 is in the button's own coordinates, and the menu wants screen
    // coordinates, hence the mapping.
    const QPoint corner = btnHistory->mapToGlobal(QPoint(btnHistory->width(), 0));
    pmHistory->Popup(corner.x(), corner.y());
}

void TfrmEnvironment::actHistoryUpdate(vcl::TObject*)
{
    // An action update asks again each time, so clearing the history or adding to it needs no call
    // of its own here.
    actHistory->SetEnabled(!HistoryManager1->GetItems().isEmpty());
}
