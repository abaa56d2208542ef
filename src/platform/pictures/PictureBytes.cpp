/*
 * Gathers one picture's bytes out of a longer stream and serves them by offset. Read is the one
 * place that takes bytes from the stream, appending them to a growing buffer. The accessors see
 * only what that buffer already holds, so a format reader must request bytes before it looks at
 * them.
 */
#include "platform/pictures/PictureBytes.h"

#include "platform/core/Stream.h"
#include "platform/graphics/GraphicsExceptions.h"

#include <cstring>
#include <limits>

namespace vcl {

TPictureBytes::TPictureBytes(TStream& stream, QString kind) : FStream(stream), FKind(std::move(kind))
{
}

qsizetype TPictureBytes::Read(qsizetype count)
{
    const int64_t remaining = FStream.Size() - FStream.Position();
    // The last test keeps the whole buffer within a 32-bit size; subtracting the held size avoids
    // an overflow that adding count could cause.
    if (count < 0 || count > remaining || count > std::numeric_limits<int32_t>::max() - FBytes.size())
        Fail(QStringLiteral("データが途中で終わっています"));
    const qsizetype start = FBytes.size();
    if (count > 0) {
        FBytes.resize(start + count);
        FStream.ReadBuffer(FBytes.data() + start, static_cast<int32_t>(count));
    }
    return start;
}

void TPictureBytes::ReadTo(qsizetype end)
{
    if (end > FBytes.size())
        Read(end - FBytes.size());
}

bool TPictureBytes::AtEnd() const
{
    return FStream.Position() >= FStream.Size();
}

uint32_t TPictureBytes::LongLE(qsizetype offset) const
{
    return uint32_t(Byte(offset)) | uint32_t(Byte(offset + 1)) << 8 | uint32_t(Byte(offset + 2)) << 16 |
           uint32_t(Byte(offset + 3)) << 24;
}

uint32_t TPictureBytes::LongBE(qsizetype offset) const
{
    return uint32_t(Byte(offset)) << 24 | uint32_t(Byte(offset + 1)) << 16 | uint32_t(Byte(offset + 2)) << 8 |
           uint32_t(Byte(offset + 3));
}

bool TPictureBytes::Matches(qsizetype offset, const char* text, qsizetype length) const
{
    // Bytes not read yet count as a mismatch, not as an error.
    return offset + length <= FBytes.size() && std::memcmp(FBytes.constData() + offset, text, size_t(length)) == 0;
}

void RaiseInvalidPicture(const QString& kind, const QString& reason)
{
    throw EInvalidGraphic(QStringLiteral("%1 イメージが不正です (%2)").arg(kind, reason));
}

void CheckPictureSize(const QString& kind, int64_t width, int64_t height)
{
    if (width <= 0 || height <= 0)
        RaiseInvalidPicture(kind, QStringLiteral("大きさが 0 です"));
    // The product is 64-bit. 32768 x 2048 is exactly the pixel limit and passes; 32768 x 2049 is
    // refused although both sides are allowed.
    if (width > MaxPictureSide || height > MaxPictureSide || width * height > MaxPicturePixels)
        RaiseInvalidPicture(kind, QStringLiteral("%1 x %2 は大きすぎます").arg(width).arg(height));
}

} // namespace vcl
