#include "imaging/UDIB.h"

#include "imaging/USafetyBitmap.h"

#include "foundation/UZLIB.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/SavedDCState.h"

#include <algorithm>
#include <cstring>
#include <limits>

using namespace vcl;

// ---------------------------------------------------------------- TBMPInfo

TBMPInfo::TBMPInfo()
{
    Allocate(BitmapInfoHeaderSize);
    SetHeader(TBitmapInfoHeader{});
}

void TBMPInfo::Allocate(int size)
{
    FInfo.assign(static_cast<size_t>(std::max(size, BitmapInfoHeaderSize)), 0);
}

void TBMPInfo::Assign(const TBMPInfo& other)
{
    FInfo = other.FInfo;
}

TBitmapInfoHeader TBMPInfo::Header() const
{
    TBitmapInfoHeader header;
    std::memcpy(&header, FInfo.data(), sizeof header);
    return header;
}

void TBMPInfo::SetHeader(const TBitmapInfoHeader& header)
{
    std::memcpy(FInfo.data(), &header, sizeof header);
}

void TBMPInfo::LoadHeader(const uint8_t* header, int64_t available)
{
    const TDIBLayout layout = DIBLayoutOf(header, available);
    if (!layout.Core) {
        Allocate(static_cast<int>(layout.HeaderAndColors));
        std::memcpy(FInfo.data(), header, static_cast<size_t>(layout.HeaderAndColors));
        return;
    }
    Allocate(static_cast<int>(BitmapInfoHeaderSize + 4 * layout.ColorCount));
    TBitmapInfoHeader info;
    info.biWidth = ReadU16(header + 4);
    info.biHeight = ReadU16(header + 6);
    info.biPlanes = ReadU16(header + 8);
    info.biBitCount = ReadU16(header + 10);
    SetHeader(info);
    uint8_t* table = ColorTable();
    for (int64_t i = 0; i < layout.ColorCount; ++i)
        std::memcpy(table + 4 * i, header + BitmapCoreHeaderSize + 3 * i, 3);
}

// ---------------------------------------------------------------- TBitsHolder

VCL_DEFINE_CLASS(TBitsHolder, "TBitsHolder")

TBitsHolder::~TBitsHolder()
{
    FreeBits();
}

bool TBitsHolder::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IBits>(this, iid, out) || inherited::GetInterface(iid, out);
}

void TBitsHolder::FreeBits()
{
    if (FOwns)
        delete[] FBits;
    FBits = nullptr;
    FSize = 0;
}

void TBitsHolder::SetBits(uint8_t* bits, int64_t size, bool owns)
{
    FreeBits();
    FBits = bits;
    FSize = size;
    FOwns = owns;
}

namespace {

// A holder owning a block of Size bytes, which the caller fills completely (so it
// is not cleared first: the pages are touched once).
TIntf<IBits> NewBitsHolder(int64_t size)
{
    TIntf<IBits> bits(new TBitsHolder);
    bits->SetBits(new uint8_t[static_cast<size_t>(size)], size, true);
    return bits;
}

} // namespace

// ---------------------------------------------------------------- TBitmapStreamHolder

TBitmapStreamHolder::TBitmapStreamHolder(TStream& stream)
{
    int32_t plainSize = 0;
    if (ReadCompressedHeader(stream, plainSize)) {
        // The container checks its sizes as it inflates; the block grows with the output.
        FStream = std::make_unique<TMemoryStream>();
        DecompressStream(stream, *FStream, plainSize);
        FData = reinterpret_cast<const uint8_t*>(FStream->Memory());
        FSize = FStream->Size();
        Check();
        return;
    }
    const int64_t start = stream.Position();
    const int64_t remaining = std::max<int64_t>(stream.Size() - start, 0);
    if (auto* memory = dynamic_cast<TMemoryStream*>(&stream)) {
        FData = reinterpret_cast<const uint8_t*>(memory->Memory()) + start;
        FSize = remaining;
        Check();
        stream.SetPosition(start + FPixelOffset + FLayout.ImageSize);
        return;
    }
    // Any other stream: the file header and a 40-byte header first, then exactly the
    // rest that the header announces.
    constexpr int HeadBytes = BitmapFileHeaderSize + BitmapInfoHeaderSize;
    FStream = std::make_unique<TMemoryStream>();
    FStream->SetSize(std::min<int64_t>(HeadBytes, remaining));
    const int32_t got = stream.Read(FStream->Memory(), static_cast<int32_t>(FStream->Size()));
    FStream->SetSize(got);
    FData = reinterpret_cast<const uint8_t*>(FStream->Memory());
    FSize = got;
    if (got < BitmapFileHeaderSize + 4 || ReadU16(FData) != BitmapSignature)
        RaiseInvalidBitmap();
    const uint32_t headerSize = ReadU32(FData + BitmapFileHeaderSize);
    if (got < (headerSize == BitmapCoreHeaderSize ? BitmapFileHeaderSize + BitmapCoreHeaderSize : HeadBytes))
        RaiseInvalidBitmap();
    // The header is checked against the bytes the stream still has.
    FLayout = DIBLayoutOf(FData + BitmapFileHeaderSize, remaining - BitmapFileHeaderSize);
    FPixelOffset = PixelOffsetOf(FLayout, ReadU32(FData + 10), remaining);
    const int64_t total = FPixelOffset + FLayout.ImageSize;
    if (total > std::numeric_limits<int32_t>::max())
        RaiseInvalidBitmap();
    if (total < got) {
        stream.Seek(total - got, TSeekOrigin::soCurrent);
    } else if (total > got) {
        FStream->SetSize(total);
        FStream->SetPosition(got);
        if (stream.Read(FStream->Memory() + got, static_cast<int32_t>(total - got)) != total - got)
            RaiseInvalidBitmap();
    }
    FStream->SetSize(total);
    FData = reinterpret_cast<const uint8_t*>(FStream->Memory());
    FSize = total;
}

