#pragma once
// A shell namespace in a temporary folder: home, two volumes, a network mount, the trash,
// the desktop folder and the documents folder are sub-folders of it, installed as the
// namespace's roots while the object lives.

#include "materials/shell/ShellRoots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TShellNamespaceFixture {
public:
    TShellNamespaceFixture()
    {
        FRoots.Home = MakeFolder(QStringLiteral("home"));
        FRoots.Volumes = {MakeFolder(QStringLiteral("vol1")), MakeFolder(QStringLiteral("vol2"))};
        FRoots.NetworkMounts = {MakeFolder(QStringLiteral("net/server"))};
        FRoots.Trash = MakeFolder(QStringLiteral("trash/files"));
        FRoots.DesktopFolder = MakeFolder(QStringLiteral("home/Desktop"));
        FRoots.Documents = MakeFolder(QStringLiteral("home/Documents"));
        Apply();
    }
    ~TShellNamespaceFixture() { SetShellRootsProvider({}); }
    TShellNamespaceFixture(const TShellNamespaceFixture&) = delete;
    TShellNamespaceFixture& operator=(const TShellNamespaceFixture&) = delete;

    // The native path of Relative inside the temporary folder.
    QString Path(const QString& relative) const { return QDir::cleanPath(FFolder.path() + u'/' + relative); }
    QString MakeFolder(const QString& relative) const
    {
        QDir().mkpath(Path(relative));
        return Path(relative);
    }
    QString MakeFile(const QString& relative, const QByteArray& contents = QByteArray()) const
    {
        QFile file(Path(relative));
        if (file.open(QIODevice::WriteOnly))
            file.write(contents);
        return Path(relative);
    }

    // The roots; after a change Apply installs them.
    TShellRoots& Roots() { return FRoots; }
    void Apply()
    {
        SetShellRootsProvider([roots = FRoots] { return roots; });
    }

private:
    QTemporaryDir FFolder;
    TShellRoots FRoots;
};
