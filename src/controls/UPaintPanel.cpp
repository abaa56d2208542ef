/*
 * Puts a panel layout between the control and its children: each alignment passes through the
 * layout first and then through the inherited code. A resize holds alignment back until the
 * OnResize handler has run. Painting is left to OnPaint when it is assigned, and is otherwise a
 * plain fill with the brush.
 */
#include "controls/UPaintPanel.h"

#include "platform/core/ScopeExit.h"

const vcl::TClassInfo& TPaintPanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPaintPanel>, QStringLiteral("TPaintPanel"), [](auto& p) {
        p.template Component<vcl::TCustomControl>(QStringLiteral("BaseControl"), &TPaintPanel::BaseControl,
                                                  &TPaintPanel::SetBaseControl);
        p.template Object<TAlignOffset>(QStringLiteral("AlignOffset"), &TPaintPanel::AlignOffset,
                                        &TPaintPanel::SetAlignOffset);
        p.Event(QStringLiteral("OnPaint"), &TPaintPanel::OnPaint);
        p.Event(QStringLiteral("OnResize"), &TPaintPanel::OnResize);
    });
    return info;
}

TPaintPanel::TPaintPanel(vcl::TComponent* owner) : TOriginalControl(owner)
{
    resize(100, 100);
}

TPaintPanel::~TPaintPanel()
{
    // Repeated at this level so that owned components go while FLayout, which Notification passes
    // on to, still exists.
    DestroyComponents();
}

vcl::TRect TPaintPanel::GetInnerRect() const
{
    vcl::TRect rect = ClientRect();
    AlignOffset()->AdjustRect(rect);
    return rect;
}

void TPaintPanel::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    TOriginalControl::Notification(component, operation);
    FLayout.Notification(component, operation);
}

void TPaintPanel::AlignControls(vcl::TRect& rect)
{
    // The layout works on the rectangle first, because the inherited call places the children in
    // what it leaves.
    FLayout.Apply(rect);
    TOriginalControl::AlignControls(rect);
}

void TPaintPanel::Paint()
{
    Canvas()->SetBrush(Brush());
    if (OnPaint)
        OnPaint(this);
    else
        Canvas()->FillRect(ClientRect());
}

void TPaintPanel::resizeEvent(QResizeEvent* event)
{
    DisableAlign();
    // The guard enables alignment again even when the OnResize handler throws, so the two calls
    // stay balanced.
    const vcl::TScopeExit enableAlign([this] { EnableAlign(); });
    TOriginalControl::resizeEvent(event);
    if (OnResize)
        OnResize(this);
}
