#include "foundation/UAppFrame.h"
#include "foundation/UPluginStream.h"
#include "foundation/UVQAppFrameClient.h"
#include "foundation/UVarnockComponentClient.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/graphics/Bitmap.h"

#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include <QFile>
#include <QTemporaryDir>

#include <string>

namespace {

constexpr vcl::TGUID ImportCategory = vcl::Guid("{0D01349C-343D-490A-A363-64130FB91C83}");
constexpr vcl::TGUID ExtraCategory = vcl::Guid("{07BEF9A3-18CD-4102-B55C-3228E2DC9123}");

// One of the test plug-ins of the build.
QString BuiltPlugin(const QString& name)
{
    return QStringLiteral(LD_TEST_PLUGIN_DIR "/") + name + QStringLiteral(".so");
}

// A plug-in folder of test libraries under names whose order differs when case counts
// ("Beta" sorts before "alpha" then), with a library without the entry, one without any
// class and a text file; and a host client over a frame with its own macros.
class PluginHostTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Frame = new TAppFrame(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("AppName"), QStringLiteral("ラベル"));
        Frame->Macro()->SetValues(QStringLiteral("SysRegistryKey"), QStringLiteral("Software\\PluginTest"));
        Client = new TVQAppFrameClient;
        Link(QStringLiteral("alpha"), QStringLiteral("alpha.so"));
        Link(QStringLiteral("beta"), QStringLiteral("Beta.so"));
        Link(QStringLiteral("no-entry"), QStringLiteral("no-entry.so"));
        Link(QStringLiteral("no-registry"), QStringLiteral("no-registry.so"));
        QFile text(Folder.filePath(QStringLiteral("readme.txt")));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a library\n");
        ASSERT_TRUE(QDir(Folder.path()).mkdir(QStringLiteral("sub.so")));
    }
    void TearDown() override
    {
        Client.Reset();
        delete Frame;
        ApplicationFixture::TearDown();
    }
    void Link(const QString& plugin, const QString& name) const
    {
        ASSERT_TRUE(QFile::link(BuiltPlugin(plugin), Folder.filePath(name)));
    }
    QString FolderPath() const { return vcl::FromNativePath(Folder.path()); }
    static QStringList Names(const TPluginList& list)
    {
        QStringList names;
        for (int i = 0; i < list.Count(); ++i)
            names << list.GetName(i);
        return names;
    }

    QTemporaryDir Folder;
    TAppFrame* Frame = nullptr;
    vq::TComPtr<vq::IVQClientV1> Client;
};

} // namespace

TEST_F(PluginHostTest, AListKeepsTheServersOfItsCategoryInFileAndRegistryOrder)
{
    TPluginList imports(ImportCategory);
    imports.LoadFromFolder(FolderPath(), Client.Get());
    // alpha's two image servers (the unnamed one's name is empty), then Beta's; the
    // libraries without entry or class, the text file and the folder add nothing.
    EXPECT_EQ(Names(imports), (QStringList{"テスト画像", "", "ベータ"}));
    EXPECT_EQ(imports.Items(0).CLSID, vcl::Guid("{5A1E0001-0000-4000-8000-000000000001}"));
    EXPECT_EQ(imports.Items(1).CLSID, vcl::Guid("{5A1E0003-0000-4000-8000-000000000003}"));
    EXPECT_EQ(imports.Items(2).LibraryPath, FolderPath() + QStringLiteral("\\Beta.so"));
    EXPECT_EQ(imports.Items(0).Category, ImportCategory);

    // A second category over the same folder loads every library again and keeps its own.
    TPluginList extras(ExtraCategory);
    extras.LoadFromFolder(FolderPath(), Client.Get());
    EXPECT_EQ(Names(extras), (QStringList{"拡張"}));
    EXPECT_EQ(extras.Items(0).LibraryPath, FolderPath() + QStringLiteral("\\alpha.so"));

    imports.Clear();
    EXPECT_EQ(imports.Count(), 0);
}

