#pragma once
// TSafetyBitmap: the bitmap class of the whole system. Transparent drawing goes
// through its cached masked image; BMP data read on the main thread goes through the
// DIB engine (plain BMP files and compressed bitmaps, "CBM": a whole BMP file inside
// the compressed container), on other threads through the platform's reader; CF_DIB
// clipboard data is read by the same loader. Saving writes a plain BMP file.

#include "imaging/UMaskedImage.h"

#include "platform/graphics/Bitmap.h"

namespace vcl {
class TMetafile;
}

#include <memory>

class TSafetyBitmap : public vcl::TBitmap {
    VCL_CLASS(TSafetyBitmap, vcl::TBitmap)

    TSafetyBitmap();
    ~TSafetyBitmap() override;

    // From another safety bitmap the masked image comes along; a bitmap that already
    // shares the pixels gives only its transparency settings; a metafile is drawn
    // into a 24-bit bitmap of its size.
    void Assign(const vcl::TPersistent* source) override;
    bool Equals(const vcl::TGraphic* graphic) const override;
    void LoadFromStream(vcl::TStream& stream) override;
    // A 4-byte length (not used), then the BMP.
    void ReadData(vcl::TStream& stream) override;
    void LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const vcl::HPALETTE& palette) override;

    // The mask for the current transparent colour: set bits where pixels have it.
    void GetMask(vcl::TBitmap* mask);
    // Mask becomes the mask (not derived from a colour).
    void SetMask(vcl::TBitmap* mask);
    // Brings the masked image up to date when the bitmap is transparent.
    void UpdateMaskedImage();
    // Opaque drawing through the DIB engine, in device units.
    void DrawThroughDIB(vcl::TCanvas& canvas, const vcl::TRect& rect);
    const TMaskedImage& MaskedImage() const { return *FMaskedImage; }

protected:
    void Changed() override;
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) override;

private:
    void AssignMetafile(const vcl::TMetafile& metafile);

    std::unique_ptr<TMaskedImage> FMaskedImage;
    bool FAssigning = false;
};

// Registers the safety bitmap for "BMP", "CBM" and CF_DIB; nested calls count, and
// the last FinalizeSafetyBitmap removes the registrations again.
void InitializeSafetyBitmap();
void FinalizeSafetyBitmap();
