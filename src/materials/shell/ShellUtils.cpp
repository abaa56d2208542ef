#include "materials/shell/ShellUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

QString GetVolumeName(const QString& root)
{
    const QStorageInfo volume(root);
    if (!volume.isValid() || QDir::cleanPath(volume.rootPath()) != QDir::cleanPath(root))
        return QString();
    return VolumeNameCasing(volume.name());
}

QString VolumeDisplayName(const QString& mountPoint)
{
    return GetVolumeName(mountPoint) + QStringLiteral(" (") + mountPoint + u')';
}

QString VolumeNameCasing(const QString& label)
{
    QString cased = label;
    for (QChar& c : cased) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    if (!cased.isEmpty() && cased[0] >= u'a' && cased[0] <= u'z')
        cased[0] = QChar(cased[0].unicode() - (u'a' - u'A'));
    return cased;
}

namespace {

bool ReadsOne(const QString& flagFile)
{
    QFile flag(flagFile);
    return flag.open(QIODevice::ReadOnly) && flag.read(1) == "1";
}

} // namespace

bool IsRemovableDevice(const QString& device, const QString& sysBlock)
{
    const QString name = QFileInfo(device).fileName();
    if (!device.startsWith(QStringLiteral("/dev/")) || name.isEmpty())
        return false;
    const QString entry = sysBlock + u'/' + name;
    if (QFileInfo::exists(entry + QStringLiteral("/removable")))
        return ReadsOne(entry + QStringLiteral("/removable"));
    // A partition's entry lies inside its disk's.
    const QString canonical = QFileInfo(entry).canonicalFilePath();
    return !canonical.isEmpty() && ReadsOne(QFileInfo(canonical).path() + QStringLiteral("/removable"));
}

QString IncludeBackslash(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

vcl::TDateTime FileTimeToLocalDateTime(const QDateTime& fileTime)
{
    return vcl::QDateTimeToDateTime(fileTime.toLocalTime());
}
