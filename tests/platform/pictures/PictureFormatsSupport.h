#pragma once
// Helpers of the PNG, GIF and icon tests: pictures made in the test, streams over
// byte arrays, and the pixels a graphic draws onto a bitmap.

#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"

#include "support/TestBitmaps.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <vector>

namespace picture_formats {

inline QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.write(image);
    return data;
}

// A memory stream holding Data, positioned at its start.
inline std::unique_ptr<vcl::TMemoryStream> StreamOf(const QByteArray& data)
{
    auto stream = std::make_unique<vcl::TMemoryStream>();
    if (!data.isEmpty())
        stream->WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    stream->SetPosition(0);
    return stream;
}

inline QByteArray BytesOf(vcl::TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

inline QByteArray Saved(const vcl::TGraphic& graphic)
{
    vcl::TMemoryStream stream;
    graphic.SaveToStream(stream);
    return BytesOf(stream);
}

// A 24-bit bitmap of Width x Height filled with Background, Graphic stretched over all of it.
inline std::unique_ptr<vcl::TBitmap> DrawnOn(vcl::TGraphic& graphic, int width, int height,
                                              vcl::TColor background)
{
    auto target = Filled(width, height, background);
    target->Canvas()->StretchDraw(vcl::TRect{0, 0, width, height}, &graphic);
    return target;
}

// A GIF file of Width x Height with a four-colour global table (red, green, blue,
// white), the pixel indexes in Pixels (rows from the top), and a graphic control
// extension making index TransparentIndex transparent (none when negative). The LZW
// data sends a clear code before every pair of pixels, so every code is 3 bits wide.
inline QByteArray GifFile(int width, int height, const std::vector<uint8_t>& pixels, int transparentIndex,
                          bool trailer = true)
{
    QByteArray gif("GIF89a");
    auto word = [&gif](int v) {
        gif.append(char(v & 0xFF));
        gif.append(char(v >> 8));
    };
    word(width);
    word(height);
    gif.append(char(0x81)); // global table of 4 entries
    gif.append(char(0));
    gif.append(char(0));
    gif.append(QByteArray::fromHex("ff0000" "00ff00" "0000ff" "ffffff"));
    if (transparentIndex >= 0) {
        gif.append(QByteArray::fromHex("21f90401000000"));
        gif[gif.size() - 1] = char(transparentIndex);
        gif.append(char(0));
    }
    gif.append(char(0x2C));
    word(0);
    word(0);
    word(width);
    word(height);
    gif.append(char(0));
    gif.append(char(2)); // minimum code size: clear is 4, end is 5

    std::vector<int> codes;
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (i % 2 == 0)
            codes.push_back(4);
        codes.push_back(pixels[i]);
    }
    codes.push_back(5);
    QByteArray packed;
    uint32_t accumulator = 0;
    int bits = 0;
    for (int code : codes) {
        accumulator |= uint32_t(code) << bits;
        bits += 3;
        while (bits >= 8) {
            packed.append(char(accumulator & 0xFF));
            accumulator >>= 8;
            bits -= 8;
        }
    }
    if (bits > 0)
        packed.append(char(accumulator & 0xFF));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        gif.append(char(block.size()));
        gif.append(block);
    }
    gif.append(char(0));
    if (trailer)
        gif.append(char(0x3B));
    return gif;
}

} // namespace picture_formats
