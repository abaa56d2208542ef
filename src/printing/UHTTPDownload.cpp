/*
 * Downloads one http or https URL into memory or a file, blocking the caller in a nested event
 * loop while events report progress. Get runs Transfer, which checks the URL, prepares the proxy,
 * request and file, and then waits while the reply's signals drive Connect, TakeData and Finish.
 * FOutcome ties these together: once it is set, no more data is taken, and Finish turns it into
 * the closing event. If the network test failed when the object was made, Get and most setters do
 * nothing.
 */
#include "printing/UHTTPDownload.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QUrl>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Shows only that the system can create a TCP socket; nothing is connected or sent, so a true
// answer does not mean that a server can be reached.
bool CanMakeTcpSocket()
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    if (socket < 0)
        return false;
    ::close(socket);
    return true;
}

constexpr int MaxRedirects = 5;

bool IsConnectionError(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
        return true;
    default:
        return false;
    }
}

QByteArray ProgramName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUtf8();
}

} // namespace

// Returns the stored function by reference, so assigning to it replaces the test for both
// availability queries. Objects that already exist keep the answer they took at construction.
std::function<bool()>& NetworkTest()
{
    static std::function<bool()> test = CanMakeTcpSocket;
    return test;
}

bool IsNetworkAvailable()
{
    return NetworkTest()();
}

bool IsWinsockAvailable()
{
    return NetworkTest()();
}

// Changeable through the reference and read at the start of each transfer. It limits the time
// without progress, not the whole download.
std::chrono::milliseconds& HttpIdleTimeout()
{
    static std::chrono::milliseconds timeout{30000};
    return timeout;
}

// Rounds to permille and then to percent: 2 of 3 gives 667 and then 67. The two steps can differ
// from a single rounding, as 4446 of 10000 gives 445 and then 45. An unknown total counts as 0
// percent.
int BytesPercentOf(int64_t received, int64_t total)
{
    if (total <= 0)
        return 0;
    // MulDiv rounds half away from zero.
    const int64_t permille = (received * 1000 * 2 + total) / (2 * total);
    return static_cast<int>((permille + 5) / 10);
}

VCL_DEFINE_CLASS(THTTPDownload, "THTTPDownload")

THTTPDownload::THTTPDownload(vcl::TComponent* owner) : vcl::TComponent(owner), FAvailable(IsNetworkAvailable())
{
    if (FAvailable)
        FManager = std::make_unique<QNetworkAccessManager>();
}

THTTPDownload::~THTTPDownload()
{
    // The events are cleared before the abort, because aborting can run Finish and nothing should
    // be called back while the object is being destroyed.
    OnConnect = OnConnectionFailed = OnPacketRecieved = OnFailure = OnSuccess = nullptr;
    Abort();
}

void THTTPDownload::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const THTTPDownload*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    // Only settings are copied, not the received data, the counters or the events. Availability
    // comes along too, so an object made without a network gets its manager here.
    FAvailable = other->FAvailable;
    if (FAvailable && !FManager)
        FManager = std::make_unique<QNetworkAccessManager>();
    if (FAvailable) {
        FFileMode = other->FFileMode;
        FDownloadFileName = other->FDownloadFileName;
        FPort = other->FPort;
        FProxy = other->FProxy;
        FProxyPort = other->FProxyPort;
        ProxyUserName = other->ProxyUserName;
        ProxyUserPass = other->ProxyUserPass;
        MaxSize = other->MaxSize;
    }
    URL = other->URL;
}

void THTTPDownload::SetDownloadFileName(const QString& fileName)
{
    if (!FAvailable)
        return;
    FDownloadFileName = fileName;
    // Naming a file also switches to file mode; call SetFileMode(false) afterwards to receive the
    // body in memory.
    FFileMode = true;
}

QString THTTPDownload::DownloadFileStr() const
{
    return FAvailable && !FFileMode ? vcl::FromCp932Replacing(FBody) : QString();
}

void THTTPDownload::SetFileMode(bool fileMode)
{
    if (FAvailable)
        FFileMode = fileMode;
}

void THTTPDownload::SetPort(int port)
{
    if (FAvailable)
        FPort = port;
}

