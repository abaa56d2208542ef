/*
 * Runs libjpeg behind three functions that take and return Qt and DIB types and throw EJPEG on
 * failure. The work is split in two layers because libjpeg errors leave by longjmp, which runs no
 * destructors. The Run functions hold only plain data and return false after a jump, while the
 * public functions own the vectors, bitmaps and byte arrays and turn false into an exception
 * through Fail. A decode calls back through TDecodeSink for its rows as soon as the output size is
 * known, then DecodeJpeg adds the palette or converts CMYK.
 */
#include "platform/pictures/JpegCodec.h"

#include <algorithm>
#include <cstdio>
#include <csetjmp>
#include <cstring>
#include <vector>

#include <jpeglib.h>

namespace vcl {

namespace {

// libjpeg's error manager with a way back: a failure jumps to the setjmp of the
// running step. The steps below keep no C++ objects alive across the jump.
struct TErrorManager {
    // Must stay the first member: libjpeg knows only the address of Base, and ErrorExit casts that
    // address back to the whole structure.
    jpeg_error_mgr Base;
    std::jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

// Takes the place of libjpeg's default handler, which would end the process. It must not return to
// libjpeg, and the text is formatted before the jump, while cinfo still holds the details of the
// error.
void ErrorExit(j_common_ptr cinfo)
{
    auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

// Drops warnings and trace output, which libjpeg would otherwise print to stderr. Data that causes
// only warnings therefore still decodes.
void IgnoreMessage(j_common_ptr, int)
{
}

void InitErrors(TErrorManager& err)
{
    // Fills in all the handlers, so the two replacements have to come after it.
    jpeg_std_error(&err.Base);
    err.Base.error_exit = ErrorExit;
    err.Base.emit_message = IgnoreMessage;
    err.Message[0] = '\0';
}

[[noreturn]] void Fail(const TErrorManager& err)
{
    throw EJPEG(QStringLiteral("JPEG イメージが不正です (%1)").arg(QString::fromLocal8Bit(err.Message)));
}

// Where a decode puts its rows: the caller allocates them once the size is known.
struct TDecodeSink {
    // A bare pointer and a function pointer, so that the sink has no destructor a longjmp could
    // skip.
    void* Context;
    // Returns the row pointers for an image of that size; the palette for 8 bits.
    uint8_t** (*Allocate)(void* context, int width, int height, int components);
};

struct TDecodeResult {
    // The number of palette entries in use; 0 means the output was not quantised. Palette is
    // indexed by component first, then by colour.
    int ColorCount;
    uint8_t Palette[3][256];
    bool Cmyk;
};

bool RunHeader(const uint8_t* data, size_t size, TJpegHeader* header, TErrorManager* err)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = &err->Base;
    // Has to be set before the first libjpeg call that can fail. It returns 0 here and 1 when
    // ErrorExit jumps back, and that second return releases what libjpeg had allocated.
    if (setjmp(err->Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    header->Width = static_cast<int>(cinfo.image_width);
    header->Height = static_cast<int>(cinfo.image_height);
    header->Components = cinfo.num_components;
    // Tells whether the file has several scans, which is also true of a sequential file that
    // stores its components in separate scans.
    header->Progressive = jpeg_has_multiple_scans(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool RunDecode(const uint8_t* data, size_t size, const TJpegDecodeOptions* options, TDecodeSink* sink,
               TDecodeResult* result, TErrorManager* err)
{
    jpeg_decompress_struct cinfo;
    cinfo.err = &err->Base;
    if (setjmp(err->Jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    // The output settings belong between jpeg_read_header, which resets them to defaults, and
    // jpeg_start_decompress, which fixes the output size and format from them.
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned int>(options->ScaleDenominator);
    cinfo.dct_method = options->Fast ? JDCT_IFAST : JDCT_ISLOW;
    cinfo.do_fancy_upsampling = options->Fast ? FALSE : TRUE;
    cinfo.do_block_smoothing = options->Smoothing ? TRUE : FALSE;
    // libjpeg turns YCCK into CMYK but neither of them into RGB, so both are read as CMYK and
    // DecodeJpeg does the rest.
    result->Cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    if (result->Cmyk) {
        cinfo.out_color_space = JCS_CMYK;
    } else if (options->Grayscale || cinfo.jpeg_color_space == JCS_GRAYSCALE) {
        cinfo.out_color_space = JCS_GRAYSCALE;
    } else {
        // Quantised output uses RGB so that the colour map's rows come as red, green, blue, the
        // order DecodeJpeg expects. Unquantised output uses the byte order of a 24-bit DIB and
        // goes straight into its rows.
        cinfo.out_color_space = options->Quantize ? JCS_RGB : JCS_EXT_BGR;
        if (options->Quantize) {
            cinfo.quantize_colors = TRUE;
            cinfo.desired_number_of_colors = 256;
            // Two passes choose the palette from the image's own colours; a single pass uses a
            // fixed one and is quicker.
            cinfo.two_pass_quantize = options->Fast ? FALSE : TRUE;
            cinfo.dither_mode = options->Fast ? JDITHER_ORDERED : JDITHER_FS;
        }
    }
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.quantize_colors ? 1 : cinfo.output_components;
    // Asked for only now because output_width and output_height are final after
    // jpeg_start_decompress.
    uint8_t** rows = sink->Allocate(sink->Context, static_cast<int>(cinfo.output_width),
                                    static_cast<int>(cinfo.output_height), components);
    if (!rows) {
        std::strcpy(err->Message, "image too large");
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    // jpeg_read_scanlines advances output_scanline, which ends the loop. Reading one row per call
    // lets the rows lie anywhere in memory.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = rows[cinfo.output_scanline];
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    result->ColorCount = 0;
    if (cinfo.quantize_colors) {
        // The colour map belongs to cinfo and goes away with it, so it is copied out before the
        // destroy call.
        result->ColorCount = cinfo.actual_number_of_colors;
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < cinfo.actual_number_of_colors; ++i)
                result->Palette[c][i] = cinfo.colormap[c][i];
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

bool RunEncode(uint8_t** rows, int width, int height, int components, int quality, bool progressive,
               unsigned char** out, unsigned long* outSize, TErrorManager* err)
{
    jpeg_compress_struct cinfo;
    cinfo.err = &err->Base;
    if (setjmp(err->Jump)) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    // With *out null, libjpeg allocates the buffer itself by malloc; EncodeJpeg releases it.
    jpeg_mem_dest(&cinfo, out, outSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    // Needs in_color_space to be set, and overwrites the quality and scan settings, so it stands
    // between the two.
    jpeg_set_defaults(&cinfo);
    // TRUE limits the quantisation values to 255, which baseline decoders require even at low
    // quality.
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive)
        jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = rows[cinfo.next_scanline];
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

// The rows a decode writes: straight into the bitmap for grey, palette and
// blue-green-red output, into a buffer of their own for CMYK.
struct TDecodeTarget {
    HBITMAP Dib;
    std::vector<uint8_t> Cmyk;
    std::vector<uint8_t*> Rows;
    int Components = 0;
};

uint8_t** AllocateRows(void* context, int width, int height, int components)
{
    auto* t = static_cast<TDecodeTarget*>(context);
    // Multiplied in 64 bits, as the product can exceed an int: 40000 x 20000 with 3 components is
    // 2,400,000,000 bytes, above the limit of 2,147,483,648, and is refused.
    if (static_cast<int64_t>(width) * height * components > (int64_t(1) << 31))
        return nullptr;
    // An exception passing through RunDecode would skip its jpeg_destroy_decompress. Returning
    // null lets it clean up and report the failure itself.
    try {
        t->Components = components;
        // CMYK gets a 24-bit bitmap too, filled later by DecodeJpeg; its 4 bytes per pixel would
        // not fit into these rows.
        t->Dib = std::make_shared<TDibSection>(width, height, components == 1 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit);
        t->Rows.resize(static_cast<size_t>(height));
        if (components == 4)
            t->Cmyk.assign(static_cast<size_t>(width) * 4 * height, 0);
        for (int y = 0; y < height; ++y)
            t->Rows[static_cast<size_t>(y)] =
                components == 4 ? t->Cmyk.data() + static_cast<size_t>(y) * width * 4 : t->Dib->ScanLine(y);
        return t->Rows.data();
    } catch (...) {
        return nullptr;
    }
}

} // namespace

int ScaledJpegSize(int size, int denominator)
{
    // Adding denominator - 1 rounds the division up: 101 at 1/8 is 108 / 8 = 13, where plain
    // division would give 12.
    return (size + denominator - 1) / denominator;
}

TJpegHeader ReadJpegHeader(const QByteArray& data)
{
    TErrorManager err;
    InitErrors(err);
    TJpegHeader header;
    if (data.isEmpty()) {
        std::strcpy(err.Message, "empty data");
        Fail(err);
    }
    if (!RunHeader(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()), &header, &err))
        Fail(err);
    return header;
}

HBITMAP DecodeJpeg(const QByteArray& data, const TJpegDecodeOptions& options)
{
    TErrorManager err;
    InitErrors(err);
    // Lives in this frame, outside RunDecode, so its vectors and bitmap are destroyed normally
    // when Fail throws.
    TDecodeTarget target;
    TDecodeSink sink{&target, &AllocateRows};
    TDecodeResult result{};
    if (data.isEmpty() ||
        !RunDecode(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size()), &options,
                   &sink, &result, &err))
        Fail(err);
    HBITMAP dib = target.Dib;
    const int w = dib->Width(), h = dib->Height();
    if (target.Components == 1) {
        TColorTable& table = dib->ColorTable();
        table.clear();
        // A quantised decode brings its own palette, stored blue, green, red from rows 2, 1 and 0.
        // A grey one has no colour map and gets a ramp in which entry i is grey level i.
        if (result.ColorCount > 0) {
            for (int i = 0; i < result.ColorCount; ++i)
                table.push_back({result.Palette[2][i], result.Palette[1][i], result.Palette[0][i], 0}); // rows: red, green, blue
        } else {
            for (int i = 0; i < 256; ++i)
                table.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
        }
        return dib;
    }
    if (target.Components == 4) {
        // Adobe's CMYK is stored inverted: each byte is the share of ink left out.
        for (int y = 0; y < h; ++y) {
            const uint8_t* src = target.Rows[static_cast<size_t>(y)];
            uint8_t* dst = dib->ScanLine(y);
            for (int x = 0; x < w; ++x) {
                const int c = src[4 * x], m = src[4 * x + 1], ye = src[4 * x + 2], k = src[4 * x + 3];
                // Yellow, magenta and cyan give blue, green and red, each darkened by black. With
                // ye = 200 and k = 128, 200 * 128 / 255 gives 100; with both at 255, no ink, it
                // gives 255.
                dst[3 * x] = static_cast<uint8_t>(ye * k / 255);
                dst[3 * x + 1] = static_cast<uint8_t>(m * k / 255);
                dst[3 * x + 2] = static_cast<uint8_t>(c * k / 255);
            }
        }
    }
    return dib;
}

QByteArray EncodeJpeg(const TDibSection& dib, int quality, bool grayscale, bool progressive)
{
    const int w = dib.Width(), h = dib.Height();
    const int components = grayscale ? 1 : 3;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * components * h);
    std::vector<uint8_t*> rows(static_cast<size_t>(h));
    std::vector<uint32_t> line(static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        uint8_t* out = pixels.data() + static_cast<size_t>(y) * w * components;
        rows[static_cast<size_t>(y)] = out;
        // Brings a row of any format to 32-bit values with blue in the lowest byte, so the loop
        // below needs only one case.
        DecodeScanLine(dib.ScanLine(y), dib.Format(), dib.ColorTable(), line.data(), w);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = line[static_cast<size_t>(x)];
            const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
            if (grayscale) {
                // The weights add up to 256 and 128 rounds to nearest. White gives (255 * 256 +
                // 128) >> 8 = 255, pure red (255 * 77 + 128) >> 8 = 77.
                out[x] = static_cast<uint8_t>((r * 77 + g * 150 + b * 29 + 128) >> 8);
            } else {
                out[3 * x] = static_cast<uint8_t>(b);
                out[3 * x + 1] = static_cast<uint8_t>(g);
                out[3 * x + 2] = static_cast<uint8_t>(r);
            }
        }
    }
    TErrorManager err;
    InitErrors(err);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (w == 0 || h == 0) {
        std::strcpy(err.Message, "empty image");
        Fail(err);
    }
    const bool ok = RunEncode(rows.data(), w, h, components, std::clamp(quality, 1, 100), progressive, &buffer, &size, &err);
    QByteArray result;
    if (ok)
        result = QByteArray(reinterpret_cast<const char*>(buffer), static_cast<qsizetype>(size));
    // Comes after the copy into result, and uses free to match libjpeg's malloc.
    std::free(buffer);
    if (!ok)
        Fail(err);
    return result;
}

} // namespace vcl
