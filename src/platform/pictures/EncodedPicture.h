#pragma once
// TEncodedPicture: the common part of the picture classes that keep their file as it
// was read (PNG, GIF, icons). The file's bytes are kept unchanged, so saving writes
// back exactly what was loaded; the pixels are decoded once on loading, so malformed
// data is refused at once and drawing needs no further decoding. The stream form in
// picture streams is the file itself with no length in front: the reader of each
// class finds the file's end from its structure.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Graphic.h"

#include <QByteArray>
#include <QImage>

#include <memory>

namespace vcl {

// What a class's reader makes of one file.
struct TDecodedPicture {
    QByteArray Data; // the file's bytes, exactly as read
    QImage Image;    // the pixels (any format; alpha where the file has transparency)
    // The colour transparent pixels show when the picture is drawn without
    // transparency or turned into a bitmap.
    QRgb Backdrop = qRgb(255, 255, 255);
};

class TEncodedPicture : public TGraphic {
    VCL_CLASS(TEncodedPicture, TGraphic)

    TEncodedPicture();
    ~TEncodedPicture() override;

    // From a graphic of the same class: its file and pixels; null: empty. Other
    // sources assign themselves (AssignTo) or are refused.
    void Assign(const TPersistent* source) override;

    // The file's bytes (empty for an empty picture).
    const QByteArray& Data() const { return FData; }
    // The decoded pixels, ARGB32 when some are transparent, else RGB32.
    const QImage& Image() const { return FImage; }
    bool HasTransparentPixels() const { return FHasTransparency; }
    // The colour transparent pixels show when drawn opaque or turned into a bitmap.
    QRgb Backdrop() const { return FBackdrop; }

    // Reads one file from the stream's position and stops at its end; EInvalidGraphic
    // for a truncated or malformed file (the picture is then unchanged).
    void LoadFromStream(TStream& stream) override;
    // Writes the file's bytes as they are.
    void SaveToStream(TStream& stream) const override;

protected:
    // Gives a bitmap the pixels, transparent ones filled with the backdrop.
    void AssignTo(TPersistent* dest) const override;
    // Stretches the picture into Rect, blended where it is transparent and
    // DrawTransparent allows.
    void Draw(TCanvas& canvas, const TRect& rect) override;
    bool GetEmpty() const override { return FData.isEmpty(); }
    int GetWidth() const override { return FImage.width(); }
    int GetHeight() const override { return FImage.height(); }
    // The size comes from the file; EInvalidGraphicOperation.
    void SetWidthValue(int value) override;
    void SetHeightValue(int value) override;

    // Reads and decodes one file of the class's format from the stream.
    virtual TDecodedPicture ReadPicture(TStream& stream) const = 0;
    // The format's name in messages.
    virtual QString Kind() const = 0;
    virtual bool DrawTransparent() const { return true; }

    // Takes a file made by the class's own encoder (read back as any loaded file).
    void LoadFromBytes(const QByteArray& data);

private:
    void Take(TDecodedPicture picture);
    TBitmap* OpaqueBitmap();

    QByteArray FData;
    QImage FImage;
    QRgb FBackdrop = qRgb(255, 255, 255);
    bool FHasTransparency = false;
    std::unique_ptr<TBitmap> FOpaque; // made when first needed
};

// Decodes image Index of Data with Qt's reader of Format; EInvalidGraphic with Kind's
// message when the reader is missing or refuses the data, or the picture is too large.
QImage DecodeWithReader(const QByteArray& data, const char* format, int index, const QString& kind);

} // namespace vcl
