// What the print dialog, the printer settings dialog and the main window ask beside printing:
// whether a paper is printed straight onto discs, and which printers there are.
#include "printing/UPrintSite.h"

#include "printing/PrintingServices.h"

#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "platform/core/StringList.h"
#include "platform/printing/Spooler.h"

#include <memory>

namespace {

const QString DirectPrintGenre = QStringLiteral("ダイレクトプリント");

// The database's "GenreInfo" list as last read, with the database and pattern number it
// was read at.
struct TGenreCache {
    const TPapersV2* Papers = nullptr;
    int32_t PPRNo = 0;
    std::unique_ptr<vcl::TStringList> Genres;
};

TGenreCache& GenreCache()
{
    static TGenreCache cache;
    return cache;
}

const vcl::TStringList& Genres(const TPapersV2& papers)
{
    TGenreCache& cache = GenreCache();
    const int32_t pprNo = papers.GetUpdateInfo().PPRNo();
    if (!cache.Genres || cache.Papers != &papers || cache.PPRNo != pprNo) {
        auto genres = std::make_unique<vcl::TStringList>();
        papers.ReadGlobalInfo(QStringLiteral("GenreInfo"), *genres);
        cache.Genres = std::move(genres);
        cache.Papers = &papers;
        cache.PPRNo = pprNo;
    }
    return *cache.Genres;
}

} // namespace

bool IsDirectPrintPaper(const TPaperInfo& paper)
{
    const TPapersV2* papers = PrintingServices().Papers;
    if (!papers)
        return false;
    return Genres(*papers).Values(paper.GroupName()).startsWith(DirectPrintGenre);
}

void GetPrinterNames(vcl::TStrings& names)
{
    for (const vcl::TPrinterEntry& entry : vcl::InstalledPrinters())
        names.Add(entry.Device);
}
