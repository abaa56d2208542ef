/*
 * Lays out, measures and draws text for a device context, working in device pixels and converting
 * lengths back to logical units for callers. The DC's font is realized at its current scale,
 * UTF-16 text becomes code points, and LayoutRun gives each character an advance. OutputRun then
 * gathers glyphs and bars into one path in the font's rotated frame and passes it to the path
 * being recorded or to the render target. DrawText adds prefix marks, word wrapping and ellipses
 * before those same two steps.
 */
#include "platform/graphics/Text.h"

#include "platform/graphics/Clipping.h"
#include "platform/graphics/FontRealization.h"
#include "platform/graphics/FontSubstitution.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RenderTarget.h"

#include <QTransform>

#include <cmath>
#include <cstring>
#include <numbers>

namespace vcl {

namespace {

const TLogFont& LogFontOf(HDC dc)
{
    // Stands in when no font is selected. It is static because the function returns a reference.
    static const TLogFont none;
    return dc->State.Font ? dc->State.Font->LogFont : none;
}

TRealizedFont& FontOf(HDC dc)
{
    // The scale goes into the realization, so the metrics and advances read from this font are
    // device pixels and need ToLogicalLength before they reach a caller.
    return RealizeFont(LogFontOf(dc), dc->ScaleX(), dc->ScaleY());
}

std::vector<char32_t> CodePoints(QStringView text)
{
    std::vector<char32_t> result;
    result.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair becomes one entry, while an unpaired surrogate is kept as its own
        // value. Indexes into the result therefore count characters, not UTF-16 units.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result.push_back(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            result.push_back(c.unicode());
        }
    }
    return result;
}

int ToDeviceLength(double logical, double scale)
{
    // The absolute scale keeps lengths positive on a mirrored axis. Halves round away from zero: 5
    // at scale 1.5 is 7.5 and becomes 8.
    return static_cast<int>(std::lround(logical * std::abs(scale)));
}

int ToLogicalLength(double device, double scale)
{
    // The scale must not be zero. Rounding makes the trip back inexact: 10 pixels at scale 1.5
    // give 7 logical units.
    return static_cast<int>(std::lround(device / std::abs(scale)));
}

// One line of characters with their advances in device pixels.
struct TRun {
    std::vector<char32_t> Chars;
    // Holds one entry for each entry of Chars; OutputRun walks both with the same index.
    std::vector<int> Advances;
    // The sum of Advances, so it already contains the rounding of each character.
    int Width = 0;
};

// Gives each character its advance from the first source that applies: the caller's dx, the next
// tab stop, or the glyph's own advance plus the DC's extra spacing. A non-null dx needs one entry
// per code point, and a tabStop of 0 treats a tab like any other character.
TRun LayoutRun(HDC dc, TRealizedFont& font, const std::vector<char32_t>& chars, const int* dx, int tabStop)
{
    TRun run;
    run.Chars = chars;
    const int extra = ToDeviceLength(dc->State.TextCharExtra, dc->ScaleX());
    for (size_t i = 0; i < chars.size(); ++i) {
        int advance;
        if (dx)
            advance = ToDeviceLength(dx[i], dc->ScaleX());
        else if (chars[i] == u'\t' && tabStop > 0)
            advance = tabStop - run.Width % tabStop;
        else
            advance = font.Glyph(chars[i]).Advance + extra;
        run.Advances.push_back(advance);
        run.Width += advance;
    }
    return run;
}

// The font's frame placed on the page: its origin (on the baseline) and its turn.
QTransform FrameAt(QPointF origin, double escapement)
{
    // QTransform applies the latest operation first, so points are turned about the baseline
    // origin and then moved. The angle is negated because positive Qt angles turn clockwise when y
    // points down.
    QTransform t;
    t.translate(origin.x(), origin.y());
    t.rotate(-escapement);
    return t;
}

