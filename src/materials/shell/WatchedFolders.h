#pragma once
// The folder names the watchers keep: native paths, cleaned, of folders that exist.

#include <QString>
#include <QStringList>

// The existing folders of List, each with a trailing "/", sorted, without repeats. The
// folders of Known (in that form) are taken as they are, without a look at the disk.
QStringList ExistingFolders(const QStringList& list, const QStringList& known = {});
// Folder cleaned (no trailing "/" but for the root) when it exists, else empty.
QString ExistingFolder(const QString& folder);
