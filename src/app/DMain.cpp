/*
 * Brings the program up in a fixed order and takes it down again. DataModule1Create loads the
 * plug-ins, tests the execution conditions and opens the data files; the windows are created only
 * after those steps succeed. The first idle event after that opens a document, since the main
 * window must exist by then. Other modules reach the objects owned here through global service
 * records, hooks and raw pointers, so dataMainDestroy clears those links before it frees what they
 * point to. A start-up that stops halfway leaves some members null, and the teardown and the cache
 * methods allow for that.
 */
#include "app/DMain.h"

#include "app/DMainPictureFormats.h"

#include "app/StartupServices.h"

#include "controls/FAbout.h"
#include "controls/FColorGrid.h"
#include "controls/FEnvironment.h"
#include "controls/FMessage.h"
#include "editor/FMain.h"
#include "editor/MainWindowServices.h"
#include "materials/MaterialServices.h"
#include "printing/PrintingServices.h"

#include "document/papers/UProductDB.h"

#include "foundation/UVQAppFrameClient.h"

#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"
#include "platform/ui/Application.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <climits>

TdataMain* dataMain = nullptr;

namespace {

// The macro table of the application frame.
const char* const MacroTable[] = {
    "AppName=ぴこりんヴェクストラ",
    "SysHelpFile=$(ExeNameNoExt).chm",
    "SysMsgUnexpected=予期しないエラーが発生しました$(CRLF)%s",
    "SysMsgTwainErr=TWAINでエラーが発生しました。$(CRLF)TWAINドライバあるいはTWAIN機器に問題があると$(CRLF)思われます$(CRLF)「%s」",
    "SysMsgNotDefaultPrinter=通常使うプリンタがセットされていません$(CRLF)コントロールパネルのプリンタを開いて設定してください",
    "SysMsgNotEnoughColor=「$(AppName)」は、32,000色以上の$(CRLF)表示環境でご使用ください。$(CRLF)正しく表示できないことがありますが起動しますか？",
    "SysMsgAlreadyRun=$(AppName)は、すでに実行中です",
    "SysMutexID=$(AppName).$(ShortVer).Varnock.Japan",
    "SysMsgCDNotFound=%sが見つかりません$(CRLF)$(AppName)のＣＤを正しくセットしてください。",
    "SysRegistryKey=Software\\Halverine\\VextraMaker\\$(ShortVer)\\Settings",
    "SysKeyFile=VXA2004.KEY",
    "SysApplicationFolder=",
    "SysInstallKey=Vextra2004.Application",
    "ProductDB=$(ExeNameNoExt).cdb",
    "SystemPaperInfo=$(ExeNameNoExt).ppr",
    "CoonsDistortionData=$(ExeNameNoExt).cdd",
    "UserImageHistory=$(SysRegistryKey)\\UserImageHistory",
    "OpenFileHistory=$(SysRegistryKey)\\OpenFileHistory",
    "CDPathHistory=$(SysRegistryKey)\\CDPathHistory",
    "LabelDataHistory=$(SysRegistryKey)\\LabelDataHistory",
    "TitleBarFormat=$(AppName) - %s",
    "PrintTitleFormat=%s - $(AppName)",
    "FindPaperHistory=$(SysRegistryKey)\\FindPaperHistory",
    "UsedPaperHistory=$(SysRegistryKey)\\UsedPaperHistory",
    "UserPreferenceFolder=$(AppDataDir)$(AppName)\\$(ShortVer)\\",
    "SystemPreferenceFolder=$(ExeDir)",
    "ColorSpecHistory=$(UserPreferenceFolder)ColorSpec.hst",
    "FindAlbumHistory=$(SysRegistryKey)\\FindAlbumHistory",
    "ImageCacheFile=$(SystemPreferenceFolder)ImageCache.ic",
    "ImageFileExtentions=.bmp;.jpg;.jpeg;.pcd;.wmf;.emf;.cbm;.gif;.png",
    "SysMsgNotPowerUsers=「$(AppName)」の実行には$(CRLF)標準ユーザー（PowerUsers）以上の権限が必要です",
    "OpenDataFilter=%sデータ(*.%s)|*.%s|すべてのファイル(*.*)|*.*",
};

// In each of these messages %1 takes the bare file name; the callers strip the folder with
// ExtractFileName.
const QString MissingFileMessage = QStringLiteral("アプリケーションに必要なファイル「%1」が開けませんでした");
const QString ReadOnlyFileMessage = QStringLiteral("実行に必要なファイル「%1」が読み取り専用になっています");
const QString PaperSaveFailedMessage = QStringLiteral("用紙情報ファイル「%1」の保存に失敗しました");

} // namespace