// Draws a laid-out run whose frame origin is Origin; From .. To (character indexes)
// get an underline of their own when To > From.
void OutputRun(HDC dc, TRealizedFont& font, const TRun& run, QPointF origin, const QRegion& clip, bool opaqueCell,
               int underlineFrom = 0, int underlineTo = 0)
{
    const QTransform frame = FrameAt(origin, font.Escapement());
    QPainterPath glyphs;
    // Odd-even filling would open holes where an underline or strike-out bar crosses a glyph.
    glyphs.setFillRule(Qt::WindingFill);
    int pen = 0;
    std::vector<int> positions;
    for (size_t i = 0; i < run.Chars.size(); ++i) {
        positions.push_back(pen);
        const char32_t c = run.Chars[i];
        // Control characters draw nothing but still move the pen by their advance below.
        if (c != u'\t' && c != u'\r' && c != u'\n') {
            const TGlyphInfo& glyph = font.Glyph(c);
            if (!glyph.Outline.isEmpty())
                glyphs.addPath(frame.map(glyph.Outline.translated(pen, 0)));
        }
        pen += run.Advances[i];
    }
    // One extra entry marks the end of the run, so an underline below the last character can read
    // its right edge at underlineTo.
    positions.push_back(pen);
    // Bars are laid out in the unrotated frame and mapped like the glyphs, so they follow the text
    // when it is turned.
    auto bar = [&](double x0, double x1, double y, double thickness) {
        QPainterPath p;
        p.addRect(QRectF(x0, y, x1 - x0, thickness));
        glyphs.addPath(frame.map(p));
    };
    const TLogFont& lf = font.LogFont();
    if (lf.lfUnderline)
        bar(0, run.Width, font.UnderlinePosition(), font.LineThickness());
    if (lf.lfStrikeOut)
        bar(0, run.Width, -font.StrikeOutPosition(), font.LineThickness());
    // A line without a marked character passes -1 as underlineFrom, which must be ruled out before
    // it is used as an index.
    if (underlineFrom >= 0 && underlineTo > underlineFrom)
        bar(positions[static_cast<size_t>(underlineFrom)], positions[static_cast<size_t>(underlineTo)],
            font.UnderlinePosition(), font.LineThickness());

    // While a path is being recorded, the outlines are its only result: neither the background
    // cell nor the text is painted.
    if (dc->State.Path.Recording()) {
        dc->State.Path.AddPainterPath(glyphs);
        return;
    }
    // The background goes first, or it would cover the glyphs. The cell runs from the ascent above
    // the baseline down the full font height and turns with the text.
    if (opaqueCell && run.Width > 0) {
        QPainterPath cell;
        cell.addRect(QRectF(0, -font.Ascent(), run.Width, font.Height()));
        TFillPaint back;
        back.Color = dc->State.BkColor;
        dc->Target().FillPath(frame.map(cell), back, clip);
    }
    dc->Target().FillText(glyphs, dc->State.TextColor, lf.lfQuality != NONANTIALIASED_QUALITY, clip);
}

// The frame origin of a run drawn at the reference point with the DC's alignment.
QPointF AlignedOrigin(HDC dc, const TRealizedFont& font, QPointF reference, int width)
{
    // These are unit vectors along the baseline and down from it, in device space with y downward.
    // At 90 degrees, along is (0, -1) and down is (1, 0), so right-aligning a run of 40 moves its
    // origin 40 pixels down the page.
    const double angle = font.Escapement() * std::numbers::pi / 180.0;
    const QPointF along(std::cos(angle), -std::sin(angle));
    const QPointF down(std::sin(angle), std::cos(angle));
    const uint32_t align = dc->State.TextAlign;
    double shift = 0;
    // TA_CENTER contains the TA_RIGHT bit, and TA_BASELINE contains the TA_BOTTOM bit, so the
    // wider masks must be compared in full before the single bits are tested.
    if ((align & TA_CENTER) == TA_CENTER)
        shift = -width / 2.0;
    else if (align & TA_RIGHT)
        shift = -width;
    // Without a vertical flag the reference point is the top of the cell, and the baseline lies
    // one ascent below it.
    double drop = font.Ascent();
    if ((align & TA_BASELINE) == TA_BASELINE)
        drop = 0;
    else if (align & TA_BOTTOM)
        drop = -font.Descent();
    return reference + along * shift + down * drop;
}

TFixed ToFixed(double v)
{
    // Rounding the whole part down keeps the fraction positive for negative values too: -0.25
    // becomes value -1 and fract 49152, which FromFixed turns back into -0.25.
    const double f = std::floor(v);
    TFixed r;
    r.value = static_cast<int16_t>(f);
    r.fract = static_cast<uint16_t>(std::lround((v - f) * 65536.0) & 0xFFFF);
    return r;
}

