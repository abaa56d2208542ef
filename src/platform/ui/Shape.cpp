/*
 * Draws a filled, framed rectangle over the whole control. The colour setters only store a value
 * and request a repaint; Paint hands both colours to the canvas each time it runs.
 */
#include "platform/ui/Shape.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Canvas.h"

namespace vcl {

const TClassInfo& TShape::StaticClassInfo()
{
    // Built on the first call, so the registration below can use it during static initialization
    // whatever the order.
    static const TClassInfo info(std::in_place_type<TShape>, QStringLiteral("TShape"), [](auto&) {});
    return info;
}

namespace {

// Forms read shapes from their streams.
[[maybe_unused]] const bool ShapeRegistered = [] {
    RegisterClass(TShape::StaticClassInfo());
    return true;
}();

} // namespace

TShape::TShape(TComponent* owner) : TCustomControl(owner)
{
    resize(65, 65);
}

TShape::~TShape()
{
    DestroyComponents();
}

void TShape::SetPenColor(TColor value)
{
    // An equal colour returns before update and costs no repaint.
    if (value == FPenColor)
        return;
    FPenColor = value;
    update();
}

void TShape::SetBrushColor(TColor value)
{
    if (value == FBrushColor)
        return;
    FBrushColor = value;
    update();
}

void TShape::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(FBrushColor);
    canvas->Pen()->SetColor(FPenColor);
    canvas->Rectangle(0, 0, Width(), Height());
}

} // namespace vcl
