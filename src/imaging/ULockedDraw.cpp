/*
 * Draws a graphic while a scoped object holds the locks of the canvases involved. Both functions
 * construct it before the draw, and its destructor releases the locks on return or when the draw
 * throws.
 */
#include "imaging/ULockedDraw.h"

#include "platform/graphics/Bitmap.h"
#include "platform/pictures/JPEGImage.h"

namespace {

// The canvas that Graphic's pixels are read from, when it has one.
vcl::TCanvas* SourceCanvasOf(vcl::TGraphic* graphic)
{
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic))
        return bitmap->Canvas();
    if (auto* jpeg = dynamic_cast<vcl::TJPEGImage*>(graphic)) {
        vcl::TBitmap* decoded = jpeg->Bitmap();
        return decoded ? decoded->Canvas() : nullptr;
    }
    // Other kinds of graphic, and null, end up here, so only the target gets locked.
    return nullptr;
}

// Holds the target canvas's lock, then the source canvas's; lets go in reverse order.
class TDrawLocks {
public:
    TDrawLocks(vcl::TCanvas& target, vcl::TGraphic* graphic) : FTarget(target)
    {
        FTarget.Lock();
        try {
            FSource = SourceCanvasOf(graphic);
        } catch (...) {
            // A constructor that throws never gets its destructor run, so the target lock taken
            // above must be released here before the exception goes on.
            FTarget.Unlock();
            throw;
        }
        if (FSource)
            FSource->Lock();
    }
    ~TDrawLocks()
    {
        if (FSource)
            FSource->Unlock();
        FTarget.Unlock();
    }
    TDrawLocks(const TDrawLocks&) = delete;
    TDrawLocks& operator=(const TDrawLocks&) = delete;

private:
    vcl::TCanvas& FTarget;
    vcl::TCanvas* FSource = nullptr;
};

} // namespace

void LockedStretchDraw(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TGraphic* graphic)
{
    TDrawLocks locks(canvas, graphic);
    canvas.StretchDraw(rect, graphic);
}

void LockedDraw(vcl::TCanvas& canvas, int x, int y, vcl::TGraphic* graphic)
{
    TDrawLocks locks(canvas, graphic);
    canvas.Draw(x, y, graphic);
}
