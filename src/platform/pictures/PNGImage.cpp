/*
 * Reads a PNG from a stream chunk by chunk, asking for nothing beyond IEND, and keeps the bytes
 * beside the decoded image. A bitmap assigned to the picture is first encoded as PNG and then
 * handed to LoadFromBytes.
 */
#include "platform/pictures/PNGImage.h"

#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/PictureBytes.h"

#include <QBuffer>
#include <QImageWriter>

namespace vcl {

VCL_DEFINE_CLASS(TPNGImage, "TPNGImage")

namespace {

constexpr char PngSignature[] = "\x89PNG\r\n\x1a\n";

// Reads the signature and every chunk up to and including IEND. IHDR must come
// first, with a size within the readers' limits.
QByteArray ReadPngFile(TStream& stream)
{
    TPictureBytes bytes(stream, QStringLiteral("PNG"));
    bytes.Read(8);
    if (!bytes.Matches(0, PngSignature, 8))
        bytes.Fail(QStringLiteral("PNG の署名がありません"));
    for (bool first = true;; first = false) {
        // The chunk's head: a 4-byte big-endian length and a 4-byte type. The type is thus at
        // chunk + 4 and the data at chunk + 8.
        const qsizetype chunk = bytes.Read(8);
        const uint32_t length = bytes.LongBE(chunk);
        // PNG allows lengths up to 2^31 - 1; checked before the length is used for reading.
        if (length > 0x7FFFFFFFu)
            bytes.Fail(QStringLiteral("チャンクの長さが不正です"));
        bytes.Read(qsizetype(length) + 4); // the data and the CRC
        if (first) {
            if (!bytes.Matches(chunk + 4, "IHDR", 4) || length != 13)
                bytes.Fail(QStringLiteral("IHDR チャンクがありません"));
            // IHDR data starts with width and height, so an oversized picture is refused before
            // its pixel chunks are read.
            CheckPictureSize(bytes.Kind(), bytes.LongBE(chunk + 8), bytes.LongBE(chunk + 12));
        }
        if (bytes.Matches(chunk + 4, "IEND", 4))
            return bytes.Bytes();
    }
}

QByteArray EncodePng(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw EInvalidGraphic(QStringLiteral("PNG イメージを作成できません (%1)").arg(writer.errorString()));
    return data;
}

} // namespace

TPNGImage::TPNGImage() = default;
TPNGImage::~TPNGImage() = default;

void TPNGImage::Assign(const TPersistent* source)
{
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        // There are no pixels to encode, so this goes the way of a null source.
        if (bitmap->Empty())
            inherited::Assign(nullptr);
        else
            LoadFromBytes(EncodePng(bitmap->Image()));
        return;
    }
    inherited::Assign(source);
}

TDecodedPicture TPNGImage::ReadPicture(TStream& stream) const
{
    TDecodedPicture picture;
    picture.Data = ReadPngFile(stream);
    picture.Image = DecodeWithReader(picture.Data, "png", 0, Kind());
    return picture;
}

} // namespace vcl
