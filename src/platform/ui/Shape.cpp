#include "platform/ui/Shape.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Canvas.h"

namespace vcl {

const TClassInfo& TShape::StaticClassInfo()
{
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

void TShape::Paint()
{
    TCanvas* canvas = Canvas();
    canvas->Brush()->SetColor(clWhite);
    canvas->Pen()->SetColor(clBlack);
    canvas->Rectangle(0, 0, Width(), Height());
}

} // namespace vcl
