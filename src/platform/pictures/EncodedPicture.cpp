/*
 * Keeps a picture in two forms, the file's bytes for saving and the decoded pixels for drawing,
 * and replaces both together. LoadFromStream lets the subclass's ReadPicture decode a file; Take
 * then installs the result, drops the cached opaque bitmap and calls Changed. Draw blends the
 * pixels directly or stretches the opaque bitmap, which OpaqueBitmap builds on first use.
 * DecodeWithReader is a shared Qt decoding step for ReadPicture implementations.
 */
#include "platform/pictures/EncodedPicture.h"

#include "platform/core/MemoryStream.h"
#include "platform/graphics/AlphaDrawing.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/PictureBytes.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace vcl {

VCL_DEFINE_CLASS(TEncodedPicture, "TEncodedPicture")

TEncodedPicture::TEncodedPicture() = default;
TEncodedPicture::~TEncodedPicture() = default;

void TEncodedPicture::Take(TDecodedPicture picture)
{
    // Tested before the conversion, which picks its format from the answer. The qualifier is
    // needed because the member HasTransparentPixels hides the free function.
    FHasTransparency = vcl::HasTransparentPixels(picture.Image);
    FImage = picture.Image.convertToFormat(FHasTransparency ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    FData = std::move(picture.Data);
    FBackdrop = picture.Backdrop;
    FOpaque.reset();
    Changed();
}

void TEncodedPicture::Assign(const TPersistent* source)
{
    if (!source) {
        Take(TDecodedPicture{});
        return;
    }
    const auto* picture = dynamic_cast<const TEncodedPicture*>(source);
    // The class must match exactly, as the bytes copied have to suit this class's format. The
    // opaque bitmap is not copied but rebuilt when needed.
    if (picture && &picture->ClassType() == &ClassType()) {
        if (picture == this)
            return;
        FData = picture->FData;
        FImage = picture->FImage;
        FBackdrop = picture->FBackdrop;
        FHasTransparency = picture->FHasTransparency;
        FOpaque.reset();
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TEncodedPicture::LoadFromStream(TStream& stream)
{
    // ReadPicture finishes before Take changes a field, so an exception from it leaves the old
    // picture in place.
    Take(ReadPicture(stream));
}

void TEncodedPicture::LoadFromBytes(const QByteArray& data)
{
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    // Writing leaves the position at the end, and the load reads from the current position.
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void TEncodedPicture::SaveToStream(TStream& stream) const
{
    if (!FData.isEmpty())
        stream.WriteBuffer(FData.constData(), static_cast<int32_t>(FData.size()));
}

TBitmap* TEncodedPicture::OpaqueBitmap()
{
    if (!FOpaque) {
        QImage opaque(FImage.size(), QImage::Format_RGB32);
        opaque.fill(FBackdrop);
        {
            // The painter must end before opaque is converted, hence the inner scope. Pixels with
            // alpha 0 leave the backdrop showing.
            QPainter painter(&opaque);
            painter.drawImage(0, 0, FImage);
        }
        FOpaque = std::make_unique<TBitmap>();
        FOpaque->SetHandle(DibOfImage(opaque, TPixelFormat::pf32bit));
    }
    return FOpaque.get();
}

void TEncodedPicture::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        if (Empty())
            bitmap->Assign(nullptr);
        else
            bitmap->Assign(const_cast<TEncodedPicture*>(this)->OpaqueBitmap());
        return;
    }
    TGraphic::AssignTo(dest);
}

void TEncodedPicture::Draw(TCanvas& canvas, const TRect& rect)
{
    if (Empty())
        return;
    if (FHasTransparency && DrawTransparent())
        DrawBlended(canvas, rect, FImage);
    else
        canvas.StretchDraw(rect, OpaqueBitmap());
}

void TEncodedPicture::SetWidthValue(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("%1 イメージのサイズは変更できません").arg(Kind()));
}

void TEncodedPicture::SetHeightValue(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("%1 イメージのサイズは変更できません").arg(Kind()));
}

QImage DecodeWithReader(const QByteArray& data, const char* format, int index, const QString& kind)
{
    if (!QImageReader::supportedImageFormats().contains(format))
        RaiseInvalidPicture(kind, QStringLiteral("読み込む手段がありません"));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // Holds the reader to the named format, whatever the bytes look like.
    reader.setDecideFormatFromContent(false);
    if (index > 0 && !reader.jumpToImage(index))
        RaiseInvalidPicture(kind, reader.errorString());
    // An oversized picture is refused here before its pixels are decoded; where the reader cannot
    // tell the size in advance, the check on the decoded image applies.
    const QSize size = reader.size();
    if (size.isValid())
        CheckPictureSize(kind, size.width(), size.height());
    QImage image;
    if (!reader.read(&image) || image.isNull())
        RaiseInvalidPicture(kind, reader.errorString());
    CheckPictureSize(kind, image.width(), image.height());
    return image;
}

} // namespace vcl
