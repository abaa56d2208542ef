#pragma once
// An open SANE device as a source: its options (read and set by the source window) and
// its scans. On a feeder every scan takes the next sheet until the device reports none.

#include "platform/core/GlobalMemory.h"
#include "platform/scanning/TwainDsm.h"
#include "platform/scanning/internal/SaneLibrary.h"

#include <QByteArray>
#include <QString>

namespace vcl::scanning {

struct TScanResult {
    TW_UINT16 Result = TWRC_FAILURE; // TWRC_XFERDONE, TWRC_CANCEL or TWRC_FAILURE
    TW_UINT16 ConditionCode = TWCC_SUCCESS;
    HGLOBAL Dib = nullptr;           // with TWRC_XFERDONE
};

class TSaneSource {
public:
    // Null when the device does not open.
    static std::unique_ptr<TSaneSource> Open(const TSaneCalls& calls, const QByteArray& deviceName);
    ~TSaneSource();
    TSaneSource(const TSaneSource&) = delete;
    TSaneSource& operator=(const TSaneSource&) = delete;

    const TSaneCalls& Calls() const { return FCalls; }
    SANE_Handle Handle() const { return FHandle; }

    // Whether the option "source" names a document feeder.
    bool IsFeeder() const;
    // Starts the next image (the next sheet on a feeder) and reads it whole.
    TScanResult Scan();
    // Ends the scans of this batch.
    void Cancel();

    // The option's index by its name; -1 when there is none.
    int OptionIndex(const char* name) const;
    QByteArray StringOption(int index) const;
    // A number option's first value (a fixed-point one rounded); 0 when it cannot be read.
    int NumberOption(int index) const;

private:
    TSaneSource(const TSaneCalls& calls, SANE_Handle handle) : FCalls(calls), FHandle(handle) {}

    const TSaneCalls& FCalls;
    SANE_Handle FHandle;
};

} // namespace vcl::scanning
