#include "app/DMain.h"
#include "app/ProgramUnits.h"
#include "app/StartupServices.h"

#include "controls/FAbout.h"
#include "controls/UMiscUtils.h"
#include "controls/FColorGrid.h"
#include "controls/UFormPanel.h"

#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"
#include "document/papers/UProductDB.h"
#include "document/faces/UPurpose.h"

#include "editor/FLayout.h"
#include "editor/FMain.h"
#include "editor/MainWindowServices.h"
#include "materials/MaterialServices.h"
#include "materials/UPhotoCD.h"
#include "printing/PrintingServices.h"

#include "foundation/UAppFrameHooks.h"
#include "foundation/UDocFile.h"
#include "foundation/UExecuteCheck.h"
#include "foundation/UVQAppFrameClient.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"
#include "platform/storage/PosixFile.h"

#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <climits>
#include <utility>

#include <fcntl.h>

namespace {

// A start-up whose every later-subsystem step records itself, with the data files in a
// scratch folder: an empty paper database and a copy of the product database the program ships.
class DataModuleStartupTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        qputenv("LABELDESIGNER_RUNTIME_DIR", Folder.path().toUtf8());
        PaperFile = vcl::FromNativePath(Folder.filePath(QStringLiteral("papers.ppr")));
        CacheFile = vcl::FromNativePath(Folder.filePath(QStringLiteral("ImageCache.ic")));
        ProductFile = vcl::FromNativePath(Folder.filePath(QStringLiteral("products.cdb")));
        MakePaperFile();
        ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.cdb"),
                                vcl::ToNativePath(ProductFile)));
        InitializeProductDB();
        Units = std::make_unique<TProgramUnits>();
        TStartupServices& s = StartupServices();
        s.ShowMessageForm = [this](const QString& message, const TBitBtnKinds&, int, int) {
            Messages << message;
            return vcl::mrOk;
        };
    }
    void TearDown() override
    {
        delete frmMain;
        delete Module;
        Units.reset();
        FinalizeProductDB();
        StartupServices() = TStartupServices();
        AppFrameHooks() = TAppFrameHooks();
        qunsetenv("LABELDESIGNER_RUNTIME_DIR");
        ApplicationFixture::TearDown();
    }
    // Photo CD files load through the Photo CD bitmap and its dialog.
    static bool PhotoCDRegistered()
    {
        const vcl::TGraphicClass photoCD = &TPCDBitmap::StaticClassInfo();
        return vcl::GraphicClassOfExtension(QStringLiteral("pcd")) == photoCD
               && PhotoCDImport().PictureClass == photoCD && PhotoCDImport().ShowDialog;
    }
    // An empty paper database: a new one written back when it is freed.
    void MakePaperFile() const { TPapersV2(PaperFile, false, true); }
    // The database with one paper of two faces.
    void AddPaper() const
    {
        TPapersV2 papers(PaperFile, false, true);
        TMatrixPaperInfo paper(nullptr);
        paper.SetPaperName(QStringLiteral("始動用紙"));
        paper.SetWidth(2100);
        paper.SetHeight(2970);
        paper.SetFaceWidth(600);
        paper.SetFaceHeight(400);
        paper.SetFaceCountX(2);
        paper.SetFaceCountY(1);
        papers.StorePaper(paper);
    }
    static void TouchFile(const QString& name)
    {
        QFile file(vcl::ToNativePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The splash the module shows, or null.
    TfrmAbout* Splash() const
    {
        for (int i = 0; Module && i < Module->ComponentCount(); ++i)
            if (auto* splash = dynamic_cast<TfrmAbout*>(Module->Components(i)))
                return splash;
        return nullptr;
    }
    // The instance lock of the next start: each start of one test program is a program of
    // its own, since a lock the process took stays taken.
    QString NextMutexID() const { return QStringLiteral("labels.%1").arg(Starts + 1); }
    // Creates the data module as the program entry does, on the scratch data files.
    void Start()
    {
        Module = new TdataMain(vcl::Application);
        dataMain = Module;
        Module->AppFrame1->Macro()->SetValues(QStringLiteral("SysMutexID"), NextMutexID());
        ++Starts;
        TableCacheFile = Module->AppFrame1->Macro()->Values(QStringLiteral("ImageCacheFile"));
        Module->AppFrame1->Macro()->SetValues(QStringLiteral("ImageCacheFile"), CacheFile);
        Module->AppFrame1->Macro()->SetValues(QStringLiteral("SystemPaperInfo"), PaperFile);
        Module->AppFrame1->Macro()->SetValues(QStringLiteral("ProductDB"), ProductFile);
        if (!ProgramFolder.isEmpty()) {
            // The frame sets the program folder as it loads, just before the start-up runs.
            Module->OnCreate = [this, create = Module->OnCreate](vcl::TObject* sender) {
                Module->AppFrame1->Macro()->SetValues(QStringLiteral("ExeDir"), ProgramFolder);
                create(sender);
            };
        }
        Module->AfterConstruction();
    }

    QTemporaryDir Folder;
    QString PaperFile, ProductFile, CacheFile;
    QString ProgramFolder; // the program's own folder when empty
    QString TableCacheFile; // the macro table's "ImageCacheFile", which the scratch file replaces
    QStringList Messages;
    TdataMain* Module = nullptr;
    std::unique_ptr<TProgramUnits> Units;
    int Starts = 0;
};

} // namespace

