#pragma once
// TJPEGImage: a JPEG picture (class name "TJPEGImage"). It keeps the compressed JFIF
// data and decodes it into a bitmap when it is drawn or its bitmap is asked for, with
// the decode options (scale, pixel format, grey, performance, smoothing) in force at
// that time; changing an option drops the decoded bitmap. A bitmap assigned to it is
// compressed when the data is needed (saving, Compress).

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"
#include "platform/pictures/JpegCodec.h"

#include <QByteArray>

#include <algorithm>
#include <memory>

namespace vcl {

enum class TJPEGScale { jsFullSize, jsHalf, jsQuarter, jsEighth };
enum class TJPEGPixelFormat { jf24Bit, jf8Bit };
enum class TJPEGPerformance { jpBestQuality, jpBestSpeed };

class TJPEGImage : public TGraphic {
    VCL_CLASS(TJPEGImage, TGraphic)

    TJPEGImage();
    ~TJPEGImage() override;

    // From a TJPEGImage: its data and options, and its decoded bitmap shared when it has
    // one; from a TBitmap: the pixels to compress.
    void Assign(const TPersistent* source) override;

    // Encodes the bitmap with the current quality, grey and progressive settings.
    void Compress();
    void DIBNeeded();
    void JPEGNeeded();
    // The decoded bitmap (decoded first when needed); null when the image is empty.
    TBitmap* Bitmap();

    int CompressionQuality() const { return FCompressionQuality; }
    void SetCompressionQuality(int value) { FCompressionQuality = std::clamp(value, 1, 100); }
    bool Grayscale() const { return FGrayscale; }
    void SetGrayscale(bool value);
    TJPEGPerformance Performance() const { return FPerformance; }
    void SetPerformance(TJPEGPerformance value);
    TJPEGPixelFormat PixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TJPEGPixelFormat value);
    bool ProgressiveEncoding() const { return FProgressiveEncoding; }
    void SetProgressiveEncoding(bool value) { FProgressiveEncoding = value; }
    bool ProgressiveDisplay() const { return FProgressiveDisplay; }
    void SetProgressiveDisplay(bool value) { FProgressiveDisplay = value; }
    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale value);
    bool Smoothing() const { return FSmoothing; }
    void SetSmoothing(bool value);
    // The stored image's full size, whatever the scale.
    int ImageWidth() const { return FHeader.Width; }
    int ImageHeight() const { return FHeader.Height; }
    const QByteArray& Data() const { return FData; }

    // Reads the rest of the stream as JFIF data; EJPEG when it has no valid header.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    // A 4-byte length, then the JFIF data.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

protected:
    void AssignTo(TPersistent* dest) const override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override;
    // The size of the decoded bitmap: the stored size at the chosen scale.
    int GetWidth() const override;
    int GetHeight() const override;
    // A JPEG image's size cannot be set; EInvalidGraphicOperation.
    void SetWidthValue(int value) override;
    void SetHeightValue(int value) override;

private:
    void SetData(QByteArray data);
    void DecodeOptionChanged();
    int ScaleDenominator() const;
    void EnsureData() const;

    mutable QByteArray FData;
    TJpegHeader FHeader;
    std::unique_ptr<TBitmap> FBitmap;
    bool FBitmapIsSource = false; // the bitmap was assigned, the data is made from it
    int FCompressionQuality = 90;
    bool FGrayscale = false;
    TJPEGPerformance FPerformance = TJPEGPerformance::jpBestQuality;
    TJPEGPixelFormat FPixelFormat = TJPEGPixelFormat::jf24Bit;
    bool FProgressiveEncoding = false;
    bool FProgressiveDisplay = false;
    TJPEGScale FScale = TJPEGScale::jsFullSize;
    bool FSmoothing = true;
};

} // namespace vcl
