#include "foundation/UExecuteCheck.h"

#include "foundation/Pathutil.h"

#include "platform/core/NativePath.h"
#include "platform/registry/Registry.h"
#include "platform/text/StrUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

namespace {

bool HasWildcard(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The entry of Folder (native) named Name when names are compared ignoring case: Name
// itself when it exists, else the first such entry in name order; empty when none.
QString EntryIgnoringCase(const QString& folder, const QString& name)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (name == u'.' || name == QLatin1String("..") || QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    const auto match = std::find_if(entries.begin(), entries.end(), [&name](const QString& entry) {
        return entry.compare(name, Qt::CaseInsensitive) == 0;
    });
    return match == entries.end() ? QString() : *match;
}

// The existing file or folder Path (system form) names when names are compared ignoring
// case, with the names as they are on disk; empty when there is none.
QString ExistingPath(const QString& path)
{
    const QString native = vcl::ToNativePath(path);
    QString resolved = native.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString& part : native.split(u'/', Qt::SkipEmptyParts)) {
        const QString entry = EntryIgnoringCase(resolved, part);
        if (entry.isEmpty())
            return QString();
        if (!resolved.isEmpty() && !resolved.endsWith(u'/'))
            resolved += u'/';
        resolved += entry;
    }
    return vcl::FromNativePath(resolved);
}

// Path relative to the longest of Roots that holds it; relative to the file system's
// root when none does.
QString PathWithinVolume(const QString& path, const QStringList& roots)
{
    QString within = path;
    qsizetype longest = -1;
    for (const QString& root : roots) {
        const QString prefix = AddBackslash(root);
        if (prefix.size() > longest && AddBackslash(path).startsWith(prefix, Qt::CaseInsensitive)) {
            longest = prefix.size();
            within = path.mid(std::min(prefix.size(), path.size()));
        }
    }
    while (within.startsWith(u'\\'))
        within.remove(0, 1);
    return within;
}

// One search for a material file.
class TCDFileSearch {
public:
    TCDFileSearch(TAppFrame& frame, const QString& fileName)
        : FFrame(frame), FFileName(fileName), FKeyFile(frame.Expand(QStringLiteral("$(SysKeyFile)")))
    {
    }

