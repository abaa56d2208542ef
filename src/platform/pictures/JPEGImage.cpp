/*
 * Holds a picture in two forms, compressed bytes in FData and a decoded FBitmap, and makes one
 * from the other when it is asked for. FBitmapIsSource tells which is the original: loading stores
 * the bytes and drops the bitmap, while assigning a bitmap clears the bytes and sets the flag.
 * DIBNeeded fills the bitmap for drawing and AssignTo; EnsureData fills the bytes for saving and
 * copying. Changing a decode option discards a decoded bitmap, so the next DIBNeeded works with
 * the new values.
 */
#include "platform/pictures/JPEGImage.h"

#include "platform/core/Stream.h"
#include "platform/graphics/Canvas.h"

namespace vcl {

VCL_DEFINE_CLASS(TJPEGImage, "TJPEGImage")

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

int TJPEGImage::ScaleDenominator() const
{
    // Relies on the enumerators running from 0 in the order full, half, quarter, eighth: jsQuarter
    // is 2, and 1 << 2 gives 4.
    return 1 << static_cast<int>(FScale);
}

void TJPEGImage::SetData(QByteArray data)
{
    // Parsed before any member changes: ReadJpegHeader throws on bad data, and the old picture
    // then stays whole.
    TJpegHeader header = ReadJpegHeader(data);
    FData = std::move(data);
    FHeader = header;
    FBitmap.reset();
    FBitmapIsSource = false;
}

void TJPEGImage::Assign(const TPersistent* source)
{
    if (!source) {
        FData.clear();
        FHeader = TJpegHeader{};
        FBitmap.reset();
        FBitmapIsSource = false;
        Changed();
        return;
    }
    if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
        if (jpeg == this)
            return;
        // The source may hold nothing but an assigned bitmap; encoding it now gives bytes to copy.
        jpeg->EnsureData();
        FData = jpeg->FData;
        FHeader = jpeg->FHeader;
        // The same data under the same options decodes to the same pixels: a decoded
        // source shares them (copied on the first change) instead of decoding again.
        FBitmap.reset();
        // An assigned bitmap differs from what its bytes decode to, since encoding loses detail
        // and the decode options were not applied to it. Only a decoded one may be shared.
        if (jpeg->FBitmap && !jpeg->FBitmapIsSource) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(jpeg->FBitmap.get());
        }
        FBitmapIsSource = false;
        FCompressionQuality = jpeg->FCompressionQuality;
        FGrayscale = jpeg->FGrayscale;
        FPerformance = jpeg->FPerformance;
        FPixelFormat = jpeg->FPixelFormat;
        FProgressiveEncoding = jpeg->FProgressiveEncoding;
        FProgressiveDisplay = jpeg->FProgressiveDisplay;
        FScale = jpeg->FScale;
        FSmoothing = jpeg->FSmoothing;
        Changed();
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
        FData.clear();
        // Gives ImageWidth and ImageHeight the right size before anything has been encoded.
        FHeader = TJpegHeader{bitmap->Width(), bitmap->Height(), 3, false};
        FBitmap = std::make_unique<TBitmap>();
        FBitmap->Assign(bitmap);
        FBitmapIsSource = true;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
        // Decoding on demand sets FBitmap, which is not mutable as FData is. For an empty picture
        // FBitmap stays null, and the null is passed on.
        auto* self = const_cast<TJPEGImage*>(this);
        self->DIBNeeded();
        bitmap->Assign(self->FBitmap.get());
        return;
    }
    TGraphic::AssignTo(dest);
}

void TJPEGImage::EnsureData() const
{
    // Bytes that exist are kept, so a later change of quality or progressive encoding reaches them
    // only through Compress.
    if (FData.isEmpty() && FBitmapIsSource && FBitmap && !FBitmap->Empty())
        FData = EncodeJpeg(*FBitmap->Handle(), FCompressionQuality, FGrayscale, FProgressiveEncoding);
}

void TJPEGImage::Compress()
{
    if (!FBitmap || FBitmap->Empty())
        return;
    FData = EncodeJpeg(*FBitmap->Handle(), FCompressionQuality, FGrayscale, FProgressiveEncoding);
    // The new bytes can differ from the old header: grey encoding leaves one component, and a
    // bitmap decoded at a reduced scale is encoded at its own smaller size.
    FHeader = ReadJpegHeader(FData);
}

void TJPEGImage::JPEGNeeded()
{
    EnsureData();
}

