#pragma once
// A CUPS scheduler of the test's own: cupsd runs as the test's user in a temporary folder and
// listens only on a socket there, with three queues whose jobs a capture back end copies into
// the folder: "raw" (no forms), "paper" (the default; a PPD with A4, B5 and Letter) and
// "closed" (not accepting jobs). While the object lives, CUPS_SERVER names the socket and the
// system's printer back end is made anew, so the first printer call of a case reaches it; the
// object ends cupsd by its process id and puts CUPS_SERVER back.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TPrivateCupsScheduler {
public:
    TPrivateCupsScheduler();
    ~TPrivateCupsScheduler();
    TPrivateCupsScheduler(const TPrivateCupsScheduler&) = delete;
    TPrivateCupsScheduler& operator=(const TPrivateCupsScheduler&) = delete;

    // Whether cupsd is installed; tests skip without it.
    static bool Installed();
    // Whether the scheduler came up; else Failure says why.
    bool Running() const { return FRunning; }
    const QString& Failure() const { return FFailure; }

    // Where the capture back end puts the last job of Queue, and its title and options.
    QString JobFile(const QString& queue) const;
    // Waits up to 10 s for a job file of Queue; its contents, empty when none came.
    QByteArray WaitForJob(const QString& queue) const;
    QString JobTitle(const QString& queue) const;
    QString JobOptions(const QString& queue) const;

private:
    void WriteFiles();
    bool Start();

    QTemporaryDir FDir;
    QProcess FDaemon;
    QByteArray FPreviousServer;
    bool FHadServer = false;
    bool FRunning = false;
    QString FFailure;
};
