#pragma once
// The forms a printer driver offers, read through DeviceCapabilities: names, paper
// identifiers and sizes (0.1 mm), in the driver's order.

#include "platform/printing/DeviceModes.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct TPrinterFormRecord {
    QString Name; // at most 64 characters
    int32_t Width = 0;
    int32_t Height = 0;
    int16_t PaperID = 0;
};

// The driver's three lists, each read with its own count.
struct TPrinterFormLists {
    QStringList Names;
    std::vector<int16_t> PaperIDs;
    std::vector<int32_t> Sizes; // width and height of each form
};

// Empty when the driver reports no forms.
std::vector<TPrinterFormRecord> ReadPrinterForms(const QString& device, const QString& port, const vcl::DEVMODEA* mode);
// The forms of the lists: only as many as the shortest list holds.
std::vector<TPrinterFormRecord> CombineFormLists(const TPrinterFormLists& lists);
