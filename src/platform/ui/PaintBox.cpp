/*
 * Leaves the painting to a handler: each Paint loads the box's font and colour into the canvas and
 * then calls OnPaint, if one is set.
 */
#include "platform/ui/PaintBox.h"

namespace vcl {

const TClassInfo& TPaintBox::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPaintBox>, QStringLiteral("TPaintBox"), [](auto& p) {
        p.Enumeration(QStringLiteral("Align"), AlignTypeInfo(), &TPaintBox::Align, &TPaintBox::SetAlign)
            .Default(static_cast<int64_t>(TAlign::alNone));
        p.Integer(QStringLiteral("Color"), &TPaintBox::Color, &TPaintBox::SetColor, &ColorIdents());
        // The getter receives a const paint box but must hand out a font that can be edited, hence
        // the cast.
        p.template Object<TFont>(QStringLiteral("Font"), [](const TPaintBox& c) { return const_cast<TFont*>(&c.FFont); },
                                 &TPaintBox::SetFont);
        p.Event(QStringLiteral("OnClick"), &TPaintBox::OnClick);
        p.Event(QStringLiteral("OnDblClick"), &TPaintBox::OnDblClick);
        p.Event(QStringLiteral("OnDragDrop"), &TPaintBox::OnDragDrop);
        p.Event(QStringLiteral("OnDragOver"), &TPaintBox::OnDragOver);
        p.Event(QStringLiteral("OnEndDrag"), &TPaintBox::OnEndDrag);
        p.Event(QStringLiteral("OnMouseDown"), &TPaintBox::OnMouseDown);
        p.Event(QStringLiteral("OnMouseMove"), &TPaintBox::OnMouseMove);
        p.Event(QStringLiteral("OnMouseUp"), &TPaintBox::OnMouseUp);
        p.Event(QStringLiteral("OnPaint"), &TPaintBox::OnPaint);
        p.Event(QStringLiteral("OnStartDrag"), &TPaintBox::OnStartDrag);
    });
    return info;
}

TPaintBox::TPaintBox(TComponent* owner) : TCustomControl(owner)
{
    // Qt draws what lies behind the box first, so it shows wherever OnPaint draws nothing.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::NoFocus);
    resize(105, 105);
    // Repaints when the font is edited in place through Font() as well as when SetFont assigns
    // one.
    FFont.OnChange = [this](TObject*) { update(); };
}

TPaintBox::~TPaintBox()
{
    DestroyComponents();
}

void TPaintBox::Paint()
{
    // Loaded at each paint, so the handler starts from the box's own font and brush colour,
    // whatever the last run left on the canvas.
    Canvas()->SetFont(&FFont);
    Canvas()->Brush()->SetColor(Color());
    if (OnPaint)
        OnPaint(this);
}

} // namespace vcl
