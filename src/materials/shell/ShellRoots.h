#pragma once
// The roots of the shell namespace: the folders and mounts the desktop shows. They come
// from one replaceable provider, so that tests build a namespace in a temporary folder.
// The namespace reads them once and keeps them until RefreshShellRoots (the mounts
// notifier calls it when volumes come and go) or until the provider is replaced.

#include <QString>
#include <QStringList>

#include <functional>

// Native paths without a trailing "/" (except the root "/").
struct TShellRoots {
    QString Home;            // "ホーム"
    QStringList Volumes;     // the mount points under "コンピュータ"
    QStringList NetworkMounts; // the mount points under "ネットワーク"
    QString GvfsFolder;      // its sub-folders are GVfs mounts (among NetworkMounts); empty: none
    QString Trash;           // "ごみ箱": the trash's files folder
    QString DesktopFolder;   // its entries are the desktop's own
    QString Documents;       // special folder 5
};

// The machine's roots: $HOME; the roots of MountedVolumes(); the nfs, cifs and sshfs
// mounts of /proc/self/mounts and the GVfs mounts under $XDG_RUNTIME_DIR/gvfs;
// $XDG_DATA_HOME/Trash/files; the XDG desktop and documents folders.
TShellRoots SystemShellRoots();
// The GVfs mounts in Folder: its sub-folders by name (none when it does not exist).
QStringList GvfsMounts(const QString& folder);

// Replaces the provider (an empty function restores SystemShellRoots) and forgets the
// roots read so far.
void SetShellRootsProvider(std::function<TShellRoots()> provider);
// The roots the namespace uses now (read from the provider on first use).
TShellRoots CurrentShellRoots();
// Reads the roots again from the provider.
void RefreshShellRoots();