double FromFixed(const TFixed& f)
{
    return f.value + f.fract / 65536.0;
}

// Writes an outline as glyph-outline records; the number of bytes it needs.
uint32_t WriteOutline(const QPainterPath& path, bool native, double tolerance, uint8_t* out, uint32_t capacity)
{
    std::vector<uint8_t> bytes;
    auto put = [&bytes](const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
    };
    auto point = [](QPointF p) { return TPointFX{ToFixed(p.x()), ToFixed(p.y())}; };
    int i = 0;
    const int n = path.elementCount();
    while (i < n) {
        if (path.elementAt(i).type != QPainterPath::MoveToElement) {
            ++i;
            continue;
        }
        const QPointF start(path.elementAt(i).x, path.elementAt(i).y);
        // The contour's length is known only after its curves are written, so the header goes in
        // first and its leading field is filled in later. An offset is kept because growing the
        // vector can move its storage.
        const size_t headerAt = bytes.size();
        TTPolygonHeader header;
        header.pfxStart = point(start);
        put(&header, sizeof header);
        QPointF current = start;
        ++i;
        while (i < n && path.elementAt(i).type != QPainterPath::MoveToElement) {
            const QPainterPath::Element e = path.elementAt(i);
            if (e.type == QPainterPath::LineToElement) {
                std::vector<TPointFX> points;
                while (i < n && path.elementAt(i).type == QPainterPath::LineToElement) {
                    const QPointF p(path.elementAt(i).x, path.elementAt(i).y);
                    // A final line back to the start is left out, since these contours close by
                    // themselves. A square drawn as four lines is written as one record of three
                    // points.
                    const bool closing = (i + 1 == n || path.elementAt(i + 1).type == QPainterPath::MoveToElement) &&
                                         p == start;
                    if (!closing)
                        points.push_back(point(p));
                    current = p;
                    ++i;
                }
                if (!points.empty()) {
                    TTPolyCurve curve{TT_PRIM_LINE, static_cast<uint16_t>(points.size())};
                    put(&curve, sizeof curve);
                    put(points.data(), points.size() * sizeof(TPointFX));
                }
                continue;
            }
            // A cubic curve: control, control, end.
            const QPointF c1(e.x, e.y);
            // Qt stores a cubic as three consecutive elements, so the two after e belong to it and
            // i moves past all three.
            const QPointF c2(path.elementAt(i + 1).x, path.elementAt(i + 1).y);
            const QPointF end(path.elementAt(i + 2).x, path.elementAt(i + 2).y);
            i += 3;
            // Recovers the control point of a quadratic curve that was raised to a cubic. From 0
            // to 6 with cubic controls 2 and 4, both estimates are 3. If they differ by more than
            // the tolerance, the curve is no such quadratic and stays cubic, even in native
            // format.
            const QPointF q1 = (3 * c1 - current) / 2, q2 = (3 * c2 - end) / 2;
            if (native && std::abs(q1.x() - q2.x()) <= tolerance && std::abs(q1.y() - q2.y()) <= tolerance) {
                const TPointFX points[2] = {point((q1 + q2) / 2), point(end)};
                TTPolyCurve curve{TT_PRIM_QSPLINE, 2};
                put(&curve, sizeof curve);
                put(points, sizeof points);
            } else {
                const TPointFX points[3] = {point(c1), point(c2), point(end)};
                TTPolyCurve curve{TT_PRIM_CSPLINE, 3};
                put(&curve, sizeof curve);
                put(points, sizeof points);
            }
            current = end;
        }
        const uint32_t cb = static_cast<uint32_t>(bytes.size() - headerAt);
        std::memcpy(bytes.data() + headerAt, &cb, sizeof cb);
    }
    const uint32_t size = static_cast<uint32_t>(bytes.size());
    // Nothing is written unless everything fits; the size returned lets the caller ask with a null
    // buffer and then allocate.
    if (out && capacity >= size)
        std::memcpy(out, bytes.data(), size);
    return size;
}

// The text of one DrawText line after prefix processing, with the marked character.
struct TPrefixedLine {
    QString Text;
    int Marked = -1; // character index (code points) of the "&" character
};

