/*
 * Checks that metafile bytes are well formed and extracts the facts needed to play or rescale
 * them. A stream is first asked for its declared size, which leaves its position where it was; the
 * bytes are then checked as either an enhanced or a placeable Windows metafile, header first and
 * then the record chain. Input that fails a check ends in EInvalidGraphic. The two store functions
 * patch the frame or bounding box in place and check nothing, so they need data of the matching
 * kind.
 */
#include "platform/metafile/MetafileHeader.h"

#include "platform/core/Stream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/metafile/MetafileRecordReader.h"

#include <QString>

namespace vcl {

namespace {

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic(QStringLiteral("メタファイルが不正です"));
}

TRect ReadRect32(TMetafileRecordReader& r)
{
    TRect rect;
    rect.Left = r.I32();
    rect.Top = r.I32();
    rect.Right = r.I32();
    rect.Bottom = r.I32();
    return rect;
}

// Writes the low byte first whatever the host's byte order: 0x0102 becomes 02 01. No alignment of
// p is needed.
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The size that a Windows metafile header at P (WmfHeaderSize bytes) declares, or -1.
int64_t WindowsMetafileSize(const uint8_t* p)
{
    const uint16_t type = LoadU16(p);
    const uint16_t headerWords = LoadU16(p + 2);
    const uint16_t version = LoadU16(p + 4);
    // The size is a count of 16-bit words, held as two halves with the low one first.
    const uint32_t sizeWords = LoadU16(p + 6) | (static_cast<uint32_t>(LoadU16(p + 8)) << 16);
    if ((type != 1 && type != 2) || headerWords != 9 || (version != 0x0100 && version != 0x0300))
        return -1;
    // Widened before doubling, because 0x80000000 words or more would overflow 32 bits.
    const int64_t size = static_cast<int64_t>(sizeWords) * 2;
    return size < static_cast<int64_t>(WmfHeaderSize) ? -1 : size;
}

TMetafileLayout CheckEnhanced(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t size = static_cast<size_t>(data.size());
    TMetafileRecordReader r(bytes, size);
    TMetafileLayout layout;
    layout.Enhanced = true;
    r.U32(); // type, checked by LooksEnhanced
    const uint32_t headerSize = r.U32();
    layout.Emf.Bounds = ReadRect32(r);
    layout.Emf.Frame = ReadRect32(r);
    r.U32(); // signature
    r.U32(); // version
    const uint32_t bytesTotal = r.U32();
    r.U32(); // record count
    layout.Emf.Handles = r.U16();
    r.U16();
    r.U32(); // description length
    r.U32(); // description offset
    r.U32(); // palette entries
    layout.Emf.Device.cx = r.I32();
    layout.Emf.Device.cy = r.I32();
    layout.Emf.Millimeters.cx = r.I32();
    layout.Emf.Millimeters.cy = r.I32();
    // The total must equal the data's length exactly, so trailing bytes are rejected as well as
    // missing ones. Zero or negative device and millimetre sizes are refused here too.
    if (!r.Ok() || headerSize < EnhMetaHeaderMinSize || headerSize % 4 != 0 || headerSize > size ||
        bytesTotal != size || layout.Emf.Device.cx <= 0 || layout.Emf.Device.cy <= 0 ||
        layout.Emf.Millimeters.cx <= 0 || layout.Emf.Millimeters.cy <= 0)
        Invalid();
    layout.FirstRecord = headerSize;
    // Walks the chain by each record's own size. Comparing with size - at, rather than adding to
    // at, avoids overflow, and the minimum of 8 guarantees progress. The walk ends at EMR_EOF or
    // exactly at the end of the data.
    for (size_t at = headerSize; at < size;) {
        if (size - at < 8)
            Invalid();
        const uint32_t recordSize = LoadU32(bytes + at + 4);
        if (recordSize < 8 || recordSize % 4 != 0 || recordSize > size - at)
            Invalid();
        if (LoadU32(bytes + at) == EMR_EOF)
            break;
        at += recordSize;
    }
    return layout;
}

TMetafileLayout CheckWindows(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const size_t size = static_cast<size_t>(data.size());
    // The length test must come first, as the loads after it rely on it.
    if (size < PlaceableHeaderSize + WmfHeaderSize || LoadU32(bytes) != PlaceableMetafileKey ||
        PlaceableChecksum(bytes) != LoadU16(bytes + 20))
        Invalid();
    TMetafileLayout layout;
    layout.Enhanced = false;
    TMetafileRecordReader r(bytes, size);
    r.Seek(6);
    layout.Wmf.BoundingBox.Left = r.I16();
    layout.Wmf.BoundingBox.Top = r.I16();
    layout.Wmf.BoundingBox.Right = r.I16();
    layout.Wmf.BoundingBox.Bottom = r.I16();
    layout.Wmf.Inch = r.U16();
    const uint8_t* header = bytes + PlaceableHeaderSize;
    // A bad header gives -1, which can't equal the remaining length, so this one comparison
    // rejects it too.
    if (layout.Wmf.Inch == 0 || WindowsMetafileSize(header) != static_cast<int64_t>(size - PlaceableHeaderSize))
        Invalid();
    layout.Wmf.Objects = LoadU16(header + 10);
    layout.FirstRecord = PlaceableHeaderSize + WmfHeaderSize;
    for (size_t at = layout.FirstRecord; at < size;) {
        if (size - at < 6)
            Invalid();
        // Sizes here count words: a record of 3 words takes 6 bytes, just its size and function
        // fields. The 64-bit product keeps a huge count from wrapping to a small one that would
        // pass.
        const uint64_t recordSize = static_cast<uint64_t>(LoadU32(bytes + at)) * 2;
        if (recordSize < 6 || recordSize > size - at)
            Invalid();
        if (LoadU16(bytes + at + 4) == 0) // META_EOF
            break;
        at += static_cast<size_t>(recordSize);
    }
    return layout;
}

} // namespace

