#pragma once
// TGraphicsObject: the class library's base of fonts, pens and brushes, which tell
// their owner (a canvas, a control) about changes through OnChange.

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"

namespace vcl {

class TGraphicsObject : public TPersistent {
    VCL_CLASS(TGraphicsObject, TPersistent)

    TNotifyEvent OnChange;

protected:
    // Fires OnChange.
    virtual void Changed();
};

} // namespace vcl
