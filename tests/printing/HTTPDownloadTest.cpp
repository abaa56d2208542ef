// The downloader against the tests' own HTTP server on 127.0.0.1: memory and file mode,
// the proxy with and without an account, the environment's proxy that never applies,
// failures by status, cut, size and silence, aborts, redirects and the network test.
#include "printing/UHTTPDownload.h"

#include "support/ApplicationFixture.h"
#include "support/HttpTestServer.h"

#include "platform/core/NativePath.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// LD_TEST_SOURCE_DIR is a string literal set by the build, joined to the relative path at compile
// time.
QString ServerScript()
{
    return QStringLiteral(LD_TEST_SOURCE_DIR "/../support/http_test_server.py");
}

// Gives each test its own server, event list and packet count. The idle timeout and the
// environment variables belong to the whole process, so TearDown has to put them back for the
// tests that follow.
class HTTPDownloadTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Server.Start(ServerScript());
        Server.WriteFile(QStringLiteral("file.txt"), "hello\r\nworld");
        // HttpIdleTimeout returns a reference to a shared setting. The short value lets the case
        // of the silent server end in under a second or so instead of after 30 seconds.
        HttpIdleTimeout() = std::chrono::milliseconds(700);
        // A proxy in the environment that nothing answers: using it would fail the transfer.
        qputenv("http_proxy", "http://127.0.0.1:1");
        qputenv("HTTP_PROXY", "http://127.0.0.1:1");
    }
    void TearDown() override
    {
        qunsetenv("http_proxy");
        qunsetenv("HTTP_PROXY");
        HttpIdleTimeout() = std::chrono::milliseconds(30000);
        Server.Stop();
        ApplicationFixture::TearDown();
    }

    // Counts the notifications of Download.
    void Watch(THTTPDownload& download)
    {
        // The handlers capture the fixture, which outlives each download because the downloads are
        // locals of the test bodies. Events keeps the order of the notifications; packets are only
        // counted, since their number depends on how the data arrives.
        download.OnConnect = [this](vcl::TObject*) { Events << QStringLiteral("connect"); };
        download.OnConnectionFailed = [this](vcl::TObject*) { Events << QStringLiteral("connection failed"); };
        download.OnFailure = [this](vcl::TObject*) { Events << QStringLiteral("failure"); };
        download.OnSuccess = [this](vcl::TObject*) { Events << QStringLiteral("success"); };
        download.OnPacketRecieved = [this](vcl::TObject*) { ++Packets; };
    }

    THttpTestServer Server;
    QStringList Events;
    int Packets = 0;
};

