#pragma once
// Bitmaps made in tests and read back: one-colour and painted 24-bit bitmaps, bitmaps of
// given pixel bytes, and their pixels as colours, bytes and pictures of text.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The bytes of pixel rows without their padding, the top row first.
using TPixelBytes = std::vector<uint8_t>;

// A W x H 24-bit bitmap filled with Color through its canvas.
std::unique_ptr<vcl::TBitmap> Filled(int width, int height, vcl::TColor color);

// Makes Bitmap a W x H 24-bit bitmap whose pixel (x, y) is Color(x, y).
void PaintPixels(vcl::TBitmap& bitmap, int width, int height, const std::function<vcl::TColor(int x, int y)>& color);

// Makes Bitmap a W x H bitmap of Format holding Bytes (zeros when Bytes is empty).
void SetPixelBytes(vcl::TBitmap& bitmap, vcl::TPixelFormat format, int width, int height,
                   const TPixelBytes& bytes = {});
std::unique_ptr<vcl::TBitmap> MakeBitmap(vcl::TPixelFormat format, int width, int height,
                                         const TPixelBytes& bytes = {});

TPixelBytes PixelBytes(const vcl::TBitmap& bitmap);
// The bytes of one pixel of a format of whole bytes per pixel.
TPixelBytes PixelAt(const vcl::TBitmap& bitmap, int x, int y);

// The colour of a pixel, in any pixel format; reading does not change the bitmap.
vcl::TColor PixelOf(const vcl::TBitmap& bitmap, int x, int y);

// The pixels of Color in the top left W x H pixels (the whole bitmap without a size):
// one string per row, '#' where the pixel has Color, '.' elsewhere.
std::vector<std::string> PixelPicture(const vcl::TBitmap& bitmap, vcl::TColor color, int width, int height);
std::vector<std::string> PixelPicture(const vcl::TBitmap& bitmap, vcl::TColor color);

// How many pixels have Color.
int CountOf(const vcl::TBitmap& bitmap, vcl::TColor color);
