/*
 * Implements a bitmap that keeps a masked copy of itself for transparent drawing and picks its
 * stream reader by thread. A change of the bitmap reaches Changed, which invalidates the masked
 * image; Draw and GetMask bring it up to date again when they need it. Assign suspends that
 * invalidation while it copies pixels and masked image together. Clipboard data and component
 * streams both end up in LoadFromStream, and a counted pair of functions registers the class with
 * TPicture.
 */
#include "imaging/USafetyBitmap.h"

#include "imaging/UDIB.h"

#include "foundation/UZLIB.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Mapping.h"
#include "platform/metafile/Metafile.h"
#include "platform/pictures/Picture.h"

#include <QCoreApplication>
#include <QThread>

using namespace vcl;

VCL_DEFINE_CLASS(TSafetyBitmap, "TSafetyBitmap")

namespace {

// Without an application object there is no main thread to compare with, so the answer is true and
// LoadFromStream takes the DIB route.
bool OnMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Restores the DC colours, the copy mode and the lock of a canvas on every path.
class TDrawingState {
public:
    explicit TDrawingState(TCanvas& canvas) : FCanvas(canvas), FCopyMode(canvas.CopyMode())
    {
        HDC dc = canvas.Handle();
        // GDI uses the text and background colours when it converts between monochrome and colour
        // bitmaps, so black and white keep such copies neutral.
        FBkColor = SetBkColor(dc, clWhite);
        FTextColor = SetTextColor(dc, clBlack);
        canvas.Lock();
    }
    ~TDrawingState()
    {
        FCanvas.Unlock();
        FCanvas.SetCopyMode(FCopyMode);
        HDC dc = FCanvas.Handle();
        SetBkColor(dc, FBkColor);
        SetTextColor(dc, FTextColor);
    }
    TDrawingState(const TDrawingState&) = delete;
    TDrawingState& operator=(const TDrawingState&) = delete;

private:
    TCanvas& FCanvas;
    TCopyMode FCopyMode;
    TColor FBkColor = clWhite;
    TColor FTextColor = clBlack;
};

// Number of InitializeSafetyBitmap calls not yet matched by FinalizeSafetyBitmap.
int RegistrationCount = 0;

} // namespace

TSafetyBitmap::TSafetyBitmap() : FMaskedImage(std::make_unique<TMaskedImageNT>())
{
    FMaskedImage->Invalidate();
}

TSafetyBitmap::~TSafetyBitmap() = default;

void TSafetyBitmap::Changed()
{
    inherited::Changed();
    // During Assign from another safety bitmap the masked image is replaced right after the
    // pixels, so there is nothing to invalidate.
    if (!FAssigning)
        FMaskedImage->Invalidate();
}

// Tests the source from the most to the least specific: a safety bitmap, a bitmap sharing this
// handle, a metafile, then whatever the inherited method accepts. The first test must precede the
// second, since a safety bitmap is a TBitmap too and its masked image would otherwise be left
// behind.
void TSafetyBitmap::Assign(const TPersistent* source)
{
    const auto* safety = dynamic_cast<const TSafetyBitmap*>(source);
    if (safety) {
        FAssigning = true;
        try {
            inherited::Assign(source);
            FMaskedImage->Assign(*safety->FMaskedImage);
        } catch (...) {
            // The flag must be cleared on failure as well, or later changes would no longer
            // invalidate the masked image.
            FAssigning = false;
            throw;
        }
        FAssigning = false;
        return;
    }
    const auto* bitmap = dynamic_cast<const TBitmap*>(source);
    if (bitmap && bitmap != this && Equals(bitmap)) {
        // The same pixels already: only the transparency settings.
        SetTransparent(bitmap->Transparent());
        SetTransparentMode(bitmap->TransparentMode());
        // In the other mode the colour is not a stored setting, so it is not copied. The mask
        // 0xFFFFFF drops the top byte and leaves the three colour bytes.
        if (bitmap->TransparentMode() == TTransparentMode::tmFixed)
            SetTransparentColor(bitmap->TransparentColor() & 0xFFFFFF);
        return;
    }
    if (const auto* metafile = dynamic_cast<const TMetafile*>(source)) {
        AssignMetafile(*metafile);
        return;
    }
    inherited::Assign(source);
}

