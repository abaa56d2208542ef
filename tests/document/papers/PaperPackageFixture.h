#pragma once
// Paper databases made in code for the update tests: read-only or the user's matrix papers
// with their "ExtraInfos" records, the version record, the lists and a "GlobalInfo" text.

#include "document/papers/PaperPackages.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "foundation/UDocFile.h"

#include "platform/core/FileStream.h"
#include "platform/core/StringList.h"

#include <QString>

#include <vector>

struct TPackagePaper {
    QString Name;
    bool ReadOnly = true;
    QString Maker = QStringLiteral("メーカー");
    int Width = 2100;
    int Height = 2970;
    int Columns = 2;
    int Rows = 3;
};

inline void StorePackagePaper(TPapersV2& papers, const TPackagePaper& test)
{
    TMatrixPaperInfo paper(nullptr);
    paper.SetPaperName(test.Name);
    paper.SetGroupName(QStringLiteral("G1"));
    paper.SetReadOnly(test.ReadOnly);
    paper.SetWidth(test.Width);
    paper.SetHeight(test.Height);
    paper.SetFaceCountX(test.Columns);
    paper.SetFaceCountY(test.Rows);
    paper.SetFaceWidth(600);
    paper.SetFaceHeight(400);
    papers.StorePaper(paper);
    TExPaperInfo info(nullptr);
    info.SetPaperName(test.Name);
    info.SetCompany(test.Maker);
    papers.StoreExtraPaperInfo(QStringLiteral("ExtraInfos"), info);
}

// Writes a database of the papers at edition Pattern as FileName, with the maker and
// group lists and "GlobalInfo\PrinterSetting" naming the edition.
inline void WritePackageDatabase(const QString& fileName, const std::vector<TPackagePaper>& papers, int pattern)
{
    RegisterPaperClasses();
    TPapersV2 database(fileName, false, false);
    AddPaperStores(database);
    for (const TPackagePaper& paper : papers)
        StorePackagePaper(database, paper);
    TPaperUpdate edition(nullptr);
    edition.SetPPRNo(pattern);
    edition.SetLastUpdate(38061.5);
    database.SetUpdateInfo(edition);
    database.GetCompanyList().Add(QStringLiteral("メーカー"));
    database.GetGroupList().Add(QStringLiteral("G1"));
    TDocStorage globalInfo(database.Root(), QStringLiteral("GlobalInfo"), true);
    TDocStream stream(globalInfo, QStringLiteral("PrinterSetting"), vcl::fmCreate);
    vcl::TStringList lines;
    lines.Add(QStringLiteral("edition=%1").arg(pattern));
    lines.SaveToStream(stream);
    database.Save();
}
