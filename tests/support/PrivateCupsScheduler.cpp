#include "PrivateCupsScheduler.h"

#include "platform/printing/PrinterBackEnd.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

const char* const CupsDaemon = "/usr/sbin/cupsd";

bool WriteText(const QString& path, const QString& text, QFileDevice::Permissions permissions)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size()
           && file.setPermissions(permissions);
}

const QFileDevice::Permissions OwnerReadWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Whether something accepts connections on the socket.
bool SocketAnswers(const QString& path)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::strncpy(address.sun_path, native.constData(), sizeof address.sun_path - 1);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

QString PageSizeEntries(const QString& keyword)
{
    const struct { const char* key; const char* name; int width; int height; } sizes[] = {
        {"A4", "A4", 595, 842}, {"B5", "JIS B5", 516, 729}, {"Letter", "US Letter", 612, 792}};
    QString text;
    for (const auto& size : sizes) {
        if (keyword == QLatin1String("ImageableArea"))
            text += QStringLiteral("*ImageableArea %1/%2: \"0 0 %3 %4\"\n").arg(QLatin1String(size.key), QLatin1String(size.name)).arg(size.width).arg(size.height);
        else if (keyword == QLatin1String("PaperDimension"))
            text += QStringLiteral("*PaperDimension %1/%2: \"%3 %4\"\n").arg(QLatin1String(size.key), QLatin1String(size.name)).arg(size.width).arg(size.height);
        else
            text += QStringLiteral("*%1 %2/%3: \"<</PageSize[%4 %5]>>setpagedevice\"\n")
                        .arg(keyword, QLatin1String(size.key), QLatin1String(size.name)).arg(size.width).arg(size.height);
    }
    return text;
}

} // namespace

bool TPrivateCupsScheduler::Installed()
{
    return QFile::exists(QString::fromLatin1(CupsDaemon));
}

TPrivateCupsScheduler::TPrivateCupsScheduler()
{
    FHadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    FPreviousServer = qgetenv("CUPS_SERVER");
    if (!Installed()) {
        FFailure = QStringLiteral("cupsd is not installed");
        return;
    }
    WriteFiles();
    FRunning = Start();
    if (FRunning) {
        qputenv("CUPS_SERVER", QFile::encodeName(FDir.filePath(QStringLiteral("cups.sock"))));
        vcl::SetSystemPrinterBackEnd(nullptr);
    }
}

TPrivateCupsScheduler::~TPrivateCupsScheduler()
{
    if (FDaemon.state() != QProcess::NotRunning) {
        FDaemon.terminate();
        if (!FDaemon.waitForFinished(5000)) {
            FDaemon.kill();
            FDaemon.waitForFinished(5000);
        }
    }
    if (FHadServer)
        qputenv("CUPS_SERVER", FPreviousServer);
    else
        qunsetenv("CUPS_SERVER");
    vcl::SetSystemPrinterBackEnd(nullptr);
}