TPrefixedLine StripPrefixes(QStringView line, bool process)
{
    TPrefixedLine result;
    if (!process) {
        result.Text = line.toString();
        return result;
    }
    int chars = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // An ampersand is dropped and marks the character after it, "&&" gives one plain
        // ampersand, and one at the very end stays as text. "A&&B &Cut" becomes "A&B Cut" with
        // Marked 4; a later mark replaces an earlier one.
        if (line[i] == u'&' && i + 1 < line.size()) {
            ++i;
            if (line[i] != u'&')
                result.Marked = chars;
        }
        result.Text.append(line[i]);
        // Counting only the low half of a surrogate pair keeps Marked in step with the indexes
        // CodePoints produces.
        if (!line[i].isHighSurrogate())
            ++chars;
    }
    return result;
}

bool IsBreakableAfter(char32_t c, char32_t next)
{
    // Characters from 0x2E80 up may be parted from either neighbour, so such text wraps without
    // spaces.
    auto wide = [](char32_t x) { return x >= 0x2E80; };
    return c == u' ' || wide(c) || wide(next);
}

} // namespace

bool ExtTextOut(HDC dc, int x, int y, uint32_t options, const TRect* rect, QStringView text, const int* dx)
{
    TRealizedFont& font = FontOf(dc);
    const bool updateCp = dc->State.TextAlign & TA_UPDATECP;
    // With TA_UPDATECP the x and y arguments are ignored and the text starts at the DC's current
    // position.
    const TPoint at = updateCp ? dc->State.CurrentPosition : TPoint{x, y};
    const TRun run = LayoutRun(dc, font, CodePoints(text), dx, 0);
    QRegion clip = dc->EffectiveClip();
    // While a path is recorded, the rectangle neither paints nor clips.
    if (rect && !dc->State.Path.Recording()) {
        const QRegion box(DeviceRectOf(dc, *rect));
        if (options & ETO_OPAQUE) {
            TFillPaint back;
            back.Color = dc->State.BkColor;
            dc->Target().FillRegion(box, back, clip);
        }
        if (options & ETO_CLIPPED)
            clip = clip.intersected(box);
    }
    // When ETO_OPAQUE is given, the cell background is left out even in OPAQUE mode.
    OutputRun(dc, font, run, AlignedOrigin(dc, font, dc->ToDevice(at.X, at.Y), run.Width), clip,
              dc->State.BkMode == OPAQUE && !(options & ETO_OPAQUE));
    if (updateCp) {
        // The position moves along the turned baseline, so the next call continues there. At scale
        // 1, a 30-pixel run at 90 degrees leaves X alone and lowers Y by 30.
        const double angle = font.Escapement() * std::numbers::pi / 180.0;
        dc->State.CurrentPosition =
            TPoint{at.X + ToLogicalLength(run.Width * std::cos(angle), dc->ScaleX()),
                   at.Y - ToLogicalLength(run.Width * std::sin(angle), dc->ScaleY())};
    }
    return true;
}

bool TextOut(HDC dc, int x, int y, QStringView text)
{
    return ExtTextOut(dc, x, y, 0, nullptr, text, nullptr);
}

bool GetTextExtentPoint32(HDC dc, QStringView text, TSize* size)
{
    TRealizedFont& font = FontOf(dc);
    // Tabs are not expanded here, and the font's turn is ignored: the extent is that of the
    // unrotated line, with the full font height even for empty text.
    const TRun run = LayoutRun(dc, font, CodePoints(text), nullptr, 0);
    *size = TSize{ToLogicalLength(run.Width, dc->ScaleX()), ToLogicalLength(font.Height(), dc->ScaleY())};
    return true;
}

