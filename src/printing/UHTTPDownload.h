#pragma once
// THTTPDownload: fetches one URL over HTTP or HTTPS, into memory (as CP932 text) or into a
// file, directly or through an HTTP proxy, with progress counts and notifications. Get waits
// in a local event loop, so the notifications arrive and a button can call Abort meanwhile.
//
// Rules of every transfer: the proxy is always set explicitly (none for a direct
// connection, so the environment's proxies never apply); the Basic proxy authorisation goes
// only to a proxy, never to the server; only http and https, at most 5 redirects and none
// to an http address; a transfer fails after 30 s without data; a body beyond MaxSize is
// refused (a larger Content-Length before anything is read); a status other than 2xx or a
// body shorter than its Content-Length fails. A file is written as the data comes.

#include "platform/core/Component.h"
#include "platform/core/Events.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QEventLoop;
class QFile;

// Whether networking works here: a TCP socket can be made. Tests replace the test.
std::function<bool()>& NetworkTest();
bool IsNetworkAvailable();
bool IsWinsockAvailable();
// How long a transfer may go without data before it fails (30 s; tests shorten it).
std::chrono::milliseconds& HttpIdleTimeout();

class THTTPDownload : public vcl::TComponent {
    VCL_CLASS(THTTPDownload, vcl::TComponent)

    // Without networking (NetworkTest) the downloader does nothing and every count is 0.
    explicit THTTPDownload(vcl::TComponent* owner);
    ~THTTPDownload() override;

    // The available flag, the settings and the URL.
    void Assign(const vcl::TPersistent* source) override;

    // Fetches URL with the current settings; notifications fire while it runs. Never raises.
    virtual void Get();
    // Cancels a running transfer; no notification follows. Never raises.
    virtual void Abort();
    // Whether the last Get ended with OnSuccess.
    bool Succeeded() const { return FSucceeded; }
    bool Available() const { return FAvailable; }

    QString URL;
    QString ProxyUserName;
    QString ProxyUserPass;
    // The largest body accepted, in bytes.
    int64_t MaxSize = 64 * 1024 * 1024;

    // Reading: the target file in file mode, else empty; writing switches to file mode.
    QString DownloadFileName() const { return FFileMode ? FDownloadFileName : QString(); }
    void SetDownloadFileName(const QString& fileName);
    // The received body as CP932 text in memory mode, else empty.
    QString DownloadFileStr() const;
    bool FileMode() const { return FFileMode; }
    void SetFileMode(bool fileMode);
    // The server port used when the URL names none (80).
    int Port() const { return FAvailable ? FPort : 0; }
    void SetPort(int port);
    // An empty proxy means a direct connection.
    QString Proxy() const { return FAvailable ? FProxy : QString(); }
    void SetProxy(const QString& proxy);
    int ProxyPort() const { return FAvailable ? FProxyPort : 0; }
    void SetProxyPort(int port);
    int64_t BytesTotal() const { return FBytesTotal; }
    int64_t BytesRecieved() const { return FBytesReceived; }
    // The rounded percentage of the received bytes, 0 while the total is unknown.
    int BytesPercent() const;

    vcl::TNotifyEvent OnConnect;
    vcl::TNotifyEvent OnConnectionFailed;
    vcl::TNotifyEvent OnPacketRecieved;
    vcl::TNotifyEvent OnFailure;
    vcl::TNotifyEvent OnSuccess;

private:
    enum class TOutcome { None, Success, ConnectionFailed, Failure, Aborted };

    void Transfer();
    void Connect(QNetworkReply& reply);
    bool CheckHeaders(QNetworkReply& reply);
    bool TakeData(QNetworkReply& reply);
    void Finish(QNetworkReply& reply);
    void Fail(TOutcome outcome);
    void Notify(const vcl::TNotifyEvent& event);

    bool FAvailable = false;
    bool FFileMode = false;
    QString FDownloadFileName;
    int FPort = 80;
    QString FProxy;
    int FProxyPort = 0;
    int64_t FBytesTotal = 0;
    int64_t FBytesReceived = 0;
    QByteArray FBody;
    bool FSucceeded = false;
    bool FConnected = false;
    TOutcome FOutcome = TOutcome::None;
    std::unique_ptr<QNetworkAccessManager> FManager;
    std::unique_ptr<QFile> FFile;
    QNetworkReply* FReply = nullptr;
    QEventLoop* FLoop = nullptr;
};

// The percentage of Received in Total, rounded: (MulDiv(received, 1000, total) + 5) div 10;
// 0 when Total is not above 0.
int BytesPercentOf(int64_t received, int64_t total);
