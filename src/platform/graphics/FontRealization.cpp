/*
 * Works out which face, pixel size and metrics a TLogFont means at a given scale, then makes glyph
 * outlines on request. RealizeFont looks for a matching entry in its list and constructs a
 * TRealizedFont only when there is none. The constructor settles what the glyphs depend on: em
 * size, width scale and the flags for synthetic styles and vertical text. Glyph and GlyphByIndex
 * then call MakeGlyph once per key and keep the result.
 */
#include "platform/graphics/FontRealization.h"

#include "platform/graphics/FontSubstitution.h"
#include "platform/graphics/FontVerticalForms.h"

#include <QFont>
#include <QTransform>
#include <QPainterPathStroker>

#include <cmath>
#include <list>

namespace vcl {

namespace {

// Characters that vertical faces draw upright: the full-width and wide ones.
bool IsWide(char32_t c)
{
    // U+3042 and the full-width letter U+FF21 count as wide; half-width katakana, from U+FF61 on,
    // do not.
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

} // namespace

TRealizedFont::TRealizedFont(const TLogFont& logFont, double scaleX, double scaleY) : FLogFont(logFont)
{
    QFont font(FamilyOfFace(logFont.lfFaceName, &FVertical));
    // Without font merging the glyph indexes all refer to this one face, which FRaw relies on.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    font.setHintingPreference(QFont::PreferNoHinting);
    const bool bold = logFont.lfWeight >= 600;
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.lfItalic != 0);
    font.setPixelSize(100);
    const QRawFont probe = QRawFont::fromFont(font);
    // Cell height per pixel of em, measured at 100 pixels. With a ratio of 1.25 and a scale of 1,
    // lfHeight 20 asks for a cell of 20 and gives an em of 16, while lfHeight -20 gives an em of
    // 20. Zero gives 12 whatever the scale.
    const double unitCell = probe.isValid() ? (probe.ascent() + probe.descent()) / 100.0 : 1.0;
    const double height = std::abs(logFont.lfHeight * scaleY);
    double em;
    if (logFont.lfHeight < 0)
        em = height;
    else if (logFont.lfHeight > 0)
        em = height / unitCell;
    else
        em = 12;
    FEm = std::max(1, static_cast<int>(std::lround(em)));
    FRaw = probe;
    FRaw.setPixelSize(FEm);
    if (FVertical)
        FVerticalForms = std::make_unique<TVerticalForms>(FRaw);
    // Asks what the matched face really is: a face that is already bold must not be thickened a
    // second time.
    FSynthBold = bold && FRaw.weight() < QFont::DemiBold;
    FSynthItalic = logFont.lfItalic && FRaw.style() == QFont::StyleNormal;
    FAscent = static_cast<int>(std::lround(FRaw.ascent()));
    FDescent = static_cast<int>(std::lround(FRaw.descent()));
    if (logFont.lfHeight > 0) {
        // A cell height asks for exactly that many pixels from ascent to descent.
        const int cell = std::max(1, static_cast<int>(std::lround(height)));
        // With a cell of 16, an ascent of 14 leaves a descent of 2; an ascent of 18 leaves 0 and
        // is itself cut to 16.
        FDescent = std::max(0, cell - FAscent);
        if (FAscent > cell)
            FAscent = cell;
    }
    FExternalLeading = std::max(0, static_cast<int>(std::lround(FRaw.leading())));
    FAveCharWidth = std::max(1, static_cast<int>(std::lround(FRaw.averageCharWidth())));
    FMaxCharWidth = std::max(1, static_cast<int>(std::lround(FRaw.maxCharWidth())));
    if (logFont.lfWidth != 0) {
        // Needs the natural average width, so it runs before the next line replaces it. At a scale
        // of 1, lfWidth 10 over an average of 8 gives 1.25, and a maximum of 16 becomes 20. The
        // average is at least 1, so the division is defined.
        FWidthScale = std::abs(logFont.lfWidth * scaleX) / FAveCharWidth;
        FAveCharWidth = std::max(1, static_cast<int>(std::lround(FAveCharWidth * FWidthScale)));
        FMaxCharWidth = std::max(1, static_cast<int>(std::lround(FMaxCharWidth * FWidthScale)));
    }
    FUnderlinePosition = FRaw.underlinePosition();
    FLineThickness = std::max(1.0, std::round(FRaw.lineThickness()));
    FStrikeOutPosition = FRaw.xHeight() / 2.0 + FLineThickness / 2.0;
}

TGlyphInfo TRealizedFont::MakeGlyph(uint32_t index, bool turn)
{
    TGlyphInfo glyph;
    QPainterPath outline = FRaw.pathForGlyph(index);
    const QList<QPointF> advances = FRaw.advancesForGlyphIndexes(QList<quint32>{index});
    double advance = advances.isEmpty() ? 0.0 : advances.front().x();
    QTransform shape;
    if (FWidthScale != 1.0)
        shape.scale(FWidthScale, 1.0);
    // Up is negative y, so a point 10 above the baseline moves 2 to the right. Qt applies the
    // operation added last first, so the slant is widened along with the glyph.
    if (FSynthItalic)
        shape.shear(-0.2, 0);
    outline = shape.map(outline);
    advance *= FWidthScale;
    if (FSynthBold && !outline.isEmpty()) {
        QPainterPathStroker stroker;
        // The stroke straddles the outline, so each side grows by half its width: at an em of 60
        // it is 2 wide and adds 1 pixel per side. Coming after the scaling, the added weight does
        // not depend on FWidthScale.
        stroker.setWidth(std::max(1.0, FEm / 30.0));
        stroker.setJoinStyle(Qt::RoundJoin);
        outline = outline.united(stroker.createStroke(outline));
    }
    glyph.Advance = static_cast<int>(std::lround(advance)) + (FSynthBold ? 1 : 0);
    if (turn) {
        // A quarter turn counter-clockwise about the centre of the glyph's cell.
        const QPointF centre(glyph.Advance / 2.0, (FDescent - FAscent) / 2.0);
        // Read the steps from the bottom up: the centre moves to the origin, the glyph turns, and
        // the centre moves back.
        QTransform t;
        t.translate(centre.x(), centre.y());
        t.rotate(-90);
        t.translate(-centre.x(), -centre.y());
        outline = t.map(outline);
    }
    outline.setFillRule(Qt::WindingFill);
    glyph.Outline = outline;
    glyph.Ink = outline.boundingRect();
    return glyph;
}

const TGlyphInfo& TRealizedFont::Glyph(char32_t ch)
{
    auto it = FByChar.find(ch);
    if (it != FByChar.end())
        return it->second;
    // Vertical faces stand full-width characters and the face's vertical forms upright;
    // everything else keeps the baseline's direction, turned with the line.
    if (FVerticalForms) {
        // A result of 0 means there is no vertical form for ch, and the ordinary lookup below
        // takes over.
        if (const uint32_t vertical = FVerticalForms->VerticalGlyph(ch))
            return FByChar.emplace(ch, MakeGlyph(vertical, true)).first->second;
    }
    QString text;
    // Code points above U+FFFF take a surrogate pair in UTF-16: U+20000 becomes D840 DC00.
    if (ch > 0xFFFF) {
        text.append(QChar::highSurrogate(ch));
        text.append(QChar::lowSurrogate(ch));
    } else {
        text.append(QChar(static_cast<char16_t>(ch)));
    }
    const QList<quint32> indexes = FRaw.glyphIndexesForString(text);
    const uint32_t index = indexes.isEmpty() ? 0 : indexes.front();
    // References into an unordered_map survive later insertions, so a returned glyph lasts as long
    // as this font object.
    return FByChar.emplace(ch, MakeGlyph(index, FVertical && IsWide(ch))).first->second;
}

const TGlyphInfo& TRealizedFont::GlyphByIndex(uint32_t index)
{
    // Kept apart from FByChar because index 65 and character 65 are different keys. The glyph is
    // not turned, even in a vertical face.
    auto it = FByIndex.find(index);
    if (it != FByIndex.end())
        return it->second;
    return FByIndex.emplace(index, MakeGlyph(index, false)).first->second;
}

// The reference holds until 16 other entries have been used more recently on this thread, so don't
// keep it for long. Glyph lookups change the object without a lock, so it must stay on its thread.
TRealizedFont& RealizeFont(const TLogFont& logFont, double scaleX, double scaleY)
{
    struct TEntry {
        TLogFont Font;
        double ScaleX, ScaleY;
        std::unique_ptr<TRealizedFont> Realized;
    };
    // A few recently used fonts per thread, the most recent first.
    thread_local std::list<TEntry> cache;
    // Absolute values let a mirrored DC share the entry of an upright one.
    const double sx = std::abs(scaleX), sy = std::abs(scaleY);
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        if (it->Font == logFont && it->ScaleX == sx && it->ScaleY == sy) {
            // splice relinks the node without moving the font, so references handed out earlier
            // still hold.
            cache.splice(cache.begin(), cache, it);
            return *cache.front().Realized;
        }
    }
    cache.push_front({logFont, sx, sy, std::make_unique<TRealizedFont>(logFont, sx, sy)});
    if (cache.size() > 16)
        cache.pop_back();
    return *cache.front().Realized;
}

} // namespace vcl