void THTTPDownload::SetProxy(const QString& proxy)
{
    if (FAvailable)
        FProxy = proxy;
}

void THTTPDownload::SetProxyPort(int port)
{
    if (FAvailable)
        FProxyPort = port;
}

int THTTPDownload::BytesPercent() const
{
    return BytesPercentOf(FBytesReceived, FBytesTotal);
}

void THTTPDownload::Get()
{
    // FLoop is set while a transfer runs, so a Get called from one of the events is ignored,
    // including the closing ones.
    if (!FAvailable || FLoop)
        return;
    try {
        Transfer();
    } catch (const std::exception&) {
        FSucceeded = false;
    }
}

void THTTPDownload::Abort()
{
    if (!FReply)
        return;
    // Set before the abort, whose finished signal leads to Finish: the outcome is then already
    // decided, and the cancellation is not reported as a failure.
    FOutcome = TOutcome::Aborted;
    FReply->abort();
}

void THTTPDownload::Notify(const vcl::TNotifyEvent& event)
{
    if (event)
        event(this);
}

void THTTPDownload::Transfer()
{
    FSucceeded = false;
    FConnected = false;
    FOutcome = TOutcome::None;
    FBytesTotal = FBytesReceived = 0;
    FBody.clear();

    QUrl url(URL, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Anything but an http or https URL with a host ends as a failed connection, before a file is
    // opened or a request is sent.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        Notify(OnConnectionFailed);
        return;
    }
    // A port written in the URL wins. With FPort 8080, an http URL without a port goes to 8080,
    // while https keeps its own default.
    if (url.port() < 0 && FPort != 80 && scheme == QLatin1String("http"))
        url.setPort(FPort);

    // Environment and system proxies never apply: the proxy is always set here.
    QNetworkProxy proxy(QNetworkProxy::NoProxy);
    const bool viaProxy = !FProxy.isEmpty();
    if (viaProxy) {
        proxy = QNetworkProxy(QNetworkProxy::HttpProxy, FProxy, static_cast<quint16>(FProxyPort));
        proxy.setUser(ProxyUserName);
        proxy.setPassword(ProxyUserPass);
    }
    FManager->setProxy(proxy);
    // The manager is reused between transfers, so cached credentials and open connections are
    // dropped; otherwise a changed proxy or account might not take effect.
    FManager->clearAccessCache();
    FManager->clearConnectionCache();

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", ProgramName());
    // Bodies are taken as they are sent: their sizes are what the limits count.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // With this policy each redirect waits for the redirected handler below to allow it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(static_cast<int>(HttpIdleTimeout().count()));
    // The account goes to the proxy alone: through an https tunnel the header would
    // reach the server, so there the proxy answers a 407 with the account instead.
    if (viaProxy && !ProxyUserName.isEmpty() && scheme == QLatin1String("http"))
        request.setRawHeader("Proxy-Authorization",
                             "Basic " + vcl::ToCp932(ProxyUserName + u':' + ProxyUserPass).toBase64());

    if (FFileMode) {
        FFile = std::make_unique<QFile>(vcl::ToNativePath(FDownloadFileName));
        // An existing file is emptied here, before the request, so its old content is lost even if
        // the download fails.
        if (!FFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            FFile.reset();
            Notify(OnFailure);
            return;
        }
    }
    // Closes the file when Transfer returns, so it is still open while the closing event runs;
    // Finish has flushed it before reporting success.
    const auto closeFile = qScopeGuard([this] { FFile.reset(); });

    QEventLoop loop;
    FLoop = &loop;
    QNetworkReply* reply = FManager->get(request);
    FReply = reply;
    const auto release = qScopeGuard([this, reply] {
        FReply = nullptr;
        FLoop = nullptr;
        reply->disconnect();
        reply->deleteLater();
    });
    // Only redirects to https are followed. One to plain http ends the download as a failure.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [this, reply](const QUrl& target) {
        if (target.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0)
            emit reply->redirectAllowed();
        else
            Fail(TOutcome::Failure);
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] { Connect(*reply); });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] {
        if (TakeData(*reply))
            Notify(OnPacketRecieved);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { Finish(*reply); });
    if (!reply->isFinished())
        loop.exec();
}

