/*
 * Splits a source line at spaces into file, size, kind and shape, and leaves the remaining words
 * to the TLineSettings base. Blank and comment lines give no drawing. Kind and shape are kept as
 * written and checked only when the picture is painted.
 */
#include "app/tools/materials/Drawing.h"

#include "app/tools/materials/SourceText.h"

#include <QRegularExpression>
#include <QStringList>

std::optional<TDrawing> TDrawing::Read(const TSourceText& source, const TSourceLine& line)
{
    const QStringList words = line.Text.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || words[0].startsWith(u'#'))
        return std::nullopt;
    return TDrawing(source, line, words);
}

TDrawing::TDrawing(const TSourceText& source, const TSourceLine& line, const QStringList& words)
    : TLineSettings(source, line, words, 4)
{
    // The base has already run, but its loop from word 4 does nothing on a short line, so this is
    // the message reported.
    if (words.size() < 4)
        Fail(QStringLiteral("a drawing needs a file, a size, a kind and a shape"));
    // Neither side may start with a zero: 160x160 passes, 0x160 fails.
    static const QRegularExpression sizePattern(QStringLiteral("^([1-9][0-9]*)x([1-9][0-9]*)$"));
    const QRegularExpressionMatch size = sizePattern.match(words[1]);
    if (!size.hasMatch())
        Fail(QStringLiteral("\"%1\" is no size (width x height)").arg(words[1]));
    FFile = words[0];
    FSize = QSize(size.captured(1).toInt(), size.captured(2).toInt());
    FKind = words[2];
    FShape = words[3];
}