bool GetTextMetrics(HDC dc, TTextMetric* tm)
{
    TRealizedFont& font = FontOf(dc);
    const TLogFont& lf = font.LogFont();
    const double sx = dc->ScaleX(), sy = dc->ScaleY();
    *tm = TTextMetric{};
    tm->tmHeight = ToLogicalLength(font.Height(), sy);
    tm->tmAscent = ToLogicalLength(font.Ascent(), sy);
    // Taken as a difference, not converted by itself, so that ascent and descent always add up to
    // the height after rounding.
    tm->tmDescent = tm->tmHeight - tm->tmAscent;
    tm->tmInternalLeading = ToLogicalLength(font.InternalLeading(), sy);
    tm->tmExternalLeading = ToLogicalLength(font.ExternalLeading(), sy);
    tm->tmAveCharWidth = ToLogicalLength(font.AveCharWidth(), sx);
    tm->tmMaxCharWidth = ToLogicalLength(font.MaxCharWidth(), sx);
    tm->tmWeight = font.Weight();
    tm->tmDigitizedAspectX = dc->LogPixelsX();
    tm->tmDigitizedAspectY = dc->LogPixelsY();
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFFFC;
    tm->tmDefaultChar = 0x30FB;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = lf.lfItalic;
    tm->tmUnderlined = lf.lfUnderline;
    tm->tmStruckOut = lf.lfStrikeOut;
    const TFaceInfo* face = FindFace(lf.lfFaceName);
    // A face that FindFace does not know counts as TrueType, and its character set then comes from
    // the logical font.
    const bool trueType = !face || face->TrueType;
    const bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH;
    // Despite its name, TMPF_FIXED_PITCH is set in GDI for variable-pitch fonts.
    tm->tmPitchAndFamily = static_cast<uint8_t>((fixed ? 0 : TMPF_FIXED_PITCH) | (trueType ? TMPF_TRUETYPE | TMPF_VECTOR : 0));
    tm->tmCharSet = face ? face->Charset : (lf.lfCharSet == DEFAULT_CHARSET ? SHIFTJIS_CHARSET : lf.lfCharSet);
    return true;
}

bool GetOutlineTextMetrics(HDC dc, TOutlineTextMetric* otm)
{
    const TFaceInfo* face = FindFace(LogFontOf(dc).lfFaceName);
    // Refused before otm is touched, so the caller's structure keeps its contents on failure.
    if (face && !face->TrueType)
        return false;
    GetTextMetrics(dc, &otm->otmTextMetrics);
    TRealizedFont& font = FontOf(dc);
    const double sy = dc->ScaleY();
    otm->otmEMSquare = static_cast<uint32_t>(font.EmHeight());
    otm->otmAscent = ToLogicalLength(font.Ascent(), sy);
    // These metrics measure upward from the baseline, while the font gives descent and underline
    // position downward, hence the signs: an underline 2 units below the baseline is reported as
    // -2.
    otm->otmDescent = -ToLogicalLength(font.Descent(), sy);
    // Keeps a line that would round to zero at least one unit thick.
    otm->otmsUnderscoreSize = std::max(1, ToLogicalLength(font.LineThickness(), sy));
    otm->otmsUnderscorePosition = -ToLogicalLength(font.UnderlinePosition(), sy);
    otm->otmsStrikeoutSize = otm->otmsUnderscoreSize;
    otm->otmsStrikeoutPosition = ToLogicalLength(font.StrikeOutPosition(), sy);
    return true;
}

bool GetCharABCWidths(HDC dc, char32_t first, char32_t last, TABC* widths)
{
    if (last < first)
        return false;
    TRealizedFont& font = FontOf(dc);
    const double sx = dc->ScaleX();
    for (char32_t c = first; c <= last; ++c) {
        const TGlyphInfo& glyph = font.Glyph(c);
        int a = 0, b = 0;
        // A glyph without ink, such as a space, has zero A and B widths, and its whole advance
        // goes to C.
        if (!glyph.Ink.isEmpty()) {
            a = static_cast<int>(std::floor(glyph.Ink.left()));
            b = static_cast<int>(std::ceil(glyph.Ink.right())) - a;
        }
        TABC& abc = widths[c - first];
        abc.abcA = ToLogicalLength(a, sx);
        abc.abcB = static_cast<uint32_t>(ToLogicalLength(b, sx));
        // C takes the remainder, so the three widths add up to the converted advance: with A 1, B
        // 7 and an advance of 9, C is 1. It is negative when the ink reaches past the advance.
        abc.abcC = ToLogicalLength(glyph.Advance, sx) - abc.abcA - static_cast<int32_t>(abc.abcB);
    }
    return true;
}

