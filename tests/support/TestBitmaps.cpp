#include "support/TestBitmaps.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/PixelFormat.h"

#include <QImage>

#include <algorithm>

namespace {

size_t RowBytesOf(vcl::TPixelFormat format, int width)
{
    return (size_t(width) * size_t(vcl::BitsPerPixel(format)) + 7) / 8;
}

} // namespace

std::unique_ptr<vcl::TBitmap> Filled(int width, int height, vcl::TColor color)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap->SetSize(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect(vcl::TRect{0, 0, width, height});
    return bitmap;
}

void PaintPixels(vcl::TBitmap& bitmap, int width, int height, const std::function<vcl::TColor(int x, int y)>& color)
{
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < width; ++x) {
            const vcl::TColor c = color(x, y);
            row[3 * x] = vcl::GetBValue(c);
            row[3 * x + 1] = vcl::GetGValue(c);
            row[3 * x + 2] = vcl::GetRValue(c);
        }
    }
}

void SetPixelBytes(vcl::TBitmap& bitmap, vcl::TPixelFormat format, int width, int height, const TPixelBytes& bytes)
{
    bitmap.SetPixelFormat(format);
    bitmap.SetSize(width, height);
    const size_t rowBytes = RowBytesOf(format, width);
    for (int y = 0; y < height; ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (size_t i = 0; i < rowBytes; ++i)
            row[i] = bytes.empty() ? 0 : bytes[size_t(y) * rowBytes + i];
    }
}

std::unique_ptr<vcl::TBitmap> MakeBitmap(vcl::TPixelFormat format, int width, int height, const TPixelBytes& bytes)
{
    auto bitmap = std::make_unique<vcl::TBitmap>();
    SetPixelBytes(*bitmap, format, width, height, bytes);
    return bitmap;
}

TPixelBytes PixelBytes(const vcl::TBitmap& bitmap)
{
    TPixelBytes bytes;
    const size_t rowBytes = RowBytesOf(bitmap.PixelFormat(), bitmap.Width());
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.ScanLine(y);
        bytes.insert(bytes.end(), row, row + rowBytes);
    }
    return bytes;
}

TPixelBytes PixelAt(const vcl::TBitmap& bitmap, int x, int y)
{
    const int n = vcl::BitsPerPixel(bitmap.PixelFormat()) / 8;
    const uint8_t* p = bitmap.ScanLine(y) + x * n;
    return TPixelBytes(p, p + n);
}

vcl::TColor PixelOf(const vcl::TBitmap& bitmap, int x, int y)
{
    const QRgb p = bitmap.Image().pixel(x, y);
    return vcl::RGB(uint8_t(qRed(p)), uint8_t(qGreen(p)), uint8_t(qBlue(p)));
}

std::vector<std::string> PixelPicture(const vcl::TBitmap& bitmap, vcl::TColor color, int width, int height)
{
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x)
            row += PixelOf(bitmap, x, y) == color ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> PixelPicture(const vcl::TBitmap& bitmap, vcl::TColor color)
{
    return PixelPicture(bitmap, color, bitmap.Width(), bitmap.Height());
}

int CountOf(const vcl::TBitmap& bitmap, vcl::TColor color)
{
    int n = 0;
    for (const std::string& row : PixelPicture(bitmap, color))
        n += int(std::count(row.begin(), row.end(), '#'));
    return n;
}
