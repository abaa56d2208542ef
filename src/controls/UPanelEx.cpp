/*
 * Draws a bevelled panel by peeling rings off the client rectangle from the outside in, then
 * filling what is left and writing the caption there. Every ring narrows the same rectangle, so
 * the order of calls in painting is the order of the rings on screen. The panel owns three frame
 * brushes and a font, and a change to one of them asks for a repaint.
 */
#include "controls/UPanelEx.h"

#include "platform/ui/Panel.h"

const vcl::TClassInfo& TPanelEx::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPanelEx>, QStringLiteral("TPanelEx"), [](auto& p) {
        p.template Object<vcl::TBrush>(QStringLiteral("HighlightBrush"), &TPanelEx::HighlightBrush,
                                       &TPanelEx::SetHighlightBrush);
        p.template Object<vcl::TBrush>(QStringLiteral("ShadowBrush"), &TPanelEx::ShadowBrush, &TPanelEx::SetShadowBrush);
        p.template Object<vcl::TBrush>(QStringLiteral("BorderBrush"), &TPanelEx::BorderBrush, &TPanelEx::SetBorderBrush);
        p.Enumeration(QStringLiteral("Alignment"), vcl::AlignmentTypeInfo(), &TPanelEx::Alignment,
                      &TPanelEx::SetAlignment)
            .Default(static_cast<int64_t>(vcl::TAlignment::taCenter));
        p.Enumeration(QStringLiteral("BevelInner"), vcl::BevelCutTypeInfo(), &TPanelEx::BevelInner,
                      &TPanelEx::SetBevelInner)
            .Default(static_cast<int64_t>(vcl::TBevelCut::bvNone));
        p.Enumeration(QStringLiteral("BevelOuter"), vcl::BevelCutTypeInfo(), &TPanelEx::BevelOuter,
                      &TPanelEx::SetBevelOuter)
            .Default(static_cast<int64_t>(vcl::TBevelCut::bvRaised));
        p.Integer(QStringLiteral("BevelWidth"), &TPanelEx::BevelWidth, &TPanelEx::SetBevelWidth).Default(1);
        p.Integer(QStringLiteral("BorderWidth"), &TPanelEx::BorderWidth, &TPanelEx::SetBorderWidth).Default(0);
        p.Enumeration(QStringLiteral("BorderStyle"), vcl::BorderStyleTypeInfo(), &TPanelEx::BorderStyle,
                      &TPanelEx::SetBorderStyle)
            .Default(static_cast<int64_t>(vcl::TBorderStyle::bsNone));
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TPanelEx::Font, &TPanelEx::SetFont);
        p.String(QStringLiteral("Caption"), &TPanelEx::Caption, &TPanelEx::SetCaption);
    });
    return info;
}

TPanelEx::TPanelEx(vcl::TComponent* owner)
    : TPaintPanel(owner),
      FHighlightBrush(std::make_unique<TNoDefaultBrush>()),
      FBorderBrush(std::make_unique<TNoDefaultBrush>()),
      FShadowBrush(std::make_unique<TNoDefaultBrush>()),
      FFont(std::make_unique<vcl::TFont>())
{
    FHighlightBrush->SetColor(vcl::clBtnHighlight);
    FShadowBrush->SetColor(vcl::clBtnShadow);
    FBorderBrush->SetColor(vcl::clBtnFace);
    Brush()->SetColor(vcl::clBtnFace);
    // Hooked up after the starting colours are set, so those do not ask for repaints. The
    // inherited Brush is not in the list because TOriginalControl already watches it. The casts
    // give the list one common element type.
    for (vcl::TGraphicsObject* object : {static_cast<vcl::TGraphicsObject*>(FHighlightBrush.get()),
                                         static_cast<vcl::TGraphicsObject*>(FBorderBrush.get()),
                                         static_cast<vcl::TGraphicsObject*>(FShadowBrush.get()),
                                         static_cast<vcl::TGraphicsObject*>(FFont.get())})
        object->OnChange = [this](vcl::TObject*) { update(); };
}

TPanelEx::~TPanelEx()
{
    // Done here so that owned components go before the frame brushes and the font do.
    DestroyComponents();
}

void TPanelEx::DrawFrame(vcl::TRect& rect, int width, vcl::TBrush& first, vcl::TBrush& second)
{
    if (width <= 0)
        return;
    // For a rectangle of 0, 0, 100, 50 and a width of 2, the inner one is 2, 2, 98, 48. The first
    // brush covers the left and top sides, the second the bottom and right. They meet on the
    // diagonals from (0, 50) to (2, 48) and from (100, 0) to (98, 2).
    const vcl::TRect o = rect;
    const vcl::TRect i{o.Left + width, o.Top + width, o.Right - width, o.Bottom - width};
    vcl::TCanvas& canvas = *Canvas();
    canvas.SetBrush(&first);
    canvas.Polygon({{o.Left, o.Bottom}, {o.Left, o.Top}, {o.Right, o.Top}, {i.Right, i.Top}, {i.Left, i.Top},
                    {i.Left, i.Bottom}});
    canvas.SetBrush(&second);
    canvas.Polygon({{o.Left, o.Bottom}, {o.Right, o.Bottom}, {o.Right, o.Top}, {i.Right, i.Top},
                    {i.Right, i.Bottom}, {i.Left, i.Bottom}});
    // Hands the inner rectangle back, so the next ring starts where this one ends. With a width of
    // 0 the caller's rectangle stays as it was.
    rect = i;
}

void TPanelEx::DrawBevel(vcl::TRect& rect, vcl::TBevelCut bevel)
{
    if (bevel == vcl::TBevelCut::bvNone)
        return;
    // Swapping the two brushes is all that separates lowered from raised; any cut other than
    // bvNone and bvLowered is drawn raised.
    if (bevel == vcl::TBevelCut::bvLowered)
        DrawFrame(rect, FBevelWidth, *FShadowBrush, *FHighlightBrush);
    else
        DrawFrame(rect, FBevelWidth, *FHighlightBrush, *FShadowBrush);
}

// Does not call the inherited Paint, so an OnPaint handler is not run for this class.
void TPanelEx::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    // Without a pen the polygons get no outline, which would otherwise show along the diagonals
    // and widen the rings.
    canvas.Pen()->SetStyle(vcl::TPenStyle::psClear);
    vcl::TRect rect = ClientRect();
    DrawBevel(rect, FBevelOuter);
    // The same brush for both halves gives a ring of one colour.
    DrawFrame(rect, FBorderWidth, *FBorderBrush, *FBorderBrush);
    DrawBevel(rect, FBevelInner);
    canvas.SetBrush(Brush());
    canvas.FillRect(rect);
    canvas.SetFont(FFont.get());
    vcl::DrawPanelCaption(canvas, rect, FCaption, FAlignment);
}
