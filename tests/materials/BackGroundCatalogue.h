#pragma once
// A background catalogue in a program folder: Data\BackGrnd\BackGrnd.dat (CP932, CR LF)
// with its ID list and pictures.
//   entry 0 "ディスク" [CD]: sub-genres "グラデーション" (Grad: g1.png, g2.png, a text file)
//                           and "パターン" (Pat: p1.png, tiled)
//   entry 1 "ジャケット" [CDCover,CDCaseTray]: no sub-genres, its own folder Plain (a.png)
//   entry 2 "その他" [*]: one sub-genre "ソフト" whose folder is missing
// IDs: g1 B001, g2 B002, p1 B003, and B009 for a picture that is not there.

#include "platform/core/Cp932.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringList>

inline void WriteBackGroundCatalogue(const QString& programFolder)
{
    const QDir root(programFolder);
    root.mkpath(QStringLiteral("Data/BackGrnd"));
    const auto write = [&root](const QString& name, const QStringList& lines) {
        QFile file(root.filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(vcl::ToCp932(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    };
    write(QStringLiteral("Data/BackGrnd/BackGrnd.dat"),
          {"[CD]", "Caption=ディスク", "SubGenre1=グラデーション,Data\\BackGrnd\\Grad",
           "SubGenre2=パターン,Data\\BackGrnd\\Pat,1", "[CDCover,CDCaseTray]", "Caption=ジャケット",
           "Genre=Data\\BackGrnd\\Plain", "[*]", "Caption=その他", "SubGenre1=ソフト,Data\\BackGrnd\\Soft"});
    write(QStringLiteral("Data/BackGrnd/BackGrnd.ids"),
          {"[Data\\BackGrnd\\Grad]", "g1=B001", "g2=B002", "[Data\\BackGrnd\\Pat]", "p1=B003", "gone=B009"});
    int hue = 0;
    for (const char* picture : {"Grad/g1.png", "Grad/g2.png", "Pat/p1.png", "Plain/a.png"}) {
        const QString path = root.filePath(QStringLiteral("Data/BackGrnd/") + QString::fromLatin1(picture));
        root.mkpath(QFileInfo(path).path());
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(QColor::fromHsv(hue += 70, 160, 230));
        image.save(path);
    }
    write(QStringLiteral("Data/BackGrnd/Grad/readme.txt"), {"not a picture"});
}
