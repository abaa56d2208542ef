#pragma once
// The Photo CD library: reads the image pacs of Photo CD files (.pcd) in the resolutions
// their PhotoYCC bases give, 192 x 128 (1), 384 x 256 (2) and 768 x 512 (3), as packed
// DIBs in global memory. A file opens when it carries "PCD_IPI" at byte 2048; a base is
// available when the file holds it wholly (the larger 4Base and 16Base are not read); its
// chroma, stored at half the size, is interpolated between the samples.
// The orientation byte gives the image's own transform, which a load applies unless
// another one is set: 4 turns 270 degrees clockwise, then 1 flips vertically and 2
// horizontally (7 turns 90 degrees, 3 turns 180). Every call answers a status, 0 on
// success. Handles are checked: a closed or unknown one is refused.

#include "platform/core/GlobalMemory.h"

#include <QString>

#include <cstdint>

namespace vcl {

struct TPcdImage;
using HPCD = TPcdImage*;
using PCDstatus = uint16_t;

constexpr PCDstatus pcdSuccess = 0;
constexpr PCDstatus pcdCannotOpen = 1;   // no such file, or it cannot be read
constexpr PCDstatus pcdNotPhotoCD = 2;   // no image pac
constexpr PCDstatus pcdBadHandle = 3;
constexpr PCDstatus pcdBadArgument = 4;  // a resolution, format or transform outside the known values
constexpr PCDstatus pcdNoResolution = 5; // the file does not hold that resolution
constexpr PCDstatus pcdNoMemory = 6;

constexpr int pcdBase16 = 1; // 192 x 128
constexpr int pcdBase4 = 2;  // 384 x 256
constexpr int pcdBase = 3;   // 768 x 512

constexpr int pcdFormatGrey = 10;    // 256 greys (the luma)
constexpr int pcdFormatRGB = 11;     // 24-bit colour
constexpr int pcdFormatPalette = 13; // 8 bits on the halftone palette

PCDstatus PCDopen(const QString& fileName, HPCD* handle);
// Resolutions: bit N set when resolution N is in the file. Images: 1.
PCDstatus PCDgetCount(HPCD handle, uint32_t* resolutions, uint32_t* images);
PCDstatus PCDsetResolution(HPCD handle, int resolution);
PCDstatus PCDgetResolution(HPCD handle, int* resolution);
PCDstatus PCDsetFormat(HPCD handle, int format);
PCDstatus PCDgetFormat(HPCD handle, int* format);
PCDstatus PCDsetTransform(HPCD handle, int transform);
PCDstatus PCDgetTransform(HPCD handle, int* transform);
// The image at the current resolution, format and transform as a packed DIB (info
// header, colour table, bottom-up rows); Reserved must be 0.
PCDstatus PCDloadImage(HPCD handle, int reserved, HGLOBAL* dib);
PCDstatus PCDfreeBitmap(HGLOBAL dib);
PCDstatus PCDclose(HPCD handle);

} // namespace vcl
