#include "materials/shell/ShellTypeName.h"

#include <QMimeDatabase>

QString ShellTypeName(const QString& fileName, bool folder)
{
    const QMimeDatabase mimes;
    const QMimeType type = folder ? mimes.mimeTypeForName(QStringLiteral("inode/directory")) : mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    return type.comment();
}