TBitmapStreamHolder::~TBitmapStreamHolder() = default;

void TBitmapStreamHolder::Check()
{
    if (FSize < BitmapFileHeaderSize || ReadU16(FData) != BitmapSignature)
        RaiseInvalidBitmap();
    FLayout = DIBLayoutOf(FData + BitmapFileHeaderSize, FSize - BitmapFileHeaderSize);
    FPixelOffset = PixelOffsetOf(FLayout, ReadU32(FData + 10), FSize);
}

// ---------------------------------------------------------------- TDIB

TDIB::TDIB() = default;
TDIB::~TDIB() = default;

void TDIB::SetBits(TIntf<IBits> bits)
{
    FBits = std::move(bits);
    FSection.reset();
}

void TDIB::Assign(const TDIB& source)
{
    FInfo.Assign(source.FInfo);
    SetBits(source.FBits);
    FBitmap.reset();
    if (source.FBitmap) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(source.FBitmap.get());
    }
}

int TDIB::Width() const
{
    return FInfo.Header().biWidth;
}

int TDIB::Height() const
{
    const int32_t h = FInfo.Header().biHeight;
    return h < 0 ? -h : h;
}

void TDIB::LoadFromStream(TStream& stream)
{
    FBitmap.reset();
    TBitmapStreamHolder holder(stream);
    TBMPInfo info;
    info.LoadHeader(holder.Data() + BitmapFileHeaderSize, holder.Size() - BitmapFileHeaderSize);
    const int64_t size = holder.Layout().ImageSize;
    TIntf<IBits> bits = NewBitsHolder(size);
    std::memcpy(bits->GetBits(), holder.Data() + holder.PixelOffset(), static_cast<size_t>(size));
    FInfo.Assign(info);
    SetBits(std::move(bits));
}

namespace {

// The header of rows in one of our pixel formats; 5-6-5 pixels carry their masks.
void DescribeFormat(TBMPInfo& info, int width, int height, TPixelFormat format, const TColorTable& table)
{
    const bool masks = format == TPixelFormat::pf16bit;
    const int colors = IsIndexedFormat(format) ? static_cast<int>(table.size()) : 0;
    info.Allocate(BitmapInfoHeaderSize + (masks ? 12 : 0) + 4 * colors);
    TBitmapInfoHeader header;
    header.biWidth = width;
    header.biHeight = height;
    header.biBitCount = static_cast<uint16_t>(BitsPerPixel(format));
    header.biCompression = masks ? BI_BITFIELDS : BI_RGB;
    header.biSizeImage = static_cast<uint32_t>(BytesPerScanline(width, header.biBitCount)) *
                         static_cast<uint32_t>(height < 0 ? -height : height);
    header.biClrUsed = static_cast<uint32_t>(colors);
    info.SetHeader(header);
    uint8_t* after = info.ColorTable();
    if (masks) {
        WriteU32(after, 0xF800);
        WriteU32(after + 4, 0x07E0);
        WriteU32(after + 8, 0x001F);
    }
    for (int i = 0; i < colors; ++i)
        std::memcpy(after + 4 * i, &table[static_cast<size_t>(i)], 4);
}

} // namespace

