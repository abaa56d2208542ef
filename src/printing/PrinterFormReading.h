#pragma once
// The forms a printer driver offers, read through DeviceCapabilities: names, paper
// identifiers and sizes (0.1 mm), in the driver's order.

#include "platform/printing/DeviceModes.h"

#include <QString>

#include <cstdint>
#include <vector>

struct TPrinterFormRecord {
    QString Name; // at most 64 characters
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t PaperID = 0;
};

// Empty when the driver reports no forms. The three lists are read with their own counts and
// only as many forms as the shortest list holds are taken.
std::vector<TPrinterFormRecord> ReadPrinterForms(const QString& device, const QString& port, const vcl::DEVMODEA* mode);
