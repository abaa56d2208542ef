/*
 * Holds pixel blocks in the DIB formats, converts them between formats and exchanges them with
 * QImage. The constructor settles format, stride and colour table and allocates the block, and
 * Clone, Converted and DibOfImage all build their results through it. Conversion takes the
 * cheapest route that fits: a block copy, a direct 24/32-bit loop, or a decode and encode through
 * a row of 32-bit pixels. Towards Qt, an image normally lies directly over the block, so the
 * lifetime of the TDibSection matters, while DibOfImage always copies.
 */
#include "platform/graphics/DibSection.h"

#include "platform/graphics/GraphicsExceptions.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/graphics/PixelMemory.h"

#include <cstring>
#include <limits>

namespace vcl {

namespace {

// Blocks larger than this are refused: 2 GiB keeps every offset inside int arithmetic
// of the callers that index rows with int.
constexpr size_t MaxBlockSize = size_t(1) << 31;

// Four pixels at a time from three 32-bit words (and back), leaving the fourth byte 0.
void Expand24To32(const uint8_t* src, uint32_t* dst, int count)
{
    // The words are read little-endian, so pixels straddle them. Bytes 01 to 0C load as 04030201,
    // 08070605 and 0C0B0A09 and come out as 030201, 060504, 090807 and 0C0B0A. memcpy is used
    // because the source need not be aligned for 32-bit reads.
    int x = 0;
    for (; x + 4 <= count; x += 4, src += 12) {
        uint32_t w0, w1, w2;
        std::memcpy(&w0, src, 4);
        std::memcpy(&w1, src + 4, 4);
        std::memcpy(&w2, src + 8, 4);
        dst[x] = w0 & 0xFFFFFF;
        dst[x + 1] = (w0 >> 24) | ((w1 & 0xFFFF) << 8);
        dst[x + 2] = (w1 >> 16) | ((w2 & 0xFF) << 16);
        dst[x + 3] = w2 >> 8;
    }
    // The last one to three pixels go byte by byte, so nothing past the 3 * count source bytes is
    // read.
    for (; x < count; ++x, src += 3)
        dst[x] = src[0] | (src[1] << 8) | (src[2] << 16);
}

void Pack32To24(const uint32_t* src, uint8_t* dst, int count)
{
    int x = 0;
    for (; x + 4 <= count; x += 4, dst += 12) {
        // The fourth byte has to be masked off, or it would be ORed into the blue byte of the next
        // pixel when the words are put together.
        const uint32_t p0 = src[x] & 0xFFFFFF, p1 = src[x + 1] & 0xFFFFFF, p2 = src[x + 2] & 0xFFFFFF,
                       p3 = src[x + 3] & 0xFFFFFF;
        const uint32_t w0 = p0 | (p1 << 24), w1 = (p1 >> 8) | (p2 << 16), w2 = (p2 >> 16) | (p3 << 8);
        std::memcpy(dst, &w0, 4);
        std::memcpy(dst + 4, &w1, 4);
        std::memcpy(dst + 8, &w2, 4);
    }
    for (; x < count; ++x, dst += 3) {
        dst[0] = static_cast<uint8_t>(src[x]);
        dst[1] = static_cast<uint8_t>(src[x] >> 8);
        dst[2] = static_cast<uint8_t>(src[x] >> 16);
    }
}

} // namespace

TColorTable DefaultColorTable(TPixelFormat format)
{
    switch (format) {
    case TPixelFormat::pf1bit:
        return {RGBQuadOf(clBlack), RGBQuadOf(clWhite)};
    case TPixelFormat::pf4bit: {
        // The order is part of the format, as pixels store the index: silver is 7 and gray is 8.
        static const TColor vga[16] = {clBlack, clMaroon, clGreen, clOlive, clNavy, clPurple, clTeal, clSilver,
                                       clGray,  clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
        TColorTable table;
        for (TColor c : vga)
            table.push_back(RGBQuadOf(c));
        return table;
    }
    case TPixelFormat::pf8bit:
        return ColorTableOfPalette(CreateHalftonePalette());
    default:
        return {};
    }
}

// Negative sizes count as 0, and pfDevice and pfCustom are stored as 32 bits, so FFormat never
// holds either. FStride is computed from FWidth and FFormat, which therefore have to be declared
// before it in the class.
TDibSection::TDibSection(int width, int height, TPixelFormat format, TColorTable colors)
    : FWidth(std::max(width, 0)), FHeight(std::max(height, 0)),
      FFormat(format == TPixelFormat::pfDevice || format == TPixelFormat::pfCustom ? TPixelFormat::pf32bit : format),
      FStride(BytesPerScanline(FWidth, BitsPerPixel(FFormat))), FColors(std::move(colors))
{
    if (IsIndexedFormat(FFormat) && FColors.empty())
        FColors = DefaultColorTable(FFormat);
    // Other formats carry no table even if one was passed. Converted relies on this when it
    // compares tables to find out whether two formats are the same.
    if (!IsIndexedFormat(FFormat))
        FColors.clear();
    const size_t size = SizeImage();
    if (size > MaxBlockSize)
        throw EOutOfResources(QStringLiteral("システム リソースが不足しています"));
    // An empty bitmap allocates nothing, which is why the copying code tests FBits first.
    if (size > 0) {
        FBits = AllocatePixelMemory(size);
        if (!FBits)
            throw EOutOfResources(QStringLiteral("システム リソースが不足しています"));
    }
}

TDibSection::~TDibSection()
{
    // The size passed has to match the one allocated, so width, height and format must not change
    // during the object's life.
    FreePixelMemory(FBits, SizeImage());
}

std::shared_ptr<TDibSection> TDibSection::Clone() const
{
    auto copy = std::make_shared<TDibSection>(FWidth, FHeight, FFormat, FColors);
    // The constructor does not take the device mark, so it is copied by hand. Converted does not
    // carry it over.
    copy->FDevice = FDevice;
    if (FBits)
        std::memcpy(copy->FBits, FBits, SizeImage());
    return copy;
}

std::shared_ptr<TDibSection> TDibSection::Converted(TPixelFormat format, TColorTable colors) const
{
    auto result = std::make_shared<TDibSection>(FWidth, FHeight, format, std::move(colors));
    // The comparison uses the result's format because the constructor may have replaced the
    // requested one, as with pfDevice. Equal width and format mean equal stride, so the whole
    // block can be copied at once, fourth bytes included.
    if (result->FFormat == FFormat && result->FColors == FColors) {
        if (FBits)
            std::memcpy(result->FBits, FBits, SizeImage());
        return result;
    }
    // Bytes read plus bytes written for one row, added in 64 bits so that two large strides cannot
    // overflow an int.
    const int64_t rowBytes = static_cast<int64_t>(FStride) + result->FStride;
    if (FFormat == TPixelFormat::pf24bit && result->FFormat == TPixelFormat::pf32bit) {
        // Here and below a band covers rows first to last - 1 and writes only those, so bands
        // never touch each other's output.
        ForEachRowBand(FHeight, rowBytes, [&](int first, int last) {
            for (int y = first; y < last; ++y)
                Expand24To32(ScanLine(y), reinterpret_cast<uint32_t*>(result->ScanLine(y)), FWidth);
        });
        return result;
    }
    if (FFormat == TPixelFormat::pf32bit && result->FFormat == TPixelFormat::pf24bit) {
        ForEachRowBand(FHeight, rowBytes, [&](int first, int last) {
            for (int y = first; y < last; ++y)
                Pack32To24(reinterpret_cast<const uint32_t*>(ScanLine(y)), result->ScanLine(y), FWidth);
        });
        return result;
    }
    ForEachRowBand(FHeight, rowBytes, [&](int first, int last) {
        // Each band has its own row buffer and palette matcher (the matcher caches).
        std::vector<uint32_t> row(static_cast<size_t>(FWidth));
        std::unique_ptr<TPaletteMatcher> matcher;
        if (IsIndexedFormat(result->FFormat))
            matcher = std::make_unique<TPaletteMatcher>(result->FColors);
        for (int y = first; y < last; ++y) {
            // The decoded row holds colours rather than indices. Two 8-bit bitmaps with different
            // tables thus convert correctly, each pixel being matched anew against the target's
            // table.
            DecodeScanLine(ScanLine(y), FFormat, FColors, row.data(), FWidth);
            EncodeScanLine(row.data(), result->ScanLine(y), result->FFormat, matcher.get(), FWidth);
        }
    });
    return result;
}

namespace {

QList<QRgb> QtColorTable(const TColorTable& table)
{
    QList<QRgb> colors;
    colors.reserve(static_cast<qsizetype>(table.size()));
    for (const TRGBQuad& q : table)
        colors.push_back(qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue));
    return colors;
}

void ReleaseDib(void* info)
{
    // Drops the share that ImageOfDib put on the heap. The bitmap itself goes only when no other
    // share is left.
    delete static_cast<HBITMAP*>(info);
}

} // namespace

namespace {

// The pixels of Dib as an image; Info (when set) is released with the image.
QImage ImageOver(const TDibSection& dib, HBITMAP* keepAlive)
{
    if (dib.Width() == 0 || dib.Height() == 0) {
        // This function takes over keepAlive on every path. An image that does not lie over the
        // bitmap's block has no use for the share, so it is released at once.
        delete keepAlive;
        return QImage();
    }
    // QImage has no 4-bit format, so the indices are spread to one byte each in an image with its
    // own memory. Drawing on that image does not reach the bitmap.
    if (dib.Format() == TPixelFormat::pf4bit) {
        delete keepAlive;
        QImage image(dib.Width(), dib.Height(), QImage::Format_Indexed8);
        image.setColorTable(QtColorTable(dib.ColorTable()));
        for (int y = 0; y < dib.Height(); ++y) {
            const uint8_t* src = dib.ScanLine(y);
            uchar* dst = image.scanLine(y);
            for (int x = 0; x < dib.Width(); ++x)
                dst[x] = static_cast<uchar>(IndexAt(src, 4, x));
        }
        return image;
    }
    QImage::Format format = QImage::Format_RGB32;
    switch (dib.Format()) {
    case TPixelFormat::pf1bit: format = QImage::Format_Mono; break;
    case TPixelFormat::pf8bit: format = QImage::Format_Indexed8; break;
    case TPixelFormat::pf15bit: format = QImage::Format_RGB555; break;
    case TPixelFormat::pf16bit: format = QImage::Format_RGB16; break;
    // BGR888 names the byte order in memory: these rows store blue first, as the 24-bit loops
    // above show.
    case TPixelFormat::pf24bit: format = QImage::Format_BGR888; break;
    default: break;
    }
    // QImage copies its pixels on the first write when given a const pointer. The cast selects the
    // writable constructor, so painting on the image changes the bitmap itself.
    uchar* bits = const_cast<uchar*>(dib.Bits());
    QImage image = keepAlive ? QImage(bits, dib.Width(), dib.Height(), dib.Stride(), format, &ReleaseDib, keepAlive)
                             : QImage(bits, dib.Width(), dib.Height(), dib.Stride(), format);
    if (IsIndexedFormat(dib.Format()))
        image.setColorTable(QtColorTable(dib.ColorTable()));
    return image;
}

} // namespace

QImage ImageOfDib(const HBITMAP& dib)
{
    // The heap copy of the shared pointer keeps the pixels alive for as long as the image or a
    // copy sharing its data exists.
    return dib ? ImageOver(*dib, new HBITMAP(dib)) : QImage();
}

QImage BorrowedImageOf(const TDibSection& dib)
{
    // No share is held here: the bitmap has to outlive the image and the copies that share its
    // data.
    return ImageOver(dib, nullptr);
}

namespace {

TPixelFormat NaturalFormatOf(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return TPixelFormat::pf1bit;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8: return TPixelFormat::pf8bit;
    case QImage::Format_RGB555: return TPixelFormat::pf15bit;
    case QImage::Format_RGB16: return TPixelFormat::pf16bit;
    case QImage::Format_BGR888:
    case QImage::Format_RGB888: return TPixelFormat::pf24bit;
    default: return TPixelFormat::pf32bit;
    }
}

TColorTable TableOf(const QImage& image)
{
    TColorTable table;
    // Grayscale8 images have no colour table, so a ramp is built in which index and brightness
    // agree: entry 200 is (200, 200, 200).
    if (image.format() == QImage::Format_Grayscale8) {
        for (int i = 0; i < 256; ++i)
            table.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
        return table;
    }
    for (QRgb c : image.colorTable())
        table.push_back({static_cast<uint8_t>(qBlue(c)), static_cast<uint8_t>(qGreen(c)),
                         static_cast<uint8_t>(qRed(c)), 0});
    return table;
}

} // namespace

