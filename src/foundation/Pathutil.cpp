/*
 * Handles backslash-separated paths mostly as plain text, converting to the system's form where
 * the disk is consulted. ResolvePath runs the base and then the name through ApplyPath, which
 * edits a shared list of components, and joins the result. The recursive listing and the temporary
 * file search do touch the disk, and report paths in the program's form.
 */
#include "foundation/Pathutil.h"

#include "platform/core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace {

const QChar Backslash = QLatin1Char('\\');

void ListFilesOf(QStringList& list, const QString& folder, QSet<QString>& visited)
{
    const QFileInfo folderInfo(vcl::ToNativePath(folder));
    if (!folderInfo.isDir())
        return;
    const QString canonical = folderInfo.canonicalFilePath();
    // A folder reached again, for example through a symbolic link to its parent, has the same
    // canonical path and is skipped; without this the recursion could go round in a loop.
    if (visited.contains(canonical))
        return;
    visited.insert(canonical);

    const QDir dir(folderInfo.filePath());
    const QFileInfoList entries = dir.entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        if (entry.fileName().startsWith(QLatin1Char('.')))
            continue;
        const QString path = CombinePath(folder, entry.fileName());
        if (entry.isDir())
            ListFilesOf(list, path, visited);
        else
            list.append(path);
    }
}

} // namespace

bool IsDirectory(const QString& path)
{
    return !path.isEmpty() && QFileInfo(vcl::ToNativePath(path)).isDir();
}

bool EndsWithChar(const QString& s, QChar c)
{
    return !s.isEmpty() && s.back() == c;
}

QString AddBackslash(const QString& path)
{
    // An empty path stays empty, so CombinePath("", "a") gives the relative "a" and not "\a".
    if (path.isEmpty() || EndsWithChar(path, Backslash))
        return path;
    return path + Backslash;
}

QString RemoveBackslash(const QString& path)
{
    return EndsWithChar(path, Backslash) ? path.left(path.size() - 1) : path;
}

QString CombinePath(const QString& folder, const QString& name)
{
    return AddBackslash(folder) + name;
}

QString MakeTempFileName(const QString& prefix)
{
    const QString folder = QDir::tempPath();
    // Numbers 1 to FFFF from a random start, each tried once.
    constexpr quint32 numberCount = 0xFFFF;
    const quint32 start = QRandomGenerator::global()->bounded(numberCount);
    for (quint32 i = 0; i < numberCount; ++i) {
        // start is 0 to FFFE. From FFFE the first number is FFFF, and the next wraps to 1; 0 never
        // occurs.
        const quint32 number = (start + i) % numberCount + 1;
        const QString name = prefix + QString::number(number, 16).toUpper() + QStringLiteral(".tmp");
        QFile file(folder + QLatin1Char('/') + name);
        // NewOnly fails if the file exists, so testing and creating are one step. The empty file
        // stays on disk and holds the name for the caller.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return vcl::FromNativePath(file.fileName());
        if (file.exists())
            continue;
        return QString(); // the folder refuses new files: another number will not help
    }
    return QString();
}

void ListFilesRecursive(QStringList& list, const QString& folder)
{
    QSet<QString> visited;
    ListFilesOf(list, folder, visited);
}

void SplitFirstComponent(QString& path, QString& head)
{
    const qsizetype separator = path.indexOf(Backslash);
    if (separator < 0) {
        head = path;
        path.clear();
        return;
    }
    head = path.left(separator);
    path = path.mid(separator + 1);
}

// depth counts the components still valid. A ".." only lowers it; the surplus entries are dropped
// when the next name arrives or at the end. With [a, b] and "..\c", depth falls to 1, b is removed
// and c appended. Climbing above the first component raises EPathUtil.
void ApplyPath(QStringList& components, const QString& path)
{
    qsizetype depth = components.size();
    QString rest = path;
    // A leading backslash means the path starts at the root, so whatever was collected before is
    // discarded.
    if (rest.startsWith(Backslash)) {
        components.clear();
        depth = 0;
        rest.remove(0, 1);
    }
    rest = RemoveBackslash(rest);
    while (!rest.isEmpty()) {
        QString name;
        SplitFirstComponent(rest, name);
        if (name == QLatin1String("..")) {
            if (depth == 0)
                throw EPathUtil(QStringLiteral("too many \"..\""));
            --depth;
        } else if (name != QLatin1String(".")) {
            while (components.size() > depth)
                components.removeLast();
            components.append(name);
            ++depth;
        }
    }
    while (components.size() > depth)
        components.removeLast();
}

QString ResolvePath(const QString& name, const QString& base)
{
    QStringList components;
    ApplyPath(components, base);
    ApplyPath(components, name);
    QString joined;
    for (qsizetype i = 0; i < components.size(); ++i)
        joined = i == 0 ? components[i] : CombinePath(joined, components[i]);
    // Components carry no leading backslash, so it is restored from base: "..\c" on "\a\b" gives
    // "\a\c".
    return (base.startsWith(Backslash) ? QString(Backslash) : QString()) + joined;
}
