#pragma once
// The template designs of "designs.txt": each design names its template file and design
// genre, and lays out, in thousandths of the face, one list of objects for disc faces
// and one for rectangular faces (covers and trays), bottom-most first:
//   design Simple01.vxt 1
//   layout disc
//   back Data/BackGrnd/CD/Gradation/CDG01.jpg
//   shape ellipse 100 100 900 900 fill=FFFFFF line=203060 width=8
//   illust Data/Illust/OnePoint/Star01.bmp 430 120 140
//   text タイトル 150 620 850 720 size=70 color=203060
// "back" takes a background picture (tile=1 to tile it); "shape" a rect, roundrect or
// ellipse by its corners with fill, line colour and width (in thousandths); "illust" an
// illustration by its left, top and width (its height follows the picture); "text" a
// wizard text by its caption (which is its text too) and corners, the font height in
// thousandths of the face height; lines=N makes it N numbered lines (a track list).

#include <QColor>
#include <QRect>
#include <QString>

#include <map>
#include <vector>

class TSourceText;

enum class TDesignItemKind { Back, Shape, Illust, Text };

struct TDesignItem {
    TDesignItemKind Kind = TDesignItemKind::Back;
    QString Name;   // shape name, picture file below the program folder or caption
    QRect Box;      // thousandths of the face; an illustration's height is 0
    QColor Fill;
    QColor Line;
    int LineWidth = 0;
    int FontSize = 0;
    int Lines = 1;
    bool Tile = false;
    int SourceLine = 0;
};

struct TDesign {
    QString File;
    int Genre = 0;
    // By layout name: "disc" or "rect".
    std::map<QString, std::vector<TDesignItem>> Layouts;
};

std::vector<TDesign> ReadDesigns(const TSourceText& source);
