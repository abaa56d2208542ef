/*
 * Paints an offset rectangle under another control, so that its right and bottom edges show as a
 * shadow. SetParentControl moves the paint box into the control's parent and below it, which lets
 * Paint work out the control's rectangle by subtracting one position from the other. The control
 * is held by a plain pointer, so Notification has to clear it when the control is removed.
 */
#include "controls/UShadow.h"

const vcl::TClassInfo& TShadow::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TShadow>, QStringLiteral("TShadow"), [](auto& p) {
        p.Integer(QStringLiteral("ShadowWidth"), &TShadow::ShadowWidth, &TShadow::SetShadowWidth).Default(5);
        p.template Component<vcl::TCustomControl>(QStringLiteral("ParentControl"), &TShadow::ParentControl,
                                                  &TShadow::SetParentControl);
        p.Integer(QStringLiteral("Color"), &TShadow::Color, &TShadow::SetColor, &vcl::ColorIdents())
            .Default(vcl::clGray);
        p.Boolean(QStringLiteral("Border"), &TShadow::Border, &TShadow::SetBorder).Default(0);
    });
    return info;
}

TShadow::TShadow(vcl::TComponent* owner) : vcl::TPaintBox(owner)
{
    SetColor(vcl::clGray);
}

TShadow::~TShadow()
{
    DestroyComponents();
}

void TShadow::SetShadowWidth(int value)
{
    if (value != FShadowWidth) {
        FShadowWidth = value;
        update();
    }
}

void TShadow::SetBorder(bool value)
{
    if (value != FBorder) {
        FBorder = value;
        update();
    }
}

void TShadow::SetParentControl(vcl::TCustomControl* control)
{
    if (FParentControl)
        FParentControl->RemoveFreeNotification(this);
    FParentControl = control;
    if (control) {
        control->FreeNotification(this);
        // With the parent unchanged, the shadow keeps its bounds and its place in the stacking
        // order.
        if (QWidget* parent = control->parentWidget(); parent != parentWidget()) {
            QWidget* previous = parentWidget();
            // Read before setParent, which hides a widget in Qt. A shadow that had no parent
            // before is shown in either case.
            const bool shown = !isHidden();
            setParent(parent);
            setGeometry(control->x(), control->y(), control->width() + FShadowWidth,
                        control->height() + FShadowWidth);
            // Stacking works among siblings only, so this has to follow setParent.
            stackUnder(control);
            setVisible(shown || !previous);
            if (previous)
                previous->update();
        }
    }
    update();
}

void TShadow::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TPaintBox::Notification(component, operation);
    if (operation == vcl::TOperation::opRemove && component == FParentControl)
        FParentControl = nullptr;
}

void TShadow::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    if (FParentControl) {
        // Both positions are relative to the same parent. With the shadow at (10, 20), the control
        // at (20, 30) sized 100 x 50 and a width of 5, control is {10, 10, 110, 60} and shadow
        // {15, 15, 115, 65}.
        vcl::TRect control{FParentControl->x() - x(), FParentControl->y() - y(),
                           FParentControl->x() - x() + FParentControl->width(),
                           FParentControl->y() - y() + FParentControl->height()};
        vcl::TRect shadow = control;
        // The frame takes one pixel outside the control, so the extra pixel keeps the full
        // FShadowWidth showing beyond it.
        const int offset = FBorder ? FShadowWidth + 1 : FShadowWidth;
        vcl::OffsetRect(shadow, offset, offset);
        canvas.FillRect(shadow);
        if (FBorder) {
            vcl::InflateRect(control, 1, 1);
            canvas.Rectangle(control);
        }
    }
    vcl::TPaintBox::Paint();
}