    QString Run()
    {
        QString found = FindIn(FFrame.Expand(QStringLiteral("$(ExeDir)")));
        if (found.isEmpty())
            found = FindInKeyedFolder(FFrame.GetCDPath());
        if (found.isEmpty())
            found = FindInKeyedFolder(FFrame.LastCDPath);
        if (found.isEmpty()) {
            const QString source = FindInstallSource();
            found = FindInKeyedFolder(source);
            if (!found.isEmpty()) {
                FFrame.LastCDPath = source;
            } else {
                // The scan answers the marked folder, which may hold the file in a sibling disk.
                FFrame.LastCDPath = ScanAllDrives();
                found = FindInKeyedFolder(FFrame.LastCDPath);
            }
        }
        return found;
    }

private:
    QString FindIn(const QString& folder) const
    {
        if (folder.isEmpty())
            return QString();
        const QString path = CombinePath(folder, FFileName);
        if (!HasWildcard(FFileName))
            return ExistingPath(path);
        const QString found = ExistingPath(vcl::ExtractFilePath(path));
        if (found.isEmpty())
            return QString();
        const QStringList files = QDir(vcl::ToNativePath(found))
                                      .entryList({vcl::ExtractFileName(path)}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        return files.isEmpty() ? QString() : CombinePath(found, files.first());
    }

    bool HasKeyFile(const QString& folder) const
    {
        const QString key = ExistingPath(CombinePath(folder, FKeyFile));
        return !key.isEmpty() && QFileInfo(vcl::ToNativePath(key)).isFile();
    }

    QString FindInKeyedFolder(const QString& folder) const
    {
        if (folder.isEmpty() || !HasKeyFile(folder))
            return QString();
        const QString found = FindIn(folder);
        return found.isEmpty() ? FindInDiskSet(folder) : found;
    }

    // A folder "disk..." of a disc set: the file in one of its siblings "disk1" to "disk9".
    QString FindInDiskSet(const QString& folder) const
    {
        const QString trimmed = RemoveBackslash(folder);
        if (!vcl::ExtractFileName(trimmed).startsWith(QLatin1String("disk"), Qt::CaseInsensitive))
            return QString();
        const QString parent = vcl::ExtractFilePath(trimmed);
        for (int n = 1; n <= 9; ++n) {
            const QString sibling = parent + QStringLiteral("disk%1").arg(n);
            if (!HasKeyFile(sibling))
                continue;
            const QString found = FindIn(sibling);
            if (!found.isEmpty())
                return found;
        }
        return QString();
    }

    // The folder the program was installed from: the first recorded place (the default
    // value, then "srcDir0" up to the first empty "srcDirN") that holds the file on the
    // program disc; when none does, the last place recorded, for the volume scan.
    QString FindInstallSource() const
    {
        const QString key = FFrame.Expand(QStringLiteral("$(SysInstallKey:inessential)"));
        if (key.isEmpty())
            return QString();
        vcl::TRegistry registry;
        registry.SetRootKey(vcl::HKEY_CLASSES_ROOT);
        if (!registry.OpenKeyReadOnly(key + QStringLiteral("\\srcDir")))
            return QString();
        QString recorded = registry.ReadString(QString());
        if (!FindInKeyedFolder(recorded).isEmpty())
            return recorded;
        for (int n = 0; n <= 9; ++n) {
            const QString candidate = registry.ReadString(QStringLiteral("srcDir%1").arg(n));
            if (candidate.isEmpty())
                break;
            recorded = candidate;
            if (!FindInKeyedFolder(candidate).isEmpty())
                break;
        }
        return recorded;
    }

    // The first folder SubPath below a volume root that holds the key file and the file.
    QString ScanDrives(const QStringList& roots, const QString& subPath) const
    {
        for (const QString& root : roots) {
            const QString folder = CombinePath(root, subPath);
            if (!FindInKeyedFolder(folder).isEmpty())
                return folder;
        }
        return QString();
    }

    QString ScanAllDrives() const
    {
        const QStringList roots = MountedVolumes()();
        QString found = ScanDrives(roots, QString());
        if (found.isEmpty()) {
            const QString source = FindInstallSource();
            if (!source.isEmpty())
                found = ScanDrives(roots, AddBackslash(PathWithinVolume(source, roots)));
        }
        if (found.isEmpty()) {
            const QString folder = FFrame.Expand(QStringLiteral("$(SysApplicationFolder:inessential)"));
            if (!folder.isEmpty())
                found = ScanDrives(roots, AddBackslash(folder));
        }
        return found;
    }

    TAppFrame& FFrame;
    const QString FFileName;
    const QString FKeyFile;
};

} // namespace

QString SearchCDFile(TAppFrame& frame, const QString& fileName)
{
    return TCDFileSearch(frame, fileName).Run();
}

std::function<QStringList()>& MountedVolumes()
{
    static std::function<QStringList()> volumes = LocalVolumeRoots;
    return volumes;
}

QString DecodeMountField(const QByteArray& field)
{
    QByteArray decoded;
    for (qsizetype i = 0; i < field.size(); ++i) {
        bool octal = false;
        const int code = field[i] == '\\' && i + 3 < field.size() ? field.mid(i + 1, 3).toInt(&octal, 8) : 0;
        if (octal) {
            decoded += static_cast<char>(code);
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return QFile::decodeName(decoded);
}

QStringList LocalVolumeRoots()
{
    QFile mounts(QStringLiteral("/proc/self/mounts"));
    if (!mounts.open(QIODevice::ReadOnly))
        return {};
    QStringList roots;
    // Each line: device, mount point, file-system type, options.
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 2 || !fields[0].startsWith("/dev/"))
            continue;
        const QString root = DecodeMountField(fields[1]);
        const QStorageInfo volume(root);
        if (volume.isValid() && volume.isReady())
            roots << vcl::FromNativePath(root);
    }
    roots.sort();
    roots.removeDuplicates();
    return roots;
}
