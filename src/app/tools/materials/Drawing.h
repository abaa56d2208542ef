#pragma once
// One drawing line of a picture source: the file to write (below the program folder),
// its size, the painter kind, the shape and the settings (LineSettings.h):
//   Data/Illust/OnePoint/Star01.bmp 160x160 figure star fill=FF0000 line=000000
// A missing size or shape fails, naming the source line.

#include "app/tools/materials/LineSettings.h"

#include <QSize>
#include <QString>

#include <optional>

class TDrawing : public TLineSettings {
public:
    // The drawing of Line; none for blank lines and "#" comments.
    static std::optional<TDrawing> Read(const TSourceText& source, const TSourceLine& line);

    const QString& File() const { return FFile; }
    QSize Size() const { return FSize; }
    const QString& Kind() const { return FKind; }
    const QString& Shape() const { return FShape; }

private:
    TDrawing(const TSourceText& source, const TSourceLine& line, const QStringList& words);

    QString FFile;
    QSize FSize;
    QString FKind;
    QString FShape;
};
