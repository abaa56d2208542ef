#pragma once
// TStream: the class library's byte streams.

#include "platform/core/Object.h"

#include <cstdint>

namespace vcl {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream : public TObject {
    VCL_CLASS(TStream, TObject)

    // Reads up to Count bytes into Buffer; the number read.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes up to Count bytes from Buffer; the number written.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Moves the position; the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }
    virtual int64_t Size();
    virtual void SetSize(int64_t size);

    // Read or write exactly Count bytes, else EReadError / EWriteError.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
    // Copies Count bytes from Source at its position; Count 0 copies all of Source from its start.
    int64_t CopyFrom(TStream& source, int64_t count);
};

} // namespace vcl
