#pragma once
// TArrayData: an array of fixed-size elements in a memory stream; addressing an element past
// the end grows the array to it, zero-filled. TIntArray: an array of 32-bit integers over one.
//
// Stream form (little-endian): element size (4 bytes), element count (4 bytes), the raw
// elements. Reading refuses a count whose elements the stream does not hold.

#include "platform/core/MemoryStream.h"
#include "platform/core/Persistent.h"

#include <cstdint>

class TArrayData : public vcl::TPersistent {
    VCL_CLASS(TArrayData, vcl::TPersistent)

    TArrayData() = default;

    int32_t ElementSize() const { return FElementSize; }
    int32_t Count() const { return FCount; }

    // Count 0 and the stream emptied; the element size stays.
    void Clear();
    // The address of element N, growing the array to hold it; null for N < 0.
    char* GetItemPtr(int32_t n);
    // Ignored for sizes <= 0 or the current one; otherwise every element is zero-filled.
    void SetItemSize(int32_t size);
    // N <= 0 leaves no element and one element's room; added elements are zero-filled.
    void SetCount(int32_t n);
    // A zero-filled element at N, the elements from N on moved up; past the end the array
    // grows to N + 1. Ignored for N < 0.
    void Insert(int32_t n);

    virtual void SaveToStream(vcl::TStream& stream);
    // Fails with EReadError when the stream ends before the elements it announces.
    virtual void LoadFromStream(vcl::TStream& stream);
    // Copies element size, count and bytes of another TArrayData; other sources are ignored.
    void Assign(const vcl::TPersistent* source) override;

private:
    int64_t ByteSize(int64_t count) const { return count * FElementSize; }

    vcl::TMemoryStream FData;
    int32_t FElementSize = 0;
    int32_t FCount = 0;
};

class TIntArray : public vcl::TPersistent {
    VCL_CLASS(TIntArray, vcl::TPersistent)

    TIntArray();

    // Reading past the end returns 0 and grows the array to the index; 0 for N < 0.
    virtual int32_t GetItem(int32_t n);
    // Ignored for N < 0.
    virtual void SetItem(int32_t n, int32_t value);
    virtual void SetCount(int32_t n);
    virtual int32_t GetCount() const;
    void Insert(int32_t n, int32_t value);
    virtual void SaveToStream(vcl::TStream& stream);
    // Fails with EReadError also for an element size other than 4.
    virtual void LoadFromStream(vcl::TStream& stream);
    // Copies only from another TIntArray.
    void Assign(const vcl::TPersistent* source) override;

private:
    TArrayData FData;
};
