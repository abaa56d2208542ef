#pragma once
// A template catalogue in a program folder: Data\Template\Template.dat (CP932, CR LF), its ID
// list and small template documents (free papers, one rectangle per face with objects, its
// left edge telling the face apart).
//   [CD]      "ディスク" Disc:  a.vxt faces 0, 1 (left 100, 110); b.vxt face 0 (200);
//                               empty.vxt one face without objects
//             "シンプル" Simple: c.vxt face 0 square (300), face 1 landscape (310)
//             "空"       Empty:  a folder that is not there
//   [CDCover] "ジャケット" Cover: d.vxt one landscape face (400)
//   [*]       "すべて"   Disc
// IDs: a 0,0 T001; a 0,1 T002; c 0,1 T005 (a face that fits no square face); T009 a file
// that is not there. Faces are 1200 x 1200 (landscape 1300 x 1000).

#include "document/creator/ULOCreator.h"
#include "document/draw/UDOList.h"
#include "document/label/ULabelData.h"
#include "document/objects/ULORect.h"
#include "document/papers/UPaperInfo.h"

#include "materials/UTemplateList.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <vector>

struct TTemplateTestFace {
    QString Purpose;
    int Width;
    int Height;
    // The left edge of the face's rectangle; 0 leaves the face without objects.
    int Left = 0;
};

// A document of one sheet per face list at the system path.
inline void WriteTemplateDocument(const QString& systemPath, const std::vector<std::vector<TTemplateTestFace>>& sheets)
{
    RegisterPaperClasses();
    RegisterLayoutObjectClasses();
    RegisterLabelDataClasses();
    TLabelData document(nullptr);
    for (size_t s = 0; s < sheets.size(); ++s) {
        if (s > 0)
            document.NewSheet();
        TFreePaperInfo paper(nullptr);
        paper.SetPaperName(QStringLiteral("試験用紙"));
        paper.SetWidth(2100);
        paper.SetHeight(2970);
        for (const TTemplateTestFace& shape : sheets[s]) {
            TFaceItem* face = paper.Faces()->Add();
            face->SetWidth(shape.Width);
            face->SetHeight(shape.Height);
            face->SetFacePurpose(shape.Purpose);
        }
        document.SetPaperInfo(&paper);
        for (size_t f = 0; f < sheets[s].size(); ++f) {
            TDOList list;
            if (sheets[s][f].Left > 0) {
                auto* box = new TLORect(nullptr);
                box->SetLogRect({sheets[s][f].Left, 10, sheets[s][f].Left + 200, 100});
                list.Add(box);
            }
            document.WriteFace(static_cast<int>(f), list);
            list.FreeObjects();
        }
    }
    QDir().mkpath(QFileInfo(systemPath).path());
    document.SaveToFile(vcl::FromNativePath(systemPath));
}

// The entries as "file sheet,face", with " whole" for a whole-file entry.
inline QStringList TemplateEntries(const TTemplateList& list)
{
    QStringList entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TTemplateInfo* info = list.GetItem(i);
        entries << QStringLiteral("%1 %2,%3%4")
                       .arg(vcl::ExtractFileName(info->FileName))
                       .arg(info->SheetNo)
                       .arg(info->FaceNo)
                       .arg(info->WholeFile ? QStringLiteral(" whole") : QString());
    }
    return entries;
}

inline void WriteTemplateCatalogue(const QString& programFolder, bool withIDs = true)
{
    const QDir root(programFolder);
    root.mkpath(QStringLiteral("Data/Template"));
    const auto write = [&root](const QString& name, const QStringList& lines) {
        QFile file(root.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(vcl::ToCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    };
    write(QStringLiteral("Data/Template/Template.dat"),
          {"[CD]", "Name=ディスク,シンプル,空", "Dir=Disc,Simple,Empty", "[CDCover]", "Name=ジャケット", "Dir=Cover",
           "[*]", "Name=すべて", "Dir=Disc"});
    if (withIDs)
        write(QStringLiteral("Data/Template/Template.ids"),
              {"[Data\\Template\\Disc]", "a,0,0=T001", "a,0,1=T002", "[Data\\Template\\Simple]", "c,0,1=T005",
               "gone,0,0=T009"});
    const auto path = [&root](const char* name) { return root.filePath(QStringLiteral("Data/Template/") + QLatin1String(name)); };
    WriteTemplateDocument(path("Disc/a.vxt"), {{{"CD", 1200, 1200, 100}, {"CD", 1200, 1200, 110}}});
    WriteTemplateDocument(path("Disc/b.vxt"), {{{"CD", 1200, 1200, 200}}});
    WriteTemplateDocument(path("Disc/empty.vxt"), {{{"CD", 1200, 1200}}});
    WriteTemplateDocument(path("Simple/c.vxt"), {{{"CD", 1200, 1200, 300}, {"CD", 1300, 1000, 310}}});
    WriteTemplateDocument(path("Cover/d.vxt"), {{{"CDCover", 1300, 1000, 400}}});
}
