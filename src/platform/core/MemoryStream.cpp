/*
 * Serves reads, writes and seeks from one heap block. FPosition is shared by them and may lie
 * before the start or past the end, so Read and Write test it first. Resizing goes through
 * SetCapacity, which gets a block from the virtual Realloc and stores it with SetPointer; it does
 * not lower FSize, so a caller that shrinks the block must do that itself.
 */
#include "platform/core/MemoryStream.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace vcl {

namespace {
constexpr int64_t MemoryDelta = 0x2000; // a power of two
}

VCL_DEFINE_CLASS(TMemoryStream, "TMemoryStream")

TMemoryStream::~TMemoryStream()
{
    std::free(FMemory);
}

int32_t TMemoryStream::Read(void* buffer, int32_t count)
{
    if (FPosition < 0 || count <= 0 || FPosition >= FSize)
        return 0;
    const int64_t available = FSize - FPosition;
    const auto n = static_cast<int32_t>(available < count ? available : count);
    std::memmove(buffer, FMemory + FPosition, static_cast<size_t>(n));
    FPosition += n;
    return n;
}

int32_t TMemoryStream::Write(const void* buffer, int32_t count)
{
    // The last test keeps the sum below from overflowing; a refused write returns 0 and changes
    // nothing.
    if (FPosition < 0 || count <= 0 || FPosition > std::numeric_limits<int64_t>::max() - count)
        return 0;
    const int64_t end = FPosition + count;
    if (end > FSize) {
        if (end > FCapacity)
            SetCapacity(end);
        // Realloc does not clear new memory. With size 10 and position 15, a write of 5 bytes
        // zeroes bytes 10 to 14 and leaves size 20.
        if (FPosition > FSize)
            std::memset(FMemory + FSize, 0, static_cast<size_t>(FPosition - FSize));
        FSize = end;
    }
    std::memcpy(FMemory + FPosition, buffer, static_cast<size_t>(count));
    FPosition = end;
    return count;
}

int64_t TMemoryStream::Seek(int64_t offset, TSeekOrigin origin)
{
    int64_t base = 0;
    switch (origin) {
    case TSeekOrigin::soBeginning:
        break;
    case TSeekOrigin::soCurrent:
        base = FPosition;
        break;
    case TSeekOrigin::soEnd:
        base = FSize;
        break;
    }
    int64_t target;
    // On overflow the position stays as it was; a negative target is stored like any other.
    if (!__builtin_add_overflow(base, offset, &target))
        FPosition = target;
    return FPosition;
}

void TMemoryStream::SetSize(int64_t size)
{
    if (size < 0)
        size = 0;
    const int64_t oldPosition = FPosition;
    const int64_t oldSize = FSize;
    SetCapacity(size);
    if (size > oldSize)
        std::memset(FMemory + oldSize, 0, static_cast<size_t>(size - oldSize));
    FSize = size;
    if (oldPosition > size)
        Seek(0, TSeekOrigin::soEnd);
}

void TMemoryStream::Clear()
{
    SetCapacity(0);
    FSize = 0;
    FPosition = 0;
}

void TMemoryStream::LoadFromStream(TStream& source)
{
    source.SetPosition(0);
    const int64_t count = source.Size();
    // ReadBuffer takes a 32-bit count. Testing before SetSize leaves the contents alone when the
    // source is refused.
    if (count > std::numeric_limits<int32_t>::max())
        throw EReadError(QStringLiteral("ストリームからの読み込みエラー"));
    SetSize(count);
    source.ReadBuffer(FMemory, static_cast<int32_t>(count));
}

void TMemoryStream::SaveToStream(TStream& dest)
{
    if (FSize > std::numeric_limits<int32_t>::max())
        throw EWriteError(QStringLiteral("ストリームへの書き込みエラー"));
    dest.WriteBuffer(FMemory, static_cast<int32_t>(FSize));
}

void TMemoryStream::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TMemoryStream::SaveToFile(const QString& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

void TMemoryStream::SetCapacity(int64_t capacity)
{
    // Realloc may raise capacity through its reference, so FCapacity must be set after the call.
    SetPointer(Realloc(capacity), FSize);
    FCapacity = capacity;
}

void* TMemoryStream::Realloc(int64_t& newCapacity)
{
    // A capacity equal to the present size is not rounded: with 100 bytes in an 8192-byte block,
    // SetSize(100) trims the block to 100.
    if (newCapacity > 0 && newCapacity != FSize) {
        if (newCapacity > std::numeric_limits<int64_t>::max() - (MemoryDelta - 1))
            throw EStreamError(QStringLiteral("メモリ ストリームの拡張中にメモリが不足しました"));
        // The mask rounds up: 1 gives 8192 and 8193 gives 16384.
        newCapacity = (newCapacity + (MemoryDelta - 1)) & ~(MemoryDelta - 1);
    }
    if (newCapacity == FCapacity)
        return FMemory;
    if (newCapacity == 0) {
        std::free(FMemory);
        return nullptr;
    }
    void* block = newCapacity <= static_cast<int64_t>(std::numeric_limits<size_t>::max() / 2)
                      ? std::realloc(FMemory, static_cast<size_t>(newCapacity))
                      : nullptr;
    // A failed realloc leaves the old block allocated, and FMemory still points to it.
    if (!block)
        throw EStreamError(QStringLiteral("メモリ ストリームの拡張中にメモリが不足しました"));
    return block;
}

void TMemoryStream::SetPointer(void* memory, int64_t size)
{
    FMemory = static_cast<char*>(memory);
    FSize = size;
}

} // namespace vcl
