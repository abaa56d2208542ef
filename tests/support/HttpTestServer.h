#pragma once
// The tests' HTTP server (http_test_server.py beside this header) in a process of its own:
// on 127.0.0.1 at a port the system chose, serving a scratch folder the test fills, with
// per-path behaviours, and answering absolute URIs as a proxy from the same folder. It
// reaches no other address. Stop it in the fixture's TearDown; closing its standard input
// ends it, and it ends by itself after 60 s.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

struct THttpRequest {
    QString RequestLine;
    QString Path;
    bool ViaProxy = false;
    QList<std::pair<QString, QString>> Headers;

    // The values of the header (any case), in order.
    QStringList Values(const QString& name) const
    {
        QStringList values;
        for (const auto& [key, value] : Headers)
            if (key.compare(name, Qt::CaseInsensitive) == 0)
                values << value;
        return values;
    }
};

class THttpTestServer {
public:
    ~THttpTestServer() { Stop(); }

    // Starts the script and waits for its port.
    void Start(const QString& script)
    {
        ASSERT_TRUE(FFolder.isValid());
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start(QStringLiteral("/usr/bin/python3"), {script, FFolder.path()});
        ASSERT_TRUE(FProcess.waitForStarted(5000));
        ASSERT_TRUE(FProcess.waitForReadyRead(5000)) << "the test server printed no port";
        FPort = QString::fromUtf8(FProcess.readLine()).trimmed().toInt();
        ASSERT_GT(FPort, 0);
    }

    // Closes its input, which ends it.
    void Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return;
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(5000))
            FProcess.kill();
        FProcess.waitForFinished(1000);
    }

    int Port() const { return FPort; }
    // "http://127.0.0.1:<port>" followed by Path.
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path); }
    QString FilePath(const QString& name) const { return FFolder.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        const QString path = FFolder.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // What requests of Path get: the keys of http_test_server.py.
    void SetBehaviour(const QString& path, const QJsonObject& behaviour)
    {
        FBehaviour[path] = behaviour;
        WriteFile(QStringLiteral("behaviour.json"), QJsonDocument(FBehaviour).toJson());
    }

    // Every request logged so far.
    QList<THttpRequest> Requests()
    {
        FProcess.waitForReadyRead(50);
        FLog += FProcess.readAllStandardOutput();
        QList<THttpRequest> requests;
        for (const QByteArray& line : FLog.split('\n')) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            if (entry.isEmpty())
                continue;
            THttpRequest request;
            request.RequestLine = entry[QStringLiteral("request")].toString();
            request.Path = entry[QStringLiteral("path")].toString();
            request.ViaProxy = entry[QStringLiteral("proxy")].toBool();
            for (const QJsonValue& header : entry[QStringLiteral("headers")].toArray())
                request.Headers.append({header[0].toString(), header[1].toString()});
            requests << request;
        }
        return requests;
    }

private:
    QTemporaryDir FFolder;
    QProcess FProcess;
    int FPort = 0;
    QByteArray FLog;
    QJsonObject FBehaviour;
};
