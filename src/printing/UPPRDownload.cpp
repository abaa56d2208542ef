/*
 * Runs a paper update in two steps over one downloader: CheckVersion reads the version-up text
 * into memory and takes from it the package address and temporary file names, without which
 * Download refuses to start. An empty FCompressedFileName stands for a package that needs no
 * unpacking, and both steps branch on it. Abort sets a flag and stops the transfer; the step in
 * progress looks at the flag once Get has returned.
 */
#include "printing/UPPRDownload.h"

#include "printing/VersionUpFile.h"

#include "foundation/Pathutil.h"
#include "foundation/UZLIB.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

#include <QFile>
#include <QScopeGuard>

namespace {

// Empties the caller's name as well, so a second call for the same file does nothing.
void RemoveFile(QString& fileName)
{
    if (!fileName.isEmpty())
        QFile::remove(vcl::ToNativePath(fileName));
    fileName.clear();
}

} // namespace

bool IsAcceptablePackageContainer(const QString& fileName)
{
    vcl::TFileStream stream(fileName, vcl::fmOpenRead);
    int32_t size = -1;
    return ReadCompressedHeader(stream, size) && size >= 0 && size <= MaxUnpackedPackageBytes;
}

QString DefaultPPRUpdaterURL()
{
    return QStringLiteral("http://127.0.0.1/updater/vx2004/ppr/vextra2004.vup");
}

VCL_DEFINE_CLASS(TPPRDownload, "TPPRDownload")

TPPRDownload::TPPRDownload(vcl::TComponent* owner) : vcl::TComponent(owner), FDownloader(new THTTPDownload(this)) {}

TPPRDownload::~TPPRDownload()
{
    DeleteFiles();
}

void TPPRDownload::DeleteFiles()
{
    RemoveFile(FDownloadFileName);
    RemoveFile(FCompressedFileName);
}

void TPPRDownload::Abort()
{
    FAborted = true;
    FDownloader->Abort();
}

bool TPPRDownload::CheckVersion()
{
    try {
        DeleteFiles();
        FPackageURL.clear();
        FDownloader->URL = UpdaterURL;
        // Download switches the shared downloader to file mode, so memory mode has to be set again
        // before each check.
        FDownloader->SetFileMode(false);
        FDownloader->MaxSize = MaxVersionUpBytes;
        FAborted = false;
        FDownloader->Get();
        if (FAborted) {
            FAborted = false;
            return false;
        }
        if (!FDownloader->Succeeded())
            return false;
        const std::optional<TVersionUpFile> file = ParseVersionUpFile(FDownloader->DownloadFileStr());
        if (!file)
            return false;
        FVersion = file->Version;
        FDate = file->Date;
        FPackageURL = PackageAddress(UpdaterURL, file->PackageName);
        // Names are made only once the text has parsed, so the earlier returns have no files to
        // delete.
        FDownloadFileName = MakeTempFileName(QStringLiteral("PPR"));
        if (IsCompressedPackageName(file->PackageName))
            FCompressedFileName = MakeTempFileName(QStringLiteral("PPZ"));
        if (FDownloadFileName.isEmpty() || (IsCompressedPackageName(file->PackageName) && FCompressedFileName.isEmpty())) {
            DeleteFiles();
            return false;
        }
        return true;
    } catch (const std::exception&) {
        DeleteFiles();
        return false;
    }
}

bool TPPRDownload::Download()
{
    // A failed download empties FDownloadFileName, so a further call stops here until CheckVersion
    // has succeeded again.
    if (FDownloadFileName.isEmpty() || FPackageURL.isEmpty())
        return false;
    bool done = false;
    // Whatever happens, the packed copy goes, and so does the package unless it arrived.
    const auto cleanUp = qScopeGuard([this, &done] {
        RemoveFile(FCompressedFileName);
        if (!done)
            RemoveFile(FDownloadFileName);
    });
    try {
        FDownloader->URL = FPackageURL;
        // A compressed package goes to its own file first, and Unpack then inflates it into
        // FDownloadFileName.
        FDownloader->SetDownloadFileName(FCompressedFileName.isEmpty() ? FDownloadFileName : FCompressedFileName);
        FDownloader->MaxSize = MaxPackageBytes;
        FAborted = false;
        FDownloader->Get();
        if (FAborted || !FDownloader->Succeeded())
            return false;
        done = FCompressedFileName.isEmpty() || Unpack();
    } catch (const std::exception&) {
        done = false;
    }
    return done;
}

bool TPPRDownload::Unpack()
{
    if (!IsAcceptablePackageContainer(FCompressedFileName))
        return false;
    DecompressFile(FCompressedFileName, FDownloadFileName);
    return true;
}
