#pragma once
// TEnvIniIO: a form's bounds kept in a subkey of the settings key ("$(SysRegistryKey)\"
// and the subkey's name) as the integers "FormLeft", "FormTop", "FormRight" and
// "FormBottom".

#include "platform/core/Object.h"

#include <memory>

namespace vcl {
class TCustomForm;
class TRegIniFile;
} // namespace vcl

class TEnvIniIO : public vcl::TObject {
    VCL_CLASS(TEnvIniIO, vcl::TObject)

    // Opens the subkey SubKey of the settings key, creating it when missing.
    explicit TEnvIniIO(const QString& subKey);
    ~TEnvIniIO() override;

    // The form's left, top, left plus width and top plus height.
    void WriteFormBounds(const vcl::TCustomForm* form);
    // The stored rectangle. Without a whole one (a value missing or negative, no width or
    // height), or with its left edge within 16 pixels of the screen's right edge or its top
    // edge less than 16 pixels above the screen's bottom edge, the form keeps its size and
    // is centred on its owner when that is a form (else it stays where it is).
    void ReadFormBounds(vcl::TCustomForm* form);

private:
    std::unique_ptr<vcl::TRegIniFile> FRegIniFile;
};
