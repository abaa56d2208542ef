/*
 * Reads design lines top down into a list of designs, each holding its objects by layout name.
 * ReadDesigns tracks the current design and layout and hands object lines to ReadItem, which takes
 * the fixed positions by index and the rest as key=value settings. The order counts: a design
 * line, then a layout line, then objects. Bad input ends the read through Fail, so no partial list
 * comes back.
 */
#include "app/tools/materials/DesignSource.h"

#include "app/tools/materials/LineSettings.h"
#include "app/tools/materials/SourceText.h"

#include <QStringList>

namespace {

int Thousandths(const TLineSettings& settings, const QString& word)
{
    bool ok = false;
    const int value = word.toInt(&ok);
    if (!ok || value < 0 || value > 1000)
        settings.Fail(QStringLiteral("\"%1\" is no position in thousandths of the face").arg(word));
    return value;
}

QRect Corners(const TLineSettings& settings, const QStringList& words)
{
    // A QRect made from two points includes the second one, hence the minus one: 100 and 900 give
    // a width of 800. Equal corners give a width of 0 and fail as empty.
    const QRect box(QPoint(Thousandths(settings, words[2]), Thousandths(settings, words[3])),
                    QPoint(Thousandths(settings, words[4]) - 1, Thousandths(settings, words[5]) - 1));
    if (box.isEmpty())
        settings.Fail(QStringLiteral("the corners make no box"));
    return box;
}

TDesignItem ReadItem(const TLineSettings& settings, const QStringList& words)
{
    TDesignItem item;
    const QString& kind = words[0];
    // The count includes the kind word itself and guards the indexing below; an unknown kind gets
    // 6 here and is refused by the next check.
    const qsizetype positions = kind == u"back" ? 2 : kind == u"illust" ? 5 : 6;
    if (words.size() < positions || (kind != u"back" && kind != u"shape" && kind != u"illust" && kind != u"text"))
        settings.Fail(QStringLiteral("not a design line"));
    item.Name = words[1];
    if (kind == u"back") {
        item.Kind = TDesignItemKind::Back;
        item.Tile = settings.Number(QStringLiteral("tile"), 0) != 0;
    } else if (kind == u"illust") {
        item.Kind = TDesignItemKind::Illust;
        const int left = Thousandths(settings, words[2]);
        item.Box = QRect(left, Thousandths(settings, words[3]), Thousandths(settings, words[4]), 0);
    } else if (kind == u"shape") {
        item.Kind = TDesignItemKind::Shape;
        if (item.Name != u"rect" && item.Name != u"roundrect" && item.Name != u"ellipse")
            settings.Fail(QStringLiteral("a design shape is a rect, roundrect or ellipse"));
        item.Box = Corners(settings, words);
        // Without a fill setting the colour stays invalid, which keeps "no fill" apart from a
        // chosen colour.
        item.Fill = settings.Colour(QStringLiteral("fill"), QColor());
        item.Line = settings.Colour(QStringLiteral("line"), Qt::black);
        item.LineWidth = settings.Number(QStringLiteral("width"), 0);
    } else {
        item.Kind = TDesignItemKind::Text;
        item.Box = Corners(settings, words);
        item.FontSize = settings.Number(QStringLiteral("size"), 60);
        item.Lines = std::max(1, settings.Number(QStringLiteral("lines"), 1));
        item.Fill = settings.Colour(QStringLiteral("color"), Qt::black);
    }
    // Comes last because the getters above mark their keys as asked for; tile=1 on a text line
    // fails here.
    settings.CheckAllKeysUsed(kind);
    return item;
}

} // namespace

std::vector<TDesign> ReadDesigns(const TSourceText& source)
{
    std::vector<TDesign> designs;
    std::vector<TDesignItem>* layout = nullptr;
    for (const TSourceLine& line : source.Lines()) {
        const QStringList words = line.Text.split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty() || words[0].startsWith(u'#'))
            continue;
        if (words[0] == u"design") {
            bool ok = words.size() == 3 && words[1].endsWith(QStringLiteral(".vxt"));
            const int genre = ok ? words[2].toInt(&ok) : 0;
            if (!ok || genre < 1)
                source.Fail(line, QStringLiteral("a design is its .vxt file and its genre number"));
            designs.push_back({words[1], genre, {}});
            // The pointer leads into an earlier design, which push_back may have moved; clearing
            // it also makes the new design name its own layout first.
            layout = nullptr;
        } else if (words[0] == u"layout") {
            if (designs.empty() || words.size() != 2 || (words[1] != u"disc" && words[1] != u"rect"))
                source.Fail(line, QStringLiteral("a layout of a design is disc or rect"));
            layout = &designs.back().Layouts[words[1]];
        } else {
            if (!layout)
                source.Fail(line, QStringLiteral("an object before its layout"));
            // Must match the position counts in ReadItem. A line that is too short yields no
            // settings and is refused there.
            const qsizetype settingsFrom = words[0] == u"back" ? 2 : words[0] == u"illust" ? 5 : 6;
            layout->push_back(ReadItem(TLineSettings(source, line, words, settingsFrom), words));
            layout->back().SourceLine = line.Number;
        }
    }
    return designs;
}
