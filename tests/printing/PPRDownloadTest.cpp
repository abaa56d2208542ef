// The update protocol against the tests' HTTP server: the version-up file and the package,
// plain and compressed, and every failure, which leaves no temporary file behind.
#include "printing/PaperPackageFiles.h"
#include "printing/UPPRDownload.h"
#include "printing/VersionUpFile.h"

#include "document/papers/PaperPackageFixture.h"

#include "support/ApplicationFixture.h"
#include "support/PrivateTempFolder.h"
#include "support/HttpTestServer.h"

#include "foundation/UZLIB.h"

#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Signature = QStringLiteral("HALVERINE VERSION UP FILE");

// Gives each test its own server, scratch folder and one-paper database numbered 5. Leaks are
// found by comparing TempFiles() with the list that SetUp took.
class PPRDownloadTest : public ApplicationFixture {
protected:
    // Before every other member, so that their temporary files go there too.
    TPrivateTempFolder Temp;

    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Server.Start(QStringLiteral(LD_TEST_SOURCE_DIR "/../support/http_test_server.py"));
        // A transfer that stalls gives up after 0.7 s, so the failing cases don't hold up the run.
        HttpIdleTimeout() = std::chrono::milliseconds(700);
        ASSERT_TRUE(Scratch.isValid());
        Database = vcl::FromNativePath(Scratch.filePath(QStringLiteral("db.ppr")));
        WritePackageDatabase(Database, {{QStringLiteral("新しい用紙")}}, 5);
        // Taken last, so that whatever the set-up itself leaves in the folder is not counted
        // against the code under test.
        TempBefore = TempFiles();
    }
    void TearDown() override
    {
        // The setting outlives the fixture, so it goes back to 30 s for the tests that follow.
        HttpIdleTimeout() = std::chrono::milliseconds(30000);
        Server.Stop();
        ApplicationFixture::TearDown();
    }

    // The temporary files the code under test left.
    QStringList TempFiles() const { return Temp.Files({QStringLiteral("PPR*.tmp"), QStringLiteral("PPZ*.tmp")}); }

    // The package and version-up file made by the package writer, served under /ppr/.
    void Publish(bool plain)
    {
        const QString folder = vcl::FromNativePath(Scratch.filePath(QString()));
        const QString package = WritePaperPackage(Database, folder, plain);
        // Both files keep the names the package writer gave them, because the version-up file
        // refers to the package by name.
        for (const QString& name : {QFileInfo(vcl::ToNativePath(package)).fileName(), VersionUpFileName}) {
            QFile file(Scratch.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            Server.WriteFile(QStringLiteral("ppr/") + name, file.readAll());
        }
    }

    void PublishVersionUp(const QString& packageName)
    {
        // Three lines: the signature, the number with its quoted date, and the package name. Each
        // call overwrites the same address, so a test can point the updater at any package while
        // the version-up file itself stays valid.
        Server.WriteFile(QStringLiteral("ppr/vextra2004.vup"),
                         (Signature + QStringLiteral("\r\n5,\"2004/03/15 10:20:30\"\r\n") + packageName).toLatin1());
    }

    THttpTestServer Server;
    QTemporaryDir Scratch;
    QString Database;
    QStringList TempBefore;
};

TEST_F(PPRDownloadTest, PlainAndCompressedPackagesArriveAsThePaperDatabase)
{
    for (const bool plain : {true, false}) {
        SCOPED_TRACE(plain);
        Publish(plain);
        TPPRDownload download(nullptr);
        download.UpdaterURL = Server.Url(QStringLiteral("/ppr/vextra2004.vup"));
        ASSERT_TRUE(download.CheckVersion());
        EXPECT_EQ(download.Version(), 5);
        // Days since 30 December 1899 with the time as the fraction: 38061 is 15 March 2004 and .5
        // is noon.
        EXPECT_EQ(download.Date(), 38061.5);
        EXPECT_EQ(download.PackageURL(), Server.Url(QStringLiteral("/ppr/") + PaperPackageName(5, plain)));
        ASSERT_TRUE(download.Download());
        const auto package = OpenPaperPackage(download.DownloadFileName());
        EXPECT_EQ(package->GetCount(), 1);
        EXPECT_EQ(package->GetUpdateInfo().PPRNo(), 5);
        // The finished package is removed here, so that the comparison after the loop shows only
        // what the code left by itself.
        QFile::remove(vcl::ToNativePath(download.DownloadFileName()));
    }
    EXPECT_EQ(TempFiles(), TempBefore);
}

