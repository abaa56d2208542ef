#include "platform/ui/Frame3D.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Text.h"

namespace vcl {

void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width)
{
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(TPenStyle::psSolid);
    --rect.Bottom;
    --rect.Right;
    for (; width > 0; --width) {
        canvas.Pen()->SetColor(topColor);
        canvas.Polyline({TPoint{rect.Left, rect.Bottom}, TPoint{rect.Left, rect.Top}, TPoint{rect.Right, rect.Top}});
        canvas.Pen()->SetColor(bottomColor);
        canvas.Polyline({TPoint{rect.Right, rect.Top}, TPoint{rect.Right, rect.Bottom},
                         TPoint{rect.Left - 1, rect.Bottom}});
        ++rect.Left;
        ++rect.Top;
        --rect.Right;
        --rect.Bottom;
    }
    ++rect.Bottom;
    ++rect.Right;
}

void DrawDisabledText(TCanvas& canvas, const QString& text, const TRect& rect, uint32_t format)
{
    const TColor color = canvas.Font()->Color();
    TRect etched = rect;
    OffsetRect(etched, 1, 1);
    canvas.Font()->SetColor(clBtnHighlight);
    DrawText(canvas.Handle(), text, etched, format);
    canvas.Font()->SetColor(clBtnShadow);
    TRect shadowed = rect;
    DrawText(canvas.Handle(), text, shadowed, format);
    canvas.Font()->SetColor(color);
}

} // namespace vcl