void TJPEGImage::DIBNeeded()
{
    // A bitmap that exists counts as current, because DecodeOptionChanged drops outdated ones.
    // With no data FBitmap stays null, which callers have to expect.
    if (FBitmap || FData.isEmpty())
        return;
    TJpegDecodeOptions options;
    options.ScaleDenominator = ScaleDenominator();
    options.Grayscale = FGrayscale;
    options.Quantize = FPixelFormat == TJPEGPixelFormat::jf8Bit;
    options.Fast = FPerformance == TJPEGPerformance::jpBestSpeed;
    options.Smoothing = FSmoothing;
    HBITMAP dib = DecodeJpeg(FData, options);
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetHandle(dib);
    FBitmap = std::move(bitmap);
}

TBitmap* TJPEGImage::Bitmap()
{
    DIBNeeded();
    return FBitmap.get();
}

void TJPEGImage::DecodeOptionChanged()
{
    // An assigned bitmap may be the only copy of the pixels while FData is still empty, so it must
    // survive a change of options.
    if (!FBitmapIsSource)
        FBitmap.reset();
    Changed();
}

void TJPEGImage::SetGrayscale(bool value)
{
    if (FGrayscale == value)
        return;
    FGrayscale = value;
    DecodeOptionChanged();
}

void TJPEGImage::SetPerformance(TJPEGPerformance value)
{
    if (FPerformance == value)
        return;
    FPerformance = value;
    DecodeOptionChanged();
}

void TJPEGImage::SetPixelFormat(TJPEGPixelFormat value)
{
    if (FPixelFormat == value)
        return;
    FPixelFormat = value;
    DecodeOptionChanged();
}

void TJPEGImage::SetScale(TJPEGScale value)
{
    if (FScale == value)
        return;
    FScale = value;
    DecodeOptionChanged();
}

void TJPEGImage::SetSmoothing(bool value)
{
    if (FSmoothing == value)
        return;
    FSmoothing = value;
    DecodeOptionChanged();
}

void TJPEGImage::LoadFromStream(TStream& stream)
{
    // Counts from the current position, not from the start. When nothing is left, the empty array
    // makes SetData throw EJPEG.
    const int64_t size = stream.Size() - stream.Position();
    QByteArray data(static_cast<qsizetype>(std::max<int64_t>(size, 0)), '\0');
    if (size > 0)
        stream.ReadBuffer(data.data(), static_cast<int32_t>(size));
    SetData(std::move(data));
    Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) const
{
    EnsureData();
    if (!FData.isEmpty())
        stream.WriteBuffer(FData.constData(), static_cast<int32_t>(FData.size()));
}

void TJPEGImage::ReadData(TStream& stream)
{
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    if (size < 0)
        throw EJPEG(QStringLiteral("JPEG イメージが不正です (negative length)"));
    // A length beyond the stream fails as the read would, before anything is allocated.
    if (size > stream.Size() - stream.Position())
        throw EReadError(QStringLiteral("ストリームからの読み込みエラー"));
    QByteArray data(size, '\0');
    if (size > 0)
        stream.ReadBuffer(data.data(), size);
    SetData(std::move(data));
    Changed();
}

void TJPEGImage::WriteData(TStream& stream) const
{
    EnsureData();
    const int32_t size = static_cast<int32_t>(FData.size());
    stream.WriteBuffer(&size, 4);
    if (size > 0)
        stream.WriteBuffer(FData.constData(), size);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect)
{
    DIBNeeded();
    if (FBitmap)
        canvas.StretchDraw(rect, FBitmap.get());
}

bool TJPEGImage::GetEmpty() const
{
    // The bytes alone do not decide: an assigned bitmap has none until EnsureData runs.
    return FData.isEmpty() && (!FBitmap || FBitmap->Empty());
}

int TJPEGImage::GetWidth() const
{
    if (FBitmap)
        return FBitmap->Width();
    // Answered from the header without decoding. A stored width of 101 at jsHalf gives (101 + 1) /
    // 2 = 51.
    return ScaledJpegSize(FHeader.Width, ScaleDenominator());
}

int TJPEGImage::GetHeight() const
{
    if (FBitmap)
        return FBitmap->Height();
    return ScaledJpegSize(FHeader.Height, ScaleDenominator());
}

void TJPEGImage::SetWidthValue(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("JPEG イメージのサイズは変更できません"));
}

void TJPEGImage::SetHeightValue(int)
{
    throw EInvalidGraphicOperation(QStringLiteral("JPEG イメージのサイズは変更できません"));
}

} // namespace vcl