TEST_F(DataModuleStartupTest, StartsEverythingInOrderAndHandsOverAtTheFirstIdleMoment)
{
    AddPaper();
    Start();
    EXPECT_NE(TPurposeValidator::GetValidator(), nullptr);
    EXPECT_TRUE(PhotoCDRegistered());
    EXPECT_TRUE(Module->Started);
    // The splash over the main window, which is the application's main form and works
    // on the module's paper database.
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Splash()->Mode(), 0);
    ASSERT_NE(frmMain, nullptr);
    EXPECT_EQ(vcl::Application->MainForm(), frmMain);
    EXPECT_EQ(PrintingServices().Papers, Module->Papers.get());
    // The material browsers' thumbnails come from the module's image cache.
    ASSERT_TRUE(MaterialServices().LoadThumbnail);
    const QString image = vcl::FromNativePath(Folder.filePath(QStringLiteral("photo.bmp")));
    vcl::TBitmap photo;
    photo.SetSize(40, 30);
    photo.SaveToFile(image);
    vcl::TPicture thumbnail;
    MaterialServices().LoadThumbnail(nullptr, image, &thumbnail);
    // A preview of 200 pixels at most, stored in the module's cache.
    EXPECT_EQ(thumbnail.Width(), 200);
    EXPECT_EQ(thumbnail.Height(), 150);
    TImageCacheItem cached(nullptr);
    Module->ImageCache->ReadItem(image, cached);
    EXPECT_EQ(cached.Picture()->Height(), 150);
    // The shared colour pop-up, the application's but not its main form.
    ASSERT_NE(frmColorGrid, nullptr);
    EXPECT_EQ(frmColorGrid->Owner(), vcl::Application);
    EXPECT_TRUE(Messages.isEmpty());
    // The image cache, created read-write on the file the macro names, without a limit.
    ASSERT_NE(Module->ImageCache, nullptr);
    EXPECT_EQ(Module->ImageCache->FileName(), CacheFile);
    EXPECT_FALSE(Module->ImageCache->ReadOnly());
    EXPECT_EQ(Module->ImageCache->Limit(), INT_MAX);
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(CacheFile)));
    // The paper database on the file the macro names, with its two stores.
    ASSERT_NE(Module->Papers, nullptr);
    EXPECT_EQ(Module->Papers->FileName(), PaperFile);
    ASSERT_EQ(Module->Papers->ExtraInfoCount(), 2);
    EXPECT_EQ(Module->Papers->GetExtraInfo(0)->Name(), QStringLiteral("ExtraInfos"));
    EXPECT_EQ(Module->Papers->GetExtraInfo(1)->Name(), QStringLiteral("PaperImages"));
    EXPECT_EQ(TPurposeValidator::GetValidator(), Module->Validator.get());
    EXPECT_EQ(TranslatePurposeID(QStringLiteral("FD")), QStringLiteral("MOSquare"));
    // The product database was loaded from the file the macro names: the shipped records.
    EXPECT_EQ(ProductDB->FileName(), ProductFile);
    EXPECT_EQ(ProductDB->GetInfoCount(), 5);
    EXPECT_EQ(ProductDB->GetProductCount(), 0);
    EXPECT_FALSE(ProductDB->Modified());
    TProductInfo creator(nullptr);
    ProductDB->ReadCreatorInfoJ(creator);
    ASSERT_EQ(creator.Items()->Count(), 11);
    EXPECT_EQ(creator.Items()->GetItem(0)->FieldName(), QStringLiteral("会社名"));

    const TLabelData* empty = frmMain->Document();
    EXPECT_EQ(frmMain->FormPanel1->HostedForm(), nullptr);
    Module->GlobalNotify1Idle(Module->GlobalNotify1);
    // the test program's first argument is no existing file: a new label on the default
    // paper, in the layout view
    const TLabelData* label = frmMain->Document();
    EXPECT_NE(label, empty);
    EXPECT_EQ(label->GetPaperInfo()->PaperName(), QStringLiteral("始動用紙"));
    EXPECT_NE(dynamic_cast<TfrmLayout*>(frmMain->FormPanel1->HostedForm()), nullptr);
    Module->GlobalNotify1Idle(Module->GlobalNotify1); // only the first idle moment hands over
    EXPECT_EQ(frmMain->Document(), label);
}

