#include "materials/shell/WatchedFolders.h"

#include <QDir>
#include <QFileInfo>

QStringList ExistingFolders(const QStringList& list)
{
    QStringList folders;
    for (const QString& folder : list) {
        QString existing = ExistingFolder(folder);
        if (existing.isEmpty())
            continue;
        if (!existing.endsWith(QLatin1Char('/')))
            existing += QLatin1Char('/');
        folders << existing;
    }
    folders.sort();
    folders.removeDuplicates();
    return folders;
}

QString ExistingFolder(const QString& folder)
{
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir::cleanPath(folder);
}
