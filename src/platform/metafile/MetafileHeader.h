#pragma once
// The headers of the two metafile forms and the check that a block of bytes is a
// complete metafile: an enhanced metafile (its header record with the bounds in
// reference-device pixels, the picture frame in 0.01 mm and the reference device's
// size), or a Windows metafile behind a placeable header (the bounding box in
// logical units and the logical units per inch).

#include "platform/core/Types.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

namespace vcl {

class TStream;

inline constexpr uint32_t EMR_HEADER = 1;
inline constexpr uint32_t EMR_EOF = 14;
inline constexpr uint32_t ENHMETA_SIGNATURE = 0x464D4520;
inline constexpr uint32_t PlaceableMetafileKey = 0x9AC6CDD7;
inline constexpr size_t EnhMetaHeaderMinSize = 88;
inline constexpr size_t PlaceableHeaderSize = 22;
inline constexpr size_t WmfHeaderSize = 18;
// No metafile we read is larger than this.
inline constexpr int64_t MaxMetafileSize = 256 * 1024 * 1024;

struct TEnhMetaHeader {
    TRect Bounds;      // reference-device pixels, inclusive
    TRect Frame;       // 0.01 mm, inclusive
    TSize Device;      // reference device in pixels
    TSize Millimeters; // reference device in millimetres
    uint16_t Handles = 0;
};

struct TPlaceableHeader {
    TRect BoundingBox; // logical units
    uint16_t Inch = 0; // logical units per inch
    uint16_t Objects = 0; // object table size from the Windows metafile header
};

struct TMetafileLayout {
    bool Enhanced = true;
    TEnhMetaHeader Emf;
    TPlaceableHeader Wmf;
    size_t FirstRecord = 0; // offset of the first record after the headers
};

// Whether the bytes begin like an enhanced metafile (header record and signature).
bool LooksEnhanced(const uint8_t* data, size_t size);
// The number of bytes the metafile at the stream's position declares (its header
// alone is read; the position is restored). EInvalidGraphic when the stream does not
// hold a metafile header or the declared size is out of bounds.
int64_t DeclaredMetafileSize(TStream& stream);
// Checks the whole metafile (headers, and every record lying inside the data) and
// answers its layout; EInvalidGraphic when it is malformed or truncated.
TMetafileLayout ReadMetafileLayout(const QByteArray& data);

// The XOR of the first ten 16-bit words of a placeable header.
uint16_t PlaceableChecksum(const uint8_t* header);
// Rewrites the frame of an enhanced metafile's header.
void StoreEnhancedFrame(QByteArray& data, const TRect& frame);
// Rewrites the bounding box and units per inch of a placeable header, and its checksum.
void StorePlaceableBox(QByteArray& data, const TRect& box, uint16_t inch);

} // namespace vcl