TEST_F(DataModuleStartupTest, ThePluginListsComeFromThePluginsFolderOfTheProgram)
{
    ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("Plugins")));
    ASSERT_TRUE(QFile::link(QStringLiteral(LD_TEST_PLUGIN_DIR "/alpha.so"), Folder.filePath(QStringLiteral("Plugins/alpha.so"))));
    ProgramFolder = vcl::FromNativePath(Folder.path()) + QStringLiteral("\\");
    Start();
    ASSERT_NE(Module->ImportPlugins, nullptr);
    ASSERT_EQ(Module->ImportPlugins->Count(), 2);
    EXPECT_EQ(Module->ImportPlugins->GetName(0), QStringLiteral("テスト画像"));
    EXPECT_EQ(Module->ImportPlugins->Items(0).LibraryPath, ProgramFolder + QStringLiteral("Plugins\\alpha.so"));
    ASSERT_EQ(Module->ExtraPlugins->Count(), 1);
    EXPECT_EQ(Module->ExtraPlugins->GetName(0), QStringLiteral("拡張"));
    // The client the plug-ins are handed answers for the program.
    ASSERT_TRUE(Module->Client);
    vq::BSTR name = nullptr;
    ASSERT_EQ(Module->Client->GetAppName(&name), vq::S_OK);
    EXPECT_EQ(TakeBoundaryString(name), QStringLiteral("ぴこりんヴェクストラ"));
    // The dialogs that load plug-ins of their own reach the same client, while the module lives.
    EXPECT_EQ(AppFrameClient().Get(), Module->Client.Get());
    EXPECT_EQ(MaterialServices().ImportPlugins, Module->ImportPlugins.get());
    delete Module;
    Module = nullptr;
    EXPECT_FALSE(AppFrameClient());
    EXPECT_EQ(MaterialServices().ImportPlugins, nullptr);
}

TEST_F(DataModuleStartupTest, ARefusedConditionEndsTheStartUpBeforeTheSplash)
{
    // Another instance holds the lock.
    vcl::TFileDescriptor other;
    ASSERT_EQ(vcl::OpenFile(InstanceLockPath(NextMutexID()), O_RDWR | O_CREAT, other), vcl::S_OK);
    struct flock record{};
    record.l_type = F_WRLCK;
    ASSERT_EQ(fcntl(other.Get(), F_OFD_SETLK, &record), 0);
    Start();
    EXPECT_EQ(Messages, (QStringList{"ぴこりんヴェクストラは、すでに実行中です"}));
    EXPECT_TRUE(PhotoCDRegistered()); // the picture formats come before the conditions
    EXPECT_TRUE(vcl::Application->Terminated());
    EXPECT_FALSE(Module->Started);
}

TEST_F(DataModuleStartupTest, MissingOrReadOnlyDataFilesStopTheStartUpWithTheirMessage)
{
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(PaperFile)));
    Start();
    EXPECT_EQ(Messages, (QStringList{"アプリケーションに必要なファイル「papers.ppr」が開けませんでした"}));
    EXPECT_FALSE(Module->Started);
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(frmColorGrid, nullptr);
    delete Module;
    Module = nullptr;

    MakePaperFile();
    QFile::setPermissions(vcl::ToNativePath(ProductFile), QFileDevice::ReadOwner);
    Messages.clear();
    Start();
    EXPECT_EQ(Messages, (QStringList{"実行に必要なファイル「products.cdb」が読み取り専用になっています"}));
    EXPECT_FALSE(Module->Started);
}

