#pragma once
// TShellDropJob: objects dropped onto a folder of a shell control are copied, moved or
// linked there on a thread of their own, so that the window stays responsive. Nothing is
// ever overwritten: an object whose name the folder holds already is skipped, and the job
// names all skipped ones afterwards in one message. Folders are copied with everything in
// them; a move within one file system renames, across file systems it copies and removes
// the original once the copy is whole.
//
// Dropped objects travel as file URLs (text/uri-list). The effect of a drop is Qt's: a
// move within one file system, a copy across file systems; Ctrl copies, Ctrl+Shift links.
//
// Threads: construct and destroy the job on the GUI thread; OnDone runs there, once, after
// the work ended, and must not free the job (Finished turns True after it returned). The
// destructor asks the work to stop after the object at hand and joins.

#include <QMimeData>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <functional>
#include <thread>

// Which effects a drop of Sources onto TargetFolder takes by the keys held: a link with
// Ctrl and Shift, a copy with Ctrl, else a move when every source lies on the target's
// file system and a copy otherwise.
Qt::DropAction ShellDropAction(const QStringList& sources, const QString& targetFolder, Qt::KeyboardModifiers modifiers);
// The local paths of the file URLs Data carries (empty when it carries none).
QStringList ShellDropPaths(const QMimeData* data);

// What a drop did not do: the objects skipped because their names were taken, and those
// that failed (unreadable, a folder into itself, a full disk), each as its source path.
struct TShellDropResult {
    QStringList Skipped;
    QStringList Failed;

    // The one message that names them; empty when everything was done.
    QString Message() const;
};

class TShellDropJob {
public:
    using TDoneEvent = std::function<void(const TShellDropResult& result)>;

    // Starts the work at once. Action is Qt::CopyAction, Qt::MoveAction or Qt::LinkAction.
    TShellDropJob(QStringList sources, QString targetFolder, Qt::DropAction action, TDoneEvent onDone);
    ~TShellDropJob();
    TShellDropJob(const TShellDropJob&) = delete;
    TShellDropJob& operator=(const TShellDropJob&) = delete;

    // Whether the work has ended and OnDone has run.
    bool Finished() const { return FFinished; }

private:
    void Execute();
    // One source into the target folder.
    void DropOne(const QString& source);

    const QStringList FSources;
    const QString FTarget;
    const Qt::DropAction FAction;
    TDoneEvent FOnDone;
    QObject FGuiContext; // receives the report on the GUI thread
    TShellDropResult FResult;
    std::atomic<bool> FCancelled{false};
    bool FFinished = false;
    std::thread FThread;
};
