// Reduced JPEG decoding gives exactly the pixels libjpeg itself produces at that scale.
#include "platform/core/MemoryStream.h"
#include "platform/pictures/JPEGImage.h"

#include <cstdio>
#include <jpeglib.h>

#include <gtest/gtest.h>

#include <vector>

using namespace vcl;

namespace {

// A decoded picture with its rows from top to bottom, three bytes for each pixel and no padding,
// so row y starts at y * Width * 3.
struct TReference {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Rgb;
};

// libjpeg's own decode at 1 / Denominator, red, green and blue bytes, default settings.
TReference LibjpegDecode(const QByteArray& data, int denominator)
{
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before the decompressor is created, since creation can
    // already report errors. The standard handler ends the whole process on a fatal error, so this
    // function is only for valid data.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    // The source reads straight from the array without copying it, so data must stay alive until
    // decoding is finished.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    // Reading the header resets these fields to defaults and starting the decoder works out the
    // output size from them, so they must be set between the two calls.
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned int>(denominator);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    TReference result;
    result.Width = static_cast<int>(cinfo.output_width);
    result.Height = static_cast<int>(cinfo.output_height);
    result.Rgb.resize(static_cast<size_t>(result.Width) * static_cast<size_t>(result.Height) * 3);
    // jpeg_read_scanlines advances output_scanline, which therefore both selects the target row
    // and ends the loop. All rows must be read before jpeg_finish_decompress.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = result.Rgb.data() + static_cast<size_t>(cinfo.output_scanline) * result.Width * 3;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return result;
}

// A 203 x 157 picture with detail in every block, so that scaled IDCTs differ.
QByteArray Picture()
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    // Neither side is a multiple of 8, so the blocks at the right and bottom edges are only partly
    // filled and reduced sizes have to be rounded up: at 1/8, 203 gives 26 and 157 gives 20.
    bitmap.SetSize(203, 157);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* row = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            // The casts keep the low 8 bits: at x = 100, y = 10 the blue value 310 becomes 54. The
            // wrapping gives sharp steps within the blocks.
            row[3 * x] = static_cast<uint8_t>(x * 3 + y);
            row[3 * x + 1] = static_cast<uint8_t>((x * y) & 0xFF);
            row[3 * x + 2] = static_cast<uint8_t>((x ^ y) * 5);
        }
    }
    TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

} // namespace

TEST(JPEGScaledDecode, MatchesLibjpegAtEveryReducedScale)
{
    const QByteArray data = Picture();
    const struct {
        TJPEGScale Scale;
        int Denominator;
    } cases[] = {{TJPEGScale::jsHalf, 2}, {TJPEGScale::jsQuarter, 4}, {TJPEGScale::jsEighth, 8}};
    for (const auto& c : cases) {
        TMemoryStream stream;
        stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
        stream.SetPosition(0);
        TJPEGImage jpeg;
        jpeg.LoadFromStream(stream);
        jpeg.SetScale(c.Scale);
        const TBitmap* decoded = jpeg.Bitmap();
        ASSERT_TRUE(decoded);
        const TReference reference = LibjpegDecode(data, c.Denominator);
        // Both sizes must match before the loops below, which index the two pictures with the same
        // x and y.
        ASSERT_EQ(decoded->Width(), reference.Width) << c.Denominator;
        ASSERT_EQ(decoded->Height(), reference.Height) << c.Denominator;
        // Counts pixels, not channels: a pixel that differs in all three colours adds 1. A single
        // check at the end then reports the total for the scale.
        int differing = 0;
        for (int y = 0; y < reference.Height; ++y) {
            const uint8_t* row = decoded->ScanLine(y);
            const uint8_t* expected = reference.Rgb.data() + static_cast<size_t>(y) * reference.Width * 3;
            // The bitmap stores blue first and the reference red first, so bytes 0 and 2 are
            // compared crosswise.
            for (int x = 0; x < reference.Width; ++x)
                differing += row[3 * x] != expected[3 * x + 2] || row[3 * x + 1] != expected[3 * x + 1] ||
                             row[3 * x + 2] != expected[3 * x];
        }
        EXPECT_EQ(differing, 0) << "1/" << c.Denominator;
    }
}