uint32_t GetGlyphOutline(HDC dc, uint32_t ch, uint32_t format, TGlyphMetrics* metrics, uint32_t bufferSize,
                         void* buffer, const TMat2* matrix)
{
    // The low four bits select the result; flags such as GGO_GLYPH_INDEX lie above them and are
    // tested separately.
    const uint32_t kind = format & 0x0F;
    if (kind != GGO_METRICS && kind != GGO_NATIVE && kind != GGO_BEZIER)
        return GDI_ERROR;
    TRealizedFont& font = FontOf(dc);
    const TGlyphInfo& glyph = (format & GGO_GLYPH_INDEX) ? font.GlyphByIndex(ch) : font.Glyph(static_cast<char32_t>(ch));
    const TMat2 identity;
    const TMat2& m = matrix ? *matrix : identity;
    // From the font's frame (y downward) to y upward, then the matrix.
    const QTransform toUp(1, 0, 0, -1, 0, 0);
    const QTransform mat(FromFixed(m.eM11), FromFixed(m.eM12), FromFixed(m.eM21), FromFixed(m.eM22), 0, 0);
    // QTransform products apply the left factor first, so the flip to y upward comes before the
    // caller's matrix.
    const QTransform t = toUp * mat;
    const QPainterPath outline = t.map(glyph.Outline);
    const QRectF box = outline.boundingRect();
    if (metrics) {
        const int left = static_cast<int>(std::floor(box.left())), right = static_cast<int>(std::ceil(box.right()));
        // After the flip, y grows upward, so QRectF's top, its smallest y, is the lower edge of
        // the glyph.
        const int bottom = static_cast<int>(std::floor(box.top())), top = static_cast<int>(std::ceil(box.bottom()));
        // A glyph without an outline reports a 1 by 1 box at the origin, while its advance is
        // still filled in below.
        const bool blank = outline.isEmpty();
        metrics->gmBlackBoxX = blank ? 1 : static_cast<uint32_t>(std::max(right - left, 1));
        metrics->gmBlackBoxY = blank ? 1 : static_cast<uint32_t>(std::max(top - bottom, 1));
        metrics->gmptGlyphOrigin = blank ? TPoint{0, 0} : TPoint{left, top};
        const QPointF inc = mat.map(QPointF(glyph.Advance, 0));
        metrics->gmCellIncX = static_cast<int16_t>(std::lround(inc.x()));
        metrics->gmCellIncY = static_cast<int16_t>(std::lround(inc.y()));
    }
    if (kind == GGO_METRICS)
        return 1;
    // The tolerance follows the font size: an em height of 50 allows 0.05. A null buffer is passed
    // with zero capacity, which makes this a size query.
    const uint32_t size = WriteOutline(outline, kind == GGO_NATIVE, font.EmHeight() / 1000.0,
                                       static_cast<uint8_t*>(buffer), buffer ? bufferSize : 0);
    // Metrics are already filled in when a short buffer makes the call fail.
    if (buffer && bufferSize < size)
        return GDI_ERROR;
    return size;
}

