#include "printing/PrinterFormReading.h"

#include "platform/core/Cp932.h"
#include "platform/printing/Spooler.h"

#include <algorithm>
#include <cstring>

std::vector<TPrinterFormRecord> ReadPrinterForms(const QString& device, const QString& port, const vcl::DEVMODEA* mode)
{
    using namespace vcl;
    const int nameCount = DeviceCapabilities(device, port, DC_PAPERNAMES, nullptr, mode);
    const int idCount = DeviceCapabilities(device, port, DC_PAPERS, nullptr, mode);
    const int sizeCount = DeviceCapabilities(device, port, DC_PAPERSIZE, nullptr, mode);
    const int count = std::min({nameCount, idCount, sizeCount});
    if (count <= 0)
        return {};
    std::vector<char> names(static_cast<size_t>(std::max(nameCount, 0)) * 64);
    std::vector<int16_t> ids(static_cast<size_t>(idCount));
    std::vector<int32_t> sizes(static_cast<size_t>(sizeCount) * 2);
    DeviceCapabilities(device, port, DC_PAPERNAMES, names.data(), mode);
    DeviceCapabilities(device, port, DC_PAPERS, ids.data(), mode);
    DeviceCapabilities(device, port, DC_PAPERSIZE, sizes.data(), mode);
    std::vector<TPrinterFormRecord> forms;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        const char* name = names.data() + 64 * i;
        const QString text = FromCp932(QByteArrayView(name, static_cast<qsizetype>(strnlen(name, 64))));
        forms.push_back(TPrinterFormRecord{text.left(64), sizes[2 * i], sizes[2 * i + 1], ids[i]});
    }
    return forms;
}