// The length test guards both loads; the signature ends at byte 44.
bool LooksEnhanced(const uint8_t* data, size_t size)
{
    return size >= 44 && LoadU32(data) == EMR_HEADER && LoadU32(data + 40) == ENHMETA_SIGNATURE;
}

int64_t DeclaredMetafileSize(TStream& stream)
{
    const int64_t start = stream.Position();
    const int64_t available = stream.Size() - start;
    // Enough for the enhanced header's total size (at 48) and for both Windows headers.
    uint8_t head[52] = {};
    const int32_t got = stream.Read(head, static_cast<int32_t>(sizeof head));
    // Rewinds before any check can throw, so the caller can read the whole metafile from the same
    // place.
    stream.SetPosition(start);
    int64_t size = -1;
    if (got >= 52 && LooksEnhanced(head, static_cast<size_t>(got)))
        size = LoadU32(head + 48);
    else if (got >= static_cast<int32_t>(PlaceableHeaderSize + WmfHeaderSize) &&
             LoadU32(head) == PlaceableMetafileKey) {
        const int64_t records = WindowsMetafileSize(head + PlaceableHeaderSize);
        // The declared size leaves out the placeable header, so it is added here.
        if (records > 0)
            size = static_cast<int64_t>(PlaceableHeaderSize) + records;
    }
    if (size <= 0 || size > available || size > MaxMetafileSize)
        Invalid();
    return size;
}

TMetafileLayout ReadMetafileLayout(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    // Empty or unrecognised data also falls through to CheckWindows, which throws.
    if (LooksEnhanced(bytes, static_cast<size_t>(data.size())))
        return CheckEnhanced(data);
    return CheckWindows(data);
}

uint16_t PlaceableChecksum(const uint8_t* header)
{
    // XOR of the ten words in bytes 0 to 19; the checksum itself, at byte 20, is left out.
    uint16_t sum = 0;
    for (int i = 0; i < 10; ++i)
        sum ^= LoadU16(header + 2 * i);
    return sum;
}

void StoreEnhancedFrame(QByteArray& data, const TRect& frame)
{
    // The frame follows the type, the size and the 16-byte bounds: 4 + 4 + 16 = 24.
    auto* p = reinterpret_cast<uint8_t*>(data.data()) + 24;
    Put32(p, static_cast<uint32_t>(frame.Left));
    Put32(p + 4, static_cast<uint32_t>(frame.Top));
    Put32(p + 8, static_cast<uint32_t>(frame.Right));
    Put32(p + 12, static_cast<uint32_t>(frame.Bottom));
}

// Only the low 16 bits of each edge are kept, so the box must fit signed 16-bit values: -1 is
// stored as 0xFFFF and reads back as -1.
void StorePlaceableBox(QByteArray& data, const TRect& box, uint16_t inch)
{
    auto* p = reinterpret_cast<uint8_t*>(data.data());
    Put16(p + 6, static_cast<uint16_t>(box.Left));
    Put16(p + 8, static_cast<uint16_t>(box.Top));
    Put16(p + 10, static_cast<uint16_t>(box.Right));
    Put16(p + 12, static_cast<uint16_t>(box.Bottom));
    Put16(p + 14, inch);
    // Must come last, since the checksum covers the box and inch just written.
    Put16(p + 20, PlaceableChecksum(p));
}

} // namespace vcl
