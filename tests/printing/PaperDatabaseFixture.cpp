/*
 * Builds a small paper database on disk for the paper dialogs' tests. The constructor opens it
 * with its two extra record sets, and Add then stores a paper and, if it has a maker, a matching
 * record linked by the paper's name. The global texts are written straight into the database's
 * storage, while the master lists are filled through the paper list object.
 */
#include "printing/PaperDatabaseFixture.h"

#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include "foundation/UDocFile.h"

#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"

TPaperDatabaseFixture::TPaperDatabaseFixture()
{
    RegisterPaperClasses();
    FPapers = std::make_unique<TPapersV2>(vcl::FromNativePath(FFolder.filePath(QStringLiteral("papers.ppr"))), false,
                                          true);
    // Add stores its records under this name, so the set has to be there before the first paper
    // with a maker.
    FPapers->AddExtraInfo(std::make_unique<TExInfoBase>(QStringLiteral("ExtraInfos")));
    FPapers->AddExtraInfo(std::make_unique<TImageInfoBase>(QStringLiteral("PaperImages")));
}

// FPapers is declared after FFolder and so goes first: the database is closed before its folder is
// deleted.
TPaperDatabaseFixture::~TPaperDatabaseFixture() = default;

void TPaperDatabaseFixture::Add(const TTestPaper& test)
{
    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(test.Name);
    paper.SetGroupName(test.Group);
    paper.SetReadOnly(test.ReadOnly);
    // Tenths of a millimetre: an A4 sheet of 210 x 297 mm with faces of 60 x 40 mm.
    paper.SetWidth(2100);
    paper.SetHeight(2970);
    paper.SetFaceCountX(test.Columns);
    paper.SetFaceCountY(test.Rows);
    paper.SetFaceWidth(600);
    paper.SetFaceHeight(400);
    FPapers->StorePaper(paper);
    if (test.Maker.isEmpty())
        return;
    TExPaperInfo info(nullptr);
    info.SetPaperName(test.Name);
    info.SetCompany(test.Maker);
    FPapers->StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), info);
}

void TPaperDatabaseFixture::SetGlobalInfo(const QString& name, const QStringList& lines)
{
    TDocStorage globalInfo(FPapers->Root(), QStringLiteral("GlobalInfo"), true);
    // Declared after its storage, so the stream is closed first when the function ends.
    TDocStream stream(globalInfo, name, vcl::fmCreate);
    StringListOf(lines)->SaveToStream(stream);
}

void TPaperDatabaseFixture::SetMasterLists(const QStringList& makers, const QStringList& groups)
{
    FPapers->GetCompanyList().Assign(StringListOf(makers).get());
    FPapers->GetGroupList().Assign(StringListOf(groups).get());
}

QStringList LinesOf(const vcl::TStrings& strings)
{
    QStringList lines;
    for (int i = 0; i < strings.Count(); ++i)
        lines << strings.Strings(i);
    return lines;
}

std::unique_ptr<vcl::TStringList> StringListOf(const QStringList& lines)
{
    auto strings = std::make_unique<vcl::TStringList>();
    for (const QString& line : lines)
        strings->Add(line);
    return strings;
}
