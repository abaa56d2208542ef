/*
 * Finds a drawable picture inside the bytes of a compound file. The bytes are opened as a storage
 * in memory, its presentation streams are listed and sorted, and each in turn is read, parsed into
 * format, extent and data, and handed to the matching graphic loader. The first graphic that loads
 * is returned. A stream that cannot be read, parsed or drawn gives way to the next, and null is
 * the answer when none is left.
 */
#include "document/objects/ULOOLEPresentation.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/metafile/Metafile.h"
#include "platform/metafile/MetafileHeader.h"
#include "platform/storage/CompoundFile.h"
#include "platform/ui/Clipboard.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr uint32_t DVASPECT_CONTENT = 1;
// The clipboard format is given as a number, not by name.
constexpr uint32_t FormatNumberMarkers[] = {0xFFFFFFFF, 0xFFFFFFFE};
// One inch is 25.4 mm, or 2540 units of 0.01 mm.
constexpr uint16_t HimetricPerInch = 2540;
// The placeable header keeps its bounding box in signed 16-bit fields, whose largest value this
// is.
constexpr int64_t PlaceableLimit = 0x7FFF;

// Little-endian fields read from a block; a read past its end marks it failed.
class TFieldReader {
public:
    explicit TFieldReader(const QByteArray& data) : FData(data) {}

