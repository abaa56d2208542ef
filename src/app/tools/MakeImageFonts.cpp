// Draws the glyph pictures of the image fonts the program ships from their descriptions
// (data/fonts/ImageFonts.txt): for each font section a folder of the 64 glyphs, in glyph
// order, as 24-bit BMP files 00.bmp .. 63.bmp on the transparent colour $F0F0F0. The
// letters are outlines of an installed face: a drop shadow, an outline band, a vertical
// gradient fill and a thin highlight inside the edge. Edges against the transparent
// colour are hard (no pixel mixes with it), so nothing of it shows round the letters.
// Usage: make_image_fonts <description file> <output folder>   (needs a GUI platform;
// the build runs it on the offscreen one)

#include "platform/core/NativePath.h"
#include "platform/graphics/Bitmap.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

const QString Glyphs = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!?");
const QColor TransparentColor(0xF0, 0xF0, 0xF0);
// Letters are cut at this size first and then scaled to the picture height.
constexpr qreal ReferenceSize = 200;
// Room left of and right of each letter's outline and shadow.
constexpr int SideBearing = 2;

struct TFontStyle {
    QString Folder;
    QString Face;
    int Height = 96;
    QColor FillTop, FillBottom, Highlight, Outline, Shadow;
    int OutlineWidth = 4;
    int ShadowOffset = 4;
};

QColor ColorValue(const QString& key, const QString& value)
{
    const QColor color = QColor::fromString(value);
    if (!color.isValid())
        throw std::runtime_error(QStringLiteral("%1: no colour \"%2\"").arg(key, value).toStdString());
    return color;
}

int IntegerValue(const QString& key, const QString& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < 0)
        throw std::runtime_error(QStringLiteral("%1: no number \"%2\"").arg(key, value).toStdString());
    return number;
}

void SetValue(TFontStyle& style, const QString& key, const QString& value)
{
    if (key == u"Face")
        style.Face = value;
    else if (key == u"Height")
        style.Height = IntegerValue(key, value);
    else if (key == u"FillTop")
        style.FillTop = ColorValue(key, value);
    else if (key == u"FillBottom")
        style.FillBottom = ColorValue(key, value);
    else if (key == u"Highlight")
        style.Highlight = ColorValue(key, value);
    else if (key == u"Outline")
        style.Outline = ColorValue(key, value);
    else if (key == u"OutlineWidth")
        style.OutlineWidth = IntegerValue(key, value);
    else if (key == u"Shadow")
        style.Shadow = ColorValue(key, value);
    else if (key == u"ShadowOffset")
        style.ShadowOffset = IntegerValue(key, value);
    else
        throw std::runtime_error(QStringLiteral("unknown key \"%1\"").arg(key).toStdString());
}

// The sections of the description file; ";" begins a comment line.
std::vector<TFontStyle> ReadStyles(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(QStringLiteral("cannot read %1").arg(fileName).toStdString());
    std::vector<TFontStyle> styles;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            styles.emplace_back();
            styles.back().Folder = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (styles.empty() || equals < 0)
            throw std::runtime_error(QStringLiteral("not a setting: %1").arg(line).toStdString());
        SetValue(styles.back(), line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return styles;
}

// The outline of one letter at the reference size, its baseline at y = 0.
QPainterPath LetterPath(const QFont& font, QChar letter)
{
    QPainterPath path;
    path.addText(0, 0, font, QString(letter));
    return path;
}

// The letter drawn over a transparent image, its fill shading from the top of the
// font's letters (Top) to the baseline.
QImage DrawLetter(const TFontStyle& style, const QPainterPath& path, qreal top, qreal baseline, int width)
{
    QImage image(width, style.Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen outline(style.Outline, 2.0 * style.OutlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QPen shadow(style.Shadow, outline.widthF(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    painter.strokePath(path.translated(style.ShadowOffset, style.ShadowOffset), shadow);
    painter.fillPath(path.translated(style.ShadowOffset, style.ShadowOffset), style.Shadow);
    painter.strokePath(path, outline);
    QLinearGradient fill(0, top, 0, baseline);
    fill.setColorAt(0, style.FillTop);
    fill.setColorAt(1, style.FillBottom);
    painter.fillPath(path, fill);
    // The highlight: a thin line whose outer half the clip to the letter cuts off.
    painter.setClipPath(path);
    painter.strokePath(path, QPen(style.Highlight, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.end();
    return image;
}

// The picture: covered pixels opaque in their own colour, the rest the transparent colour.
void SaveGlyph(const QImage& letter, const QString& fileName)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(letter.width(), letter.height());
    for (int y = 0; y < letter.height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < letter.width(); ++x) {
            const QRgb pixel = qUnpremultiply(letter.pixel(x, y));
            const bool covered = qAlpha(pixel) >= 128;
            QColor color = covered ? QColor(qRed(pixel), qGreen(pixel), qBlue(pixel)) : TransparentColor;
            // A letter pixel that happens to have the transparent colour is made a step darker.
            if (covered && color == TransparentColor)
                color = color.darker(101);
            row[3 * x] = static_cast<uint8_t>(color.blue());
            row[3 * x + 1] = static_cast<uint8_t>(color.green());
            row[3 * x + 2] = static_cast<uint8_t>(color.red());
        }
    }
    bitmap.SaveToFile(vcl::FromNativePath(fileName));
}

void MakeFont(const TFontStyle& style, const QString& outputFolder)
{
    QFont font(style.Face);
    font.setPixelSize(static_cast<int>(ReferenceSize));
    font.setStyleStrategy(QFont::NoFontMerging);
    if (QRawFont::fromFont(font).familyName() != style.Face)
        throw std::runtime_error(QStringLiteral("face \"%1\" is not installed").arg(style.Face).toStdString());

    // Every letter of the font shares one scale and one baseline: the ink of all of them
    // together, with the outline and the shadow, fills the picture height.
    std::vector<QPainterPath> paths;
    QRectF all;
    for (const QChar letter : Glyphs) {
        paths.push_back(LetterPath(font, letter));
        all = all.united(paths.back().boundingRect());
    }
    const int rim = style.OutlineWidth + 1;
    const qreal scale = (style.Height - 2 * rim - style.ShadowOffset) / all.height();
    const qreal baseline = rim - all.top() * scale;

    const QString folder = QDir(outputFolder).filePath(style.Folder);
    if (!QDir().mkpath(folder))
        throw std::runtime_error(QStringLiteral("cannot make %1").arg(folder).toStdString());
    for (size_t i = 0; i < paths.size(); ++i) {
        const QRectF ink = QTransform::fromScale(scale, scale).map(paths[i]).boundingRect();
        const int width = static_cast<int>(std::ceil(ink.width())) + 2 * (rim + SideBearing) + style.ShadowOffset;
        const QPainterPath placed =
            QTransform::fromTranslate(rim + SideBearing - ink.left(), baseline).scale(scale, scale).map(paths[i]);
        const QImage letter = DrawLetter(style, placed, rim, baseline, width);
        SaveGlyph(letter, QDir(folder).filePath(QStringLiteral("%1.bmp").arg(i, 2, 10, QChar(u'0'))));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_image_fonts <description file> <output folder>\n");
        return 2;
    }
    try {
        const std::vector<TFontStyle> styles = ReadStyles(arguments[1]);
        // Fonts dropped from the description go with the old pictures.
        QDir output(arguments[2]);
        if (output.exists() && !output.removeRecursively())
            throw std::runtime_error("cannot clear the output folder");
        for (const TFontStyle& style : styles)
            MakeFont(style, arguments[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_image_fonts: %s\n", e.what());
        return 1;
    }
    return 0;
}
