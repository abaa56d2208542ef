#pragma once
// TDropFile: takes the files dropped on its target window (its owner's unless told
// otherwise) and hands their names to OnDrop. Only local files are taken, as system paths.

#include "foundation/UHookComponent.h"

#include "platform/core/Events.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>

class QDropEvent;
class QMimeData;

// The local files a drag carries, as native paths; links of other schemes are left out.
QStringList LocalFilesOf(const QMimeData* data);

class TDropFile : public TGetMessageHook {
    VCL_CLASS(TDropFile, TGetMessageHook)

    explicit TDropFile(vcl::TComponent* owner);
    ~TDropFile() override;

    // Stops taking drops on the old window and takes them on the new one.
    void SetTargetWnd(vcl::HWND targetWnd) override;

    bool OneFileOnly() const { return FOneFileOnly; }
    void SetOneFileOnly(bool value) { FOneFileOnly = value; }
    // A dropped folder gives every file of its tree instead of its own name.
    bool ExpandFolder() const { return FExpandFolder; }
    void SetExpandFolder(bool value) { FExpandFolder = value; }
    vcl::TNotifyEvent OnDrop;

    // The names of the last drop, and how many files it carried before OneFileOnly and
    // ExpandFolder applied.
    const QStringList& Files() const { return FFiles; }
    int FileCount() const { return FFileCount; }

private:
    class TDropFilter;

    // Takes a drop on the target: the local files it carries, in their order.
    void DropFiles(const QStringList& nativePaths);

    std::unique_ptr<TDropFilter> FFilter;
    QPointer<QWidget> FTarget;
    bool FOneFileOnly = false;
    bool FExpandFolder = false;
    QStringList FFiles;
    int FFileCount = 0;
};