TEST_F(PPRDownloadTest, FailedTransfersAndBadPackagesFailAndLeaveNoFile)
{
    Publish(false);
    QFile packed(Scratch.filePath(PaperPackageName(5, false)));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    const QByteArray compressed = packed.readAll();
    // A container declaring 1 GiB, refused before anything is inflated.
    QByteArray huge = compressed.left(CompressedHeaderSize);
    // 1 << 30 is 1,073,741,824, which still fits a signed 32-bit integer. Its bytes replace the
    // declared size at offset 13 in the machine's own byte order; the rest of the header and the
    // packed data stay as they were.
    const int32_t gib = 1 << 30;
    huge.replace(13, 4, QByteArray(reinterpret_cast<const char*>(&gib), 4));
    huge += compressed.mid(CompressedHeaderSize);
    Server.WriteFile(QStringLiteral("ppr/huge.ppz"), huge);
    Server.WriteFile(QStringLiteral("ppr/plain.ppz"), "not a container");
    // This file and over.ppz hold the good package, so their failure comes from the behaviour set
    // on the server and not from the content.
    Server.WriteFile(QStringLiteral("ppr/cut.ppz"), compressed);
    Server.SetBehaviour(QStringLiteral("/ppr/cut.ppz"), {{QStringLiteral("cut"), 40}});
    Server.WriteFile(QStringLiteral("ppr/over.ppz"), compressed);
    Server.SetBehaviour(QStringLiteral("/ppr/over.ppz"), {{QStringLiteral("length"), 65 * 1024 * 1024}});
    for (const QString& name : {QStringLiteral("missing.ppz"), QStringLiteral("missing.ppr"), QStringLiteral("huge.ppz"),
                                QStringLiteral("plain.ppz"), QStringLiteral("cut.ppz"), QStringLiteral("over.ppz")}) {
        SCOPED_TRACE(name.toStdString());
        PublishVersionUp(name);
        TPPRDownload download(nullptr);
        download.UpdaterURL = Server.Url(QStringLiteral("/ppr/vextra2004.vup"));
        // The version-up file is good in each round, so the failure has to come from Download().
        ASSERT_TRUE(download.CheckVersion());
        EXPECT_FALSE(download.Download());
        // Compared while the object is still alive: a failed Download() has to clear the files of
        // the version check too, without waiting for the destructor.
        EXPECT_EQ(TempFiles(), TempBefore);
    }
}

TEST_F(PPRDownloadTest, VersionUpFilesThatFailLeaveNoFile)
{
    Server.WriteFile(QStringLiteral("bad.vup"), "HALVERINE\r\n1\r\np.ppz");
    // Starts like a valid file of 37 bytes; the spaces after it take the total to 37 bytes over
    // MaxVersionUpBytes.
    Server.WriteFile(QStringLiteral("big.vup"), (Signature + QStringLiteral("\r\n1\r\np.ppz\r\n")).toLatin1() +
                                                   QByteArray(MaxVersionUpBytes, ' '));
    for (const QString& path : {QStringLiteral("/bad.vup"), QStringLiteral("/big.vup"), QStringLiteral("/none.vup")}) {
        TPPRDownload download(nullptr);
        download.UpdaterURL = Server.Url(path);
        EXPECT_FALSE(download.CheckVersion()) << path.toStdString();
    }
    // Every download object is gone by now, so this covers the clean-up on failure and on
    // destruction together.
    EXPECT_EQ(TempFiles(), TempBefore);
}

TEST_F(PPRDownloadTest, AbortDeletesThePartialFileAndRecheckAndDestructionTheRest)
{
    Publish(false);
    QFile packed(Scratch.filePath(PaperPackageName(5, false)));
    ASSERT_TRUE(packed.open(QIODevice::ReadOnly));
    // The padding keeps the throttled transfer going, so that a packet arrives, and Abort() with
    // it, well before the end.
    Server.WriteFile(QStringLiteral("ppr/slow.ppz"), packed.readAll() + QByteArray(20000, 'x'));
    Server.SetBehaviour(QStringLiteral("/ppr/slow.ppz"), {{QStringLiteral("throttle"), 4000}});
    PublishVersionUp(QStringLiteral("slow.ppz"));
    {
        TPPRDownload download(nullptr);
        download.UpdaterURL = Server.Url(QStringLiteral("/ppr/vextra2004.vup"));
        ASSERT_TRUE(download.CheckVersion());
        // A successful check leaves two temporary files behind for as long as the object needs
        // them.
        EXPECT_EQ(TempFiles().size(), TempBefore.size() + 2);
        ASSERT_TRUE(download.CheckVersion());
        // Still two and not four: a second check replaces the files of the first.
        EXPECT_EQ(TempFiles().size(), TempBefore.size() + 2);
        // Aborts from inside the running Download(), which then has to return false by itself.
        download.Downloader()->OnPacketRecieved = [&download](vcl::TObject*) { download.Abort(); };
        EXPECT_FALSE(download.Download());
        EXPECT_EQ(TempFiles(), TempBefore);
        // Cleared so that the check below cannot be aborted by it.
        download.Downloader()->OnPacketRecieved = nullptr;
        // Leaves files once more, so that the end of the block shows the destructor deleting them.
        ASSERT_TRUE(download.CheckVersion());
    }
    EXPECT_EQ(TempFiles(), TempBefore);
}

} // namespace
