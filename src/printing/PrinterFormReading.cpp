/*
 * Collects a printer driver's forms from three separate queries and joins them into records by
 * position. Each list arrives as raw bytes and is cut into fixed-size entries. CombineFormLists
 * does the joining without a driver, so it also works on lists made up by a caller.
 */
#include "printing/PrinterFormReading.h"

#include "platform/core/Cp932.h"
#include "platform/printing/Spooler.h"

#include <algorithm>
#include <cstring>

namespace {

// A list of Capability, Size bytes an entry; empty when the driver reports none.
std::vector<char> ReadList(const QString& device, const QString& port, uint16_t capability, size_t size,
                           const vcl::DEVMODEA* mode)
{
    // Without a buffer the driver only answers the number of entries, which sizes the buffer for
    // the second call.
    const int count = vcl::DeviceCapabilities(device, port, capability, nullptr, mode);
    if (count <= 0)
        return {};
    std::vector<char> list(static_cast<size_t>(count) * size);
    const int filled = vcl::DeviceCapabilities(device, port, capability, list.data(), mode);
    // The second answer may differ from the first. The clamp turns an error of -1 into an empty
    // list and holds a larger count to the buffer: 12 after a first answer of 10 counts as 10.
    list.resize(static_cast<size_t>(std::clamp(filled, 0, count)) * size);
    return list;
}

} // namespace

std::vector<TPrinterFormRecord> ReadPrinterForms(const QString& device, const QString& port, const vcl::DEVMODEA* mode)
{
    using namespace vcl;
    const std::vector<char> names = ReadList(device, port, DC_PAPERNAMES, 64, mode);
    const std::vector<char> ids = ReadList(device, port, DC_PAPERS, sizeof(int16_t), mode);
    const std::vector<char> sizes = ReadList(device, port, DC_PAPERSIZE, 2 * sizeof(int32_t), mode);
    TPrinterFormLists lists;
    for (size_t i = 0; i + 64 <= names.size(); i += 64) {
        const char* name = names.data() + i;
        // A name that fills all 64 bytes has no closing zero, so the search for its end must be
        // bounded.
        lists.Names.append(FromCp932(QByteArrayView(name, static_cast<qsizetype>(strnlen(name, 64)))));
    }
    for (size_t i = 0; i + sizeof(int16_t) <= ids.size(); i += sizeof(int16_t)) {
        int16_t id = 0;
        // Copied out, since a char buffer must not be read through a pointer to a wider type.
        std::memcpy(&id, ids.data() + i, sizeof id);
        lists.PaperIDs.push_back(id);
    }
    for (size_t i = 0; i + sizeof(int32_t) <= sizes.size(); i += sizeof(int32_t)) {
        int32_t value = 0;
        std::memcpy(&value, sizes.data() + i, sizeof value);
        lists.Sizes.push_back(value);
    }
    return CombineFormLists(lists);
}

std::vector<TPrinterFormRecord> CombineFormLists(const TPrinterFormLists& lists)
{
    // Sizes holds two numbers a form: 10 names, 10 identifiers and 18 sizes make 9 forms.
    const size_t count = std::min({static_cast<size_t>(lists.Names.size()), lists.PaperIDs.size(), lists.Sizes.size() / 2});
    std::vector<TPrinterFormRecord> forms;
    for (size_t i = 0; i < count; ++i)
        forms.push_back(TPrinterFormRecord{lists.Names[static_cast<qsizetype>(i)].left(64), lists.Sizes[2 * i],
                                           lists.Sizes[2 * i + 1], lists.PaperIDs[i]});
    return forms;
}
