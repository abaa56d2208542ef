#pragma once
// TFileStream: a stream over a file, opened with the class library's 16-bit mode word.

#include "platform/core/Stream.h"

#include <QFile>
#include <QString>

namespace vcl {

// The mode word: fmCreate, or an access mode (bits 0-1) combined with a sharing mode (bits 4-7).
constexpr uint16_t fmCreate = 0xFFFF;
constexpr uint16_t fmOpenRead = 0x0000;
constexpr uint16_t fmOpenWrite = 0x0001;
constexpr uint16_t fmOpenReadWrite = 0x0002;
constexpr uint16_t fmShareCompat = 0x0000;
constexpr uint16_t fmShareExclusive = 0x0010;
constexpr uint16_t fmShareDenyWrite = 0x0020;
constexpr uint16_t fmShareDenyRead = 0x0030;
constexpr uint16_t fmShareDenyNone = 0x0040;

class TFileStream : public TStream {
    VCL_CLASS(TFileStream, TStream)

    // fmCreate creates the file or empties an existing one, open for reading and
    // writing (EFCreateError on failure); any other mode opens an existing file
    // with that access (EFOpenError on failure). Sharing is not enforced.
    // Names may use "\" or "/" separators.
    TFileStream(const QString& fileName, uint16_t mode);
    ~TFileStream() override;

    // A failed read or write gives 0.
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    // -1 when the new position would be negative (the position stays).
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override;
    // Ends the file at Size and moves the position there; EWriteError on failure.
    void SetSize(int64_t size) override;

private:
    QFile FFile;
};

} // namespace vcl
