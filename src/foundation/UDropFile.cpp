#include "foundation/UDropFile.h"

#include "foundation/Pathutil.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/NativePath.h"
#include "platform/ui/Messages.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

QStringList LocalFilesOf(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    return files;
}

// Watches the target's drag events: a drag that carries local files may be dropped.
class TDropFile::TDropFilter : public QObject {
public:
    explicit TDropFilter(TDropFile& owner) : FOwner(owner) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (LocalFilesOf(drag->mimeData()).isEmpty())
                drag->ignore();
            else
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = LocalFilesOf(drop->mimeData());
            if (files.isEmpty())
                return QObject::eventFilter(watched, event);
            drop->acceptProposedAction();
            FOwner.DropFiles(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    TDropFile& FOwner;
};

const vcl::TClassInfo& TDropFile::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDropFile>, QStringLiteral("TDropFile"), [](auto& p) {
        p.Boolean(QStringLiteral("OneFileOnly"), &TDropFile::OneFileOnly, &TDropFile::SetOneFileOnly);
        p.Event(QStringLiteral("OnDrop"), &TDropFile::OnDrop);
        p.Boolean(QStringLiteral("OwnerIsTarget"), &TDropFile::OwnerIsTarget, &TDropFile::SetOwnerIsTarget)
            .Default(1);
        p.Boolean(QStringLiteral("ExpandFolder"), &TDropFile::ExpandFolder, &TDropFile::SetExpandFolder).Default(0);
    });
    return info;
}

namespace {

// Forms read drop targets from their streams.
[[maybe_unused]] const bool DropFileRegistered = [] {
    vcl::RegisterClass(TDropFile::StaticClassInfo());
    return true;
}();

} // namespace

TDropFile::TDropFile(vcl::TComponent* owner) : TGetMessageHook(owner), FFilter(std::make_unique<TDropFilter>(*this)) {}

TDropFile::~TDropFile()
{
    SetTargetWnd(0);
}

void TDropFile::SetTargetWnd(vcl::HWND targetWnd)
{
    if (FTarget) {
        FTarget->removeEventFilter(FFilter.get());
        FTarget->setAcceptDrops(false);
    }
    inherited::SetTargetWnd(targetWnd);
    FTarget = vcl::FindWidget(targetWnd);
    if (FTarget) {
        FTarget->installEventFilter(FFilter.get());
        FTarget->setAcceptDrops(true);
    }
}

void TDropFile::DropFiles(const QStringList& nativePaths)
{
    FFiles.clear();
    FFileCount = static_cast<int>(nativePaths.size());
    const QStringList taken = FOneFileOnly ? nativePaths.mid(0, 1) : nativePaths;
    for (const QString& path : taken) {
        const QString name = vcl::FromNativePath(path);
        if (FExpandFolder && QFileInfo(path).isDir())
            ListFilesRecursive(FFiles, name);
        else
            FFiles << name;
    }
    if (OnDrop)
        OnDrop(this);
}
