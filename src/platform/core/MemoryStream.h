#pragma once
// TMemoryStream: a stream over one growable block of memory. Writing past the end
// grows the block in steps of 8192 bytes; bytes between the old end and a write or
// a larger size read as zero.

#include "platform/core/Stream.h"

#include <QString>

namespace vcl {

class TMemoryStream : public TStream {
    VCL_CLASS(TMemoryStream, TStream)

    TMemoryStream() = default;
    ~TMemoryStream() override;

    // The block; null while the stream has no capacity.
    char* Memory() { return FMemory; }
    const char* Memory() const { return FMemory; }

    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t Size() override { return FSize; }
    // A position beyond the new size moves to the new end.
    void SetSize(int64_t size) override;

    // Frees the block: size, capacity and position 0.
    void Clear();
    // Replaces the contents by all of Source (read from its start); the position stays.
    void LoadFromStream(TStream& source);
    // Writes the whole contents to Dest at its position.
    void SaveToStream(TStream& dest);
    void LoadFromFile(const QString& fileName);
    void SaveToFile(const QString& fileName);

protected:
    int64_t Capacity() const { return FCapacity; }
    void SetCapacity(int64_t capacity);
    // Gives the block for a new capacity (which it may round up), keeping the
    // contents; null for capacity 0. Fails with EStreamError when memory runs out.
    // A class that overrides it frees its block itself, by Clear in its destructor.
    virtual void* Realloc(int64_t& newCapacity);
    // Makes Memory the block and Size its contents' length.
    void SetPointer(void* memory, int64_t size);

private:
    char* FMemory = nullptr;
    int64_t FSize = 0;
    int64_t FPosition = 0;
    int64_t FCapacity = 0;
};

} // namespace vcl