bool TDIB::AttachBitmapHandle(const HBITMAP& handle, const HPALETTE& palette)
{
    FBitmap.reset();
    if (handle && !handle->IsDevice() && handle->Width() > 0 && handle->Height() > 0) {
        // A DIB section: its rows are referenced, top row first.
        DescribeFormat(FInfo, handle->Width(), -handle->Height(), handle->Format(), handle->ColorTable());
        auto* holder = new TBitsHolder;
        TIntf<IBits> bits(holder);
        holder->SetBits(const_cast<uint8_t*>(handle->Bits()), static_cast<int64_t>(handle->SizeImage()), false);
        holder->SetSection(handle);
        SetBits(std::move(bits));
        return true;
    }
    // A device bitmap: a copy of its rows, bottom row first.
    const int width = handle ? handle->Width() : 0;
    const int height = handle ? handle->Height() : 0;
    TColorTable table = handle ? handle->ColorTable() : TColorTable{};
    const TPixelFormat format = handle ? handle->Format() : TPixelFormat::pf32bit;
    if (palette && IsIndexedFormat(format)) {
        table = ColorTableOfPalette(palette);
        table.resize(std::min(table.size(), static_cast<size_t>(ColorCountOf(format))));
    }
    DescribeFormat(FInfo, width, height, format, table);
    const int stride = BytesPerScanline(width, BitsPerPixel(format));
    TIntf<IBits> bits = NewBitsHolder(static_cast<int64_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(bits->GetBits() + static_cast<int64_t>(height - 1 - y) * stride, handle->ScanLine(y),
                    static_cast<size_t>(stride));
    SetBits(std::move(bits));
    return false;
}

void TDIB::AssignBitmap(TBitmap* bitmap)
{
    // Device bitmaps pass no palette: our screens have more than 8 bits per pixel.
    const TPixelFormat format = bitmap->PixelFormat();
    HPALETTE palette;
    if (bitmap->HandleType() == TBitmapHandleType::bmDIB &&
        (format == TPixelFormat::pf1bit || format == TPixelFormat::pf4bit || format == TPixelFormat::pf8bit))
        palette = bitmap->Palette();
    if (AttachBitmapHandle(bitmap->Handle(), palette)) {
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(bitmap);
    }
}

void TDIB::AssignTo(TBitmap* graphic)
{
    if (FBitmap)
        graphic->Assign(FBitmap.get());
    else
        graphic->SetHandle(CreateHandle());
}

const HBITMAP& TDIB::Section()
{
    if (!FSection && FBits)
        FSection = DecodeDIB(FInfo.Info(), FInfo.Size(), FBits->GetBits(), FBits->GetSize());
    return FSection;
}

HBITMAP TDIB::CreateHandle()
{
    const uint32_t compression = FInfo.Header().biCompression;
    if (compression == BI_RGB || compression == BI_BITFIELDS || compression == BI_ALPHABITFIELDS)
        return CreateDIBSection();
    return CreateDDB();
}

HBITMAP TDIB::CreateDIBSection()
{
    if (!FBits)
        return nullptr;
    // The decoded section is given away, not kept: its new owner may change it.
    HBITMAP section = Section();
    FSection.reset();
    return section;
}

HBITMAP TDIB::CreateDDB()
{
    if (!FBits)
        return nullptr;
    HBITMAP device = Section()->Converted(TPixelFormat::pf32bit);
    device->SetDevice(true);
    return device;
}

void TDIB::Draw(TCanvas& canvas, const TRect& destRect, const TRect& srcRect)
{
    HDC dc = canvas.Handle();
    TRect dest = destRect;
    LPtoDP(dc, dest);
    // Device units for the duration: the DC's state is saved and comes back afterwards.
    const TSavedDCState saved(dc);
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    StretchDraw(canvas, dest, srcRect);
}

bool TDIB::StretchBits(TCanvas& canvas, const TRect& destRect, const TRect& srcRect)
{
    const int destW = destRect.Right - destRect.Left, destH = destRect.Bottom - destRect.Top;
    const int srcW = srcRect.Right - srcRect.Left, srcH = srcRect.Bottom - srcRect.Top;
    HDC dc = canvas.Handle();
    if (!FBits || (destW == 0 && destH == 0 && srcW == 0 && srcH == 0) || !RectVisible(dc, destRect))
        return true;
    SetStretchBltMode(dc, COLORONCOLOR);
    // Our sections keep their top row first, so the source rectangle needs no turning.
    return StretchDIBits(dc, destRect.Left, destRect.Top, destW, destH, srcRect.Left, srcRect.Top, srcW, srcH,
                         *Section(), static_cast<uint32_t>(canvas.CopyMode())) != 0;
}

void TDIB::StretchDraw(TCanvas& canvas, const TRect& destRect, const TRect& srcRect)
{
    if (!FBits)
        return;
    const int destW = destRect.Right - destRect.Left, destH = destRect.Bottom - destRect.Top;
    if (destW == srcRect.Right - srcRect.Left && destH == srcRect.Bottom - srcRect.Top) {
        StretchBits(canvas, destRect, srcRect);
        return;
    }
    const bool printer = GetDeviceCaps(canvas.Handle(), TECHNOLOGY) == DT_RASPRINTER;
    if (!printer && FBitmap) {
        const TPixelFormat format = FBitmap->PixelFormat();
        if (format != TPixelFormat::pfDevice && format != TPixelFormat::pfCustom) {
            StretchVisiblePart(canvas, destRect, srcRect);
            return;
        }
    }
    if (StretchBits(canvas, destRect, srcRect))
        return;
    // One blit per destination row, each from at least one source row.
    const int sourceHeight = Height();
    for (int i = 0; i < destH; ++i) {
        int top = static_cast<int>(static_cast<int64_t>(i) * sourceHeight / destH);
        int bottom = static_cast<int>(static_cast<int64_t>(i + 1) * sourceHeight / destH);
        if (bottom == top)
            ++bottom;
        StretchBits(canvas, TRect{destRect.Left, destRect.Top + i, destRect.Right, destRect.Top + i + 1},
                    TRect{0, top, Width(), bottom});
    }
}

namespace {

// The source pixel under the centre of each destination pixel, cut to the visible
// part [Start, Start + Length) of the destination and kept inside the Limit pixels
// of the source.
std::vector<int> CentreTable(int srcStart, int srcLength, int destLength, int start, int length, int limit)
{
    std::vector<int> table;
    if (destLength <= 0)
        return table;
    const int first = std::max(start, 0);
    const int last = std::min(start + length, destLength);
    for (int j = first; j < last; ++j)
        table.push_back(std::clamp(srcStart + static_cast<int>((2 * static_cast<int64_t>(j) + 1) * srcLength /
                                                               (2 * static_cast<int64_t>(destLength))),
                                   0, limit - 1));
    return table;
}

void CopyPixel(const uint8_t* from, int fromX, uint8_t* to, int toX, int bits)
{
    switch (bits) {
    case 1:
    case 4:
        SetIndexAt(to, bits, toX, IndexAt(from, bits, fromX));
        break;
    default:
        std::memcpy(to + toX * (bits / 8), from + fromX * (bits / 8), static_cast<size_t>(bits / 8));
    }
}

} // namespace

void TDIB::StretchVisiblePart(TCanvas& canvas, const TRect& destRect, const TRect& srcRect)
{
    if (FBitmap->Empty())
        return;
    HDC dc = canvas.Handle();
    TRect clip;
    const int complexity = GetClipBox(dc, clip);
    if (complexity != SIMPLEREGION && complexity != COMPLEXREGION)
        clip = TRect{0, 0, GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    const TRect visible{std::max(clip.Left, destRect.Left), std::max(clip.Top, destRect.Top),
                        std::min(clip.Right, destRect.Right), std::min(clip.Bottom, destRect.Bottom)};
    const std::vector<int> columns =
        CentreTable(srcRect.Left, srcRect.Right - srcRect.Left, destRect.Right - destRect.Left,
                    visible.Left - destRect.Left, visible.Right - visible.Left, FBitmap->Width());
    const std::vector<int> rows = CentreTable(srcRect.Top, srcRect.Bottom - srcRect.Top, destRect.Bottom - destRect.Top,
                                              visible.Top - destRect.Top, visible.Bottom - visible.Top, FBitmap->Height());
    if (columns.empty() || rows.empty())
        return;
    TSafetyBitmap part;
    part.Assign(FBitmap.get());
    part.SetSize(static_cast<int>(columns.size()), static_cast<int>(rows.size()));
    const TBitmap& source = *FBitmap;
    const int bits = BitsPerPixel(source.PixelFormat());
    for (size_t y = 0; y < rows.size(); ++y) {
        const uint8_t* from = source.ScanLine(rows[y]);
        uint8_t* to = part.ScanLine(static_cast<int>(y));
        if (bits == 1)
            std::memset(to, 0, static_cast<size_t>(BytesPerScanline(part.Width(), 1)));
        for (size_t x = 0; x < columns.size(); ++x)
            CopyPixel(from, columns[x], to, static_cast<int>(x), bits);
    }
    canvas.Draw(visible.Left, visible.Top, &part);
}