    bool Ok() const { return FOk; }
    uint32_t U32()
    {
        // After a failure this yields 0, so a parser can read on and test Ok() once at the end.
        const QByteArray bytes = Bytes(4);
        return FOk ? qFromLittleEndian<uint32_t>(bytes.constData()) : 0;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    void Skip(uint32_t count) { Bytes(count); }
    QByteArray Bytes(uint32_t count)
    {
        // FPos never passes the end, so the difference is not negative. With 10 bytes and FPos at
        // 8, a request for 4 finds 2 left and fails, and the reader then stays failed.
        if (!FOk || count > static_cast<uint64_t>(FData.size() - FPos)) {
            FOk = false;
            return {};
        }
        const QByteArray bytes = FData.mid(FPos, count);
        FPos += count;
        return bytes;
    }

private:
    // A reference, not a copy: the block has to outlive the reader.
    const QByteArray& FData;
    qsizetype FPos = 0;
    bool FOk = true;
};

struct TPresentation {
    uint32_t Format = 0;
    int32_t Width = 0;  // 0.01 mm
    int32_t Height = 0; // 0.01 mm
    QByteArray Data;
};

// The presentation of a stream's bytes when it shows the content in a format of
// numbered clipboard formats.
std::optional<TPresentation> ParsePresentation(const QByteArray& bytes)
{
    TFieldReader r(bytes);
    TPresentation p;
    // A block of fewer than 4 bytes reads as 0, which is no marker, so empty streams end here too.
    const uint32_t marker = r.U32();
    if (std::find(std::begin(FormatNumberMarkers), std::end(FormatNumberMarkers), marker)
        == std::end(FormatNumberMarkers))
        return std::nullopt;
    p.Format = r.U32();
    const uint32_t targetDeviceSize = r.U32();
    // The size counts its own 4 bytes, so 4 means that nothing follows. Smaller values would wrap
    // round in the unsigned subtraction below; a failed read gives 0 and is turned away here as
    // well.
    if (targetDeviceSize < 4)
        return std::nullopt;
    r.Skip(targetDeviceSize - 4);
    const uint32_t aspect = r.U32();
    r.Skip(12); // index, advise flags, reserved
    p.Width = r.I32();
    p.Height = r.I32();
    // The inner read takes the length, the outer one that many bytes. Bytes behind them are
    // ignored.
    p.Data = r.Bytes(r.U32());
    // This one test covers the reads above, since a failure is never reset.
    if (!r.Ok() || aspect != DVASPECT_CONTENT)
        return std::nullopt;
    return p;
}

void PutU16(QByteArray& out, uint16_t value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

// A Windows metafile of a presentation behind a placeable header whose bounding box is
// the presentation's extent (in 0.01 mm, coarser where it exceeds the header's range).
QByteArray PlaceableMetafile(const TPresentation& p)
{
    // Widened before taking the absolute value, because the lowest 32-bit number has no positive
    // counterpart in 32 bits. The sign of an extent is dropped.
    const int64_t width = std::abs(static_cast<int64_t>(p.Width));
    const int64_t height = std::abs(static_cast<int64_t>(p.Height));
    // Division rounded up, giving the smallest whole step that brings both extents within the
    // limit. An extent of 50000 by 20000 gives 82766 / 32767 = 2, so the box becomes 25000 by
    // 10000. The 1 in the list keeps the step at 1 when both extents are 0.
    const int64_t step = (std::max({width, height, int64_t{1}}) + PlaceableLimit - 1) / PlaceableLimit;
    QByteArray out;
    out.resize(4);
    qToLittleEndian(vcl::PlaceableMetafileKey, out.data());
    PutU16(out, 0);
    for (const int64_t v : {int64_t{0}, int64_t{0}, width / step, height / step})
        PutU16(out, static_cast<uint16_t>(v));
    // The units per inch shrink with the step, so the picture's physical size is kept: step 2
    // gives 1270. For very large steps the quotient would be 0, hence the minimum of 1.
    PutU16(out, static_cast<uint16_t>(std::max<int64_t>(1, HimetricPerInch / step)));
    out.append(4, '\0');
    // The checksum covers the 20 bytes written so far (key 4, handle 2, box 8, units 2, reserved
    // 4), so it must come last in the header.
    PutU16(out, vcl::PlaceableChecksum(reinterpret_cast<const uint8_t*>(out.constData())));
    return out + p.Data;
}

std::unique_ptr<vcl::TGraphic> GraphicOf(const TPresentation& p)
{
    const vcl::HPALETTE noPalette;
    switch (p.Format) {
    case vcl::CF_METAFILEPICT: {
        auto metafile = std::make_unique<vcl::TMetafile>();
        const QByteArray bytes = PlaceableMetafile(p);
        vcl::TMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
        // Back to the start, as writing left the position at the end.
        stream.SetPosition(0);
        metafile->LoadFromStream(stream);
        return metafile;
    }
    case vcl::CF_DIB: {
        auto bitmap = std::make_unique<vcl::TBitmap>();
        bitmap->LoadFromClipboardFormat(vcl::CF_DIB, p.Data, noPalette);
        return bitmap;
    }
    case vcl::CF_ENHMETAFILE: {
        auto metafile = std::make_unique<vcl::TMetafile>();
        metafile->LoadFromClipboardFormat(vcl::CF_ENHMETAFILE, p.Data, noPalette);
        return metafile;
    }
    default:
        // An unknown format is no error; the caller goes on to the next stream.
        return nullptr;
    }
}

// The stream's bytes; none when it claims more than the whole compound file holds.
QByteArray StreamBytes(vcl::IStorage& storage, const vcl::STATSTG& element, qsizetype limit)
{
    // Tested before cbSize determines the size of the buffer below.
    if (element.cbSize > static_cast<uint64_t>(limit))
        return {};
    vcl::TIntf<vcl::IStream> stream;
    if (vcl::FAILED(storage.OpenStream(element.pwcsName, vcl::STGM_READ | vcl::STGM_SHARE_EXCLUSIVE, stream)))
        return {};
    QByteArray bytes(static_cast<qsizetype>(element.cbSize), '\0');
    uint32_t read = 0;
    if (vcl::FAILED(stream->Read(bytes.data(), static_cast<uint32_t>(bytes.size()), &read)))
        return {};
    // A short read keeps just the bytes delivered; if fields are then missing, the parser rejects
    // the stream.
    bytes.truncate(read);
    return bytes;
}

// The presentation streams of the root, in name order.
std::vector<vcl::STATSTG> PresentationStreams(vcl::IStorage& root)
{
    // The name begins with the control character 2. The escape ends after 02 because O is no
    // hexadecimal digit.
    const QString prefix = QStringLiteral("\x02OlePres");
    std::vector<vcl::STATSTG> elements;
    vcl::TIntf<vcl::IEnumSTATSTG> enumerator;
    if (vcl::FAILED(root.EnumElements(enumerator)))
        return elements;
    vcl::STATSTG element;
    uint32_t fetched = 0;
    while (enumerator->Next(1, &element, &fetched) == vcl::S_OK && fetched == 1)
        if (element.type == vcl::STGTY_STREAM && element.pwcsName.startsWith(prefix))
            elements.push_back(element);
    // The enumeration promises no order, and the order decides which picture is tried first.
    std::sort(elements.begin(), elements.end(),
              [](const vcl::STATSTG& a, const vcl::STATSTG& b) { return a.pwcsName < b.pwcsName; });
    return elements;
}

} // namespace

std::unique_ptr<vcl::TGraphic> LoadOlePresentation(const QByteArray& storage)
{
    vcl::TIntf<vcl::ILockBytes> medium;
    vcl::CreateILockBytesOnMemory(medium);
    uint32_t written = 0;
    if (vcl::FAILED(medium->WriteAt(0, storage.constData(), static_cast<uint32_t>(storage.size()), &written)))
        return nullptr;
    vcl::TIntf<vcl::IStorage> root;
    if (vcl::FAILED(vcl::StgOpenStorageOnILockBytes(medium.Get(), vcl::STGM_READ | vcl::STGM_SHARE_EXCLUSIVE, root)))
        return nullptr;
    for (const vcl::STATSTG& element : PresentationStreams(*root)) {
        // The presentation holds its own byte array, so the stream's bytes may go at the end of
        // this statement.
        const std::optional<TPresentation> presentation = ParsePresentation(StreamBytes(*root, element, storage.size()));
        if (!presentation)
            continue;
        try {
            if (auto graphic = GraphicOf(*presentation))
                return graphic;
        } catch (const vcl::Exception&) {
            // A damaged picture: the next presentation may serve.
        }
    }
    return nullptr;
}
