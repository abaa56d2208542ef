#pragma once
// BMP files: reading through Qt's reader into our pixel formats (the file's bit count
// decides the format, its colour table is kept), and writing our own: a 14-byte file
// header, a 40-byte info header, the colour table or the 5-6-5 masks, then the rows
// from the bottom up.

#include "platform/graphics/DibSection.h"

#include <QByteArray>

namespace vcl {

class TStream;

// Reads one BMP file from the stream's position and leaves the position just behind
// its pixel data. EInvalidGraphic "ビットマップイメージが不正です" when the data does
// not begin with "BM" or is not a complete BMP.
HBITMAP ReadBitmapFile(TStream& stream);
// The size of the BMP file that WriteBitmapFile writes.
int64_t BitmapFileSize(const TDibSection& dib);
void WriteBitmapFile(TStream& stream, const TDibSection& dib);
// The BITMAPINFO and pixel rows of a packed DIB (a BMP file without its file header).
QByteArray PackedDib(const TDibSection& dib);
// A BMP file made from a packed DIB.
QByteArray BitmapFileOfPackedDib(const QByteArray& packed);

} // namespace vcl
