// The paper update's inputs from the network: the first byte chooses what the rest is.
// 0: a version-up text (CP932): an accepted one names a plain package name, and its text
//    written again reads the same. Otherwise: a package as downloaded (a container or a
//    plain database), merged into a small user database: the merge either refuses it
//    (EPaperPackageError or another exception of ours) and leaves the database as it was,
//    or takes its edition and keeps the user's paper.
// max_len: 32768

#include "FuzzSupport.h"

#include "printing/UPPRDownload.h"
#include "printing/VersionUpFile.h"

#include "document/papers/PaperPackages.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UZLIB.h"

#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"

#include <QFile>

#include <cstdint>
#include <memory>

namespace {

const QString UserPaper = QStringLiteral("わたしの用紙");

void CheckVersionUpText(const QByteArray& bytes)
{
    const std::optional<TVersionUpFile> file = ParseVersionUpFile(vcl::FromCp932Replacing(bytes));
    if (!file)
        return;
    fuzz::Require(IsPlainPackageName(file->PackageName));
    const auto again = ParseVersionUpFile(VersionUpText(file->Version, file->Date, file->PackageName));
    fuzz::Require(again && again->Version == file->Version && again->PackageName == file->PackageName);
}

std::unique_ptr<TPapersV2> UserDatabase()
{
    const QString name = fuzz::ScratchFolder() + QStringLiteral("user.ppr");
    QFile::remove(vcl::ToNativePath(name));
    auto papers = std::make_unique<TPapersV2>(name, false, false);
    AddPaperStores(*papers);
    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(UserPaper);
    paper.SetWidth(1000);
    paper.SetHeight(1000);
    papers->StorePaper(paper);
    papers->Save();
    return papers;
}

void MergePackage(const uint8_t* data, size_t size)
{
    const QString downloaded = fuzz::WriteInputFile(data, size, QStringLiteral("package.ppz"));
    QString package = downloaded;
    if (IsCompressedFile(downloaded)) {
        if (!IsAcceptablePackageContainer(downloaded))
            return;
        package = fuzz::ScratchFolder() + QStringLiteral("package.ppr");
        QFile::remove(vcl::ToNativePath(package));
        bool unpacked = false;
        fuzz::Refusable<vcl::Exception>([&] {
            DecompressFile(downloaded, package);
            unpacked = true;
        });
        if (!unpacked)
            return;
    }
    const std::unique_ptr<TPapersV2> papers = UserDatabase();
    bool merged = false;
    fuzz::Refusable<vcl::Exception>([&] {
        UpdatePaperDatabase(*papers, package, nullptr);
        merged = true;
    });
    fuzz::Require(papers->IndexOfPaper(UserPaper) >= 0);
    if (!merged) {
        fuzz::Require(papers->GetCount() == 1 && papers->GetUpdateInfo().PPRNo() == 0 && !papers->IsModified());
        return;
    }
    fuzz::Require(papers->GetUpdateInfo().PPRNo() > 0 && papers->IsModified());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterPaperClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] == 0)
        CheckVersionUpText(fuzz::InputBytes(data + 1, size - 1));
    else
        MergePackage(data + 1, size - 1);
    return 0;
}
