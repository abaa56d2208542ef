#pragma once
// The DIB engine: a device-independent bitmap kept as a header with its colour table
// (TBMPInfo) and a block of pixel rows shared through a reference-counted holder
// (TBitsHolder), independent of any bitmap handle. It reads BMP data (plain or in the
// compressed container, TBitmapStreamHolder), takes and gives bitmaps, and draws in
// device coordinates with two fallbacks: on screens only the visible part of an
// enlargement is built, and a failed stretched blit is repeated row by row.
//
// Our bitmap handles are DIB sections with their top row first; a DIB made from one
// references its rows and says so with a negative height (top-down).

#include "imaging/UDIBFormat.h"

#include "platform/core/Interface.h"
#include "platform/core/Types.h"
#include "platform/graphics/Palette.h"

#include <memory>
#include <vector>

namespace vcl {
class TBitmap;
class TCanvas;
class TStream;
class TMemoryStream;
} // namespace vcl

// The header and colour table of a DIB: a zero-filled block that starts with a
// BITMAPINFOHEADER, followed by the colour table or the colour masks.
class TBMPInfo {
public:
    // A 40-byte header: biSize 40, one plane, 24 bits, everything else 0.
    TBMPInfo();

    // Replaces the block by a zero-filled one of Size bytes (at least a header's).
    void Allocate(int size);
    void Assign(const TBMPInfo& other);
    uint8_t* Info() { return FInfo.data(); }
    const uint8_t* Info() const { return FInfo.data(); }
    int Size() const { return static_cast<int>(FInfo.size()); }
    TBitmapInfoHeader Header() const;
    void SetHeader(const TBitmapInfoHeader& header);
    // The colour table (or masks) behind the header.
    uint8_t* ColorTable() { return FInfo.data() + Header().biSize; }
    // Takes the header at Header (Available bytes exist there) with its masks or
    // colour table; a core header becomes an info header with RGBQUAD colours.
    // EInvalidGraphic when the header or its table does not fit.
    void LoadHeader(const uint8_t* header, int64_t available);

private:
    std::vector<uint8_t> FInfo;
};

// The pixel rows of a DIB, shared between DIBs by reference counting.
class IBits : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{2D47D5A1-88E0-11D2-93A4-0060976E9510}");
    // Bits: Size bytes of rows; Owns: the holder frees them (they were made by new[]).
    virtual void SetBits(uint8_t* bits, int64_t size, bool owns) = 0;
    virtual uint8_t* GetBits() = 0;
    virtual int64_t GetSize() = 0;
};

class TBitsHolder : public vcl::TInterfacedObject, public IBits {
    VCL_CLASS(TBitsHolder, vcl::TInterfacedObject)

    ~TBitsHolder() override;
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    void SetBits(uint8_t* bits, int64_t size, bool owns) override;
    uint8_t* GetBits() override { return FBits; }
    int64_t GetSize() override { return FSize; }
    // Keeps the DIB section alive whose rows the holder references.
    void SetSection(vcl::HBITMAP section) { FSection = std::move(section); }

private:
    void FreeBits();

    bool FOwns = false;
    uint8_t* FBits = nullptr;
    int64_t FSize = 0;
    vcl::HBITMAP FSection;
};

// A BMP file image in memory, read from a stream: the memory of a memory stream in
// place, else a copy of exactly the bytes the header announces, or the decompressed
// content of the compressed container. "BM" and every size are checked.
class TBitmapStreamHolder {
public:
    explicit TBitmapStreamHolder(vcl::TStream& stream);
    ~TBitmapStreamHolder();

    // The first byte ("B") of the file image.
    const uint8_t* Data() const { return FData; }
    // The bytes that exist from Data on.
    int64_t Size() const { return FSize; }
    const TDIBLayout& Layout() const { return FLayout; }
    // Where the pixel data begins, from Data.
    int64_t PixelOffset() const { return FPixelOffset; }

private:
    void Check();

    const uint8_t* FData = nullptr;
    int64_t FSize = 0;
    std::unique_ptr<vcl::TMemoryStream> FStream;
    TDIBLayout FLayout;
    int64_t FPixelOffset = 0;
};

class TDIB {
public:
    TDIB();
    ~TDIB();
    TDIB(const TDIB&) = delete;
    TDIB& operator=(const TDIB&) = delete;

    // The header copied, the rows shared, and a copy of the source's bitmap.
    void Assign(const TDIB& source);
    // Takes the bitmap's pixels: a bitmap of an indexed DIB format passes its palette.
    void AssignBitmap(vcl::TBitmap* bitmap);
    // True when the DIB references the rows of the handle's DIB section; a device
    // bitmap is copied into bottom-up rows, with Palette's colours for indexed ones.
    bool AttachBitmapHandle(const vcl::HBITMAP& handle, const vcl::HPALETTE& palette);
    // Reads one BMP (plain or compressed); EInvalidGraphic for data that is not one,
    // and then the DIB keeps its previous header and pixels.
    void LoadFromStream(vcl::TStream& stream);
    // The bitmap shared by the DIB, or a new handle made from it.
    void AssignTo(vcl::TBitmap* graphic);
    // A DIB section for uncompressed rows; run-length coded rows give a device bitmap.
    vcl::HBITMAP CreateHandle();
    vcl::HBITMAP CreateDIBSection();
    vcl::HBITMAP CreateDDB();

    // DestRect in logical units, SrcRect in pixels; draws in device units.
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& destRect, const vcl::TRect& srcRect);
    // Both rectangles in device pixels.
    void StretchDraw(vcl::TCanvas& canvas, const vcl::TRect& destRect, const vcl::TRect& srcRect);
    // One stretched blit with the canvas's CopyMode; false when it failed.
    bool StretchBits(vcl::TCanvas& canvas, const vcl::TRect& destRect, const vcl::TRect& srcRect);

    int Width() const;
    int Height() const;
    TBMPInfo& Info() { return FInfo; }
    const vcl::TIntf<IBits>& Bits() const { return FBits; }
    vcl::TBitmap* Bitmap() const { return FBitmap.get(); }

private:
    // The rows decoded into a section, kept until the header or rows change.
    const vcl::HBITMAP& Section();
    void StretchVisiblePart(vcl::TCanvas& canvas, const vcl::TRect& destRect, const vcl::TRect& srcRect);
    void SetBits(vcl::TIntf<IBits> bits);

    vcl::TIntf<IBits> FBits;
    TBMPInfo FInfo;
    std::unique_ptr<vcl::TBitmap> FBitmap;
    vcl::HBITMAP FSection;
};