TEST_F(PluginHostTest, MissingFoldersAndFilesAddNothingAndAFailingRegistryRaises)
{
    TPluginList list(ImportCategory);
    list.LoadFromFolder(FolderPath() + QStringLiteral("\\missing"), Client.Get());
    list.LoadFile(FolderPath() + QStringLiteral("\\readme.txt"), Client.Get());
    list.LoadFile(FolderPath() + QStringLiteral("\\gone.so"), Client.Get());
    EXPECT_EQ(list.Count(), 0);

    vq::TComPtr<vq::IVQServerV1> server;
    EXPECT_EQ(CreatePluginObject(FolderPath() + QStringLiteral("\\no-entry.so"), ImportCategory, Client.Get(), server),
              vq::CO_E_DLLNOTFOUND);
    EXPECT_EQ(CreatePluginObject(FolderPath() + QStringLiteral("\\no-registry.so"), ImportCategory, Client.Get(),
                                 server),
              vq::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_FALSE(server);

    try {
        list.LoadFile(vcl::FromNativePath(BuiltPlugin(QStringLiteral("failing-category"))), Client.Get());
        FAIL() << "a failing registry call raises";
    } catch (const vcl::EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode(), vq::E_FAIL);
    }
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(PluginHostTest, ACreatedServerDeliversItsBitmapThroughTheStreamAdapter)
{
    TPluginList imports(ImportCategory);
    imports.LoadFromFolder(FolderPath(), Client.Get());
    EXPECT_THROW(imports.CreateServer(3, Client.Get()), vcl::EListError);

    const vq::TComPtr<vq::IVQServerV1> server = imports.CreateServer(0, Client.Get());
    ASSERT_TRUE(server);
    vq::TComPtr<vq::IImageImportPlugin> plugin;
    ASSERT_EQ(server->QueryInterface(vq::IImageImportPlugin::IID, plugin.Out()), vq::S_OK);
    int32_t available = 0;
    ASSERT_EQ(plugin->HasImage(&available), vq::S_OK);
    EXPECT_NE(available, 0); // the server was handed the client

    vcl::TMemoryStream stream;
    {
        const vq::TComPtr<vq::IStream> adapter(new TPluginStreamAdapter(stream));
        ASSERT_EQ(plugin->SaveImage(adapter.Get()), vq::S_OK);
    }
    stream.Seek(0, vcl::TSeekOrigin::soBeginning);
    vcl::TBitmap bitmap;
    bitmap.LoadFromStream(stream);
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(PixelOf(bitmap, x, y), vcl::TColor(50 << 16 | (y * 200) << 8 | x * 100)) << x << "," << y;
}

TEST_F(PluginHostTest, TheStreamAdapterReadsWritesAndSeeksTheProgramsStream)
{
    vcl::TMemoryStream stream;
    const vq::TComPtr<vq::IStream> adapter(new TPluginStreamAdapter(stream));
    uint32_t done = 0;
    ASSERT_EQ(adapter->Write("abcdef", 6, &done), vq::S_OK);
    EXPECT_EQ(done, 6u);
    uint64_t position = 0;
    ASSERT_EQ(adapter->Seek(-4, 2, &position), vq::S_OK);
    EXPECT_EQ(position, 2u);
    char read[8] = {};
    EXPECT_EQ(adapter->Read(read, 8, &done), vq::S_FALSE); // fewer bytes than asked
    EXPECT_EQ(std::string(read, done), "cdef");
    EXPECT_EQ(adapter->Seek(0, 3, &position), vq::E_INVALIDARG);
    ASSERT_EQ(adapter->SetSize(3), vq::S_OK);
    EXPECT_EQ(stream.Size(), 3);
}

TEST_F(PluginHostTest, TheClientAnswersFromTheFrameAndTurnsFailuresIntoUnexpected)
{
    vq::BSTR text = nullptr;
    ASSERT_EQ(Client->GetAppName(&text), vq::S_OK);
    EXPECT_EQ(TakeBoundaryString(text), QStringLiteral("ラベル"));
    ASSERT_EQ(Client->GetRegistryKey(&text), vq::S_OK);
    EXPECT_EQ(TakeBoundaryString(text), QStringLiteral("Software\\PluginTest"));
    ASSERT_EQ(Client->ExpandMacro(u"[$(AppName)]", &text), vq::S_OK);
    EXPECT_EQ(vq::SysStringLen(text), 5u);
    EXPECT_EQ(TakeBoundaryString(text), QStringLiteral("[ラベル]"));

    text = vq::SysAllocString(u"stale");
    vq::BSTR stale = text;
    EXPECT_EQ(Client->ExpandMacro(u"$(Undefined)", &text), vq::E_UNEXPECTED);
    EXPECT_EQ(text, nullptr); // cleared first: the caller still owns the old string
    vq::SysFreeString(stale);

    vq::HWND wnd = &text;
    EXPECT_EQ(Client->GetActiveWindow(&wnd), vq::E_UNEXPECTED); // no form is active
    EXPECT_EQ(wnd, nullptr);
}
