#pragma once
// The failures of the graphics layer.

#include "platform/core/Exceptions.h"

namespace vcl {

VCL_EXCEPTION_CLASS(EInvalidGraphic, Exception);
VCL_EXCEPTION_CLASS(EInvalidGraphicOperation, Exception);
VCL_EXCEPTION_CLASS(EOutOfResources, Exception);

} // namespace vcl
