/*
 * Converts between BMP files and DIB sections. Reading works out from the header where the pixels
 * start and how many bytes they take, checks this against the stream before allocating, and then
 * either copies the rows directly or hands the file to Qt's reader. Writing produces one block of
 * header, masks, colour table and rows, used bare as a packed DIB or behind a 14-byte file header.
 * The size functions repeat that layout arithmetically, so a change to the written block must be
 * made in both places.
 */
#include "platform/graphics/BitmapFile.h"

#include "platform/core/Stream.h"
#include "platform/graphics/GraphicsExceptions.h"

#include <QImage>

#include <cstring>

namespace vcl {

namespace {

const QString InvalidBitmap = QStringLiteral("ビットマップイメージが不正です");

uint32_t U32(const uint8_t* p)
{
    // The top byte is widened to unsigned before its shift, since a value of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
void Put32(QByteArray& out, uint32_t v)
{
    // Bytes go out lowest first whatever the machine's own order: 0xF800 is written as 00 F8 00
    // 00.
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void Put16(QByteArray& out, uint16_t v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

// HeaderAndColors counts from the start of the info header, so the 14 bytes of the file header are
// added by the callers. ImageSize of 0 or less means the file is refused by ReadBitmapFile.
struct THeaderFacts {
    int BitCount = 0;
    uint32_t Compression = BI_RGB;
    int64_t HeaderAndColors = 0;
    int64_t ImageSize = 0;
    bool Is565 = false;
};

// Reads the facts of the header bytes that follow the file header.
THeaderFacts FactsOf(const uint8_t* h, uint32_t headerSize, const uint8_t* masks)
{
    THeaderFacts f;
    int64_t width, height;
    int planes;
    uint32_t colorsUsed = 0, sizeImage = 0;
    // The 12-byte header has 16-bit sizes at other offsets and no compression or colour count, so
    // those keep their defaults.
    if (headerSize == 12) {
        width = U16(h + 4);
        height = static_cast<int16_t>(U16(h + 6));
        planes = U16(h + 8);
        f.BitCount = U16(h + 10);
    } else {
        width = static_cast<int32_t>(U32(h + 4));
        height = static_cast<int32_t>(U32(h + 8));
        planes = U16(h + 12);
        f.BitCount = U16(h + 14);
        f.Compression = U32(h + 16);
        sizeImage = U32(h + 20);
        colorsUsed = U32(h + 32);
    }
    const int64_t bits = int64_t(f.BitCount) * std::max(planes, 1);
    // Without a stated count, 1, 4 and 8 bits mean full tables of 2, 16 and 256 entries; deeper
    // formats have none.
    int64_t colors = 0;
    if (colorsUsed != 0 && headerSize != 12)
        colors = colorsUsed;
    else if (bits == 1 || bits == 4 || bits == 8)
        colors = int64_t(1) << bits;
    // Entries take 3 bytes after a 12-byte header and 4 after the others. An 8-bit file with a
    // 40-byte header gives 40 + 4 * 256 = 1064.
    if (headerSize == 12)
        f.HeaderAndColors = 12 + 3 * colors;
    else if (f.Compression == BI_BITFIELDS)
        f.HeaderAndColors = headerSize + (headerSize == 40 ? 12 : 0);
    else
        f.HeaderAndColors = headerSize + 4 * colors;
    // The size of compressed rows cannot be calculated, so the header's own figure is used.
    if (headerSize != 12 && f.Compression != BI_RGB && f.Compression != BI_BITFIELDS)
        f.ImageSize = sizeImage;
    else if (bits > 64) // no such pixel format: refused as an empty image
        f.ImageSize = 0;
    else {
        // Rows of at most 2^34 bytes; a product beyond 2^40 is refused by the caller anyway.
        const int64_t rowBytes = ((std::abs(width) * bits + 31) / 32) * 4;
        const int64_t rows = std::abs(height);
        constexpr int64_t TooLarge = int64_t(1) << 40;
        // Dividing before multiplying keeps the product from overflowing 64 bits.
        f.ImageSize = rows != 0 && rowBytes > TooLarge / rows ? TooLarge : rowBytes * rows;
    }
    // The masks follow a 40-byte header; longer headers hold them at offset 40.
    const uint8_t* m = headerSize >= 52 ? h + 40 : masks;
    if (f.Compression == BI_BITFIELDS && f.BitCount == 16 && m)
        f.Is565 = U32(m) == 0xF800 && U32(m + 4) == 0x07E0 && U32(m + 8) == 0x001F;
    return f;
}

// The pixels of an uncompressed file in its own format, its indices and colour table
// kept; null for the files that Qt's reader takes (run-length coding, unusual masks).
HBITMAP ReadUncompressed(const uint8_t* file, uint32_t headerSize, const THeaderFacts& facts, int64_t offBits)
{
    const uint8_t* h = file + 14;
    const bool core = headerSize == 12;
    const int64_t width = core ? U16(h + 4) : static_cast<int32_t>(U32(h + 4));
    const int64_t height = core ? static_cast<int16_t>(U16(h + 6)) : static_cast<int32_t>(U32(h + 8));
    const int planes = core ? U16(h + 8) : U16(h + 12);
    // The bounds let the sizes be narrowed to int below. A null result is not an error yet, as the
    // caller tries Qt next.
    if (planes != 1 || width <= 0 || height == 0 || width > 65535 || std::abs(height) > 65535)
        return nullptr;
    TPixelFormat format = PixelFormatOfBitCount(facts.BitCount);
    if (facts.Compression == BI_BITFIELDS) {
        if (facts.BitCount != 16)
            return nullptr;
        format = facts.Is565 ? TPixelFormat::pf16bit : TPixelFormat::pfCustom;
    } else if (facts.Compression != BI_RGB) {
        return nullptr;
    } else if (facts.BitCount == 16) {
        // Without masks, 16-bit pixels have 5 bits per colour; 5-6-5 has to be announced by masks.
        format = TPixelFormat::pf15bit;
    }
    if (format == TPixelFormat::pfCustom)
        return nullptr;
    TColorTable table;
    if (IsIndexedFormat(format)) {
        const int entrySize = core ? 3 : 4;
        // This undoes the sum made in FactsOf: (1064 - 40) / 4 = 256 entries. The caller has made
        // offBits at least as large as header and table, so these bytes are in the buffer.
        const int64_t count = (facts.HeaderAndColors - headerSize) / entrySize;
        const uint8_t* colors = h + headerSize;
        for (int64_t i = 0; i < count && i < 256; ++i)
            table.push_back({colors[entrySize * i], colors[entrySize * i + 1], colors[entrySize * i + 2], 0});
        if (table.empty())
            table = DefaultColorTable(format);
    }
    auto dib = std::make_shared<TDibSection>(static_cast<int>(width), static_cast<int>(std::abs(height)), format, table);
    const uint8_t* pixels = file + offBits;
    const bool bottomUp = height > 0;
    for (int y = 0; y < dib->Height(); ++y) {
        // A positive height means the bottom row comes first, so with 3 rows, row 0 is taken from
        // file row 2. A negative height keeps the order.
        const int fileRow = bottomUp ? dib->Height() - 1 - y : y;
        // Whole strides are copied, padding included; this works because DIB rows are
        // DWORD-aligned just like the file's.
        std::memcpy(dib->ScanLine(y), pixels + static_cast<int64_t>(fileRow) * dib->Stride(),
                    static_cast<size_t>(dib->Stride()));
    }
    return dib;
}

} // namespace

HBITMAP ReadBitmapFile(TStream& stream)
{
    uint8_t head[14 + 4];
    if (stream.Read(head, 18) != 18 || head[0] != 'B' || head[1] != 'M')
        throw EInvalidGraphic(InvalidBitmap);
    const uint32_t headerSize = U32(head + 14);
    if (headerSize != 12 && (headerSize < 40 || headerSize > 4096))
        throw EInvalidGraphic(InvalidBitmap);
    QByteArray data(reinterpret_cast<const char*>(head), 18);
    data.resize(static_cast<qsizetype>(14 + headerSize + 12));
    // Twelve bytes beyond the header are read for the masks that may follow it. A tiny file may
    // end before them, so only the header itself is required below.
    const int32_t rest = static_cast<int32_t>(headerSize - 4 + 12);
    const int32_t got = stream.Read(data.data() + 18, rest);
    if (got < static_cast<int32_t>(headerSize - 4))
        throw EInvalidGraphic(InvalidBitmap);
    data.resize(18 + got);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(data.constData());
    const THeaderFacts facts =
        FactsOf(bytes + 14, headerSize, got >= rest ? bytes + 14 + headerSize : nullptr);
    // A stated pixel offset that falls inside the header or colour table is raised to the first
    // byte after them.
    const int64_t offBits = std::max<int64_t>(U32(head + 10), 14 + facts.HeaderAndColors);
    const int64_t total = offBits + facts.ImageSize;
    // The limit also keeps the remaining byte count within the 32-bit range used for reading.
    if (facts.ImageSize <= 0 || total > (int64_t(1) << 31))
        throw EInvalidGraphic(InvalidBitmap);
    // The bytes read ahead that lie beyond the file go back to the stream.
    if (data.size() > total) {
        // A 1 by 1 file of 24 bits has 58 bytes, but 66 were read, so the stream steps back 8 and
        // stands right behind the bitmap for whatever follows.
        stream.Seek(total - data.size(), TSeekOrigin::soCurrent);
        data.resize(static_cast<qsizetype>(total));
    }
    const qsizetype have = data.size();
    // A file longer than what the stream still holds fails before it is allocated.
    if (total - have > stream.Size() - stream.Position())
        throw EInvalidGraphic(InvalidBitmap);
    data.resize(static_cast<qsizetype>(total));
    const int32_t need = static_cast<int32_t>(total - have);
    if (need > 0 && stream.Read(data.data() + have, need) != need)
        throw EInvalidGraphic(InvalidBitmap);

    bytes = reinterpret_cast<const uint8_t*>(data.constData()); // the block has grown
    if (HBITMAP direct = ReadUncompressed(bytes, headerSize, facts, offBits))
        return direct;
    QImage image;
    if (!image.loadFromData(data, "BMP") || image.isNull())
        throw EInvalidGraphic(InvalidBitmap);
    // Qt may deliver another pixel layout than the file had, so the format to restore is taken
    // from the file's bit count, with 24 bits for depths that have no format.
    TPixelFormat format = PixelFormatOfBitCount(facts.BitCount);
    if (facts.BitCount == 16)
        format = facts.Is565 ? TPixelFormat::pf16bit : TPixelFormat::pf15bit;
    if (format == TPixelFormat::pfCustom)
        format = TPixelFormat::pf24bit;
    HBITMAP natural = DibOfImage(image);
    if (natural->Format() == format)
        return natural;
    if (IsIndexedFormat(format) && IsIndexedFormat(natural->Format())) {
        // Keep the file's indices and colour table in the smaller index format.
        auto dib = std::make_shared<TDibSection>(natural->Width(), natural->Height(), format, natural->ColorTable());
        dib->ColorTable().resize(static_cast<size_t>(ColorCountOf(format)));
        // Indices are copied one by one rather than matched by colour, so equal colours at
        // different indices stay distinct.
        for (int y = 0; y < dib->Height(); ++y)
            for (int x = 0; x < dib->Width(); ++x)
                SetIndexAt(dib->ScanLine(y), dib->BitCount(), x, IndexAt(natural->ScanLine(y), natural->BitCount(), x));
        return dib;
    }
    return natural->Converted(format);
}

namespace {

// The order of the parts is fixed by the format: 40-byte header, three masks for 5-6-5 pixels
// only, colour table, then rows. The masks let FactsOf recognise 5-6-5 on reading back.
QByteArray InfoAndBits(const TDibSection& dib)
{
    QByteArray out;
    const int bits = dib.BitCount();
    const bool bitfields = dib.Format() == TPixelFormat::pf16bit;
    const TColorTable& table = dib.ColorTable();
    Put32(out, 40);
    Put32(out, static_cast<uint32_t>(dib.Width()));
    Put32(out, static_cast<uint32_t>(dib.Height()));
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(bits));
    Put32(out, bitfields ? BI_BITFIELDS : BI_RGB);
    Put32(out, static_cast<uint32_t>(dib.SizeImage()));
    Put32(out, 0); // horizontal resolution: not recorded
    Put32(out, 0);
    Put32(out, IsIndexedFormat(dib.Format()) ? static_cast<uint32_t>(table.size()) : 0);
    Put32(out, 0);
    if (bitfields) {
        Put32(out, 0xF800);
        Put32(out, 0x07E0);
        Put32(out, 0x001F);
    }
    for (const TRGBQuad& q : table) {
        out.append(static_cast<char>(q.rgbBlue));
        out.append(static_cast<char>(q.rgbGreen));
        out.append(static_cast<char>(q.rgbRed));
        out.append('\0');
    }
    // The height was written as a positive number, which promises rows from the bottom up.
    for (int y = dib.Height() - 1; y >= 0; --y)
        out.append(reinterpret_cast<const char*>(dib.ScanLine(y)), dib.Stride());
    return out;
}

// An 8-bit DIB with 256 colours gives 40 + 1024 = 1064, which puts its pixels at offset 1078 in a
// file.
int64_t InfoSize(const TDibSection& dib)
{
    return 40 + (dib.Format() == TPixelFormat::pf16bit ? 12 : 0) + 4 * static_cast<int64_t>(dib.ColorTable().size());
}

} // namespace

int64_t BitmapFileSize(const TDibSection& dib)
{
    return 14 + InfoSize(dib) + static_cast<int64_t>(dib.SizeImage());
}

QByteArray PackedDib(const TDibSection& dib)
{
    return InfoAndBits(dib);
}

QByteArray BitmapFileOfPackedDib(const QByteArray& packed)
{
    QByteArray file("BM");
    Put32(file, static_cast<uint32_t>(14 + packed.size()));
    Put32(file, 0);
    // Data too short for a 40-byte header keeps this plain offset and is left for the reader to
    // judge.
    uint32_t offBits = 14 + 40;
    if (packed.size() >= 40) {
        const auto* h = reinterpret_cast<const uint8_t*>(packed.constData());
        const uint32_t headerSize = U32(h);
        // The pixel offset is not stored in a packed DIB, so it is derived from the header. The
        // masks are passed only if all 12 bytes are there.
        const THeaderFacts facts = FactsOf(h, headerSize, packed.size() >= headerSize + 12 ? h + headerSize : nullptr);
        offBits = static_cast<uint32_t>(14 + facts.HeaderAndColors);
    }
    Put32(file, offBits);
    file.append(packed);
    return file;
}

void WriteBitmapFile(TStream& stream, const TDibSection& dib)
{
    // The two letters and three 32-bit values make up the 14 bytes that the size and offset
    // account for.
    QByteArray file("BM");
    Put32(file, static_cast<uint32_t>(BitmapFileSize(dib)));
    Put32(file, 0);
    Put32(file, static_cast<uint32_t>(14 + InfoSize(dib)));
    file.append(InfoAndBits(dib));
    stream.WriteBuffer(file.constData(), static_cast<int32_t>(file.size()));
}

} // namespace vcl