void TSafetyBitmap::AssignMetafile(const TMetafile& metafile)
{
    SetHeight(0); // the old image goes
    SetPixelFormat(TPixelFormat::pf24bit);
    SetSize(metafile.Width(), metafile.Height());
    // Drawing leaves the metafile as it is.
    Canvas()->Draw(0, 0, const_cast<TMetafile*>(&metafile));
}

// Bitmaps are equal when they share one handle; the same pixels under two handles count as
// different.
bool TSafetyBitmap::Equals(const TGraphic* graphic) const
{
    const auto* bitmap = dynamic_cast<const TBitmap*>(graphic);
    if (bitmap)
        return bitmap->Handle() == Handle();
    return TGraphic::Equals(graphic);
}

void TSafetyBitmap::LoadFromStream(TStream& stream)
{
    if (OnMainThread()) {
        TDIB dib;
        dib.LoadFromStream(stream);
        dib.AssignTo(this);
        return;
    }
    int32_t size = 0;
    if (ReadCompressedHeader(stream, size)) {
        TMemoryStream plain;
        DecompressStream(stream, plain, size);
        // Decompressing leaves the position behind the written data, so the stream is rewound
        // before the BMP in it is read.
        plain.SetPosition(0);
        inherited::LoadFromStream(plain);
        return;
    }
    inherited::LoadFromStream(stream);
}

void TSafetyBitmap::ReadData(TStream& stream)
{
    int32_t size = 0;
    stream.ReadBuffer(&size, 4);
    // The length just separates an empty bitmap from a stored one; the BMP that follows is read by
    // LoadFromStream from the current position.
    if (size == 0) {
        // An empty bitmap stores its size alone.
        SetSize(0, 0);
        return;
    }
    LoadFromStream(stream);
}

void TSafetyBitmap::LoadFromClipboardFormat(uint16_t format, const QByteArray& data, const HPALETTE& palette)
{
    if (format != CF_DIB) {
        inherited::LoadFromClipboardFormat(format, data, palette);
        return;
    }
    // A file header of zeros but for "BM": the loader takes the offsets from the DIB.
    TMemoryStream stream;
    const char fileHeader[BitmapFileHeaderSize] = {'B', 'M'};
    stream.WriteBuffer(fileHeader, BitmapFileHeaderSize);
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    stream.SetPosition(0);
    LoadFromStream(stream);
}

void TSafetyBitmap::GetMask(TBitmap* mask)
{
    // The mask is derived anew from the current transparent colour before it is copied out.
    FMaskedImage->UpdateMask(this, TransparentColor());
    FMaskedImage->GetMask(mask);
}

void TSafetyBitmap::SetMask(TBitmap* mask)
{
    FMaskedImage->SetMask(mask);
}

void TSafetyBitmap::UpdateMaskedImage()
{
    if (Transparent())
        FMaskedImage->Update(this, TransparentColor());
}

void TSafetyBitmap::Draw(TCanvas& canvas, const TRect& rect)
{
    // Lives until the method ends, so the canvas gets its state back even when drawing throws.
    TDrawingState state(canvas);
    if (Transparent()) {
        UpdateMaskedImage();
        FMaskedImage->Draw(canvas, rect);
    } else {
        inherited::Draw(canvas, rect);
    }
}

void TSafetyBitmap::DrawThroughDIB(TCanvas& canvas, const TRect& rect)
{
    TRect source{0, 0, Width(), Height()};
    // The DIB engine takes its source rectangle in device units, while Width and Height are passed
    // through the canvas's mapping here.
    LPtoDP(Canvas()->Handle(), source);
    TDIB dib;
    dib.AssignBitmap(this);
    dib.Draw(canvas, rect, source);
}

void InitializeSafetyBitmap()
{
    if (RegistrationCount++ > 0)
        return;
    TPicture::RegisterFileFormat(QStringLiteral("BMP"), QStringLiteral("Bitmaps"), &TSafetyBitmap::StaticClassInfo());
    TPicture::RegisterFileFormat(QStringLiteral("CBM"), QStringLiteral("Compressed Bitmaps"),
                                 &TSafetyBitmap::StaticClassInfo());
    TPicture::RegisterClipboardFormat(CF_DIB, &TSafetyBitmap::StaticClassInfo());
}

void FinalizeSafetyBitmap()
{
    // A call without a matching InitializeSafetyBitmap does nothing and keeps the count from going
    // negative.
    if (RegistrationCount == 0 || --RegistrationCount > 0)
        return;
    TPicture::UnregisterGraphicClass(&TSafetyBitmap::StaticClassInfo());
}
