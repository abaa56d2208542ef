// The main window's creation: its components, actions and menus, and its end.
#include "editor/FMain.h"
#include "editor/properties/PropertyDialogServices.h"

#include "controls/FMessage.h"
#include "controls/UFormPanel.h"
#include "controls/UMiscUtils.h"

#include "document/label/ULabelData.h"
#include "document/draw/UMoveGhost.h"

#include "foundation/UAppFrame.h"
#include "foundation/UDropFile.h"
#include "foundation/UHistoryManager.h"

#include "imaging/UImagePack.h"

#include "printing/UPaperPrintSetting.h"

#include "platform/printing/PrinterListChanges.h"
#include "platform/text/Format.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Application.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StatusBar.h"

#include <QGuiApplication>

// Set at the start of the constructor and cleared in the destructor. Other code, such as the
// layout editor's snapping, reaches the open document through it.
TfrmMain* frmMain = nullptr;

namespace {

// The file-menu images of the commands that have one.
constexpr int ImageNew = 0;
constexpr int ImageOpen = 1;
constexpr int ImageSave = 2;

// The owner governs the item's lifetime, the parent its place in the menu. An item made without an
// action has no caption yet, so the caller sets one where it is needed.
vcl::TMenuItem* AddMenuItem(vcl::TComponent* owner, vcl::TMenuItem* parent, const QString& name,
                            vcl::TBasicAction* action = nullptr)
{
    auto* item = new vcl::TMenuItem(owner);
    item->SetName(name);
    parent->Add(item);
    if (action)
        vcl::SetMenuItemAction(item, action);
    return item;
}

void AddSeparator(vcl::TComponent* owner, vcl::TMenuItem* parent)
{
    auto* item = new vcl::TMenuItem(owner);
    // A caption of a single hyphen is what makes a menu item a separator line.
    item->SetCaption(QStringLiteral("-"));
    parent->Add(item);
}

} // namespace

VCL_DEFINE_CLASS(TfrmMain, "TfrmMain")

