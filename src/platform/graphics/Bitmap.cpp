/*
 * Keeps a bitmap's pixels and palette in one reference-counted block that several bitmaps may
 * hold, and separates them when one is modified. Code that writes in place calls Changing first,
 * which copies a shared block, and then Changed, which drops the cached mask and notifies. Code
 * that builds a whole new DIB skips that copy and goes through ReplaceDib before Changed. Whenever
 * the DIB is swapped it is also selected into the canvas's memory DC, which would otherwise go on
 * using the old pixels. Drawing on the canvas reaches Changing and Changed through its two event
 * hooks.
 */
#include "platform/graphics/Bitmap.h"

#include "platform/core/MemoryStream.h"
#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/graphics/RasterPixels.h"

#include <cstring>
#include <vector>

namespace vcl {

VCL_DEFINE_CLASS(TBitmap, "TBitmap")
VCL_DEFINE_CLASS(TBitmapCanvas, "TBitmapCanvas")

namespace {

HBITMAP EmptyDib()
{
    auto dib = std::make_shared<TDibSection>(0, 0, TPixelFormat::pf32bit);
    dib->SetDevice(true);
    return dib;
}

// Pixels [X, Width) of a row of fewer than 8 bits per pixel become White: the pixels
// before the first whole byte one by one, the whole bytes at once, then the rest.
void FillIndexedWhite(uint8_t* row, int bits, int x, int width, uint32_t white)
{
    // With 1 bit per pixel, x = 3 and width = 20, pixels 3 to 7 are set singly, byte 1 is filled
    // at once for pixels 8 to 15, and 16 to 19 are set singly again.
    const int perByte = 8 / bits;
    for (; x < width && x % perByte != 0; ++x)
        WriteValue(row, bits, x, white);
    uint8_t pattern = 0;
    for (int i = 0; i < perByte; ++i)
        SetIndexAt(&pattern, bits, i, static_cast<int>(white));
    const int wholeEnd = width / perByte * perByte;
    // Here x is a multiple of perByte, so the division is exact. A row that ends within its first
    // partial byte has x at width already and skips this step.
    if (x < wholeEnd) {
        std::memset(row + x / perByte, pattern, static_cast<size_t>((wholeEnd - x) / perByte));
        x = wholeEnd;
    }
    for (; x < width; ++x)
        WriteValue(row, bits, x, white);
}

// A new block of the same kind (format, table, device form) at another size, filled
// with white, the old pixels copied to its top left.
HBITMAP Resized(const TDibSection& old, int width, int height)
{
    auto dib = std::make_shared<TDibSection>(width, height, old.Format(), old.ColorTable());
    dib->SetDevice(old.IsDevice());
    TPixelColors colors(*dib, nullptr);
    // White is stored differently in each format, as an index or as colour bits, so its raw value
    // is looked up for the new block.
    const uint32_t white = colors.ValueOf(clWhite);
    const int bits = dib->BitCount();
    const int keepW = std::min(width, old.Width()), keepH = std::min(height, old.Height());
    // Whole-byte pixels take their white from one row made pixel by pixel.
    std::vector<uint8_t> whiteRow;
    // The row is built only if the new size adds pixels; otherwise it stays empty and the size
    // test in the loop below skips the fill.
    if (bits >= 8 && (keepW < width || keepH < height)) {
        whiteRow.resize(static_cast<size_t>(width) * (bits / 8));
        for (int x = 0; x < width; ++x)
            WriteValue(whiteRow.data(), bits, x, white);
    }
    for (int y = 0; y < dib->Height(); ++y) {
        uint8_t* row = dib->ScanLine(y);
        int x = 0;
        if (y < keepH) {
            if (bits >= 8) {
                if (keepW > 0) // a bitmap without columns has no pixel memory
                    std::memcpy(row, old.ScanLine(y), static_cast<size_t>(keepW) * (bits / 8));
            } else {
                for (; x < keepW; ++x)
                    SetIndexAt(row, bits, x, IndexAt(old.ScanLine(y), bits, x));
            }
            x = keepW;
        }
        if (bits >= 8) {
            // Widening a 24-bit bitmap from 10 to 12 pixels copies 30 old bytes, then takes bytes
            // 30 to 35 from the white row. Rows below the old height start at 0 and become white
            // throughout.
            const size_t from = static_cast<size_t>(x) * (bits / 8);
            if (from < whiteRow.size())
                std::memcpy(row + from, whiteRow.data() + from, whiteRow.size() - from);
        } else {
            FillIndexedWhite(row, bits, x, width, white);
        }
    }
    return dib;
}

} // namespace

TBitmap::TBitmap() : FImage(std::make_shared<TImage>(TImage{EmptyDib(), nullptr}))
{
}

// Members go in reverse order of declaration, so the canvas, whose DC has the pixels selected, is
// destroyed before FImage.
TBitmap::~TBitmap() = default;

void TBitmap::Changing()
{
    // The count covers bitmaps sharing the TImage, not handles given out by Handle(); a holder of
    // such a handle sees later writes unless a copy is made here.
    if (FImage.use_count() > 1) {
        FImage = std::make_shared<TImage>(TImage{FImage->Dib->Clone(), FImage->Palette});
        if (FCanvas)
            FCanvas->SelectBitmap();
    }
}

void TBitmap::Changed()
{
    FMask.reset();
    TGraphic::Changed();
}

void TBitmap::ReplaceDib(HBITMAP dib)
{
    // A shared block is left to its other owners and a new one is made with the same palette. A
    // block held by this bitmap alone just takes the new DIB. Either way FImage is unshared
    // afterwards, and callers may write to it.
    if (FImage.use_count() > 1)
        FImage = std::make_shared<TImage>(TImage{std::move(dib), FImage->Palette});
    else
        FImage->Dib = std::move(dib);
    if (FCanvas)
        FCanvas->SelectBitmap();
}

void TBitmap::Assign(const TPersistent* source)
{
    if (!source) {
        // The transparency settings and the palette stay as they were; only the pixels go.
        ReplaceDib(EmptyDib());
        Changed();
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    if (!bitmap) {
        TGraphic::Assign(source);
        return;
    }
    if (bitmap != this) {
        // Only the reference is copied, so this is cheap at any size; the pixels are duplicated by
        // the first Changing on either side.
        FImage = bitmap->FImage;
        if (FCanvas)
            FCanvas->SelectBitmap();
        FTransparentColor = bitmap->FTransparentColor;
        FTransparentMode = bitmap->FTransparentMode;
        SetTransparent(bitmap->Transparent());
    }
    Changed();
}

TCanvas* TBitmap::Canvas()
{
    if (!FCanvas) {
        FCanvas = std::make_unique<TBitmapCanvas>(this);
        // The hooks make drawing follow the same rule as direct writes: the pixels are unshared
        // before the canvas touches them, and the mask is dropped afterwards.
        FCanvas->OnChanging = [this](TObject*) { Changing(); };
        FCanvas->OnChange = [this](TObject*) { Changed(); };
    }
    return FCanvas.get();
}

void TBitmap::SetHandle(const HBITMAP& bitmap)
{
    ReplaceDib(bitmap ? bitmap : EmptyDib());
    Changed();
}

TBitmapHandleType TBitmap::HandleType() const
{
    return FImage->Dib->IsDevice() ? TBitmapHandleType::bmDDB : TBitmapHandleType::bmDIB;
}

void TBitmap::SetHandleType(TBitmapHandleType type)
{
    if (type == HandleType())
        return;
    // The device flag is set on a clone because bitmaps sharing the old DIB must keep their own
    // handle type.
    HBITMAP dib = FImage->Dib->Clone();
    // A device bitmap made here has 1 or 32 bits per pixel, so other formats are converted before
    // the flag is set.
    if (type == TBitmapHandleType::bmDDB && dib->Format() != TPixelFormat::pf1bit &&
        dib->Format() != TPixelFormat::pf32bit)
        dib = dib->Converted(TPixelFormat::pf32bit);
    dib->SetDevice(type == TBitmapHandleType::bmDDB);
    ReplaceDib(dib);
    Changed();
}

TPixelFormat TBitmap::PixelFormat() const
{
    // The device flag hides the real format: a monochrome device bitmap reports pfDevice too, and
    // Monochrome() tells it apart.
    return FImage->Dib->IsDevice() ? TPixelFormat::pfDevice : FImage->Dib->Format();
}

void TBitmap::SetPixelFormat(TPixelFormat format)
{
    if (format == PixelFormat() || format == TPixelFormat::pfCustom)
        return;
    const TDibSection& old = *FImage->Dib;
    TColorTable table;
    // A plain 8-bit bitmap has already returned above, so this case is an 8-bit device bitmap
    // becoming a DIB with the same colours.
    if (format == TPixelFormat::pf8bit && old.Format() == TPixelFormat::pf8bit)
        table = old.ColorTable();
    else if (format == TPixelFormat::pf8bit && FImage->Palette)
        table = ColorTableOfPalette(FImage->Palette);
    // A bitmap that leaves an indexed format keeps its colours as its palette.
    const HPALETTE keep = IsIndexedFormat(old.Format()) && !old.IsDevice() && !IsIndexedFormat(format)
                              ? PaletteOfColorTable(old.ColorTable())
                              : FImage->Palette;
    HBITMAP dib = old.Converted(format == TPixelFormat::pfDevice ? TPixelFormat::pf32bit : format, table);
    dib->SetDevice(format == TPixelFormat::pfDevice);
    ReplaceDib(dib);
    // ReplaceDib has left FImage unshared, so setting the palette here does not reach other
    // bitmaps. Indexed formats carry their colours in the DIB's table and need none.
    FImage->Palette = IsIndexedFormat(format) ? nullptr : keep;
    Changed();
}

bool TBitmap::Monochrome() const
{
    return FImage->Dib->Format() == TPixelFormat::pf1bit;
}

void TBitmap::SetMonochrome(bool value)
{
    // The state compared is both monochrome and device, so a 1-bit DIB given true is still rebuilt
    // as a device bitmap.
    if (value == (Monochrome() && FImage->Dib->IsDevice()))
        return;
    const TDibSection& old = *FImage->Dib;
    HBITMAP dib;
    if (value) {
        dib = std::make_shared<TDibSection>(old.Width(), old.Height(), TPixelFormat::pf1bit);
        std::vector<uint32_t> row(static_cast<size_t>(old.Width()));
        for (int y = 0; y < old.Height(); ++y) {
            DecodeScanLine(old.ScanLine(y), old.Format(), old.ColorTable(), row.data(), old.Width());
            uint8_t* out = dib->ScanLine(y);
            for (int x = 0; x < old.Width(); ++x)
                SetIndexAt(out, 1, x, (row[static_cast<size_t>(x)] & 0xFFFFFF) == 0xFFFFFF ? 1 : 0);
        }
    } else {
        dib = old.Converted(TPixelFormat::pf32bit);
    }
    dib->SetDevice(true);
    ReplaceDib(dib);
    Changed();
}

HPALETTE TBitmap::Palette() const
{
    if (IsIndexedFormat(FImage->Dib->Format()) && !FImage->Dib->IsDevice())
        return PaletteOfColorTable(FImage->Dib->ColorTable());
    return FImage->Palette;
}

void TBitmap::SetPalette(const HPALETTE& palette)
{
    // The colour table is edited in place below, so a shared block has to be copied first.
    Changing();
    if (IsIndexedFormat(FImage->Dib->Format()) && !FImage->Dib->IsDevice() && palette) {
        TColorTable table = ColorTableOfPalette(palette);
        // The table must have as many entries as the format has indices, so a shorter palette is
        // padded and a longer one cut.
        table.resize(static_cast<size_t>(ColorCountOf(FImage->Dib->Format())));
        FImage->Dib->ColorTable() = table;
    } else {
        // A null palette also comes here for indexed DIBs, whose colour table then stays
        // unchanged.
        FImage->Palette = CopyPalette(palette);
    }
    Changed();
}

void TBitmap::SetSize(int width, int height)
{
    // Negative sizes count as 0, and a call that leaves the size as it is raises no change.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == Width() && height == Height())
        return;
    ReplaceDib(Resized(*FImage->Dib, width, height));
    Changed();
}

int TBitmap::GetWidth() const
{
    return FImage->Dib->Width();
}

int TBitmap::GetHeight() const
{
    return FImage->Dib->Height();
}

void TBitmap::SetWidthValue(int value)
{
    SetSize(value, Height());
}

void TBitmap::SetHeightValue(int value)
{
    SetSize(Width(), value);
}

bool TBitmap::GetEmpty() const
{
    return Width() == 0 || Height() == 0;
}

uint8_t* TBitmap::ScanLine(int y)
{
    if (y < 0 || y >= Height())
        throw EInvalidGraphicOperation(QStringLiteral("スキャンラインのインデックスが範囲を超えています"));
    // Unsharing has to come before the row's address is taken, or the caller would write into
    // pixels that other bitmaps show. The change is reported before the caller writes, so later
    // writes through the pointer raise no further notice.
    Changing();
    Changed();
    return FImage->Dib->ScanLine(y);
}

const uint8_t* TBitmap::ScanLine(int y) const
{
    if (y < 0 || y >= Height())
        throw EInvalidGraphicOperation(QStringLiteral("スキャンラインのインデックスが範囲を超えています"));
    return FImage->Dib->ScanLine(y);
}

TColor TBitmap::TransparentColor() const
{
    TColor color;
    if (FTransparentColor == clDefault) {
        // Monochrome and empty bitmaps are settled first; an empty one has no last row to read.
        if (Monochrome())
            color = clWhite;
        else if (Empty())
            color = clBlack;
        else {
            const TDibSection& dib = *FImage->Dib;
            TPixelColors colors(dib, FImage->Palette);
            const uint32_t p = colors.PixelOfValue(ReadValue(dib.ScanLine(dib.Height() - 1), dib.BitCount(), 0));
            // The pixel holds red in its high byte and TColor holds it in the low one: 0xFF8040
            // becomes 0x4080FF, and 0x024080FF once the flag is added. Code comparing colours must
            // mask with 0xFFFFFF first.
            color = RGB(static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p));
        }
    } else {
        color = ColorToRGB(FTransparentColor);
    }
    return color | 0x02000000;
}

void TBitmap::SetTransparentColor(TColor color)
{
    if (color == FTransparentColor)
        return;
    // The mode follows from the colour, so the two setters cannot leave them in disagreement.
    FTransparentMode = color == clDefault ? TTransparentMode::tmAuto : TTransparentMode::tmFixed;
    FTransparentColor = color;
    Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode mode)
{
    if (mode == FTransparentMode)
        return;
    // Switching to fixed freezes the colour in effect now, without its flag byte, so later changes
    // to the bottom left pixel no longer alter it.
    SetTransparentColor(mode == TTransparentMode::tmAuto ? clDefault : TransparentColor() & 0xFFFFFF);
}

HBITMAP TBitmap::MaskHandle() const
{
    const TColor key = TransparentColor() & 0xFFFFFF;
    // The cached mask holds for one key colour; Changed drops it when the pixels change.
    if (FMask && FMaskColor == key)
        return FMask;
    const TDibSection& dib = *FImage->Dib;
    auto mask = std::make_shared<TDibSection>(dib.Width(), dib.Height(), TPixelFormat::pf1bit);
    mask->SetDevice(true);
    // The key is reordered to the layout of decoded rows, for example 0x4080FF to 0xFF8040.
    // Comparing it directly would swap red and blue.
    const uint32_t keyPixel = (static_cast<uint32_t>(GetBValue(key))) | (GetGValue(key) << 8) | (GetRValue(key) << 16);
    std::vector<uint32_t> row(static_cast<size_t>(dib.Width()));
    for (int y = 0; y < dib.Height(); ++y) {
        DecodeScanLine(dib.ScanLine(y), dib.Format(), dib.ColorTable(), row.data(), dib.Width());
        uint8_t* out = mask->ScanLine(y);
        for (int x = 0; x < dib.Width(); ++x)
            if ((row[static_cast<size_t>(x)] & 0xFFFFFF) == keyPixel)
                SetIndexAt(out, 1, x, 1);
    }
    FMask = mask;
    FMaskColor = key;
    return FMask;
}

void TBitmap::Mask(TColor transparentColor)
{
    const TColor saved = FTransparentColor;
    // MaskHandle takes its key from this field, so the colour is lent to it for one call.
    // Bypassing the setter leaves the mode alone and raises no extra change.
    FTransparentColor = transparentColor;
    FMask.reset();
    HBITMAP mask = MaskHandle();
    FTransparentColor = saved;
    ReplaceDib(mask->Clone());
    Changed();
}

QImage TBitmap::Image() const
{
    return ImageOfDib(FImage->Dib);
}

void TBitmap::AssignImage(const QImage& image)
{
    ReplaceDib(DibOfImage(image));
    Changed();
}

void TBitmap::LoadFromStream(TStream& stream)
{
    // The file is read completely before anything is replaced, so a reader that throws leaves the
    // old pixels in place.
    HBITMAP dib = ReadBitmapFile(stream);
    ReplaceDib(dib);
    Changed();
}

void TBitmap::SaveToStream(TStream& stream) const
{
    WriteBitmapFile(stream, *FImage->Dib);
}

void TBitmap::LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette)
{
    if (format != CF_DIB && format != CF_BITMAP) {
        TGraphic::LoadFromClipboardFormat(format, data, palette);
        return;
    }
    // Both formats are taken as a packed DIB, which lacks the file header; with one put in front,
    // the ordinary and overridable LoadFromStream can read it.
    const QByteArray file = BitmapFileOfPackedDib(data);
    TMemoryStream stream;
    stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
    // Writing left the position at the end, and loading starts at the current position.
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void TBitmap::SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const
{
    format = CF_DIB;
    data = PackedDib(*FImage->Dib);
    palette = Palette();
}

bool TBitmap::Equals(const TGraphic* graphic) const
{
    const auto* bitmap = dynamic_cast<const TBitmap*>(graphic);
    // Bitmaps sharing one block are equal without looking at their pixels; others are left to the
    // inherited comparison.
    if (bitmap && bitmap->FImage == FImage)
        return true;
    return TGraphic::Equals(graphic);
}

void TBitmap::ReadData(TStream& stream)
{
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    if (size == 0) {
        // An empty bitmap stores its size alone.
        SetSize(0, 0);
        return;
    }
    const int64_t start = stream.Position();
    LoadFromStream(stream);
    // The position comes from the stored length, not from how far the loader read, so the data
    // that follows is found even if the loader stops early or runs past.
    stream.SetPosition(start + size);
}

void TBitmap::WriteData(TStream& stream) const
{
    // BitmapFileSize has to agree to the byte with what SaveToStream writes, because ReadData
    // skips by this number.
    const int32_t size = Empty() ? 0 : static_cast<int32_t>(BitmapFileSize(*FImage->Dib));
    stream.WriteBuffer(&size, 4);
    if (size > 0)
        SaveToStream(stream);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    HDC dc = canvas.SourceHandle(); // the canvas has announced its change itself
    HDC source = Canvas()->SourceHandle();
    // COLORONCOLOR drops surplus rows and columns when shrinking instead of combining them, which
    // would spoil colour pictures.
    if (!Monochrome())
        SetStretchBltMode(dc, COLORONCOLOR);
    if (Transparent())
        TransparentBlt(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, source, 0, 0, Width(),
                       Height(), TransparentColor() & 0xFFFFFF);
    else
        StretchBlt(dc, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top, source, 0, 0, Width(),
                   Height(), static_cast<uint32_t>(canvas.CopyMode()));
}

TBitmapCanvas::TBitmapCanvas(TBitmap* bitmap) : FBitmap(bitmap)
{
}

TBitmapCanvas::~TBitmapCanvas()
{
    // The base canvas must let go of the DC here, as FDC is destroyed right after this body.
    SetHandle(nullptr);
}

void TBitmapCanvas::CreateHandle()
{
    FDC = CreateCompatibleDC(nullptr);
    // The pixels are selected before the handle is published, so the first drawing already lands
    // on the bitmap.
    SelectObject(FDC.get(), FBitmap->FImage->Dib);
    SetHandle(FDC.get());
}

void TBitmapCanvas::SelectBitmap()
{
    // Without a DC there is nothing to update: CreateHandle selects whatever DIB is current when
    // it runs.
    if (FDC)
        SelectObject(FDC.get(), FBitmap->FImage->Dib);
}

} // namespace vcl
