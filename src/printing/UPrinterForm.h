#pragma once
// The paper forms of the application's current printer as a plain list, which the paper
// editor's first step shows.

#include "printing/PrinterFormReading.h"

#include <vector>

namespace UPrinterForm {

class TPrinterForm {
public:
    // Reads the forms of the current printer with its current device mode.
    TPrinterForm();

    int Count() const { return static_cast<int>(FItems.size()); }
    const TPrinterFormRecord& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    // The first form of exactly that width and height, -1 when none.
    int IndexOfSize(int32_t width, int32_t height) const;

private:
    std::vector<TPrinterFormRecord> FItems;
};

} // namespace UPrinterForm
