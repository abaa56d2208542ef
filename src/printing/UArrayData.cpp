/*
 * Stores equal-sized elements back to back in a memory stream, with the count and element size
 * kept beside it. TIntArray reads and writes through GetItemPtr, so even a read can grow the
 * array. Loading checks the announced size against what the stream still holds before making room
 * for it.
 */
#include "printing/UArrayData.h"

#include "platform/core/Exceptions.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

int32_t ReadInt32(vcl::TStream& stream)
{
    char bytes[4];
    stream.ReadBuffer(bytes, sizeof bytes);
    return qFromLittleEndian<int32_t>(bytes);
}

void WriteInt32(vcl::TStream& stream, int32_t value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    stream.WriteBuffer(bytes, sizeof bytes);
}

[[noreturn]] void RaiseBadArray()
{
    throw vcl::EReadError(QStringLiteral("配列データが正しくありません"));
}

} // namespace

VCL_DEFINE_CLASS(TArrayData, "TArrayData")
VCL_DEFINE_CLASS(TIntArray, "TIntArray")

void TArrayData::Clear()
{
    FData.Clear();
    FCount = 0;
}

char* TArrayData::GetItemPtr(int32_t n)
{
    if (n < 0)
        return nullptr;
    if (FData.Size() < FElementSize)
        FData.SetSize(FElementSize);
    // Index 5 in an array of 3 makes the count 6, with elements 3 to 5 zero.
    if (n >= FCount)
        SetCount(n + 1);
    // The address holds only until the next change of size, which may move the memory.
    return FData.Memory() + ByteSize(n);
}

void TArrayData::SetItemSize(int32_t size)
{
    if (size <= 0 || size == FElementSize)
        return;
    FElementSize = size;
    // The old bytes are dropped, as a new element size would cut them at the wrong places.
    FData.Clear();
    FData.SetSize(FCount > 0 ? ByteSize(FCount) : size);
}

void TArrayData::SetCount(int32_t n)
{
    if (n <= 0) {
        FCount = 0;
        FData.Clear();
        FData.SetSize(FElementSize);
        return;
    }
    if (n == FCount)
        return;
    // The bytes in use survive the resize, so only the new tail needs zeroing: going from 3 to 5
    // four-byte elements, that is bytes 12 to 19.
    FData.SetSize(ByteSize(n));
    if (n > FCount)
        std::memset(FData.Memory() + ByteSize(FCount), 0, static_cast<size_t>(ByteSize(n - FCount)));
    FCount = n;
}

void TArrayData::Insert(int32_t n)
{
    if (n < 0)
        return;
    if (n >= FCount) {
        SetCount(n + 1);
        return;
    }
    // Taken before SetCount raises FCount. With 5 elements and n = 2, the 3 elements from 2 to 4
    // move up one place; the ranges overlap, hence memmove.
    const int32_t moved = FCount - n;
    SetCount(FCount + 1);
    char* at = FData.Memory() + ByteSize(n);
    std::memmove(at + FElementSize, at, static_cast<size_t>(ByteSize(moved)));
    std::memset(at, 0, static_cast<size_t>(FElementSize));
}

void TArrayData::SaveToStream(vcl::TStream& stream)
{
    WriteInt32(stream, FElementSize);
    WriteInt32(stream, FCount);
    if (FCount > 0)
        stream.WriteBuffer(FData.Memory(), static_cast<int32_t>(ByteSize(FCount)));
}

void TArrayData::LoadFromStream(vcl::TStream& stream)
{
    Clear();
    const int32_t size = ReadInt32(stream);
    const int32_t count = ReadInt32(stream);
    if (count <= 0) {
        // The room of one element is made when an element is addressed.
        if (size > 0)
            FElementSize = size;
        return;
    }
    // Worked out in 64 bits, since the product of two 32-bit numbers could overflow before the
    // check below sees it. A size of 0 or less keeps the current element size, just as SetItemSize
    // does.
    const int64_t bytes = static_cast<int64_t>(count) * (size > 0 ? size : FElementSize);
    // The old elements are already gone here, so a refusal leaves the array empty with its former
    // element size.
    if (bytes > stream.Size() - stream.Position() || bytes > std::numeric_limits<int32_t>::max())
        RaiseBadArray();
    // The size goes first, because SetCount measures its room in elements of that size.
    SetItemSize(size);
    SetCount(count);
    stream.ReadBuffer(FData.Memory(), static_cast<int32_t>(bytes));
}

void TArrayData::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TArrayData*>(source);
    if (!other || other == this)
        return;
    FElementSize = other->FElementSize;
    FCount = other->FCount;
    // Keeps room for one element even when the source has none.
    const int64_t bytes = std::max(ByteSize(FCount), static_cast<int64_t>(FElementSize));
    FData.Clear();
    FData.SetSize(bytes);
    if (FCount > 0)
        std::memcpy(FData.Memory(), other->FData.Memory(), static_cast<size_t>(ByteSize(FCount)));
}

TIntArray::TIntArray()
{
    // GetItem and SetItem copy four bytes and rely on this size.
    FData.SetItemSize(sizeof(int32_t));
}

int32_t TIntArray::GetItem(int32_t n)
{
    const char* item = FData.GetItemPtr(n);
    if (!item)
        return 0;
    int32_t value;
    std::memcpy(&value, item, sizeof value);
    return value;
}

void TIntArray::SetItem(int32_t n, int32_t value)
{
    if (char* item = FData.GetItemPtr(n))
        std::memcpy(item, &value, sizeof value);
}

void TIntArray::SetCount(int32_t n)
{
    FData.SetCount(n);
}

int32_t TIntArray::GetCount() const
{
    return FData.Count();
}

void TIntArray::Insert(int32_t n, int32_t value)
{
    FData.Insert(n);
    // Insert has already made the place, so this only fills it; both calls ignore a negative n.
    SetItem(n, value);
}

void TIntArray::SaveToStream(vcl::TStream& stream)
{
    FData.SaveToStream(stream);
}

void TIntArray::LoadFromStream(vcl::TStream& stream)
{
    // Looks ahead at the element size and rewinds, because TArrayData accepts other sizes too,
    // which the four-byte copies would not fit. A wrong size thus raises before the present
    // elements are cleared.
    const int64_t start = stream.Position();
    const int32_t size = ReadInt32(stream);
    stream.SetPosition(start);
    if (size != static_cast<int32_t>(sizeof(int32_t)))
        RaiseBadArray();
    FData.LoadFromStream(stream);
}

void TIntArray::Assign(const vcl::TPersistent* source)
{
    if (const auto* other = dynamic_cast<const TIntArray*>(source))
        FData.Assign(&other->FData);
}
