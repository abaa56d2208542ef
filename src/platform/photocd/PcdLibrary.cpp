/*
 * Opens a .pcd file into a handle and turns one of its stored bases into a packed DIB on request.
 * PCDopen reads the file once, up to the end of the largest base; the setters only store their
 * choice in the handle. PCDloadImage does the work: DecodeBase makes top-down pixels, Transformed
 * turns or flips them, DibOf builds the bitmap, and the packed copy goes into a global block.
 * Calls that take a handle look it up in one set of open images guarded by OpenLock, so PCDopen
 * must come first and PCDclose last.
 */
#include "platform/photocd/PcdLibrary.h"

#include "platform/graphics/BitmapFile.h"
#include "platform/graphics/DibSection.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <set>

namespace vcl {

namespace {

constexpr qint64 SignatureOffset = 2048;
constexpr char Signature[] = "PCD_IPI";
constexpr qint64 OrientationOffset = 0x0E02;

struct TBaseLayout {
    int Width;
    int Height;
    qint64 Offset;
};
// Resolutions 1 to 3; each row pair holds two luma rows of Width bytes, then a row of
// C1 and one of C2 of Width / 2 bytes.
constexpr std::array<TBaseLayout, 3> Bases{{{192, 128, 0x2000}, {384, 256, 0xB800}, {768, 512, 0x30000}}};
// Luma takes Width x Height bytes and each of the two chroma planes a quarter of that: 192 x 128
// gives 24576 + 2 x 6144 = 36864.
constexpr qint64 BaseBytes(const TBaseLayout& base) { return static_cast<qint64>(base.Width) * base.Height * 3 / 2; }
constexpr qint64 FileBytesRead = Bases[2].Offset + BaseBytes(Bases[2]);

// The image's own transform for each quarter turn counter-clockwise it needs to be upright.
constexpr std::array<int, 4> TransformOfOrientation{0, 4, 3, 7};

} // namespace

struct TPcdImage {
    QByteArray Data;
    uint32_t Resolutions = 0;
    int Resolution = 0;
    int Format = pcdFormatRGB;
    int Transform = 0;
};

namespace {

std::mutex OpenLock;
std::set<HPCD>& OpenImages()
{
    static std::set<HPCD> images;
    return images;
}

// Looks the pointer up without dereferencing it, so a handle can be tested after its image is
// deleted. The lock covers the lookup alone: a handle must not be closed while another call is
// still using it.
bool IsOpen(HPCD handle)
{
    const std::lock_guard lock(OpenLock);
    return handle && OpenImages().count(handle) > 0;
}

// Chroma can push a channel below 0 or above 255, which a plain cast to a byte would not hold.
uint8_t Clamped(double value)
{
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

// One PhotoYCC pixel as 8-bit red, green and blue.
void ToRGB(uint8_t y, uint8_t c1, uint8_t c2, uint8_t rgb[3])
{
    constexpr double Scale = 255.0 / 346.0;
    const double l = 1.3584 * y;
    // C1 156 and C2 137 are neutral: a and b become 0 and the three channels agree. With y 100
    // each is 135.84 x 255 / 346 = 100.1, stored as 100, the same as in the grey format.
    const double a = 2.2179 * (c1 - 156);
    const double b = 1.8215 * (c2 - 137);
    rgb[0] = Clamped((l + b) * Scale);
    rgb[1] = Clamped((l - 0.194 * a - 0.509 * b) * Scale);
    rgb[2] = Clamped((l + a) * Scale);
}

// Chroma sample (X, Y) of a full-size plane from its half-size one (Columns x Rows): the
// samples sit on the even pixels, the others are the rounded means of their neighbours.
uint8_t Upsampled(const uint8_t* plane, qsizetype stride, int columns, int rows, int x, int y)
{
    const int i = x / 2;
    const int j = y / 2;
    // The last column and row have no further neighbour and repeat their own sample: with 96
    // columns, x = 191 gives i = 95 and i2 = 95.
    const int i2 = std::min(i + 1, columns - 1);
    const int j2 = std::min(j + 1, rows - 1);
    const auto at = [&](int column, int row) { return static_cast<int>(plane[row * stride + column]); };
    if (x % 2 == 0 && y % 2 == 0)
        return static_cast<uint8_t>(at(i, j));
    if (y % 2 == 0)
        return static_cast<uint8_t>((at(i, j) + at(i2, j) + 1) >> 1);
    if (x % 2 == 0)
        return static_cast<uint8_t>((at(i, j) + at(i, j2) + 1) >> 1);
    return static_cast<uint8_t>((at(i, j) + at(i2, j) + at(i, j2) + at(i2, j2) + 2) >> 2);
}

// The base as rows of red, green and blue (or the luma alone), top row first.
std::vector<uint8_t> DecodeBase(const QByteArray& data, const TBaseLayout& base, bool grey)
{
    const int channels = grey ? 1 : 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(base.Width) * base.Height * channels);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData()) + base.Offset;
    // Two luma rows and their chroma take 3 x Width bytes, which is also the stride from one
    // chroma row to the next. At Width 192, luma row 5 starts at 2 x 576 + 192 = 1344, and the
    // first C1 and C2 rows at 384 and 480.
    const qsizetype pairBytes = static_cast<qsizetype>(base.Width) * 3;
    const int columns = base.Width / 2;
    const int rows = base.Height / 2;
    const uint8_t* c1 = bytes + 2 * base.Width;
    const uint8_t* c2 = c1 + columns;
    for (int y = 0; y < base.Height; ++y) {
        const uint8_t* luma = bytes + (y / 2) * pairBytes + (y % 2) * base.Width;
        uint8_t* row = pixels.data() + static_cast<size_t>(y) * base.Width * channels;
        for (int x = 0; x < base.Width; ++x) {
            if (grey)
                row[x] = Clamped(1.3584 * luma[x] * 255.0 / 346.0);
            else
                ToRGB(luma[x], Upsampled(c1, pairBytes, columns, rows, x, y),
                      Upsampled(c2, pairBytes, columns, rows, x, y), row + 3 * x);
        }
    }
    return pixels;
}

// The pixels after Transform: 4 turns 270 degrees clockwise, then 1 flips the rows and 2
// the columns. Width and Height become the result's.
std::vector<uint8_t> Transformed(const std::vector<uint8_t>& pixels, int& width, int& height, int channels,
                                 int transform)
{
    const bool turn = (transform & 4) != 0;
    const int outWidth = turn ? height : width;
    const int outHeight = turn ? width : height;
    std::vector<uint8_t> out(pixels.size());
    for (int oy = 0; oy < outHeight; ++oy) {
        for (int ox = 0; ox < outWidth; ++ox) {
            // Flips are resolved on the result's coordinates first, because they apply after the
            // turn. With transform 7 the result's top left takes sx = 0 and sy = height - 1, the
            // source's bottom left: a quarter turn clockwise.
            const int fy = (transform & 1) ? outHeight - 1 - oy : oy;
            const int fx = (transform & 2) ? outWidth - 1 - ox : ox;
            // Turned 270 degrees clockwise: column X of the result is row X of the source
            // read from its right end.
            const int sx = turn ? width - 1 - fy : fx;
            const int sy = turn ? fx : fy;
            std::memcpy(out.data() + (static_cast<size_t>(oy) * outWidth + ox) * channels,
                        pixels.data() + (static_cast<size_t>(sy) * width + sx) * channels, channels);
        }
    }
    width = outWidth;
    height = outHeight;
    return out;
}

HBITMAP DibOf(const std::vector<uint8_t>& pixels, int width, int height, int format)
{
    if (format == pcdFormatGrey) {
        TColorTable greys(256);
        // Entry i is grey i, so the luma bytes serve as palette indices unchanged.
        for (int i = 0; i < 256; ++i)
            greys[static_cast<size_t>(i)] = TRGBQuad{uint8_t(i), uint8_t(i), uint8_t(i), 0};
        auto dib = std::make_shared<TDibSection>(width, height, TPixelFormat::pf8bit, greys);
        for (int y = 0; y < height; ++y)
            std::memcpy(dib->ScanLine(y), pixels.data() + static_cast<size_t>(y) * width, static_cast<size_t>(width));
        return dib;
    }
    auto dib = std::make_shared<TDibSection>(width, height, TPixelFormat::pf24bit);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = dib->ScanLine(y);
        const uint8_t* rgb = pixels.data() + static_cast<size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x) {
            // 24-bit DIB rows hold blue, green, red, the reverse of the decoded order.
            row[3 * x] = rgb[3 * x + 2];
            row[3 * x + 1] = rgb[3 * x + 1];
            row[3 * x + 2] = rgb[3 * x];
        }
    }
    // The 8-bit form takes the nearest colours of the halftone palette.
    return format == pcdFormatPalette ? dib->Converted(TPixelFormat::pf8bit) : dib;
}

} // namespace

