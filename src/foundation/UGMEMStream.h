#pragma once
// TGMEMStream: a memory stream whose memory is a moveable global memory block, so
// that its contents can go to the clipboard as a handle and clipboard handles can
// be read as streams.
//
// To put data on the clipboard: write it to an empty stream, take ReleaseHandle and
// give the handle to the clipboard. To read: create a stream on the clipboard's
// handle, read, free the stream (the handle stays the clipboard's).

#include "platform/core/Exceptions.h"
#include "platform/core/GlobalMemory.h"
#include "platform/core/MemoryStream.h"

VCL_EXCEPTION_CLASS(EGMEMStream, vcl::Exception);

class TGMEMStream : public vcl::TMemoryStream {
    VCL_CLASS(TGMEMStream, vcl::TMemoryStream)

    // An empty stream that grows like any memory stream.
    TGMEMStream() = default;
    // Locks Handle and makes its whole block the contents, at position 0. The stream
    // may be read, seeked and overwritten within the block; any growth (a write past
    // its end, SetSize, Clear) raises EGMEMStream.
    explicit TGMEMStream(vcl::HGLOBAL handle);
    // Unlocks a handle still attached, never freeing it.
    ~TGMEMStream() override;

    // Whether the stream is attached to a handle it was given.
    bool OwnsHandle() const { return FOwnsHandle; }

    // Detaches the memory and returns its block, resized to the contents, as a
    // handle, unlocked; the stream is empty afterwards.
    vcl::HGLOBAL ReleaseHandle();

protected:
    void* Realloc(int64_t& newCapacity) override;

private:
    bool FOwnsHandle = false;
};
