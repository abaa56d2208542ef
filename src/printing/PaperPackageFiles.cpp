/*
 * Publishes a paper database into a folder as two files: the package, copied or compressed, and a
 * version-up text that names it. The database is opened first for its version and date, and that
 * object is gone before the file is read again for the package. The version-up file comes last, so
 * a failure while writing the package leaves an earlier version-up file as it was.
 */
#include "printing/PaperPackageFiles.h"

#include "printing/VersionUpFile.h"

#include "document/papers/PaperPackages.h"

#include "foundation/Pathutil.h"
#include "foundation/UZLIB.h"

#include "platform/core/Cp932.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QFile>
#include <QSaveFile>

// Edition 57 gives "ppr0057.ppz"; four digits are the least width, so 12345 keeps all five.
QString PaperPackageName(int version, bool plain)
{
    return QStringLiteral("ppr%1%2").arg(version, 4, 10, QLatin1Char('0')).arg(plain ? QStringLiteral(".ppr")
                                                                                        : QStringLiteral(".ppz"));
}

QString WritePaperPackage(const QString& databaseFile, const QString& folder, bool plain)
{
    int version = 0;
    vcl::TDateTime date = 0;
    {
        const std::unique_ptr<TPapersV2> package = OpenPaperPackage(databaseFile);
        version = package->GetUpdateInfo().PPRNo();
        date = package->GetUpdateInfo().LastUpdate() > 0 ? package->GetUpdateInfo().LastUpdate() : vcl::Now();
    }
    const QString name = PaperPackageName(version, plain);
    const QString packageFile = CombinePath(folder, name);
    if (plain) {
        // QFile::copy refuses to overwrite, so a package of the same name has to go first.
        QFile::remove(vcl::ToNativePath(packageFile));
        if (!QFile::copy(vcl::ToNativePath(databaseFile), vcl::ToNativePath(packageFile)))
            throw vcl::Exception(QStringLiteral("「%1」を書き込めません").arg(packageFile));
    } else {
        vcl::TFileStream source(databaseFile, vcl::fmOpenRead);
        vcl::TFileStream dest(packageFile, vcl::fmCreate);
        CompressStream(source, dest, TCompressionLevel::clMax);
    }
    // QSaveFile writes aside and replaces the old file only on commit, so a failed write leaves
    // the old text whole.
    QSaveFile versionUp(vcl::ToNativePath(CombinePath(folder, VersionUpFileName)));
    if (!versionUp.open(QIODevice::WriteOnly) || versionUp.write(vcl::ToCp932(VersionUpText(version, date, name))) < 0 ||
        !versionUp.commit())
        throw vcl::Exception(QStringLiteral("「%1」を書き込めません").arg(VersionUpFileName));
    return packageFile;
}
