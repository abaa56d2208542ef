#pragma once
// TPPRDownload: the paper update protocol over a THTTPDownload. CheckVersion reads the
// version-up file at UpdaterURL (at most 64 KiB) and prepares the package's address and
// temporary files; Download fetches the package (at most 64 MiB, written as it comes) into
// DownloadFileName, unpacking a compressed package (a container declaring more than
// 256 MiB is refused before it is inflated). Every temporary file of a check or download
// that does not succeed is deleted, and so are all of them when the next check starts and
// when the object goes; a caller that merged DownloadFileName deletes it itself.

#include "printing/UHTTPDownload.h"

#include "platform/core/Component.h"
#include "platform/text/DateTime.h"

#include <QString>

#include <cstdint>

inline constexpr int64_t MaxPackageBytes = 64 * 1024 * 1024;
inline constexpr int64_t MaxUnpackedPackageBytes = 256 * 1024 * 1024;

// Whether the file is a container declaring at most 256 MiB.
bool IsAcceptablePackageContainer(const QString& fileName);

// "PPRUpdaterURL"'s default: nothing leaves the machine until the setting names a server.
QString DefaultPPRUpdaterURL();

class TPPRDownload : public vcl::TComponent {
    VCL_CLASS(TPPRDownload, vcl::TComponent)

    explicit TPPRDownload(vcl::TComponent* owner);
    ~TPPRDownload() override;

    // Reads the version-up file; false for an abort, a failed transfer or a text that is no
    // version-up file. Never raises.
    bool CheckVersion();
    // Fetches the package the last check named into DownloadFileName; false for an abort,
    // a failed transfer or a package that cannot be unpacked. Never raises.
    bool Download();
    // Marks the transfer aborted and cancels it.
    void Abort();

    THTTPDownload* Downloader() const { return FDownloader; }
    QString UpdaterURL;
    const QString& DownloadFileName() const { return FDownloadFileName; }
    int Version() const { return FVersion; }
    vcl::TDateTime Date() const { return FDate; }
    // The package's address, set by CheckVersion.
    const QString& PackageURL() const { return FPackageURL; }

private:
    void DeleteFiles();
    bool Unpack();

    THTTPDownload* FDownloader;
    QString FDownloadFileName;
    QString FCompressedFileName;
    QString FPackageURL;
    int FVersion = 0;
    vcl::TDateTime FDate = 0;
    bool FAborted = false;
};
