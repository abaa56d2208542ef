#pragma once
// TPersistent: objects that can be assigned to one another and streamed.

#include "platform/core/Object.h"

namespace vcl {

class TFiler;

class TPersistent : public TObject {
    VCL_CLASS(TPersistent, TObject)

    // Copies Source into this object; the default asks Source to assign itself here
    // and fails with EConvertError when neither side knows the other.
    virtual void Assign(const TPersistent* source);
    // The dotted name path used in messages and by designers.
    virtual QString GetNamePath() const;
    // Declares custom stream properties (DefineProperty / DefineBinaryProperty).
    virtual void DefineProperties(TFiler& filer);

protected:
    virtual void AssignTo(TPersistent* dest) const;
    virtual TPersistent* GetOwner() const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

} // namespace vcl