// Splits the text into lines, shortens them if asked, then either measures or draws them. Only
// DT_CALCRECT changes rect, moving its right and bottom edges. The return value is the height of
// all lines in logical units.
int DrawText(HDC dc, QStringView text, TRect& rect, uint32_t format)
{
    TRealizedFont& font = FontOf(dc);
    const QRect box = DeviceRectOf(dc, rect);
    const bool single = format & DT_SINGLELINE;
    const int tabStop = (format & DT_EXPANDTABS) ? 8 * font.AveCharWidth() : 0;
    const int lineHeight = font.Height() + ((format & DT_EXTERNALLEADING) ? font.ExternalLeading() : 0);

    // Lines after prefix processing, then word breaks.
    struct TLine {
        TRun Run;
        int Marked = -1;
    };
    std::vector<TLine> lines;
    QList<QStringView> paragraphs;
    if (single) {
        paragraphs << text;
    } else {
        qsizetype start = 0;
        // The loop runs one step past the text so that the last line is added too, which gives
        // empty text one empty line. A CR LF pair counts as one break.
        for (qsizetype i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == u'\n' || text[i] == u'\r') {
                paragraphs << text.mid(start, i - start);
                if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
    }
    for (QStringView paragraph : paragraphs) {
        const TPrefixedLine prefixed = StripPrefixes(paragraph, !(format & DT_NOPREFIX));
        std::vector<char32_t> chars = CodePoints(prefixed.Text);
        if (single)
            std::erase_if(chars, [](char32_t c) { return c == u'\r' || c == u'\n'; });
        int marked = (format & DT_HIDEPREFIX) ? -1 : prefixed.Marked;
        if (!(format & DT_WORDBREAK) || single) {
            lines.push_back({LayoutRun(dc, font, chars, nullptr, tabStop), marked});
            continue;
        }
        size_t begin = 0;
        while (true) {
            // Each pass lays out what remains from begin as a line of its own, so its tab stops
            // count from the new left edge.
            const std::vector<char32_t> rest(chars.begin() + static_cast<ptrdiff_t>(begin), chars.end());
            TRun run = LayoutRun(dc, font, rest, nullptr, tabStop);
            size_t take = rest.size();
            if (run.Width > box.width()) {
                int width = 0;
                size_t lastBreak = 0;
                for (size_t i = 0; i < rest.size(); ++i) {
                    width += run.Advances[i];
                    // Stops at the first overflow once a break is known. Without one it goes on to
                    // the next break, so a word wider than the box stays whole. With advances of
                    // 10 and a box of 50, "aaa bbb" overflows at the second b and is cut after the
                    // space.
                    if (width > box.width() && lastBreak > 0)
                        break;
                    if (i + 1 < rest.size() && IsBreakableAfter(rest[i], rest[i + 1]))
                        lastBreak = i + 1;
                }
                if (lastBreak > 0)
                    take = lastBreak;
            }
            std::vector<char32_t> piece(rest.begin(), rest.begin() + static_cast<ptrdiff_t>(take));
            size_t next = begin + take;
            // Spaces at a wrap point are removed from both lines, but those ending the paragraph
            // stay and count toward its width.
            while (!piece.empty() && piece.back() == u' ' && next < chars.size())
                piece.pop_back();
            while (next < chars.size() && chars[next] == u' ')
                ++next;
            // The mark moves to the line that holds its character, with an index counted from that
            // line's start.
            const int localMark = marked >= static_cast<int>(begin) && marked < static_cast<int>(begin + piece.size())
                                      ? marked - static_cast<int>(begin)
                                      : -1;
            lines.push_back({LayoutRun(dc, font, piece, nullptr, tabStop), localMark});
            if (next >= chars.size())
                break;
            begin = next;
        }
    }
    if (format & DT_END_ELLIPSIS) {
        for (TLine& line : lines) {
            if (line.Run.Width <= box.width())
                continue;
            std::vector<char32_t> chars = line.Run.Chars;
            const std::vector<char32_t> dots{u'.', u'.', u'.'};
            while (!chars.empty()) {
                chars.pop_back();
                std::vector<char32_t> candidate = chars;
                candidate.insert(candidate.end(), dots.begin(), dots.end());
                TRun run = LayoutRun(dc, font, candidate, nullptr, tabStop);
                // Characters are removed until the rest fits with the dots. If nothing is left,
                // the dots alone are used even when they are too wide.
                if (run.Width <= box.width() || chars.empty()) {
                    line.Run = run;
                    break;
                }
            }
            // A mark on a removed character is dropped, or one of the dots would be underlined.
            if (line.Marked >= static_cast<int>(chars.size()))
                line.Marked = -1;
        }
    }

    int widest = 0;
    for (const TLine& line : lines)
        widest = std::max(widest, line.Run.Width);
    const int total = lineHeight * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        const TPoint far = dc->ToLogicalPoint(QPoint(box.left() + widest, box.top() + total));
        rect.Right = far.X;
        rect.Bottom = far.Y;
        return ToLogicalLength(total, dc->ScaleY());
    }

    int top = box.top();
    if (single && (format & DT_VCENTER))
        top = box.top() + (box.height() - lineHeight) / 2;
    else if (single && (format & DT_BOTTOM))
        top = box.bottom() + 1 - lineHeight;
    QRegion clip = dc->EffectiveClip();
    if (!(format & DT_NOCLIP))
        clip = clip.intersected(box);
    for (const TLine& line : lines) {
        int left = box.left();
        if (format & DT_CENTER)
            left = box.left() + (box.width() - line.Run.Width) / 2;
        else if (format & DT_RIGHT)
            left = box.right() + 1 - line.Run.Width;
        // OutputRun expects the baseline, so the ascent is added to the line's top. The marked
        // character is passed as a range one character long.
        OutputRun(dc, font, line.Run, QPointF(left, top + font.Ascent()), clip, dc->State.BkMode == OPAQUE,
                  line.Marked, line.Marked >= 0 ? line.Marked + 1 : 0);
        top += lineHeight;
    }
    return ToLogicalLength(total, dc->ScaleY());
}

} // namespace vcl
