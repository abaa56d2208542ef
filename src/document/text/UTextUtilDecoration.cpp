/*
 * Turns underline and strikeout styles into filled bars beside or across a line of text.
 * GetDecorationMetrics reads the offsets and thicknesses from the canvas font, the Add functions
 * place bars against the line rectangle of a TCharLayout, and FillStrokeQuads paints what the
 * stroke has collected. The Draw functions run the last two steps over a stroke of their own. The
 * metrics must come from the same font as the text, since the bars are placed by them alone.
 */
#include "document/text/UTextUtil.h"

#include "imaging/UCanvas.h"
#include "imaging/UStroke.h"
#include "platform/text/MathUtil.h"

namespace {

// One bar as a quadrilateral: its right and bottom edges are excluded.
void AddBar(TStroke& stroke, int left, int top, int right, int bottom)
{
    // FillStrokeQuads reads the stroke in groups of four, so a bar must add exactly four points. A
    // bar from 10, 5 to 20, 7 gets the corners (10,5), (19,5), (19,6) and (10,6).
    stroke.AddPoint(left, top, ptMoveTo);
    stroke.AddPoint(right - 1, top, ptLineTo);
    stroke.AddPoint(right - 1, bottom - 1, ptLineTo);
    stroke.AddPoint(left, bottom - 1, ptLineTo);
}

} // namespace

void GetDecorationMetrics(vcl::TCanvas& canvas, TDecoMetrics& m)
{
    vcl::TOutlineTextMetric otm;
    if (vcl::GetOutlineTextMetrics(canvas.Handle(), &otm)) {
        // The outline positions count upwards from the baseline; subtracting them from the ascent
        // gives distances down from the top of the line. With an ascent of 20, an underscore
        // position of -3 gives 23 and a strikeout position of 6 gives 14.
        const int ascent = otm.otmTextMetrics.tmAscent;
        m.UnderlineTop = ascent - otm.otmsUnderscorePosition;
        m.UnderlineSize = otm.otmsUnderscoreSize;
        m.StrikeTop = ascent - otm.otmsStrikeoutPosition;
        m.StrikeSize = otm.otmsStrikeoutSize;
        return;
    }
    vcl::TTextMetric tm;
    vcl::GetTextMetrics(canvas.Handle(), &tm);
    // Fonts without outline metrics get one-pixel bars at estimated places: an ascent of 16
    // without external leading puts the underline at 16 and the strikeout at 12.
    m.UnderlineTop = tm.tmAscent + tm.tmExternalLeading;
    m.UnderlineSize = 1;
    m.StrikeTop = vcl::MulDiv(tm.tmAscent, 3, 4) + tm.tmExternalLeading;
    m.StrikeSize = 1;
}

void AddDecorationsHorizontal(TStroke& stroke, const vcl::TRect& rect, const TCharLayout& l, vcl::TFontStyles style,
                              const TDecoMetrics& m)
{
    const vcl::TRect line = LineRectHorizontal(rect, l);
    if (style.Contains(vcl::TFontStyle::fsUnderline))
        AddBar(stroke, line.Left, line.Top + m.UnderlineTop, line.Right, line.Top + m.UnderlineTop + m.UnderlineSize);
    if (style.Contains(vcl::TFontStyle::fsStrikeOut))
        AddBar(stroke, line.Left, line.Top + m.StrikeTop, line.Right, line.Top + m.StrikeTop + m.StrikeSize);
}

void AddDecorationsVertical(TStroke& stroke, const vcl::TRect& rect, const TCharLayout& l, vcl::TFontStyles style,
                            const TDecoMetrics& m)
{
    const vcl::TRect line = LineRectVertical(rect, l);
    // In vertical text the distances run leftwards from the right edge. With Right 100,
    // UnderlineTop 20 and UnderlineSize 2 the bar covers columns 78 and 79.
    if (style.Contains(vcl::TFontStyle::fsUnderline))
        AddBar(stroke, line.Right - m.UnderlineTop - m.UnderlineSize, line.Top, line.Right - m.UnderlineTop,
               line.Bottom);
    if (style.Contains(vcl::TFontStyle::fsStrikeOut))
        AddBar(stroke, line.Right - m.StrikeTop - m.StrikeSize, line.Top, line.Right - m.StrikeTop, line.Bottom);
}

void DrawDecorationsHorizontal(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCharLayout& l,
                               vcl::TFontStyles style, const TDecoMetrics& m)
{
    TStroke stroke;
    AddDecorationsHorizontal(stroke, rect, l, style, m);
    FillStrokeQuads(canvas, stroke);
}

void DrawDecorationsVertical(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCharLayout& l,
                             vcl::TFontStyles style, const TDecoMetrics& m)
{
    TStroke stroke;
    AddDecorationsVertical(stroke, rect, l, style, m);
    FillStrokeQuads(canvas, stroke);
}

void FillStrokeQuads(vcl::TCanvas& canvas, const TStroke& stroke)
{
    const vcl::TIntf<vcl::IUnknown> saved = SaveCanvasState(canvas, false);
    const vcl::TColor color = canvas.Font()->Color();
    // The outline has the fill colour because it is part of the bar: a bar of size 1 has equal top
    // and bottom points and so no inner area to fill.
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetColor(color);
    canvas.Brush()->SetColor(color);
    // A hollow brush would leave the bars unfilled.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    const std::span<const vcl::TPoint> points = stroke.Points();
    // Each group becomes a polygon of its own, so separate bars are never joined. An empty stroke
    // draws nothing, and fewer than four points left at the end are passed over.
    for (size_t i = 0; i + 4 <= points.size(); i += 4)
        canvas.Polygon(std::vector<vcl::TPoint>(points.begin() + static_cast<ptrdiff_t>(i),
                                                points.begin() + static_cast<ptrdiff_t>(i + 4)));
}
