/*
 * Reads a whole icon file from a stream, picks the image to show, and turns bitmaps into icon
 * files. ReadIconFile walks the directory to find both the end of the file and the best image,
 * whose index ReadPicture passes to DecodeWithReader. An assigned bitmap is encoded by EncodeIcon
 * and then loaded through the same path, so its bytes pass the same checks.
 */
#include "platform/pictures/Icon.h"

#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/PictureBytes.h"

#include <QBuffer>
#include <QImageWriter>

#include <cstdlib>

namespace vcl {

VCL_DEFINE_CLASS(TIcon, "TIcon")

namespace {

constexpr int IconHeaderSize = 6;
constexpr int IconEntrySize = 16;
constexpr int StandardIconSize = 32;

struct TIconFile {
    QByteArray Data;
    int Shown = 0; // the index of the image to show
};

// Reads the header, the directory and everything up to the furthest end of the
// images the directory lists.
TIconFile ReadIconFile(TStream& stream)
{
    TPictureBytes bytes(stream, QStringLiteral("アイコン"));
    bytes.Read(IconHeaderSize);
    if (bytes.WordLE(0) != 0 || bytes.WordLE(2) != 1)
        bytes.Fail(QStringLiteral("アイコン ファイルではありません"));
    const int count = bytes.WordLE(4);
    if (count == 0)
        bytes.Fail(QStringLiteral("イメージがありません"));
    const qsizetype directory = bytes.Read(qsizetype(count) * IconEntrySize);
    const qsizetype directoryEnd = directory + qsizetype(count) * IconEntrySize;

    TIconFile file;
    qsizetype end = directoryEnd;
    int bestDistance = 0, bestBits = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = directory + qsizetype(i) * IconEntrySize;
        // A size byte holds at most 255, so 0 stands for 256.
        const int width = bytes.Byte(entry) == 0 ? 256 : bytes.Byte(entry);
        const int height = bytes.Byte(entry + 1) == 0 ? 256 : bytes.Byte(entry + 1);
        const int bits = bytes.WordLE(entry + 6);
        const uint32_t size = bytes.LongLE(entry + 8);
        const uint32_t offset = bytes.LongLE(entry + 12);
        // Image data must lie behind the directory. The sum is taken in 64 bits because it could
        // wrap in 32: 0xFFFFFFF0 + 0x20 would give 0x10.
        if (size == 0 || offset < directoryEnd || int64_t(offset) + size > 0x7FFFFFFF)
            bytes.Fail(QStringLiteral("ディレクトリが不正です"));
        // Images may be stored in any order, so the last entry need not end the file.
        end = std::max<qsizetype>(end, qsizetype(offset) + size);
        const int distance = std::abs(width - StandardIconSize) + std::abs(height - StandardIconSize);
        // Among 16 x 16 at 32 bits (distance 32), 32 x 32 at 4 bits and 32 x 32 at 8 bits (both
        // 0), the third wins; on a full tie the earlier entry stays.
        if (i == 0 || distance < bestDistance || (distance == bestDistance && bits > bestBits)) {
            file.Shown = i;
            bestDistance = distance;
            bestBits = bits;
        }
    }
    bytes.ReadTo(end);
    file.Data = bytes.Bytes();
    return file;
}

QByteArray EncodeIcon(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "ico");
    if (!writer.write(image))
        throw EInvalidGraphic(QStringLiteral("アイコンを作成できません (%1)").arg(writer.errorString()));
    return data;
}

} // namespace

TIcon::TIcon() = default;
TIcon::~TIcon() = default;

void TIcon::Assign(const TPersistent* source)
{
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        // An empty bitmap has no pixels to encode, so it empties the icon instead.
        if (bitmap->Empty())
            inherited::Assign(nullptr);
        else
            LoadFromBytes(EncodeIcon(bitmap->Image()));
        return;
    }
    inherited::Assign(source);
}

TDecodedPicture TIcon::ReadPicture(TStream& stream) const
{
    TIconFile file = ReadIconFile(stream);
    TDecodedPicture picture;
    picture.Image = DecodeWithReader(file.Data, "ico", file.Shown, Kind());
    picture.Data = std::move(file.Data);
    return picture;
}

} // namespace vcl
