// The direct-print paper test and the printer names.
#include "support/ApplicationFixture.h"
#include "support/FakePrinterBackEnd.h"

#include "printing/PrintingServices.h"
#include "printing/UPrintSite.h"

#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UDocFile.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/printing/Printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps a paper database in a temporary folder and hands it to the global printing services, where
// the direct-print question finds it. Each line of the genre list pairs a paper group with its
// genre.
class DirectPrintPaper : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        Papers = std::make_unique<TPapersV2>(vcl::FromNativePath(Folder.filePath(QStringLiteral("papers.ppr"))), false,
                                             true);
        WriteGenres({QStringLiteral("CD=ダイレクトプリント対応"), QStringLiteral("ラベル=普通紙")}, 1);
        PrintingServices().Papers = Papers.get();
    }
    void TearDown() override
    {
        // The services hold a bare pointer to the database, so they are cleared before it is
        // destroyed.
        PrintingServices() = TPrintingServices();
        Papers.reset();
        ApplicationFixture::TearDown();
    }
    void WriteGenres(const QStringList& lines, int pprNo)
    {
        // The temporary closes at the end of the statement, before a stream is opened inside the
        // storage.
        TDocStorage(Papers->Root(), QStringLiteral("GlobalInfo"), true);
        {
            TDocStream stream(Papers->Root(), QStringLiteral("GlobalInfo\\GenreInfo"), vcl::fmCreate);
            vcl::TStringList text;
            for (const QString& line : lines)
                text.Add(line);
            text.SaveToStream(stream);
        }
        // The number is stored after the block above has closed the stream, so it changes only
        // when the new list is complete.
        TPaperUpdate update(nullptr);
        update.SetPPRNo(pprNo);
        Papers->SetUpdateInfo(update);
    }
    static bool IsDirect(const QString& group)
    {
        TMatrixPaperInfo paper(nullptr);
        paper.SetGroupName(group);
        return IsDirectPrintPaper(paper);
    }

    // Declared before Papers and so destroyed after it: the folder outlasts the database file in
    // it.
    QTemporaryDir Folder;
    std::unique_ptr<TPapersV2> Papers;
};

} // namespace

TEST_F(DirectPrintPaper, TheGroupsGenreDecidesAndANewPatternNumberIsReadAgain)
{
    EXPECT_TRUE(IsDirect(QStringLiteral("CD")));
    EXPECT_FALSE(IsDirect(QStringLiteral("ラベル")));
    // A group the list does not name is not direct.
    EXPECT_FALSE(IsDirect(QStringLiteral("不明")));

    // The genres trade places under a new number, so an answer kept from the first list would fail
    // both checks.
    WriteGenres({QStringLiteral("CD=普通紙"), QStringLiteral("ラベル=ダイレクトプリント")}, 2);
    EXPECT_FALSE(IsDirect(QStringLiteral("CD")));
    EXPECT_TRUE(IsDirect(QStringLiteral("ラベル")));

    PrintingServices() = TPrintingServices();
    EXPECT_FALSE(IsDirect(QStringLiteral("ラベル"))); // no paper database
}

TEST(PrinterNames, TheInstalledPrintersAreAppendedInTheirOrder)
{
    TFakePrinters fake;
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("B")));
    fake->Printers_.push_back(GenericFakePrinter(QStringLiteral("A")));
    vcl::TStringList names;
    names.Add(QStringLiteral("前から"));
    GetPrinterNames(names);
    // B stays before A, so nothing is sorted; the PDF entry comes last, and the name already in
    // the list keeps its place.
    EXPECT_EQ(names.Text(), QStringLiteral("前から\r\nB\r\nA\r\nPDFファイル\r\n"));
}
