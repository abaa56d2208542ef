#pragma once
// JFIF through libjpeg: the header, decoding (at 1/1, 1/2, 1/4 or 1/8 of the size,
// to 24-bit, 256-colour or grey pixels) and encoding. libjpeg's errors become EJPEG
// with its message; damaged data never crashes.

#include "platform/graphics/DibSection.h"
#include "platform/graphics/GraphicsExceptions.h"

#include <QByteArray>

namespace vcl {

VCL_EXCEPTION_CLASS(EJPEG, EInvalidGraphic);

struct TJpegHeader {
    int Width = 0;
    int Height = 0;
    int Components = 0;
    bool Progressive = false;
};

struct TJpegDecodeOptions {
    int ScaleDenominator = 1; // 1, 2, 4 or 8
    bool Grayscale = false;   // 8 bits with a grey palette
    bool Quantize = false;    // 8 bits with a palette of at most 256 colours
    bool Fast = false;        // fast DCT, plain upsampling, ordered dither
    bool Smoothing = true;    // block smoothing of progressive images
};

TJpegHeader ReadJpegHeader(const QByteArray& data);
// pf24bit, or pf8bit for Grayscale and Quantize.
HBITMAP DecodeJpeg(const QByteArray& data, const TJpegDecodeOptions& options);
// The pixels of any format as a JFIF stream; Quality 1 .. 100.
QByteArray EncodeJpeg(const TDibSection& dib, int quality, bool grayscale, bool progressive);
// The output size of a decode at 1 / Denominator (rounded up, as libjpeg scales).
int ScaledJpegSize(int size, int denominator);

} // namespace vcl
