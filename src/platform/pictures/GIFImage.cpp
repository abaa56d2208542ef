#include "platform/pictures/GIFImage.h"

#include "platform/pictures/PictureBytes.h"

#include <atomic>

namespace vcl {

VCL_DEFINE_CLASS(TGIFImage, "TGIFImage")

namespace {

constexpr uint8_t ExtensionIntroducer = 0x21;
constexpr uint8_t ImageSeparator = 0x2C;
constexpr uint8_t Trailer = 0x3B;
constexpr uint8_t GraphicControlLabel = 0xF9;

constexpr TGIFDrawOptions AllDrawOptions{TGIFDrawOption::goAsync,   TGIFDrawOption::goTransparent,
                                         TGIFDrawOption::goAnimate, TGIFDrawOption::goLoop,
                                         TGIFDrawOption::goDither,  TGIFDrawOption::goAutoDither};

std::atomic<uint32_t>& DefaultOptionBits()
{
    static std::atomic<uint32_t> bits{AllDrawOptions.Bits()};
    return bits;
}

struct TGifFile {
    QByteArray Data;
    QRgb TransparentColor = qRgb(255, 255, 255);
};

// Reads a colour table of 2^(Bits+1) entries when Flags has its bit 7; the offset of
// the table, or -1.
qsizetype ReadColorTable(TPictureBytes& bytes, uint8_t flags)
{
    if (!(flags & 0x80))
        return -1;
    return bytes.Read(3 * (qsizetype(2) << (flags & 7)));
}

// Reads data sub-blocks up to the empty one; the offset of the first block's data
// and its size (for the graphic control extension).
std::pair<qsizetype, int> ReadSubBlocks(TPictureBytes& bytes)
{
    std::pair<qsizetype, int> first{-1, 0};
    for (;;) {
        const int size = bytes.Byte(bytes.Read(1));
        if (size == 0)
            return first;
        const qsizetype data = bytes.Read(size);
        if (first.first < 0)
            first = {data, size};
    }
}

// Reads the header, the logical screen and every block up to the trailer. A file
// that ends where a block would begin, after at least one image, ends there (files
// without their trailer are common); inside a block the end of the stream is refused.
TGifFile ReadGifFile(TStream& stream)
{
    TPictureBytes bytes(stream, QStringLiteral("GIF"));
    bytes.Read(6);
    if (!bytes.Matches(0, "GIF87a", 6) && !bytes.Matches(0, "GIF89a", 6))
        bytes.Fail(QStringLiteral("GIF の署名がありません"));
    const qsizetype screen = bytes.Read(7);
    CheckPictureSize(bytes.Kind(), bytes.WordLE(screen), bytes.WordLE(screen + 2));
    const qsizetype globalTable = ReadColorTable(bytes, bytes.Byte(screen + 4));
    const int globalEntries = globalTable < 0 ? 0 : 2 << (bytes.Byte(screen + 4) & 7);

    bool imageSeen = false;
    int transparentIndex = -1; // of the first image
    qsizetype firstTable = globalTable;
    int firstEntries = globalEntries;
    for (;;) {
        if (imageSeen && bytes.AtEnd())
            break;
        const uint8_t introducer = bytes.Byte(bytes.Read(1));
        if (introducer == Trailer)
            break;
        if (introducer == ExtensionIntroducer) {
            const uint8_t label = bytes.Byte(bytes.Read(1));
            const auto [data, size] = ReadSubBlocks(bytes);
            if (label == GraphicControlLabel && !imageSeen && size >= 4)
                transparentIndex = (bytes.Byte(data) & 1) ? bytes.Byte(data + 3) : -1;
        } else if (introducer == ImageSeparator) {
            const qsizetype descriptor = bytes.Read(9);
            const uint8_t flags = bytes.Byte(descriptor + 8);
            const qsizetype localTable = ReadColorTable(bytes, flags);
            if (!imageSeen && localTable >= 0) {
                firstTable = localTable;
                firstEntries = 2 << (flags & 7);
            }
            bytes.Read(1); // the LZW minimum code size
            ReadSubBlocks(bytes);
            imageSeen = true;
        } else {
            bytes.Fail(QStringLiteral("不明なブロックです (%1)").arg(introducer, 2, 16, QLatin1Char('0')));
        }
    }
    if (!imageSeen)
        bytes.Fail(QStringLiteral("イメージがありません"));
    TGifFile file{bytes.Bytes()};
    if (transparentIndex >= 0 && transparentIndex < firstEntries) {
        const qsizetype entry = firstTable + 3 * transparentIndex;
        file.TransparentColor = qRgb(bytes.Byte(entry), bytes.Byte(entry + 1), bytes.Byte(entry + 2));
    }
    return file;
}

} // namespace

TGIFImage::TGIFImage() : FDrawOptions(DefaultDrawOptions())
{
}

TGIFImage::~TGIFImage() = default;

void TGIFImage::Assign(const TPersistent* source)
{
    if (const auto* gif = dynamic_cast<const TGIFImage*>(source))
        FDrawOptions = gif->FDrawOptions;
    inherited::Assign(source);
}

TGIFDrawOptions TGIFImage::DefaultDrawOptions()
{
    return TGIFDrawOptions::FromBits(DefaultOptionBits().load());
}

void TGIFImage::SetDefaultDrawOptions(TGIFDrawOptions options)
{
    DefaultOptionBits().store(options.Bits());
}

void TGIFImage::SetDrawOptions(TGIFDrawOptions options)
{
    if (options == FDrawOptions)
        return;
    FDrawOptions = options;
    Changed();
}

TColor TGIFImage::TransparentIndexColor() const
{
    const QRgb c = Backdrop();
    return static_cast<TColor>(qRed(c) | qGreen(c) << 8 | qBlue(c) << 16);
}

TDecodedPicture TGIFImage::ReadPicture(TStream& stream) const
{
    TGifFile file = ReadGifFile(stream);
    TDecodedPicture picture;
    picture.Image = DecodeWithReader(file.Data, "gif", 0, Kind());
    picture.Data = std::move(file.Data);
    picture.Backdrop = file.TransparentColor;
    return picture;
}

} // namespace vcl