TfrmMain::TfrmMain(vcl::TComponent* owner) : vcl::TForm(owner)
{
    // Assigned before anything is built, so code called from here on can find the window.
    // Document() still returns null until FDocument is made further down.
    frmMain = this;
    SetName(QStringLiteral("frmMain"));
    setMinimumSize(340, 340);
    // The form sees keys before the focused control does, which the key handlers attached below
    // rely on.
    SetKeyPreview(true);

    // The order of these three calls matters: CreateMenus uses the ilCommand image list and binds
    // its items to the action pointers, which are null until they have been created.
    CreateImages();
    CreateActions();
    CreateMenus();

    StatusBar = new vcl::TStatusBar(this);
    StatusBar->SetName(QStringLiteral("StatusBar"));
    StatusBar->setParent(this);
    FormPanel1 = new TFormPanel(this);
    FormPanel1->SetName(QStringLiteral("FormPanel1"));
    FormPanel1->setParent(this);
    FormPanel1->SetAlign(vcl::TAlign::alClient);
    FormPanel1->SetTrapHelp(true);

    SaveDialog1 = new vcl::TSaveDialog(this);
    SaveDialog1->SetName(QStringLiteral("SaveDialog1"));
    // The macro is expanded first and the result then serves as a format text, which receives the
    // program title and the extension twice, in that order.
    const QString filter = ExpandMacroString(QStringLiteral("$(OpenDataFilter)"));
    // Without an application object the title is empty, and the dialog is still built.
    const QString title = vcl::Application ? vcl::Application->Title() : QString();
    SaveDialog1->SetFilter(vcl::Format(filter, {title, QStringLiteral("vxf"), QStringLiteral("vxf")}));
    SaveDialog1->SetDefaultExt(QStringLiteral("vxf"));
    SaveDialog1->SetOptions({vcl::TOpenOption::ofOverwritePrompt, vcl::TOpenOption::ofHideReadOnly,
                             vcl::TOpenOption::ofPathMustExist, vcl::TOpenOption::ofEnableSizing});
    CreateFileDialogs();

    btnStartupFinished = new vcl::TBitBtn(this);
    btnStartupFinished->SetName(QStringLiteral("btnStartupFinished"));
    btnStartupFinished->setParent(this);
    btnStartupFinished->SetVisible(false);
    btnStartupFinished->OnClick = [this](vcl::TObject* sender) { btnStartupFinishedClick(sender); };

    hmOpenFile = new THistoryManager(this);
    hmOpenFile->SetName(QStringLiteral("hmOpenFile"));
    hmOpenFile->SetRegistryKey(QStringLiteral("$(OpenFileHistory)"));
    hmOpenFile->SetUseAccelerator(true);
    hmOpenFile->SetClearHistoryCaption(QStringLiteral("履歴の消去"));
    // The menu item comes from CreateMenus, so the history manager has to be made after the menus.
    hmOpenFile->SetMenuItem(mnuRecentFileEntries);
    // A chosen entry takes the same way as any other opening: OpenFile asks about unsaved changes
    // first, and the name it is given spares the file question.
    hmOpenFile->OnMenuClick = [this](vcl::TObject*, const QString& fileName) { OpenFile(fileName); };
    // This history is given no menu item and no click handler, unlike hmOpenFile.
    hmFileFolder = new THistoryManager(this);
    hmFileFolder->SetName(QStringLiteral("hmFileFolder"));
    hmFileFolder->SetRegistryKey(QStringLiteral("$(LabelDataHistory)"));
    hmFileFolder->SetUseAccelerator(true);
    hmFileFolder->SetClearHistoryCaption(QStringLiteral("履歴の消去"));

    DropFile1 = new TDropFile(this);
    DropFile1->SetName(QStringLiteral("DropFile1"));
    DropFile1->SetOneFileOnly(true);
    DropFile1->OnDrop = [this](vcl::TObject* sender) { DropFile1Drop(sender); };

    // The window owns the document as a component, so it outlives the destructor's body and is
    // freed with the window's other components.
    FDocument = new TLabelData(this);
    RemakePaperPrintSetting();
    // The callback captures this window, so the returned number is kept for the destructor to
    // remove it with.
    FPrinterListListener = vcl::AddPrinterListListener([this] { PrinterListChanged(); });

    MoveSettings.PhaseAngle = 30;
    MoveSettings.CircumRotate = true;
    MoveSettings.CircumPhased = true;
    if (vcl::Application)
        vcl::Application->SetShowHint(ReadSettingBool(QStringLiteral("DefaultShowHint"), true));
    // Both setters get a pointer to a pack that belongs to this window. The destructor has to take
    // it back, or later dialogs would use a pack that is gone.
    SetFormBackgroundPack(ipDialogPattern);
    SetDialogPatternPack(ipDialogPattern);
    SetHelpButtonHandler([](vcl::TObject* sender) { ShowHelpOfButton(sender); });

    OnCloseQuery = [this](vcl::TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
    OnKeyDown = [this](vcl::TObject* sender, int& key, vcl::TShiftState shift) { FormKeyDown(sender, key, shift); };
    OnKeyPress = [this](vcl::TObject* sender, QChar& key) { FormKeyPress(sender, key); };
    OnKeyUp = [this](vcl::TObject* sender, int& key, vcl::TShiftState shift) { FormKeyUp(sender, key, shift); };
    // With this window as the connection's context, Qt drops the connection when the window goes.
    // The new state is ignored because leaving and returning are handled alike.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState) { ApplicationActivationChanged(); });

    UpdateTitle();
    PrepareForm(this);
}

TfrmMain::~TfrmMain()
{
    // Removed first, so that a printer change can no longer call into a window that is being taken
    // down.
    vcl::RemovePrinterListListener(FPrinterListListener);
    WriteSettingBool(QStringLiteral("ImageExplorerEnable"), false);
    // The hosted view goes first: its close reads the document.
    vcl::TCustomForm* hosted = FormPanel1->HostedForm();
    // The pointer is fetched before the panel lets go of the form, then the form is deleted while
    // the document still exists. With no hosted form the pointer is null and the delete does
    // nothing.
    FormPanel1->EmbedForm(nullptr);
    delete hosted;
    // From here to the services below, shared settings that may refer to this window are emptied,
    // since they outlast it.
    SetFormBackgroundPack(nullptr);
    SetDialogPatternPack(nullptr);
    SetHelpButtonHandler({});
    PropertyDialogServices() = TPropertyDialogServices();
    // The global is cleared only if it still names this window; a window created later keeps its
    // own entry.
    if (frmMain == this)
        frmMain = nullptr;
}

// A command may be made without a handler, as the homepage command is until its address is known.
// The result is owned by the window, so callers only keep the pointer.
vcl::TAction* TfrmMain::AddAction(const QString& name, const QString& caption, vcl::TNotifyEvent onExecute)
{
    auto* action = new vcl::TAction(this);
    action->SetName(name);
    action->SetCaption(caption);
    // The list must already exist, which is why CreateActions makes ActionList1 before its first
    // call here.
    action->SetActionList(ActionList1);
    action->OnExecute = std::move(onExecute);
    return action;
}

void TfrmMain::CreateActions()
{
    ActionList1 = new vcl::TActionList(this);
    ActionList1->SetName(QStringLiteral("ActionList1"));
    // Turns a member function into an event handler. The inner lambda copies both the window
    // pointer and the method, so the stored handlers stay valid after this local helper is gone.
    auto handler = [this](void (TfrmMain::*method)(vcl::TObject*)) {
        return [this, method](vcl::TObject* sender) { (this->*method)(sender); };
    };
    actStartMenu = AddAction(QStringLiteral("actStartMenu"), QStringLiteral("スタートメニュー(&W)..."),
                             handler(&TfrmMain::actStartMenuExecute));
    // The literal indexes and the ImageNew, ImageOpen and ImageSave constants share one numbering,
    // that of ilCommand, the image list popupFile shows. Reordering that list means changing them
    // all.
    actStartMenu->SetImageIndex(19);
    actNew = AddAction(QStringLiteral("actNew"), QStringLiteral("新規作成(&N)..."), handler(&TfrmMain::actNewExecute));
    actNew->SetHint(QStringLiteral("新しくラベルシートを開きます"));
    // A shortcut is one number: the modifier flag combined with the code of the capital letter.
    actNew->SetShortCut(vcl::scCtrl | 'N');
    actNew->SetImageIndex(ImageNew);
    actOpen = AddAction(QStringLiteral("actOpen"), QStringLiteral("開く(&O)..."), handler(&TfrmMain::actOpenExecute));
    actOpen->SetHint(QStringLiteral("保存されているデータを開きます"));
    actOpen->SetShortCut(vcl::scCtrl | 'O');
    actOpen->SetImageIndex(ImageOpen);
    actSave = AddAction(QStringLiteral("actSave"), QStringLiteral("保存(&S)"), handler(&TfrmMain::actSaveExecute));
    actSave->SetHint(QStringLiteral("編集したデータを保存します"));
    actSave->SetShortCut(vcl::scCtrl | 'S');
    actSave->SetImageIndex(ImageSave);
    actSaveAs = AddAction(QStringLiteral("actSaveAs"), QStringLiteral("名前を付けて保存(&A)..."),
                          handler(&TfrmMain::actSaveAsExecute));
    actExport = AddAction(QStringLiteral("actExport"), QStringLiteral("他形式保存(&H)..."),
                          handler(&TfrmMain::actExportExecute));
    actTemplate = AddAction(QStringLiteral("actTemplate"), QStringLiteral("ラベルテンプレートの呼び出し(&T)..."),
                            handler(&TfrmMain::actTemplateExecute));
    actTemplate->SetImageIndex(17);
    actSelectPaper = AddAction(QStringLiteral("actSelectPaper"), QStringLiteral("用紙選択(&L)..."),
                               handler(&TfrmMain::actSelectPaperExecute));
    actSelectPaper->SetImageIndex(18);
    actImportPaper = AddAction(QStringLiteral("actImportPaper"), QStringLiteral("ユーザー用紙情報の取り込み(&I)..."),
                               handler(&TfrmMain::actImportPaperExecute));
    actExportPaper = AddAction(QStringLiteral("actExportPaper"), QStringLiteral("ユーザー用紙情報の保存(&Y)..."),
                               handler(&TfrmMain::actExportPaperExecute));
    actEnvironment = AddAction(QStringLiteral("actEnvironment"), QStringLiteral("環境設定(&E)..."),
                               handler(&TfrmMain::actEnvironmentExecute));
    actEnvProxy =
        AddAction(QStringLiteral("actEnvProxy"), QStringLiteral("環境設定"), handler(&TfrmMain::actEnvProxyExecute));
    actPrinterSetup = AddAction(QStringLiteral("actPrinterSetup"), QStringLiteral("プリンタ設定(&R)..."),
                                handler(&TfrmMain::actPrinterSetupExecute));
    actPrint = AddAction(QStringLiteral("actPrint"), QStringLiteral("印刷(&P)..."), handler(&TfrmMain::actPrintExecute));
    actPrint->SetHint(QStringLiteral("ラベルシートを印刷します"));
    actPrint->SetShortCut(vcl::scCtrl | 'P');
    // The macro is expanded once, here, so the caption keeps the program name as it was at this
    // moment.
    actExit = AddAction(QStringLiteral("actExit"), ExpandMacroString(QStringLiteral("$(AppName)の終了(&X)")),
                        handler(&TfrmMain::actExitExecute));
    actSheet = AddAction(QStringLiteral("actSheet"), QStringLiteral("ラベルシート表示(&S)"),
                         handler(&TfrmMain::actSheetExecute));
    actSheet->SetHint(QStringLiteral("シート表示画面に切替えます"));
    actLayout = AddAction(QStringLiteral("actLayout"), QStringLiteral("ラベル表示(&L)"),
                          handler(&TfrmMain::actLayoutExecute));
    actLayout->SetHint(QStringLiteral("ラベル表示画面に切替えます"));
    actPaperInfoToPrinter = AddAction(QStringLiteral("actPaperInfoToPrinter"), QStringLiteral("actPaperInfoToPrinter"),
                                      handler(&TfrmMain::actPaperInfoToPrinterExecute));
    actHelp = AddAction(QStringLiteral("actHelp"), ExpandMacroString(QStringLiteral("$(AppName)の使い方(&C)")),
                        handler(&TfrmMain::actHelpExecute));
    // Created without a handler, which is attached only when there is an address. Otherwise the
    // action is hidden, and CreateMenus reads that visibility for the separator.
    actHomepage = AddAction(QStringLiteral("actHomepage"), QStringLiteral("ハルヴェリンのホームページ(&H)"));
    if (HomepageAddress().isEmpty())
        actHomepage->SetVisible(false);
    else
        actHomepage->OnExecute = handler(&TfrmMain::actHomepageExecute);
    actUpdatePaper = AddAction(QStringLiteral("actUpdatePaper"), QStringLiteral("用紙情報の更新(&U)..."),
                               handler(&TfrmMain::actUpdatePaperExecute));
    actAbout = AddAction(QStringLiteral("actAbout"), QStringLiteral("バージョン情報(&A)..."),
                         handler(&TfrmMain::actAboutExecute));
    actAdvancedPaper = AddAction(QStringLiteral("actAdvancedPaper"), QStringLiteral("用紙選択機能の拡張"),
                                 handler(&TfrmMain::actAdvancedPaperExecute));
    // This action and the next start hidden; their help menu entries are kept in members so that
    // they can be shown later.
    actAdvancedPaper->SetVisible(false);
    actAdvancedURL = AddAction(QStringLiteral("actAdvancedURL"), QStringLiteral("用紙更新情報のURL変更..."),
                               handler(&TfrmMain::actAdvancedURLExecute));
    actAdvancedURL->SetVisible(false);
    actComponentViewer = AddAction(QStringLiteral("actComponentViewer"), QStringLiteral("Component Viewer"));
    actComponentViewer->SetVisible(false);
}

void TfrmMain::CreateMenus()
{
    popupFile = new vcl::TPopupMenu(this);
    popupFile->SetName(QStringLiteral("popupFile"));
    popupFile->SetImages(ilCommand);
    vcl::TMenuItem* file = popupFile->Items();
    vcl::TMenuItem* startMenu = AddMenuItem(this, file, QStringLiteral("mnuStartMenu"), actStartMenu);
    // Set after the item is bound to its action, so the menu shows this wording in place of the
    // action's own caption.
    startMenu->SetCaption(QStringLiteral("ぴこりんナビの起動(&W)..."));
    AddMenuItem(this, file, QStringLiteral("mnuNew"), actNew);
    AddMenuItem(this, file, QStringLiteral("mnuOpen"), actOpen);
    // This entry runs no command; it only opens the submenu, and so needs a caption of its own.
    mnuRecentFiles = AddMenuItem(this, file, QStringLiteral("mnuRecentFiles"));
    mnuRecentFiles->SetCaption(QStringLiteral("最近使ったファイル(&D)"));
    // The place of the recent-file entries in the submenu: the history lists them after it.
    mnuRecentFileEntries = AddMenuItem(this, mnuRecentFiles, QStringLiteral("mnuRecentFileEntries"));
    AddMenuItem(this, file, QStringLiteral("mnuSave"), actSave);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuSaveAs"), actSaveAs);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuExport"), actExport);
    AddMenuItem(this, file, QStringLiteral("mnuTemplate"), actTemplate);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuSelectPaper"), actSelectPaper);
    AddMenuItem(this, file, QStringLiteral("mnuImportPaper"), actImportPaper);
    AddMenuItem(this, file, QStringLiteral("mnuExportPaper"), actExportPaper);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuEnvironment"), actEnvironment);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuPrinterSetup"), actPrinterSetup);
    AddMenuItem(this, file, QStringLiteral("mnuPrint"), actPrint);
    AddSeparator(this, file);
    AddMenuItem(this, file, QStringLiteral("mnuExit"), actExit);
    // Evaluated each time the menu opens, so an empty history greys the entry out. It may name
    // hmOpenFile although the constructor creates that after this method has run.
    popupFile->OnPopup = [this](vcl::TObject*) { mnuRecentFiles->SetEnabled(!hmOpenFile->GetItems().isEmpty()); };

    popupHelp = new vcl::TPopupMenu(this);
    popupHelp->SetName(QStringLiteral("popupHelp"));
    vcl::TMenuItem* help = popupHelp->Items();
    AddMenuItem(this, help, QStringLiteral("mnuHelp"), actHelp);
    // Built by hand because AddSeparator returns nothing and this line has to be reachable later,
    // to be hidden together with the homepage entry.
    mnuHomepageSeparator = new vcl::TMenuItem(this);
    mnuHomepageSeparator->SetCaption(QStringLiteral("-"));
    help->Add(mnuHomepageSeparator);
    // Copied once from the action. Code that later shows or hides the homepage command must update
    // this separator too, or a stray line remains.
    mnuHomepageSeparator->SetVisible(actHomepage->Visible());
    mnuHomepage = AddMenuItem(this, help, QStringLiteral("mnuHomepage"), actHomepage);
    AddSeparator(this, help);
    // AddMenuItem returns the new item, so the menu's own caption replaces the action's right
    // after binding.
    AddMenuItem(this, help, QStringLiteral("mnuUpdatePaper"), actUpdatePaper)
        ->SetCaption(QStringLiteral("用紙情報のアップデート(&U)..."));
    AddSeparator(this, help);
    AddMenuItem(this, help, QStringLiteral("mnuAbout"), actAbout);
    mnuAdvancedPaper = AddMenuItem(this, help, QStringLiteral("mnuAdvancedPaper"), actAdvancedPaper);
    mnuAdvancedURL = AddMenuItem(this, help, QStringLiteral("mnuAdvancedURL"), actAdvancedURL);
    // Runs before each opening of the help menu, the moment at which entries whose visibility
    // depends on a setting can be brought up to date.
    popupHelp->OnPopup = [this](vcl::TObject* sender) { popupHelpPopup(sender); };
}