// A failure after the argument check leaves *handle null; on success the caller owns the handle
// until PCDclose. A file with the signature but no complete base still opens, with Resolution 0,
// and PCDloadImage then answers pcdNoResolution.
PCDstatus PCDopen(const QString& fileName, HPCD* handle)
{
    if (!handle)
        return pcdBadArgument;
    *handle = nullptr;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return pcdCannotOpen;
    auto image = std::make_unique<TPcdImage>();
    image->Data = file.read(FileBytesRead);
    const QByteArray& data = image->Data;
    const qint64 signatureBytes = static_cast<qint64>(sizeof(Signature)) - 1;
    if (data.size() < SignatureOffset + signatureBytes
        || std::memcmp(data.constData() + SignatureOffset, Signature, static_cast<size_t>(signatureBytes)) != 0)
        return pcdNotPhotoCD;
    // A short file keeps the bases it holds wholly: 200000 bytes reach the ends at 45056 and
    // 194560 but not 786432, so bits 1 and 2 are set and Resolutions is 6.
    for (size_t n = 0; n < Bases.size(); ++n)
        if (data.size() >= Bases[n].Offset + BaseBytes(Bases[n]))
            image->Resolutions |= 1u << (n + 1);
    // The mask keeps the index within the four transforms; a file that ends before this byte
    // counts as upright.
    const int orientation = data.size() > OrientationOffset ? data[OrientationOffset] & 3 : 0;
    image->Transform = TransformOfOrientation[static_cast<size_t>(orientation)];
    for (int n = 1; n <= 3 && image->Resolution == 0; ++n)
        if (image->Resolutions & (1u << n))
            image->Resolution = n;
    const std::lock_guard lock(OpenLock);
    *handle = image.release();
    OpenImages().insert(*handle);
    return pcdSuccess;
}