TEST(BytesPercentTest, RoundsTheShareOfTheTotal)
{
    // A total of zero or less gives 0 instead of a division by zero. 2 of 3 is 66.7 and becomes
    // 67. 1 of 201 is 0.498 percent and still counts as 1, while 1 of 223, 0.448 percent, gives 0,
    // so plain rounding to the nearest whole number does not reproduce this table. In the 64 MiB
    // case the received bytes times 100 no longer fit into 32 bits.
    const struct {
        int64_t Received, Total;
        int Percent;
    } cases[] = {{0, 0, 0}, {5, 0, 0}, {1, -1, 0}, {1, 3, 33}, {2, 3, 67}, {3, 3, 100}, {1, 200, 1}, {1, 201, 1}, {1, 223, 0},
                 {64LL * 1024 * 1024, 64LL * 1024 * 1024, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(BytesPercentOf(c.Received, c.Total), c.Percent) << c.Received << "/" << c.Total;
}

TEST_F(HTTPDownloadTest, MemoryModeTakesTheBodyDirectlyDespiteTheEnvironmentsProxy)
{
    THTTPDownload download(nullptr);
    Watch(download);
    download.URL = Server.Url(QStringLiteral("/file.txt"));
    // An account is set although no proxy is, to show below that it is not sent to the server
    // itself.
    download.ProxyUserName = QStringLiteral("user");
    download.ProxyUserPass = QStringLiteral("secret");
    // Get returns only when the transfer has ended, so the results can be read on the next line.
    download.Get();
    EXPECT_TRUE(download.Succeeded());
    EXPECT_EQ(download.DownloadFileStr(), QStringLiteral("hello\r\nworld"));
    // The line break counts as two bytes, 5 + 2 + 5 = 12, and reaches the text unchanged.
    EXPECT_EQ(download.BytesTotal(), 12);
    EXPECT_EQ(download.BytesRecieved(), 12);
    EXPECT_EQ(download.BytesPercent(), 100);
    EXPECT_EQ(Events, (QStringList{QStringLiteral("connect"), QStringLiteral("success")}));
    // How many pieces the body arrives in is not fixed, so only a lower bound is checked.
    EXPECT_GE(Packets, 1);
    const QList<THttpRequest> requests = Server.Requests();
    // Stops the test here when no request arrived, as requests[0] would then be out of range.
    ASSERT_EQ(requests.size(), 1);
    EXPECT_FALSE(requests[0].ViaProxy);
    // A direct request names only the path in its request line; one through a proxy carries the
    // whole address.
    EXPECT_EQ(requests[0].RequestLine, QStringLiteral("GET /file.txt HTTP/1.1"));
    // Without a proxy the account goes nowhere.
    EXPECT_TRUE(requests[0].Values(QStringLiteral("Proxy-Authorization")).isEmpty());
    EXPECT_TRUE(requests[0].Values(QStringLiteral("Authorization")).isEmpty());
}

TEST_F(HTTPDownloadTest, FileModeWritesTheBodyToTheFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.bin"));
    THTTPDownload download(nullptr);
    download.URL = Server.Url(QStringLiteral("/file.txt"));
    // Setting a file name before Get selects file mode: the body goes to the file and
    // DownloadFileStr stays empty.
    download.SetDownloadFileName(vcl::FromNativePath(target));
    download.Get();
    EXPECT_TRUE(download.Succeeded());
    EXPECT_EQ(download.DownloadFileStr(), QString());
    EXPECT_EQ(download.DownloadFileName(), vcl::FromNativePath(target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("hello\r\nworld"));
}

TEST_F(HTTPDownloadTest, AProxyGetsTheAbsoluteAddressAndTheAccountOnlyWhenOneIsSet)
{
    for (const bool account : {false, true}) {
        SCOPED_TRACE(account);
        THTTPDownload download(nullptr);
        // Names under .invalid never resolve, so the transfer can succeed only if the proxy
        // receives the request.
        download.URL = QStringLiteral("http://labels.invalid/file.txt");
        download.SetProxy(QStringLiteral("127.0.0.1"));
        download.SetProxyPort(Server.Port());
        if (account) {
            download.ProxyUserName = QStringLiteral("user");
            download.ProxyUserPass = QStringLiteral("secret");
        }
        download.Get();
        EXPECT_TRUE(download.Succeeded());
        EXPECT_EQ(download.DownloadFileStr(), QStringLiteral("hello\r\nworld"));
        const QList<THttpRequest> requests = Server.Requests();
        ASSERT_FALSE(requests.isEmpty());
        // Both passes use the same server, so the request of the current pass is the last one in
        // the list.
        const THttpRequest& last = requests.last();
        EXPECT_TRUE(last.ViaProxy);
        EXPECT_EQ(last.RequestLine, QStringLiteral("GET http://labels.invalid/file.txt HTTP/1.1"));
        // Without an account the header has to be absent altogether, which is an empty list and
        // not an empty value.
        EXPECT_EQ(last.Values(QStringLiteral("Proxy-Authorization")),
                  account ? QStringList{QStringLiteral("Basic dXNlcjpzZWNyZXQ=")} : QStringList{});
    }
}

// Here the proxy is set to demand the same header value that the test before expects. Only the
// final success is checked, not how many requests it took.
TEST_F(HTTPDownloadTest, AProxyAskingForTheAccountGetsItAgain)
{
    Server.SetBehaviour(QStringLiteral("/file.txt"), {{QStringLiteral("proxy_auth"), QStringLiteral("Basic dXNlcjpzZWNyZXQ=")}});
    THTTPDownload download(nullptr);
    download.URL = QStringLiteral("http://labels.invalid/file.txt");
    download.SetProxy(QStringLiteral("127.0.0.1"));
    download.SetProxyPort(Server.Port());
    download.ProxyUserName = QStringLiteral("user");
    download.ProxyUserPass = QStringLiteral("secret");
    download.Get();
    EXPECT_TRUE(download.Succeeded());
}

TEST_F(HTTPDownloadTest, FailuresAreReportedAndNeverCountAsSuccess)
{
    Server.WriteFile(QStringLiteral("big.bin"), QByteArray(4000, 'x'));
    // A behaviour is attached to a path and a file to a name, so both are given for each case that
    // needs a body.
    Server.SetBehaviour(QStringLiteral("/cut.bin"), {{QStringLiteral("cut"), 100}});
    Server.WriteFile(QStringLiteral("cut.bin"), QByteArray(4000, 'x'));
    Server.SetBehaviour(QStringLiteral("/hang.bin"), {{QStringLiteral("hang"), true}});
    Server.WriteFile(QStringLiteral("hang.bin"), QByteArray(4000, 'x'));
    // Declares 2^30 bytes against a limit of 2^20. The actual body has 4000 bytes and would fit,
    // so only the declared length can cause the refusal.
    Server.SetBehaviour(QStringLiteral("/declared.bin"), {{QStringLiteral("length"), 1 << 30}});
    Server.WriteFile(QStringLiteral("declared.bin"), QByteArray(4000, 'x'));
    Server.SetBehaviour(QStringLiteral("/error.bin"), {{QStringLiteral("status"), 500}});
    // The target exists and would download successfully, so a failure shows that the redirect was
    // not followed to it.
    Server.SetBehaviour(QStringLiteral("/moved.bin"),
                        {{QStringLiteral("redirect"), Server.Url(QStringLiteral("/file.txt"))}});
    const struct {
        const char* Path;
        int64_t MaxSize;
        const char* Event;
    } cases[] = {
        {"/missing.bin", 1 << 20, "failure"},  // 404
        {"/error.bin", 1 << 20, "failure"},    // 500
        {"/cut.bin", 1 << 20, "failure"},      // fewer bytes than declared
        {"/hang.bin", 1 << 20, "failure"},     // no data within the idle time
        {"/big.bin", 1000, "failure"},         // a body beyond the limit
        {"/declared.bin", 1 << 20, "failure"}, // a declared length beyond the limit
        {"/moved.bin", 1 << 20, "failure"},    // a redirect to an http address
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        // The list belongs to the fixture and would otherwise still hold the events of the case
        // before.
        Events.clear();
        THTTPDownload download(nullptr);
        Watch(download);
        download.URL = Server.Url(QString::fromLatin1(c.Path));
        download.MaxSize = c.MaxSize;
        download.Get();
        EXPECT_FALSE(download.Succeeded());
        // The last event decides, as a connect may come before it. With an empty list value()
        // returns an empty string, which fails the comparison instead of reading out of range.
        EXPECT_EQ(Events.value(Events.size() - 1), QString::fromLatin1(c.Event));
        EXPECT_FALSE(Events.contains(QStringLiteral("success")));
        // The limit also bounds what is counted: for big.bin at most 1000 of the 4000 bytes.
        EXPECT_LE(download.BytesRecieved(), c.MaxSize);
        // The declared length is refused before any of the body is taken.
        if (QByteArray(c.Path) == "/declared.bin") {
            EXPECT_EQ(download.BytesRecieved(), 0);
        }
    }
}

TEST_F(HTTPDownloadTest, NoConnectionAndForeignSchemesAreConnectionFailures)
{
    // Nothing is expected to listen on port 1. The other addresses use a scheme that is not
    // accepted or cannot be parsed at all. Each case must give exactly one event, with neither a
    // connect nor a general failure beside it.
    for (const QString& url : {QStringLiteral("http://127.0.0.1:1/file.txt"), QStringLiteral("ftp://127.0.0.1/file.txt"),
                               QStringLiteral("file:///etc/hostname"), QStringLiteral("not an address")}) {
        SCOPED_TRACE(url.toStdString());
        Events.clear();
        THTTPDownload download(nullptr);
        Watch(download);
        download.URL = url;
        download.Get();
        EXPECT_FALSE(download.Succeeded());
        EXPECT_EQ(Events, QStringList{QStringLiteral("connection failed")});
    }
}

TEST_F(HTTPDownloadTest, AbortEndsTheTransferWithoutANotification)
{
    Server.SetBehaviour(QStringLiteral("/slow.bin"), {{QStringLiteral("throttle"), 2000}});
    Server.WriteFile(QStringLiteral("slow.bin"), QByteArray(100000, 'x'));
    THTTPDownload download(nullptr);
    Watch(download);
    // Has to come after Watch, which would overwrite this handler with its own. Abort is thus
    // called from inside Get, at the first packet.
    download.OnPacketRecieved = [&download](vcl::TObject*) { download.Abort(); };
    download.URL = Server.Url(QStringLiteral("/slow.bin"));
    download.Get();
    EXPECT_FALSE(download.Succeeded());
    // After an abort neither success nor failure is reported; only the connect from before it
    // remains.
    EXPECT_EQ(Events, QStringList{QStringLiteral("connect")});
    EXPECT_LT(download.BytesRecieved(), 100000);
}

TEST_F(HTTPDownloadTest, WithoutNetworkNothingHappens)
{
    const auto saved = NetworkTest();
    // The network test is replaced only while the object is constructed. The object keeps the
    // answer from then, so it stays unavailable although the real test is back before Get is
    // called. Restoring it at once also keeps the replacement away from other tests.
    NetworkTest() = [] { return false; };
    THTTPDownload download(nullptr);
    NetworkTest() = saved;
    Watch(download);
    download.URL = Server.Url(QStringLiteral("/file.txt"));
    // On an unavailable object the setters have no effect: port, proxy and file name read back as
    // 0 and empty below.
    download.SetPort(8080);
    download.SetProxy(QStringLiteral("127.0.0.1"));
    download.SetDownloadFileName(QStringLiteral("\\tmp\\never"));
    download.Get();
    EXPECT_FALSE(download.Available());
    EXPECT_EQ(download.Port(), 0);
    EXPECT_EQ(download.Proxy(), QString());
    EXPECT_EQ(download.DownloadFileName(), QString());
    EXPECT_TRUE(Events.isEmpty());
    // The server is running and the address is valid, so an empty list shows that Get did not even
    // try.
    EXPECT_TRUE(Server.Requests().isEmpty());
}

} // namespace
