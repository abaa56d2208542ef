#include "materials/shell/ShellVerbs.h"

#include "materials/shell/ShellDropJob.h"

#include "foundation/USupportUtil.h"
#include "platform/ui/Dialogs.h"

#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <iterator>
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

// The drop jobs at work; each goes once it is done.
std::vector<std::unique_ptr<TShellDropJob>>& DropJobs()
{
    static std::vector<std::unique_ptr<TShellDropJob>> jobs;
    return jobs;
}

void Forget(const TShellDropJob* job)
{
    auto& jobs = DropJobs();
    jobs.erase(std::remove_if(jobs.begin(), jobs.end(), [job](const auto& p) { return p.get() == job; }), jobs.end());
}

// The files go into the folder on a thread of their own, never over an existing name.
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
    DropShellFiles(files, folder, cut ? Qt::MoveAction : Qt::CopyAction);
    return true;
}

struct TVerbTexts {
    int Offset;
    QString Caption;
    QString HelpText;
};

// The texts of the verb at Offset; null for an unknown offset.
const TVerbTexts* VerbTexts(int offset)
{
    static const TVerbTexts verbs[] = {
        {ShellVerbOpen, QStringLiteral("開く"), QStringLiteral("選択した項目を開きます")},
        {ShellVerbCut, QStringLiteral("切り取り"), QStringLiteral("選択した項目を切り取ります")},
        {ShellVerbCopy, QStringLiteral("コピー"), QStringLiteral("選択した項目をコピーします")},
        {ShellVerbPaste, QStringLiteral("貼り付け"),
         QStringLiteral("コピーまたは切り取った項目をこのフォルダに貼り付けます")},
        {ShellVerbDelete, QStringLiteral("削除"), QStringLiteral("選択した項目をごみ箱に移動します")},
        {ShellVerbRename, QStringLiteral("名前の変更"), QStringLiteral("選択した項目の名前を変更します")},
    };
    const auto found =
        std::find_if(std::begin(verbs), std::end(verbs), [offset](const TVerbTexts& verb) { return verb.Offset == offset; });
    return found == std::end(verbs) ? nullptr : found;
}

} // namespace

QString ShellVerbCaption(int offset)
{
    const TVerbTexts* texts = VerbTexts(offset);
    return texts ? texts->Caption : QString();
}

QString ShellVerbHelpText(int offset)
{
    const TVerbTexts* texts = VerbTexts(offset);
    return texts ? texts->HelpText : QString();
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

void DropShellFiles(const QStringList& sources, const QString& folder, Qt::DropAction action, std::function<void()> onDone)
{
    // The job goes from the event loop once its report is over: the message's modal loop
    // runs inside the report, so the job may not go from there.
    auto started = std::make_shared<const TShellDropJob*>(nullptr);
    auto job = std::make_unique<TShellDropJob>(sources, folder, action, [started, onDone](const TShellDropResult& result) {
        if (onDone)
            onDone();
        if (!result.Message().isEmpty())
            vcl::MessageDlg(result.Message(), vcl::TMsgDlgType::mtWarning, vcl::TMsgDlgButtons{vcl::TMsgDlgBtn::mbOK}, 0);
        QTimer::singleShot(0, [job = *started] { Forget(job); });
    });
    *started = job.get();
    DropJobs().push_back(std::move(job));
}

bool TakeShellFileDrop(QDropEvent* event, const QString& folder, bool drop, std::function<void()> onDone)
{
    const QStringList sources = ShellDropPaths(event->mimeData());
    if (sources.isEmpty())
        return false;
    if (folder.isEmpty()) {
        event->ignore();
        return true;
    }
    const Qt::DropAction action = ShellDropAction(sources, folder, event->modifiers());
    event->setDropAction(action);
    event->accept();
    if (drop)
        DropShellFiles(sources, folder, action, std::move(onDone));
    return true;
}

bool ClipboardHasShellFiles()
{
    return !ShellDropPaths(QGuiApplication::clipboard()->mimeData()).isEmpty();
}