// Built on the first call and shared from then on. The field names are the ones the constructor
// passes to SetName; keep the two in step.
const vcl::TClassInfo& TdataMain::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TdataMain>, QStringLiteral("TdataMain"), [](auto& p) {
        p.template Field<TAppFrame>(QStringLiteral("AppFrame1"), &TdataMain::AppFrame1);
        p.template Field<TGlobalNotify>(QStringLiteral("GlobalNotify1"), &TdataMain::GlobalNotify1);
    });
    return info;
}

// Only builds the two components and attaches the handlers; the start-up work itself waits in
// DataModule1Create. The handlers capture this, so they are valid only while the module lives.
TdataMain::TdataMain(vcl::TComponent* owner) : vcl::TDataModule(owner)
{
    SetName(QStringLiteral("dataMain"));
    AppFrame1 = new TAppFrame(this);
    AppFrame1->SetName(QStringLiteral("AppFrame1"));
    AppFrame1->OnHelp = [this](uint16_t command, int32_t data, bool& callHelp) {
        return AppFrame1Help(command, data, callHelp);
    };
    AppFrame1->OnMessageBox = [this](const QString& message, const TBitBtnKinds& buttons, int defaultIndex,
                                     int cancelIndex) {
        return AppFrame1MessageBox(message, buttons, defaultIndex, cancelIndex);
    };
    // These conditions are what CheckExecuteCondition is asked about in DataModule1Create, so they
    // have to be set before it runs.
    AppFrame1->SetExecuteCondition({TExecuteConditionFlag::ecNeedHighColor, TExecuteConditionFlag::ecNeedPrinter,
                                    TExecuteConditionFlag::ecExclusive, TExecuteConditionFlag::ecPowerUsers});
    TMacroString table;
    for (const char* line : MacroTable)
        table.Add(QString::fromUtf8(line));
    AppFrame1->SetMacro(&table);

    GlobalNotify1 = new TGlobalNotify(this);
    GlobalNotify1->SetName(QStringLiteral("GlobalNotify1"));
    GlobalNotify1->OnIdle = [this](vcl::TObject* sender) { GlobalNotify1Idle(sender); };

    // The settings dialog's "クリア" empties the cache this module holds.
    ImageCacheClearer() = [this] { ClearImageCache(); };
    OnCreate = [this](vcl::TObject* sender) { DataModule1Create(sender); };
    OnDestroy = [this](vcl::TObject* sender) { dataMainDestroy(sender); };
}

TdataMain::~TdataMain()
{
    BeforeDestruction(); // the shut-down sequence needs the members it frees
    if (dataMain == this)
        dataMain = nullptr;
}

void TdataMain::DataModule1Create(vcl::TObject*)
{
    // The client comes first because both plug-in lists are loaded with it.
    Client = new TVQAppFrameClient;
    AppFrameClient() = Client;
    const QString pluginFolder = ExpandMacroString(QStringLiteral("$(exeDir)Plugins"));
    ImportPlugins = std::make_unique<TPluginList>(CATID_ImportPlugins);
    ImportPlugins->LoadFromFolder(pluginFolder, Client.Get());
    ExtraPlugins = std::make_unique<TPluginList>(CATID_ExtraPlugins);
    ExtraPlugins->LoadFromFolder(pluginFolder, Client.Get());
    Validator = std::make_unique<TVextraPurposeValidator>();
    // Registers a raw pointer while Validator keeps the ownership; dataMainDestroy unregisters it
    // before the object goes.
    TPurposeValidator::SetValidator(Validator.get());
    RegisterPictureFormats();
    if (!AppFrame1->CheckExecuteCondition()) {
        if (vcl::Application)
            vcl::Application->Terminate();
        // Started stays false and no data file is opened, so the idle handler does nothing and the
        // teardown finds Papers and ImageCache null.
        return;
    }
    ShowSplash();
    AntiAliasDistortionText = ReadSettingBool(QStringLiteral("AntiAliasDistortionText"), true);
    // The platform is the NT family: ImageLimitSize keeps its "no limit" value.
    if (OpenDataFiles()) {
        CreateMainWindow();
        CreateColorGrid();
        // Set last, so that an idle event arriving while the windows are still being built does
        // not try to open a document.
        Started = true;
    }
}