// Runs for each set of headers and once more from Finish. FConnected limits OnConnect to one call
// per transfer.
void THTTPDownload::Connect(QNetworkReply& reply)
{
    if (FOutcome != TOutcome::None)
        return;
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400)
        return; // a redirect: the next answer counts
    if (!CheckHeaders(reply))
        return;
    if (!FConnected) {
        FConnected = true;
        Notify(OnConnect);
    }
}

// Accepts only the 2xx statuses and refuses a declared length above MaxSize before the body is
// taken. Without a declared length FBytesTotal stays 0, and TakeData alone enforces the limit.
bool THTTPDownload::CheckHeaders(QNetworkReply& reply)
{
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300) {
        Fail(TOutcome::Failure);
        return false;
    }
    const QVariant length = reply.header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) {
        const qint64 total = length.toLongLong();
        if (total > MaxSize) {
            Fail(TOutcome::Failure);
            return false;
        }
        FBytesTotal = total;
    }
    return true;
}

bool THTTPDownload::TakeData(QNetworkReply& reply)
{
    if (FOutcome != TOutcome::None)
        return false;
    const QByteArray data = reply.readAll();
    if (data.isEmpty())
        return false;
    // Checked before the data is stored, so neither the file nor the memory body grows beyond
    // MaxSize.
    if (FBytesReceived + data.size() > MaxSize) {
        Fail(TOutcome::Failure);
        return false;
    }
    FBytesReceived += data.size();
    if (FFile) {
        if (FFile->write(data) != data.size()) {
            Fail(TOutcome::Failure);
            return false;
        }
    } else {
        FBody += data;
    }
    return true;
}

void THTTPDownload::Fail(TOutcome outcome)
{
    // The first outcome stands; a later failure does not replace it.
    if (FOutcome == TOutcome::None)
        FOutcome = outcome;
    // Called from the reply's own signals: it is aborted once they have returned, and no
    // data is taken meanwhile.
    if (FReply)
        QMetaObject::invokeMethod(
            FReply,
            [reply = FReply] {
                // Tested when the queued call runs, since the reply may have ended on its own by
                // then.
                if (!reply->isFinished() && reply->error() == QNetworkReply::NoError)
                    reply->abort();
            },
            Qt::QueuedConnection);
}

void THTTPDownload::Finish(QNetworkReply& reply)
{
    if (FOutcome == TOutcome::None && reply.error() == QNetworkReply::NoError) {
        // Collects what is left in the reply, without an OnPacketRecieved for it, and then makes
        // sure the headers were checked before success is considered.
        TakeData(reply);
        Connect(reply);
    }
    // Reached only if nothing has decided the outcome yet. A reply without an error still fails if
    // it is short of its declared length, such as 900 of 1000 bytes, or if the file cannot be
    // flushed.
    if (FOutcome == TOutcome::None) {
        const QNetworkReply::NetworkError error = reply.error();
        // A timeout before OnConnect counts as a failed connection; the same error afterwards is a
        // failed download.
        if (error != QNetworkReply::NoError)
            FOutcome = IsConnectionError(error) && !FConnected ? TOutcome::ConnectionFailed : TOutcome::Failure;
        else if (FBytesTotal > 0 && FBytesReceived < FBytesTotal)
            FOutcome = TOutcome::Failure;
        else if (FFile && !FFile->flush())
            FOutcome = TOutcome::Failure;
        else
            FOutcome = TOutcome::Success;
    }
    if (FLoop)
        FLoop->quit();
    // Set before the events, so their handlers already see the final result. The loop, though told
    // to quit, returns only after they have.
    FSucceeded = FOutcome == TOutcome::Success;
    switch (FOutcome) {
    case TOutcome::Success:
        Notify(OnSuccess);
        break;
    case TOutcome::ConnectionFailed:
        Notify(OnConnectionFailed);
        break;
    case TOutcome::Failure:
        Notify(OnFailure);
        break;
    // An aborted transfer ends without a closing event.
    default:
        break;
    }
}