TEST_F(DataModuleStartupTest, AnyOtherFailureNamesTheFileBeingOpened)
{
    {
        // A paper stream that is no component stream fails the whole database.
        TFileStorage root(PaperFile, vcl::fmCreate);
        TDocStream stream(root, QStringLiteral("Papers\\$00000001"), vcl::fmCreate);
        stream.WriteBuffer("TPF0", 4);
    }
    Start();
    EXPECT_EQ(Messages, (QStringList{"アプリケーションに必要なファイル「papers.ppr」が開けませんでした"}));
    EXPECT_FALSE(Module->Started);
    delete Module;
    Module = nullptr;

    // An image cache that is no compound file; it is opened first.
    TouchFile(CacheFile);
    Messages.clear();
    Start();
    EXPECT_EQ(Messages, (QStringList{"アプリケーションに必要なファイル「ImageCache.ic」が開けませんでした"}));
    EXPECT_FALSE(Module->Started);
    delete Module;
    Module = nullptr;
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(CacheFile)));

    // A product database that is no compound file.
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(PaperFile)));
    MakePaperFile();
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(ProductFile)));
    TouchFile(ProductFile);
    Messages.clear();
    Start();
    EXPECT_EQ(Messages, (QStringList{"アプリケーションに必要なファイル「products.cdb」が開けませんでした"}));
    EXPECT_FALSE(Module->Started);
}

TEST_F(DataModuleStartupTest, AnExceptionInAStepReachesTheFramesReportAndStopsTheSequence)
{
    // The message of a refused condition fails to show.
    AppFrameHooks().TrySelectUsablePrinter = [] { return false; };
    const auto show = StartupServices().ShowMessageForm;
    StartupServices().ShowMessageForm = [show, failed = false](const QString& message, const TBitBtnKinds& buttons,
                                                               int defaultIndex, int cancelIndex) mutable {
        if (!std::exchange(failed, true))
            throw vcl::EInvalidOperation(QStringLiteral("no printers"));
        return show(message, buttons, defaultIndex, cancelIndex);
    };
    Start();
    EXPECT_EQ(Messages, (QStringList{"予期しないエラーが発生しました\r\nno printers"}));
    EXPECT_EQ(Splash(), nullptr);
    EXPECT_FALSE(Module->Started);
}

TEST_F(DataModuleStartupTest, ShutDownFreesWhatTheModuleOwnsInOrder)
{
    Start();
    TPaperUpdate edition(nullptr);
    edition.SetPPRNo(9);
    Module->Papers->SetUpdateInfo(edition);
    delete Module;
    Module = nullptr;
    // the image cache let go of its file
    EXPECT_NO_THROW(TFileStorage(CacheFile, vcl::fmOpenReadWrite | vcl::fmShareExclusive));
    // the paper database, freed last, wrote its change back
    EXPECT_EQ(TPapersV2(PaperFile, true, true).GetUpdateInfo().PPRNo(), 9);
    EXPECT_EQ(TPurposeValidator::GetValidator(), nullptr);
    EXPECT_FALSE(MaterialServices().LoadThumbnail);
    EXPECT_EQ(dataMain, nullptr);
    EXPECT_TRUE(Messages.isEmpty());
}

TEST_F(DataModuleStartupTest, AChangedPaperDatabaseThatCannotBeWrittenBackAtShutDownIsReported)
{
    Start();
    TPaperUpdate edition(nullptr);
    edition.SetPPRNo(9);
    Module->Papers->SetUpdateInfo(edition);
    // A folder now stands where the file was: nothing can replace it.
    ASSERT_TRUE(QFile::remove(vcl::ToNativePath(PaperFile)));
    ASSERT_TRUE(QDir().mkdir(vcl::ToNativePath(PaperFile)));
    delete Module;
    Module = nullptr;
    EXPECT_EQ(Messages, (QStringList{"用紙情報ファイル「papers.ppr」の保存に失敗しました"}));
}

TEST_F(DataModuleStartupTest, TheCacheLimitFollowsTheSettings)
{
    Start();
    const struct { bool enabled; int megabytes; int limit; } cases[] = {
        {false, 50, 0}, {true, 0, INT_MAX}, {true, 50, 50},
    };
    for (const auto& c : cases) {
        WriteSettingBool(QStringLiteral("CacheEnabl"), c.enabled);
        WriteSettingInteger(QStringLiteral("CacheLimit"), c.megabytes);
        EXPECT_EQ(CacheLimitFromSettings(), c.limit) << c.enabled << " " << c.megabytes;
    }
    Module->ApplyCacheLimit();
    EXPECT_EQ(Module->ImageCache->Limit(), 50);

    // Caching switched off empties the cache at once.
    TImageCacheItem item(nullptr);
    item.Picture()->SetGraphic(Filled(300, 300, vcl::clRed).get());
    Module->ImageCache->WriteItem(QStringLiteral("\\pictures\\a.bmp"), item);
    WriteSettingBool(QStringLiteral("CacheEnabl"), false);
    Module->ApplyCacheLimit();
    EXPECT_EQ(Module->ImageCache->Limit(), 0);
    TImageCacheItem read(nullptr);
    Module->ImageCache->ReadItem(QStringLiteral("\\pictures\\a.bmp"), read);
    EXPECT_EQ(read.Picture()->Graphic(), nullptr);
}

