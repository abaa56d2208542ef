/*
 * Wraps one open SANE device: looks up its options by name, reads their values and runs its scans.
 * Scan starts a frame, collects its bytes until the device reports the end, and has them turned
 * into a DIB. It leaves the batch open after a good frame, so the caller has to call Cancel once
 * no more images are wanted. The call table is held by reference and must outlive the source.
 */
#include "platform/scanning/internal/SaneSource.h"

#include "platform/scanning/internal/ScanImage.h"

#include <sane/saneopts.h>

#include <cstring>
#include <vector>

namespace vcl::scanning {

namespace {

// The most asked for in one read; the device may deliver less and says how much.
constexpr SANE_Int ReadChunk = 256 * 1024;

// An empty feeder and a cancelled scan end a batch normally, so they become TWRC_CANCEL without a
// condition code. The rest keep the default TWRC_FAILURE, and only lack of memory is told apart.
TScanResult Failed(SANE_Status status)
{
    TScanResult result;
    if (status == SANE_STATUS_CANCELLED || status == SANE_STATUS_NO_DOCS) {
        result.Result = TWRC_CANCEL;
        return result;
    }
    result.ConditionCode = status == SANE_STATUS_NO_MEM ? TWCC_LOWMEMORY : TWCC_OPERATIONERROR;
    return result;
}

} // namespace

std::unique_ptr<TSaneSource> TSaneSource::Open(const TSaneCalls& calls, const QByteArray& deviceName)
{
    SANE_Handle handle = nullptr;
    if (calls.open(deviceName.constData(), &handle) != SANE_STATUS_GOOD || !handle)
        return nullptr;
    return std::unique_ptr<TSaneSource>(new TSaneSource(calls, handle));
}

TSaneSource::~TSaneSource()
{
    // Ends a scan that may still be running before the handle goes.
    FCalls.cancel(FHandle);
    FCalls.close(FHandle);
}

int TSaneSource::OptionIndex(const char* name) const
{
    // Option 0 holds the number of options in SANE, so the search starts at 1 and ends at the
    // first null descriptor. The -1 for a missing name can go straight into StringOption or
    // NumberOption, which answer it with an empty string or 0.
    for (SANE_Int i = 1;; ++i) {
        const SANE_Option_Descriptor* option = FCalls.get_option_descriptor(FHandle, i);
        if (!option)
            return -1;
        if (option->name && std::strcmp(option->name, name) == 0)
            return i;
    }
}

QByteArray TSaneSource::StringOption(int index) const
{
    const SANE_Option_Descriptor* option = index > 0 ? FCalls.get_option_descriptor(FHandle, index) : nullptr;
    if (!option || option->type != SANE_TYPE_STRING || option->size <= 0)
        return {};
    // One zero byte beyond the option's size keeps the text terminated even if the device fills
    // all of it.
    std::vector<char> value(static_cast<size_t>(option->size) + 1, '\0');
    if (FCalls.control_option(FHandle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return {};
    return QByteArray(value.data());
}

int TSaneSource::NumberOption(int index) const
{
    const SANE_Option_Descriptor* option = index > 0 ? FCalls.get_option_descriptor(FHandle, index) : nullptr;
    if (!option || (option->type != SANE_TYPE_INT && option->type != SANE_TYPE_FIXED) ||
        option->size < static_cast<SANE_Int>(sizeof(SANE_Word)))
        return 0;
    // The device writes the whole option, so an array needs room for all its words, though only
    // the first is used: 16 bytes make 4 words.
    std::vector<SANE_Word> value(static_cast<size_t>(option->size) / sizeof(SANE_Word));
    if (FCalls.control_option(FHandle, index, SANE_ACTION_GET_VALUE, value.data(), nullptr) != SANE_STATUS_GOOD)
        return 0;
    // Adding 0.5 before the cut rounds a positive value: 299.7 becomes 300.
    return option->type == SANE_TYPE_FIXED ? static_cast<int>(SANE_UNFIX(value[0]) + 0.5) : value[0];
}

bool TSaneSource::IsFeeder() const
{
    const QByteArray source = StringOption(OptionIndex(SANE_NAME_SCAN_SOURCE));
    // The match is by case-sensitive parts of the name, so "ADF Duplex" counts as a feeder. A
    // device without the option gives an empty string and counts as a flatbed.
    return source.contains("ADF") || source.contains("Feeder") || source.contains("feeder");
}

TScanResult TSaneSource::Scan()
{
    SANE_Status status = FCalls.start(FHandle);
    if (status != SANE_STATUS_GOOD)
        return Failed(status);
    SANE_Parameters parameters{};
    // Asked for after the start, because SANE guarantees exact parameters only from then on.
    status = FCalls.get_parameters(FHandle, &parameters);
    if (status != SANE_STATUS_GOOD)
        return Failed(status);
    QByteArray data;
    std::vector<SANE_Byte> chunk(ReadChunk);
    for (;;) {
        SANE_Int length = 0;
        status = FCalls.read(FHandle, chunk.data(), ReadChunk, &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD) {
            FCalls.cancel(FHandle);
            return Failed(status);
        }
        data.append(reinterpret_cast<const char*>(chunk.data()), length);
    }
    TScanResult result;
    // Only an image that comes in a single frame is taken, so one sent as separate colour passes
    // fails here. An unreadable resolution arrives as 0 and is written to the header as 0.
    result.Dib = parameters.last_frame && !data.isEmpty() ? PackedDibOfScan(parameters, data, NumberOption(OptionIndex(SANE_NAME_SCAN_RESOLUTION)))
                                       : nullptr;
    if (!result.Dib) {
        result.ConditionCode = TWCC_OPERATIONERROR;
        return result;
    }
    result.Result = TWRC_XFERDONE;
    return result;
}

void TSaneSource::Cancel()
{
    FCalls.cancel(FHandle);
}

} // namespace vcl::scanning