HBITMAP DibOfImage(const QImage& source, TPixelFormat format)
{
    if (source.isNull())
        return std::make_shared<TDibSection>(0, 0, format == TPixelFormat::pfCustom ? TPixelFormat::pf32bit : format);
    const TPixelFormat natural = NaturalFormatOf(source);
    QImage image = source;
    switch (natural) {
    case TPixelFormat::pf1bit:
        // MonoLSB keeps its leftmost pixel in the lowest bit, so it is brought to the bit order of
        // Format_Mono before the rows are copied.
        image = source.convertToFormat(QImage::Format_Mono);
        break;
    case TPixelFormat::pf24bit:
        image = source.convertToFormat(QImage::Format_BGR888);
        break;
    case TPixelFormat::pf32bit:
        // ARGB32 is not premultiplied, so colours from a premultiplied source are divided out
        // again and the alpha lands in the fourth byte.
        image = source.hasAlphaChannel() ? source.convertToFormat(QImage::Format_ARGB32)
                                         : source.convertToFormat(QImage::Format_RGB32);
        break;
    default:
        break;
    }
    auto dib = std::make_shared<TDibSection>(image.width(), image.height(), natural, TableOf(image));
    // The row lengths can differ, as an image laid over foreign memory may have its own padding.
    // The shorter one keeps the copy inside both rows.
    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(dib->Stride()), static_cast<size_t>(image.bytesPerLine()));
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(dib->ScanLine(y), image.constScanLine(y), rowBytes);
    // pfCustom asks for whatever format suits the image, so the first copy is already the result.
    if (format == TPixelFormat::pfCustom || format == natural)
        return dib;
    return dib->Converted(format == TPixelFormat::pfDevice ? TPixelFormat::pf32bit : format);
}

} // namespace vcl
