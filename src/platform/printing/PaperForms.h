#pragma once
// Paper forms from Qt's page sizes: each with its Windows paper identifier, where a size has
// none (or 256, which is the user size) numbered on from 257 in the order met.

#include "platform/printing/DeviceModes.h"
#include "platform/printing/PrinterBackEnd.h"

#include <QPageSize>

#include <vector>

namespace vcl {

class TPaperFormNumbering {
public:
    TPaperForm FormOf(const QPageSize& size);

private:
    int16_t FNextUnnumbered = 257;
};

// The form becomes the device mode's paper: identifier, size and form name.
void SetPaperForm(DEVMODEA& mode, const TPaperForm& form);

// Every page size Qt knows, one form per Windows identifier.
std::vector<TPaperForm> StandardPaperForms();
// The form that takes any size, listed as identifier 256.
TPaperForm UserSizeForm();

} // namespace vcl
