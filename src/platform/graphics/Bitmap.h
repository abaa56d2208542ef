#pragma once
// TBitmap: the class library's bitmap. Its pixels live in a DIB of one of the pixel
// formats (pfDevice: a 32-bit device bitmap, as new bitmaps are), rows DWORD-aligned,
// blue-green-red order, ScanLine(0) the top row. Assign shares the pixels; the first
// change of either bitmap copies them. Reads BMP files (through Qt's reader; the
// system's own DIB engine takes over by overriding LoadFromStream), writes BMP files.

#include "platform/graphics/Canvas.h"
#include "platform/graphics/DibSection.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/PixelFormat.h"

#include <QImage>

#include <memory>

namespace vcl {

enum class TBitmapHandleType { bmDIB, bmDDB };
enum class TTransparentMode { tmAuto, tmFixed };

class TBitmapCanvas;

class TBitmap : public TGraphic {
    VCL_CLASS(TBitmap, TGraphic)

    TBitmap();
    ~TBitmap() override;

    // From another TBitmap: shares its pixels and copies its transparency settings;
    // null: an empty bitmap; other graphics assign themselves (AssignTo).
    void Assign(const TPersistent* source) override;

    TCanvas* Canvas();
    // The pixels' handle (shared, not copied).
    HBITMAP Handle() const { return FImage->Dib; }
    // Takes Bitmap as this bitmap's pixels (null: empty).
    void SetHandle(const HBITMAP& bitmap);
    TBitmapHandleType HandleType() const;
    void SetHandleType(TBitmapHandleType type);
    TPixelFormat PixelFormat() const;
    // Converts the pixels; indexed formats take the nearest colours of the current
    // palette (8 bits), of the VGA colours (4 bits) or black and white (1 bit).
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const;
    // A monochrome device bitmap: pixels of white become 1, all others 0.
    void SetMonochrome(bool value);
    HPALETTE Palette() const override;
    void SetPalette(const HPALETTE& palette) override;
    // The size changes keep the pixels at the top left; new pixels are white.
    void SetSize(int width, int height);

    // Row Y, from the top. Writing makes the pixels this bitmap's own and reports a
    // change; EInvalidGraphicOperation for a row outside the bitmap.
    uint8_t* ScanLine(int y);
    const uint8_t* ScanLine(int y) const;

    // The colour of the bottom left pixel (white for monochrome bitmaps) until one is
    // set, with $02000000 added as the class library does.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode mode);
    // A monochrome mask of the bitmap: 1 where a pixel has the transparent colour.
    HBITMAP MaskHandle() const;
    // Turns the bitmap into its mask for Color: white where pixels had it, black elsewhere.
    void Mask(TColor transparentColor);

    // The pixels as a QImage sharing them where Qt has the format (see ImageOfDib).
    QImage Image() const;
    // Takes a copy of the image's pixels in the nearest pixel format.
    void AssignImage(const QImage& image);

    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) const override;
    void LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette) override;
    void SaveToClipboardFormat(uint16_t& format, QByteArray& data, HPALETTE& palette) const override;
    bool Equals(const TGraphic* graphic) const override;
    // A 4-byte length, then the BMP file.
    void ReadData(TStream& stream) override;
    void WriteData(TStream& stream) const override;

protected:
    void Draw(TCanvas& canvas, const TRect& rect) override;
    void Changed() override;
    // Makes the pixels this bitmap's own before they change.
    virtual void Changing();
    bool GetEmpty() const override;
    int GetWidth() const override;
    void SetWidthValue(int value) override;
    int GetHeight() const override;
    void SetHeightValue(int value) override;

private:
    friend class TBitmapCanvas;

    struct TImage {
        HBITMAP Dib;
        HPALETTE Palette; // of formats without a colour table
    };
    void ReplaceDib(HBITMAP dib);

    std::shared_ptr<TImage> FImage;
    TColor FTransparentColor = clDefault;
    TTransparentMode FTransparentMode = TTransparentMode::tmAuto;
    std::unique_ptr<TBitmapCanvas> FCanvas;
    mutable HBITMAP FMask;
    mutable TColor FMaskColor = clNone;
};

// The canvas of a bitmap: a memory DC with the bitmap's pixels selected.
class TBitmapCanvas : public TCanvas {
    VCL_CLASS(TBitmapCanvas, TCanvas)

    explicit TBitmapCanvas(TBitmap* bitmap);
    ~TBitmapCanvas() override;
    // Selects the bitmap's current pixels (after they were replaced).
    void SelectBitmap();

protected:
    void CreateHandle() override;

private:
    TBitmap* FBitmap;
    std::unique_ptr<TDeviceContext> FDC;
};

} // namespace vcl