// Needs a successful OpenDataFiles, because it hands out Papers and a thumbnail loader that uses
// ImageCache. The services are filled before CreateForm so that the main window can already use
// them while it is constructed.
void TdataMain::CreateMainWindow()
{
    PrintingServices().Papers = Papers.get();
    TMainWindowServices& services = MainWindowServices();
    services.ApplyCacheLimit = [this] { ApplyCacheLimit(); };
    MaterialServices().LoadThumbnail = [this](vcl::TObject* sender, const QString& fileName, vcl::TPicture* picture) {
        LoadThumbnail(sender, fileName, picture);
    };
    MaterialServices().ImportPlugins = ImportPlugins.get();
    TfrmMain* mainWindow = nullptr;
    vcl::Application->CreateForm(mainWindow);
}

void TdataMain::ShowSplash()
{
    auto* splash = new TfrmAbout(this);
    splash->AfterConstruction();
    splash->SetMode(0);
    splash->Show();
    // Paints at once instead of queuing an update: the data files are opened next without a return
    // to the event loop, and the splash could stay blank meanwhile.
    splash->repaint();
}

bool TdataMain::OpenDataFiles()
{
    // Names the file in progress, so that the general handler below can tell which one failed. It
    // must be set before each step that may throw.
    QString opening;
    try {
        opening = ExpandMacroString(QStringLiteral("$(ImageCacheFile)"));
        ImageCache = std::make_unique<TImageCacheStorage>();
        ImageCache->Open(opening, false);
        ApplyCacheLimit();

        opening = ExpandMacroString(QStringLiteral("$(SystemPaperInfo)"));
        CheckRequiredFile(opening, true);
        Papers = std::make_unique<TPapersV2>(opening, false, true);
        Papers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
        Papers->AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));

        opening = ExpandMacroString(ProductDB->FileName());
        CheckRequiredFile(opening, true);
        ProductDB->Load();
        return true;
    } catch (const EFileError& e) {
        // This exception already carries a finished message, missing or read-only, so it is shown
        // unchanged. Objects opened before the failure stay in their members until the teardown.
        InformMessage(e.Message());
    } catch (const std::exception&) {
        InformMessage(MissingFileMessage.arg(vcl::ExtractFileName(opening)));
    }
    return false;
}

int CacheLimitFromSettings()
{
    if (!ReadSettingBool(QStringLiteral("CacheEnabl"), true))
        return 0;
    // Zero means opposite things on the two sides: a stored 0 stands for no limit and becomes
    // INT_MAX, while a returned 0 means caching is off. A stored 64 is returned as 64, and with no
    // settings at all the result is INT_MAX.
    const int megabytes = ReadSettingInteger(QStringLiteral("CacheLimit"), 0);
    return megabytes == 0 ? INT_MAX : megabytes;
}

void TdataMain::ApplyCacheLimit()
{
    if (ImageCache)
        ImageCache->SetLimit(CacheLimitFromSettings());
}

// The constructor publishes this through ImageCacheClearer before the cache is opened, hence the
// null test.
void TdataMain::ClearImageCache()
{
    // In place: the thumbnail thread may be using the cache this moment.
    if (ImageCache)
        ImageCache->Clear();
}