PCDstatus PCDgetCount(HPCD handle, uint32_t* resolutions, uint32_t* images)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (resolutions)
        *resolutions = handle->Resolutions;
    if (images)
        *images = 1;
    return pcdSuccess;
}

PCDstatus PCDsetResolution(HPCD handle, int resolution)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (resolution < 1 || resolution > 3)
        return pcdBadArgument;
    if (!(handle->Resolutions & (1u << resolution)))
        return pcdNoResolution;
    handle->Resolution = resolution;
    return pcdSuccess;
}

PCDstatus PCDgetResolution(HPCD handle, int* resolution)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (resolution)
        *resolution = handle->Resolution;
    return pcdSuccess;
}

PCDstatus PCDsetFormat(HPCD handle, int format)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (format != pcdFormatGrey && format != pcdFormatRGB && format != pcdFormatPalette)
        return pcdBadArgument;
    handle->Format = format;
    return pcdSuccess;
}

PCDstatus PCDgetFormat(HPCD handle, int* format)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (format)
        *format = handle->Format;
    return pcdSuccess;
}

PCDstatus PCDsetTransform(HPCD handle, int transform)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (transform < 0 || transform > 7)
        return pcdBadArgument;
    // Replaces the transform the orientation byte gave; a caller who wants it back must read it
    // with PCDgetTransform first.
    handle->Transform = transform;
    return pcdSuccess;
}

PCDstatus PCDgetTransform(HPCD handle, int* transform)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (transform)
        *transform = handle->Transform;
    return pcdSuccess;
}

PCDstatus PCDloadImage(HPCD handle, int reserved, HGLOBAL* dib)
{
    if (!IsOpen(handle))
        return pcdBadHandle;
    if (reserved != 0 || !dib)
        return pcdBadArgument;
    *dib = nullptr;
    if (handle->Resolution == 0)
        return pcdNoResolution;
    const TBaseLayout& base = Bases[static_cast<size_t>(handle->Resolution - 1)];
    const bool grey = handle->Format == pcdFormatGrey;
    int width = base.Width;
    int height = base.Height;
    // Transformed swaps width and height when it turns the image, and DibOf below relies on the
    // new values.
    const std::vector<uint8_t> pixels =
        Transformed(DecodeBase(handle->Data, base, grey), width, height, grey ? 1 : 3, handle->Transform);
    const QByteArray packed = PackedDib(*DibOf(pixels, width, height, handle->Format));
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(packed.size()));
    // The block is moveable, so it is locked for the copy and unlocked before the caller receives
    // it.
    void* memory = GlobalLock(block);
    if (!memory) {
        GlobalFree(block);
        return pcdNoMemory;
    }
    std::memcpy(memory, packed.constData(), static_cast<size_t>(packed.size()));
    GlobalUnlock(block);
    *dib = block;
    return pcdSuccess;
}

PCDstatus PCDfreeBitmap(HGLOBAL dib)
{
    // GlobalFree answers null on success and the handle itself on failure.
    return dib && GlobalFree(dib) == nullptr ? pcdSuccess : pcdBadHandle;
}

PCDstatus PCDclose(HPCD handle)
{
    {
        // Erasing under the lock lets just one of two closes of the same handle succeed, so the
        // image is deleted once.
        const std::lock_guard lock(OpenLock);
        if (!handle || OpenImages().erase(handle) == 0)
            return pcdBadHandle;
    }
    delete handle;
    return pcdSuccess;
}

} // namespace vcl
