/*
 * Draws a bordered box with a drop shadow and a caption, and cuts the widget to the outline of the
 * two. UpdateShape derives that outline from the size, the shadow flag and the shadow width, so a
 * change to one of these has to run it as well as repaint. Paint fills the shadow first, lays the
 * box over it and passes the caption to DrawCaptionLine, once or, for taeLeftRight, twice. An
 * assigned OnPaint replaces all of that drawing but not the shape.
 */
#include "controls/UShadowPanel.h"

#include "platform/graphics/Region.h"
#include "platform/ui/WindowRegion.h"

const vcl::TEnumInfo& AlignmentExTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TAlignmentEx"),
                                     {QStringLiteral("taeLeftJustify"), QStringLiteral("taeRightJustify"),
                                      QStringLiteral("taeCenter"), QStringLiteral("taeLeftRight")}};
    return info;
}

const vcl::TClassInfo& TShadowPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TShadowPanel>, QStringLiteral("TShadowPanel"), [](auto& p) {
        p.Event(QStringLiteral("OnPaint"), &TShadowPanel::OnPaint);
        p.String(QStringLiteral("Caption"), &TShadowPanel::Caption, &TShadowPanel::SetCaption);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TShadowPanel::Font, &TShadowPanel::SetFont);
        p.template Object<vcl::TPen>(QStringLiteral("Pen"), &TShadowPanel::Pen, &TShadowPanel::SetPen);
        p.Boolean(QStringLiteral("Shadow"), &TShadowPanel::Shadow, &TShadowPanel::SetShadow).NoDefault();
        p.Integer(QStringLiteral("ShadowColor"), &TShadowPanel::ShadowColor, &TShadowPanel::SetShadowColor,
                  &vcl::ColorIdents())
            .NoDefault();
        p.Integer(QStringLiteral("ShadowWidth"), &TShadowPanel::ShadowWidth, &TShadowPanel::SetShadowWidth)
            .NoDefault();
        p.Enumeration(QStringLiteral("Alignment"), AlignmentExTypeInfo(), &TShadowPanel::Alignment,
                      &TShadowPanel::SetAlignment)
            .NoDefault();
    });
    return info;
}

QString CaptionLine(const QString& caption, int index)
{
    qsizetype start = 0;
    for (int n = 0; n < index; ++n) {
        // Skips one line feed per turn. For "A\r\nB" and index 1 the feed is at 2, so the line
        // starts at 3; no carriage return follows, and the rest, "B", is returned.
        const qsizetype feed = caption.indexOf(u'\n', start);
        if (feed < 0)
            return QString();
        start = feed + 1;
    }
    const qsizetype end = caption.indexOf(u'\r', start);
    return caption.mid(start, end < 0 ? -1 : end - start);
}

TShadowPanel::TShadowPanel(vcl::TComponent* owner)
    : TPaintPanel(owner), FFont(std::make_unique<vcl::TFont>()), FPen(std::make_unique<vcl::TPen>())
{
    // Font() and Pen() hand out the panel's own objects, so a caller can alter them without a
    // setter; these handlers make such a change repaint too.
    FFont->OnChange = [this](vcl::TObject*) { update(); };
    FPen->OnChange = [this](vcl::TObject*) { update(); };
    // The shadow is on from the start, so the shape is needed before the first resize or setter
    // call.
    UpdateShape();
}

TShadowPanel::~TShadowPanel()
{
    DestroyComponents();
}

void TShadowPanel::SetShadow(bool value)
{
    if (value == FShadow)
        return;
    FShadow = value;
    UpdateShape();
    update();
}

void TShadowPanel::SetShadowWidth(int value)
{
    if (value == FShadowWidth)
        return;
    FShadowWidth = value;
    UpdateShape();
    update();
}

void TShadowPanel::resizeEvent(QResizeEvent* event)
{
    TPaintPanel::resizeEvent(event);
    UpdateShape();
}

void TShadowPanel::UpdateShape()
{
    // Dropping the old region first means the early return below leaves the whole rectangle
    // visible.
    vcl::SetWindowRgn(this, nullptr, true);
    if (!FShadow || FShadowWidth == 0)
        return;
    // At 100 x 60 with a shadow of 2 this joins {0, 0, 98, 58} and {2, 2, 100, 60}; only the top
    // right and bottom left corners, 2 x 2 each, are cut away.
    vcl::HRGN shape = vcl::CreateRectRgn(0, 0, Width() - FShadowWidth, Height() - FShadowWidth);
    vcl::CombineRgn(shape, shape, vcl::CreateRectRgn(FShadowWidth, FShadowWidth, Width(), Height()), vcl::RGN_OR);
    vcl::SetWindowRgn(this, shape, true);
}

void TShadowPanel::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    // Set ahead of OnPaint, so a handler starts with the panel's pen and brush on the canvas.
    canvas.SetPen(FPen.get());
    canvas.SetBrush(Brush());
    if (OnPaint) {
        OnPaint(this);
        return;
    }
    int width = Width();
    int height = Height();
    if (FShadow) {
        canvas.Brush()->SetColor(FShadowColor);
        canvas.FillRect(vcl::TRect{FShadowWidth, FShadowWidth, width, height});
        // Rectangle fills with the canvas brush, so the shadow colour has to be replaced before
        // the box is drawn.
        canvas.Brush()->SetColor(Brush()->Color());
        width -= FShadowWidth;
        height -= FShadowWidth;
    }
    canvas.Rectangle(0, 0, width, height);
    if (FCaption.isEmpty())
        return;
    // Needed before the TextWidth call below as well as for drawing, since the measure depends on
    // the canvas font.
    canvas.SetFont(FFont.get());
    const vcl::TRect box{0, 0, width, height};
    if (FAlignment != TAlignmentEx::taeLeftRight) {
        DrawCaptionLine(box, FCaption, FAlignment, 0);
        return;
    }
    DrawCaptionLine(box, CaptionLine(FCaption, 0), TAlignmentEx::taeLeftJustify, 0);
    const QString second = CaptionLine(FCaption, 1);
    // The last argument confines the second line to the right end of the row. With a width of 98,
    // a pen of 1 and text 30 wide, the clip starts at 62 and the text at 65.
    DrawCaptionLine(box, second, TAlignmentEx::taeRightJustify,
                    width - canvas.TextWidth(second) - 2 * FPen->Width() - 4);
}

void TShadowPanel::DrawCaptionLine(const vcl::TRect& box, const QString& text, TAlignmentEx alignment,
                                   int clipLeft)
{
    vcl::TCanvas& canvas = *Canvas();
    const int inset = FPen->Width();
    // A negative clipLeft, from text wider than the box, loses to the inset, so the rectangle
    // never reaches over the left border.
    vcl::TRect r{std::max(box.Left + inset, clipLeft), box.Top + inset, box.Right - inset, box.Bottom - inset};
    const vcl::TSize extent = canvas.TextExtent(text);
    int x = r.Left + 2;
    if (alignment == TAlignmentEx::taeRightJustify)
        x = r.Right - extent.cx - 2;
    else if (alignment == TAlignmentEx::taeCenter)
        x = (r.Right - r.Left - extent.cx) / 2 + r.Left;
    const int y = (r.Bottom - r.Top - extent.cy) / 2 + r.Top;
    canvas.TextRect(r, x, y, text);
}