// Dereferences ImageCache without a test. That holds because CreateMainWindow installs this
// service only once the cache is open, and dataMainDestroy removes it before the cache is freed.
// The leading :: selects the free function; without it the name would resolve to this member.
void TdataMain::LoadThumbnail(vcl::TObject*, const QString& fileName, vcl::TPicture* picture)
{
    ::LoadThumbnail(*ImageCache, fileName, picture);
}

// The order matters: hooks and service records go first, as they hold lambdas on this module and
// raw pointers to Papers and ImportPlugins. The plug-in lists are freed before the client they
// were loaded with. Papers is saved just before it is freed.
void TdataMain::dataMainDestroy(vcl::TObject*)
{
    ImageCacheClearer() = nullptr;
    MainWindowServices() = TMainWindowServices();
    MaterialServices() = TMaterialServices();
    PrintingServices() = TPrintingServices();
    TPurposeValidator::SetValidator(nullptr);
    Validator.reset();
    ImportPlugins.reset();
    ExtraPlugins.reset();
    AppFrameClient().Reset();
    Client.Reset();
    ImageCache.reset();
    SavePapers();
    Papers.reset();
}

void TdataMain::SavePapers()
{
    // Papers is null when start-up ended before the paper database was opened.
    if (!Papers || !Papers->IsModified())
        return;
    try {
        Papers->Save();
    } catch (const std::exception&) {
        // The failure is reported and not passed on, so the teardown continues and still frees
        // Papers.
        InformMessage(PaperSaveFailedMessage.arg(vcl::ExtractFileName(Papers->FileName())));
    }
}

void TdataMain::GlobalNotify1Idle(vcl::TObject*)
{
    if (!Started || FirstIdleDone)
        return;
    // Set before the work, so an idle event raised while OpenFile runs cannot start a second pass.
    // If frmMain is null, there is no later retry either.
    FirstIdleDone = true;
    if (!frmMain)
        return;
    const QStringList arguments = QCoreApplication::arguments();
    // Element 0 is the program itself. With two or more elements the second is taken and the rest
    // are ignored; with one, the name is empty and a new label is started.
    const QString fileName = arguments.size() > 1 ? arguments[1] : QString();
    bool opened = false;
    if (!fileName.isEmpty() && QFileInfo(vcl::ToNativePath(fileName)).isFile())
        opened = frmMain->OpenFile(fileName);
    // Also covers a name that is not an existing file and an OpenFile that answers false.
    if (!opened)
        frmMain->NewLabelData(true);
    frmMain->ShowImageExplorer(false);
}

// A message form set in StartupServices takes precedence and gets the same arguments; otherwise
// the standard form is shown.
vcl::TModalResult TdataMain::AppFrame1MessageBox(const QString& message, const TBitBtnKinds& buttons,
                                                 int defaultIndex, int cancelIndex)
{
    const auto& show = StartupServices().ShowMessageForm;
    return show ? show(message, buttons, defaultIndex, cancelIndex)
                : ShowMessageForm(message, buttons, defaultIndex, cancelIndex);
}

bool TdataMain::AppFrame1Help(uint16_t command, int32_t data, bool& callHelp)
{
    // Cleared whatever ShowHtmlHelp answers, so the caller is not asked for its own help call even
    // when the topic could not be shown.
    callHelp = false;
    return ShowHtmlHelp(command, data);
}

// Read from the settings on each call, with no copy kept here; true when nothing is stored.
bool TdataMain::UseColorSpecHistory() const
{
    return ReadSettingBool(QStringLiteral("UseColorSpecHistory"), true);
}

void TdataMain::SetUseColorSpecHistory(bool value)
{
    WriteSettingBool(QStringLiteral("UseColorSpecHistory"), value);
}

void CheckRequiredFile(const QString& fileName, bool mustBeWritable)
{
    const QFileInfo info(vcl::ToNativePath(fileName));
    const QString name = vcl::ExtractFileName(fileName);
    // Tested before the permissions: a missing file has none and would otherwise be reported as
    // read-only.
    if (!info.exists())
        throw EFileError(MissingFileMessage.arg(name));
    // The read-only attribute: the owner may not write the file.
    if (mustBeWritable && !(info.permissions() & QFileDevice::WriteOwner))
        throw EFileError(ReadOnlyFileMessage.arg(name));
}
