#include "materials/shell/ShellVerbs.h"

#include "materials/shell/ShellDropJob.h"

#include "foundation/USupportUtil.h"
#include "platform/ui/Dialogs.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

const QString GnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");

void PutOnClipboard(const QStringList& paths, bool cut)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    QByteArray copied = cut ? "cut" : "copy";
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
        copied += '\n' + urls.back().toEncoded();
    }
    data->setUrls(urls);
    data->setData(GnomeCopiedFiles, copied);
    QGuiApplication::clipboard()->setMimeData(data);
}

// The paste jobs at work; each goes once it is done.
std::vector<std::unique_ptr<TShellDropJob>>& PasteJobs()
{
    static std::vector<std::unique_ptr<TShellDropJob>> jobs;
    return jobs;
}

void Forget(const TShellDropJob* job)
{
    auto& jobs = PasteJobs();
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [job](const auto& p) { return p.get() == job; }), jobs.end());
}

// The files go into the folder on a thread of their own, never over an existing name; the
// ones skipped or failed are named in one message afterwards.
bool Paste(const QString& folder)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    const QStringList files = ShellDropPaths(data);
    if (files.isEmpty() || !QFileInfo(folder).isDir())
        return false;
    const bool cut = data->data(GnomeCopiedFiles).startsWith("cut");
    // Moved files are no longer where the clipboard says.
    if (cut)
        QGuiApplication::clipboard()->clear();
    // The job goes from the event loop once it has told of its end.
    auto started = std::make_shared<const TShellDropJob*>(nullptr);
    auto job = std::make_unique<TShellDropJob>(files, folder, cut ? Qt::MoveAction : Qt::CopyAction,
                                               [started](const TShellDropResult& result) {
                                                   QTimer::singleShot(0, [job = *started] { Forget(job); });
                                                   if (!result.Message().isEmpty())
                                                       vcl::MessageDlg(result.Message(), vcl::TMsgDlgType::mtWarning,
                                                                       vcl::TMsgDlgButtons{vcl::TMsgDlgBtn::mbOK}, 0);
                                               });
    *started = job.get();
    PasteJobs().push_back(std::move(job));
    return true;
}

} // namespace

QString ShellVerbCaption(int offset)
{
    switch (offset) {
    case ShellVerbOpen:
        return QStringLiteral("開く");
    case ShellVerbCut:
        return QStringLiteral("切り取り");
    case ShellVerbCopy:
        return QStringLiteral("コピー");
    case ShellVerbPaste:
        return QStringLiteral("貼り付け");
    case ShellVerbDelete:
        return QStringLiteral("削除");
    case ShellVerbRename:
        return QStringLiteral("名前の変更");
    default:
        return QString();
    }
}

bool InvokeShellVerb(int offset, const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    switch (offset) {
    case ShellVerbOpen:
        for (const QString& path : paths)
            OpenURL(path);
        return true;
    case ShellVerbCut:
    case ShellVerbCopy:
        PutOnClipboard(paths, offset == ShellVerbCut);
        return true;
    case ShellVerbPaste:
        return paths.size() == 1 && Paste(paths.front());
    case ShellVerbDelete: {
        bool done = true;
        for (const QString& path : paths)
            done = QFile::moveToTrash(path) && done;
        return done;
    }
    default:
        return false;
    }
}

bool ClipboardHasShellFiles()
{
    return !ShellDropPaths(QGuiApplication::clipboard()->mimeData()).isEmpty();
}
