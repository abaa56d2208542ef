/*
 * Draws the flagged sides of a cell: DrawCellBorder prepares the pen once, then Edge sets the
 * colour and draws one line per side.
 */
#include "controls/UCellBorder.h"

#include "platform/graphics/Canvas.h"

namespace {

void Edge(vcl::TCanvas& canvas, vcl::TColor color, int x1, int y1, int x2, int y2)
{
    canvas.Pen()->SetColor(color);
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

} // namespace

void DrawCellBorder(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCellBorder& border)
{
    vcl::TPen& pen = *canvas.Pen();
    pen.SetStyle(vcl::TPenStyle::psSolid);
    pen.SetMode(vcl::TPenMode::pmCopy);
    pen.SetWidth(1);
    if (border.Flags & ceTop)
        Edge(canvas, border.TopColor, rect.Left, rect.Top, rect.Right - 1, rect.Top);
    // Drawn after the top edge, so the top left pixel they share ends up in LeftColor.
    if (border.Flags & ceLeft)
        Edge(canvas, border.LeftColor, rect.Left, rect.Top, rect.Left, rect.Bottom - 1);
    // Right is exclusive: a cell from 0 to 10 has its right edge at x = 9.
    if (border.Flags & ceRight)
        Edge(canvas, border.RightColor, rect.Right - 1, rect.Top, rect.Right - 1, rect.Bottom - 1);
    if (border.Flags & ceBottom)
        Edge(canvas, border.BottomColor, rect.Left, rect.Bottom - 1, rect.Right - 1, rect.Bottom - 1);
}
