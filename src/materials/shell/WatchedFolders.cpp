#include "materials/shell/WatchedFolders.h"

#include <QDir>
#include <QSet>
#include <QFileInfo>

QStringList ExistingFolders(const QStringList& list, const QStringList& known)
{
    const QSet<QString> knownFolders(known.begin(), known.end());
    QStringList folders;
    for (const QString& folder : list) {
        if (!folder.isEmpty()) {
            const QString cleaned = QDir::cleanPath(folder);
            const QString named = cleaned.endsWith(QLatin1Char('/')) ? cleaned : cleaned + QLatin1Char('/');
            if (knownFolders.contains(named)) {
                folders << named;
                continue;
            }
        }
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
