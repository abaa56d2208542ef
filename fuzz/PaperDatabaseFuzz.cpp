// The paper database the program opens at start: the input is the file. Opened as the
// start-up opens it (writable, with both stores), it either raises an exception of ours
// and leaves the file as it was, or gives a database whose papers, faces, purposes,
// stored information, version record, lists and texts each read or raise ours; freed,
// it writes itself back to a file that opens again with as many papers.
// max_len: 32768

#include "FuzzSupport.h"

#include "document/faces/UFaceInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"

#include <QFile>

#include <algorithm>
#include <cstdint>
#include <memory>

namespace {

// The faces looked at of each paper; how many faces a paper may claim is the unit tests' concern.
constexpr int FacesRead = 16;

const char* const GlobalTexts[] = {"GenreInfo",       "SearchExtKeyInfo", "PrinterSetting",
                                   "V1ToV2PaperInfo", "V2ToV3PaperInfo",  "V2ToV3GroupInfo"};

std::unique_ptr<TPapersV2> Open(const QString& file)
{
    auto papers = std::make_unique<TPapersV2>(file, false, true);
    papers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
    papers->AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));
    return papers;
}

QByteArray Contents(const QString& file)
{
    QFile in(vcl::ToNativePath(file));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

void ReadPaper(const TPapersV2& papers, const TPaperInfo& paper)
{
    const int faces = std::min(paper.GetFaceCount(), FacesRead);
    for (int n = 0; n < faces; ++n) {
        TFaceInfo face;
        paper.GetFaceInfo(n, face);
        vcl::TRect bounds;
        paper.GetFaceBounds(n, bounds);
    }
    for (const char* store : {"ExtraInfos", "PaperImages"})
        fuzz::Refusable<vcl::Exception>(
            [&] { (void)papers.GetExtraPaperInfo(QString::fromLatin1(store), paper.PaperName()); });
}

void ReadEverything(TPapersV2& papers)
{
    for (int i = 0; i < papers.GetCount(); ++i)
        ReadPaper(papers, *papers.GetPaper(i));
    for (int s = 0; s < papers.ExtraInfoCount(); ++s) {
        TExtraInfoBase& store = *papers.GetExtraInfo(s);
        for (int i = 0; i < store.GetCount(); ++i)
            fuzz::Refusable<vcl::Exception>([&] { (void)store.GetInfo(i); });
    }
    vcl::TStringList strings;
    papers.GetGroupNames(strings);
    papers.PurposeList()->GetDisplayNames(strings);
    for (const char* name : GlobalTexts)
        fuzz::Refusable<vcl::Exception>([&] { papers.ReadGlobalInfo(QString::fromLatin1(name), strings); });
    vcl::TStringList companies, purposes;
    fuzz::Refusable<vcl::Exception>([&] { CollectCompaniesAndPurposes(papers, companies, purposes); });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterPaperClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = fuzz::WriteInputFile(data, size, QStringLiteral("input.ppr"));
    std::unique_ptr<TPapersV2> papers;
    fuzz::Refusable<vcl::Exception>([&] { papers = Open(file); });
    if (!papers) {
        fuzz::Require(Contents(file) == fuzz::InputBytes(data, size));
        return 0;
    }
    ReadEverything(*papers);
    const int count = papers->GetCount();
    papers.reset();
    fuzz::Require(Open(file)->GetCount() == count);
    return 0;
}
