/*
 * Reads the brush, pen, colours and modes of a DC and builds paint records that drawing code can
 * use directly. Brushes go through FillPaintOf into a TFillPaint. Pens go through RealizePen,
 * which chooses between one-pixel lines with dashes counted in pixels and strokes of a real width.
 * For the strokes, StrokeOutline turns a path into an area to be filled.
 */
#include "platform/graphics/DrawingPaints.h"

#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PathFigures.h"

#include <cmath>
#include <vector>

namespace vcl {

// The raster operation comes from the caller and not from dc->State, so a fill can use another one
// than the DC has selected. A null handle and a BS_NULL brush both give nullopt: there is nothing
// to paint.
std::optional<TFillPaint> FillPaintOf(HDC dc, const HBRUSH& brush, int rop2)
{
    if (!brush || brush->LogBrush.lbStyle == BS_NULL)
        return std::nullopt;
    TFillPaint paint;
    const TDCState& s = dc->State;
    paint.Color = brush->LogBrush.lbColor;
    paint.BkColor = s.BkColor;
    paint.OpaqueBk = s.BkMode == OPAQUE;
    paint.TextColor = s.TextColor;
    paint.Origin = QPoint(s.BrushOrg.X, s.BrushOrg.Y);
    paint.Rop2 = rop2;
    switch (brush->LogBrush.lbStyle) {
    case BS_HATCHED:
        paint.Kind = TFillPaint::TKind::Hatch;
        paint.Hatch = brush->LogBrush.lbHatch;
        break;
    case BS_PATTERN:
        paint.Kind = TFillPaint::TKind::Pattern;
        paint.Pattern = brush->Pattern;
        break;
    // Styles other than hatch and pattern end up here and fill with plain lbColor.
    default:
        paint.Kind = TFillPaint::TKind::Solid;
        break;
    }
    return paint;
}

std::optional<TFillPaint> BrushPaint(HDC dc)
{
    return FillPaintOf(dc, dc->State.Brush, dc->State.Rop2);
}

namespace {

// Run lengths in pixels, drawn and skipped in turn: PS_DASH is 18 on, 6 off. An empty result means
// a solid line, which is also what PS_INSIDEFRAME gets.
std::vector<int> CosmeticDashes(uint32_t style, const std::vector<uint32_t>& user)
{
    switch (style) {
    case PS_DASH: return {18, 6};
    case PS_DOT: return {3, 3};
    case PS_DASHDOT: return {9, 6, 3, 6};
    case PS_DASHDOTDOT: return {9, 3, 3, 3, 3, 3};
    case PS_ALTERNATE: return {1, 1};
    case PS_USERSTYLE: {
        std::vector<int> dashes;
        // A length of 0 is raised to 1, so {0, 4} becomes {1, 4} and each run advances by at least
        // a pixel.
        for (uint32_t u : user)
            dashes.push_back(std::max<int>(static_cast<int>(u), 1));
        return dashes;
    }
    default: return {};
    }
}

// Run lengths in multiples of the pen width, the unit QPainterPathStroker expects. User lengths
// are divided by width, so {10, 5} with a width of 5 gives {2, 1}. The width must not be zero;
// RealizePen raises it to at least 1 before it calls.
std::vector<double> GeometricDashes(uint32_t style, const std::vector<uint32_t>& user, double width)
{
    switch (style) {
    case PS_DASH: return {3, 1};
    case PS_DOT: return {1, 1};
    case PS_DASHDOT: return {3, 1, 1, 1};
    case PS_DASHDOTDOT: return {3, 1, 1, 1, 1, 1};
    case PS_USERSTYLE: {
        std::vector<double> dashes;
        for (uint32_t u : user)
            dashes.push_back(std::max(static_cast<double>(u) / width, 0.01));
        if (dashes.size() % 2)
            dashes.push_back(dashes.back());
        return dashes;
    }
    default: return {};
    }
}

} // namespace

TRealizedPen RealizePen(HDC dc)
{
    TRealizedPen pen;
    const HPEN& object = dc->State.Pen;
    // A fresh TRealizedPen has Null set, so returning it untouched says that nothing is to be
    // drawn.
    if (!object || object->LineStyle() == PS_NULL)
        return pen;
    const TDCState& s = dc->State;
    pen.Null = false;
    pen.InsideFrame = object->LineStyle() == PS_INSIDEFRAME;
    pen.Line.Color = object->Color();
    pen.Line.BkColor = s.BkColor;
    pen.Line.OpaqueBk = s.BkMode == OPAQUE;
    pen.Line.Rop2 = s.Rop2;
    pen.Fill.Color = object->Color();
    pen.Fill.Rop2 = s.Rop2;
    const double width = object->Width * std::abs(dc->ScaleX());
    // Simple pens are judged by their width after scaling: 3 units at a scale of 0.25 make 0.75, a
    // thin line that keeps its dash style. At a scale of 1 the same pen is a stroke of width 3 and
    // its dash style is dropped.
    if (object->Simple) {
        pen.Thin = object->Width == 0 || width <= 1.0;
        if (pen.Thin) {
            pen.Line.Dashes = CosmeticDashes(object->LineStyle(), {});
            return pen;
        }
        pen.Width = width;
        return pen; // round caps and joins, solid
    }
    // Cosmetic pens stay thin whatever their Width, because Thin is still true from its
    // initialiser.
    if (!object->IsGeometric()) {
        pen.Line.Dashes = CosmeticDashes(object->LineStyle(), object->UserStyle);
        return pen;
    }
    pen.Thin = false;
    pen.Width = std::max(width, 1.0);
    switch (object->Style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE: pen.Cap = Qt::SquareCap; break;
    case PS_ENDCAP_FLAT: pen.Cap = Qt::FlatCap; break;
    default: pen.Cap = Qt::RoundCap; break;
    }
    switch (object->Style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL: pen.Join = Qt::BevelJoin; break;
    case PS_JOIN_MITER: pen.Join = Qt::MiterJoin; break;
    default: pen.Join = Qt::RoundJoin; break;
    }
    pen.Dashes = GeometricDashes(object->LineStyle(), object->UserStyle, pen.Width);
    // A hollow brush leaves a geometric pen with nothing to draw, so Null is set again.
    if (object->Brush.lbStyle == BS_NULL)
        pen.Null = true;
    return pen;
}

namespace {

// Stroking costs about this many bytes of pixel work per path element: what decides
// whether a long path is stroked on several threads.
constexpr int64_t StrokeCostPerElement = 1024;

QPainterPath StrokeWith(const TRealizedPen& pen, const QPainterPath& path)
{
    QPainterPathStroker stroker;
    stroker.setWidth(pen.Width);
    stroker.setCapStyle(pen.Cap);
    stroker.setJoinStyle(pen.Join);
    stroker.setMiterLimit(10.0 / 2.0); // GDI's miter limit 10 counts the full width; Qt's half of it
    if (!pen.Dashes.empty()) {
        QList<qreal> dashes(pen.Dashes.begin(), pen.Dashes.end());
        stroker.setDashPattern(dashes);
    }
    return stroker.createStroke(path);
}

} // namespace

QPainterPath StrokeOutline(const TRealizedPen& pen, const QPainterPath& path)
{
    QPainterPath outline;
    const std::vector<int> starts = FigureStarts(path);
    // The list ends with the position after the last figure, since starts[last] bounds a band
    // below: n figures need n + 1 entries.
    const int figures = static_cast<int>(starts.size()) - 1;
    if (!pen.Dashes.empty() || figures < 2) {
        // A dash pattern runs on from one figure into the next.
        outline = StrokeWith(pen, path);
    } else {
        // The stroker outlines every solid figure on its own, so groups of figures
        // stroked apart and joined in order give the outline of the whole path, element
        // for element; the lines of glyphs of a large text are stroked on several threads.
        std::vector<QPainterPath> groups(static_cast<size_t>(figures));
        const int64_t perFigure = StrokeCostPerElement * path.elementCount() / figures;
        // Each band stores its result in the slot of its first figure, so no two threads write the
        // same slot and no lock is needed. Bands 0-3 and 4-9 fill slots 0 and 4; the other slots
        // stay empty paths and add nothing when joined.
        ForEachRowBand(figures, perFigure, [&](int first, int last) {
            QPainterPath group;
            AppendFigures(group, path, starts[static_cast<size_t>(first)], starts[static_cast<size_t>(last)]);
            groups[static_cast<size_t>(first)] = StrokeWith(pen, group);
        });
        for (const QPainterPath& group : groups)
            outline.addPath(group);
    }
    // Winding fill keeps places where the stroke crosses itself filled; the odd-even rule, the
    // default of a new QPainterPath, would cut holes there.
    outline.setFillRule(Qt::WindingFill);
    return outline;
}

} // namespace vcl