TEST_F(DataModuleStartupTest, ClearingTheImageCacheEmptiesItAndKeepsItsLimit)
{
    Start();
    TImageCacheStorage* cache = Module->ImageCache.get();
    cache->SetLimit(50);
    TImageCacheItem item(nullptr);
    item.Picture()->SetGraphic(Filled(300, 300, vcl::clRed).get());
    cache->WriteItem(QStringLiteral("\\pictures\\a.bmp"), item);
    Module->ClearImageCache();
    EXPECT_EQ(Module->ImageCache.get(), cache); // the object the thumbnail thread may hold stays
    EXPECT_EQ(cache->Limit(), 50);
    EXPECT_LT(cache->GetFileSize(), 65536);
    TImageCacheItem read(nullptr);
    cache->ReadItem(QStringLiteral("\\pictures\\a.bmp"), read);
    EXPECT_EQ(read.Picture()->Graphic(), nullptr);
}

TEST_F(DataModuleStartupTest, TheMacroTableAndSettingsAreThoseOfTheProgram)
{
    Start();
    EXPECT_EQ(ExpandMacroString(QStringLiteral("$(SysMsgAlreadyRun)")), QStringLiteral("ぴこりんヴェクストラは、すでに実行中です"));
    EXPECT_TRUE(ExpandMacroString(QStringLiteral("$(OpenFileHistory)"))
                    .endsWith(QStringLiteral("\\Settings\\OpenFileHistory")));
    EXPECT_EQ(ExpandMacroString(QStringLiteral("$(OpenDataFilter)")),
              QStringLiteral("%sデータ(*.%s)|*.%s|すべてのファイル(*.*)|*.*"));
    EXPECT_EQ(TableCacheFile, QStringLiteral("$(SystemPreferenceFolder)ImageCache.ic"));
    EXPECT_EQ(ExpandMacroString(QStringLiteral("$(SystemPreferenceFolder)")),
              ExpandMacroString(QStringLiteral("$(ExeDir)")));
    EXPECT_EQ(vcl::Application->Title(), QStringLiteral("ぴこりんヴェクストラ"));
    EXPECT_TRUE(Module->UseColorSpecHistory());
    Module->SetUseColorSpecHistory(false);
    EXPECT_FALSE(Module->UseColorSpecHistory());
    EXPECT_TRUE(AntiAliasDistortionText);
    EXPECT_EQ(ImageLimitSize, INT_MAX);
}

TEST(CheckRequiredFile, NamesTheFileWithoutItsFolder)
{
    QTemporaryDir folder;
    const QString name = vcl::FromNativePath(folder.filePath(QStringLiteral("missing.ppr")));
    try {
        CheckRequiredFile(name, false);
        FAIL();
    } catch (const EFileError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("アプリケーションに必要なファイル「missing.ppr」が開けませんでした"));
    }
    QFile file(vcl::ToNativePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QFile::setPermissions(vcl::ToNativePath(name), QFileDevice::ReadOwner);
    EXPECT_NO_THROW(CheckRequiredFile(name, false)); // read-only is fine when nothing is written
    EXPECT_THROW(CheckRequiredFile(name, true), EFileError);
}

TEST_F(DataModuleStartupTest, HelpRequestsOpenTheHelpFileOnceInsteadOfThePlatformsCall)
{
    Start();
    std::vector<std::pair<uint16_t, int32_t>> opened;
    vcl::Application->HelpOpener = [&](const QString&, uint16_t command, int32_t data) {
        opened.emplace_back(command, data);
        return true;
    };
    vcl::Application->SetHelpFile(QStringLiteral("\\opt\\labels\\labeldesigner.chm"));
    EXPECT_TRUE(vcl::Application->HelpContext(42));
    EXPECT_EQ(opened, (std::vector<std::pair<uint16_t, int32_t>>{{vcl::HELP_CONTEXT, 42}}));
    bool callHelp = true;
    vcl::Application->SetHelpFile(QString());
    EXPECT_FALSE(Module->AppFrame1Help(vcl::HELP_CONTEXT, 7, callHelp));
    EXPECT_FALSE(callHelp);
    EXPECT_EQ(opened.size(), 1U);
}