void TPrivateCupsScheduler::WriteFiles()
{
    const QString root = FDir.path();
    QDir dir(root);
    for (const char* folder : {"etc", "etc/ppd", "state", "cache", "spool", "spool/tmp", "log", "jobs", "bin", "bin/backend"})
        dir.mkpath(QString::fromLatin1(folder));
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), dir.filePath(QStringLiteral("bin/daemon")));

    WriteText(dir.filePath(QStringLiteral("etc/cupsd.conf")),
              QStringLiteral("Listen %1/cups.sock\n"
                             "Browsing No\nWebInterface No\nDefaultAuthType None\nLogLevel warn\n"
                             "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                             "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(root),
              OwnerReadWrite);
    WriteText(dir.filePath(QStringLiteral("etc/cups-files.conf")),
              QStringLiteral("ServerRoot %1/etc\nStateDir %1/state\nCacheDir %1/cache\nRequestRoot %1/spool\n"
                             "TempDir %1/spool/tmp\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                             "FileDevice Yes\nSandboxing Relaxed\n")
                  .arg(root),
              OwnerReadWrite);
    // Copies each job, its title and its options to the path the device's URI names.
    WriteText(dir.filePath(QStringLiteral("bin/backend/capture")),
              QStringLiteral("#!/bin/sh\n"
                             "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
                             "out=\"${DEVICE_URI#capture:}\"\n"
                             "printf '%s' \"$3\" > \"$out.title\"\n"
                             "printf '%s' \"$5\" > \"$out.options\"\n"
                             "if [ -n \"$6\" ]; then cat \"$6\" > \"$out.part\"; else cat > \"$out.part\"; fi\n"
                             "mv \"$out.part\" \"$out\"\n"),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    WriteText(dir.filePath(QStringLiteral("etc/ppd/paper.ppd")),
              QStringLiteral("*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
                             "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"PAPER.PPD\"\n"
                             "*Manufacturer: \"Test\"\n*Product: \"(Paper Printer)\"\n*ModelName: \"Test Paper Printer\"\n"
                             "*ShortNickName: \"Test Paper Printer\"\n*NickName: \"Test Paper Printer\"\n"
                             "*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: True\n"
                             "*DefaultColorSpace: RGB\n*FileSystem: False\n*Throughput: \"1\"\n"
                             "*LandscapeOrientation: Plus90\n*TTRasterizer: Type42\n"
                             "*cupsFilter2: \"application/pdf application/pdf 0 -\"\n"
                             "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n"
                             "*DefaultPageSize: A4\n")
                  + PageSizeEntries(QStringLiteral("PageSize"))
                  + QStringLiteral("*CloseUI: *PageSize\n*OpenUI *PageRegion: PickOne\n"
                                   "*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: A4\n")
                  + PageSizeEntries(QStringLiteral("PageRegion"))
                  + QStringLiteral("*CloseUI: *PageRegion\n*DefaultImageableArea: A4\n")
                  + PageSizeEntries(QStringLiteral("ImageableArea"))
                  + QStringLiteral("*DefaultPaperDimension: A4\n") + PageSizeEntries(QStringLiteral("PaperDimension")),
              OwnerReadWrite);
    const auto queue = [&](const char* tag, const char* name, bool accepting) {
        return QStringLiteral("<%1 %2>\nDeviceURI capture:%3\nState Idle\nAccepting %4\nShared No\n</%1>\n")
            .arg(QLatin1String(tag), QLatin1String(name), JobFile(QLatin1String(name)),
                 accepting ? QStringLiteral("Yes") : QStringLiteral("No"));
    };
    WriteText(dir.filePath(QStringLiteral("etc/printers.conf")),
              queue("Printer", "raw", true) + queue("DefaultPrinter", "paper", true) + queue("Printer", "closed", false),
              OwnerReadWrite);
}

bool TPrivateCupsScheduler::Start()
{
    const QString root = FDir.path();
    FDaemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FDaemon.start(QString::fromLatin1(CupsDaemon),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/etc/cupsd.conf"),
                   QStringLiteral("-s"), root + QStringLiteral("/etc/cups-files.conf")});
    if (!FDaemon.waitForStarted(5000)) {
        FFailure = QStringLiteral("cupsd did not start: %1").arg(FDaemon.errorString());
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        if (SocketAnswers(root + QStringLiteral("/cups.sock")))
            return true;
        if (FDaemon.state() == QProcess::NotRunning)
            break;
        QThread::msleep(20);
    }
    QFile log(root + QStringLiteral("/log/error_log"));
    FFailure = QStringLiteral("cupsd did not come up: %1")
                   .arg(log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QStringLiteral("no log"));
    return false;
}

QString TPrivateCupsScheduler::JobFile(const QString& queue) const
{
    return FDir.filePath(QStringLiteral("jobs/") + queue + QStringLiteral(".pdf"));
}

QByteArray TPrivateCupsScheduler::WaitForJob(const QString& queue) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 10000) {
        QFile file(JobFile(queue));
        if (file.exists() && file.open(QIODevice::ReadOnly))
            return file.readAll();
        QThread::msleep(20);
    }
    return QByteArray();
}

QString TPrivateCupsScheduler::JobTitle(const QString& queue) const
{
    QFile file(JobFile(queue) + QStringLiteral(".title"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString TPrivateCupsScheduler::JobOptions(const QString& queue) const
{
    QFile file(JobFile(queue) + QStringLiteral(".options"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
