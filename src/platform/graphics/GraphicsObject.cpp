/*
 * Tells a graphics object's owner about a change by calling OnChange, if a handler is set.
 */
#include "platform/graphics/GraphicsObject.h"

namespace vcl {

VCL_DEFINE_CLASS(TGraphicsObject, "TGraphicsObject")

void TGraphicsObject::Changed()
{
    if (OnChange)
        OnChange(this);
}

} // namespace vcl
