#pragma once
// The folder names the watchers keep: native paths, cleaned, of folders that exist.

#include <QString>
#include <QStringList>

// The existing folders of List, each with a trailing "/", sorted, without repeats.
QStringList ExistingFolders(const QStringList& list);
// Folder cleaned (no trailing "/" but for the root) when it exists, else empty.
QString ExistingFolder(const QString& folder);
