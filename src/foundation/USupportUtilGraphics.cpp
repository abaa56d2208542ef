// The picture routines of the support unit: the empty-picture test, transparency
// without notification, drawing part of a bitmap, and shrinking a graphic by area
// averaging.
#include "foundation/USupportUtil.h"

#include "platform/core/NewInstance.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/SavedDCState.h"
#include "platform/pictures/Picture.h"

#include <functional>
#include <vector>

namespace {

// Detaches the graphic's change event while it lives.
class TDetachedChangeEvent {
public:
    // The handler is moved out and the event then cleared explicitly, because a moved-from handler
    // is not guaranteed to be empty.
    explicit TDetachedChangeEvent(vcl::TGraphic& graphic) : FGraphic(graphic), FSaved(std::move(graphic.OnChange))
    {
        FGraphic.OnChange = nullptr;
    }
    // Runs on every way out of the scope, so the handler comes back even when a setter throws in
    // between.
    ~TDetachedChangeEvent() { FGraphic.OnChange = std::move(FSaved); }
    // A copy would put the handler back a second time, so copying is ruled out.
    TDetachedChangeEvent(const TDetachedChangeEvent&) = delete;
    TDetachedChangeEvent& operator=(const TDetachedChangeEvent&) = delete;

private:
    // Only a reference is kept, so the graphic must outlive this object.
    vcl::TGraphic& FGraphic;
    vcl::TNotifyEvent FSaved;
};

// The source range [First, Last) that destination index I of Count covers in Size
// source pixels; never empty.
struct TSpan {
    int First;
    int Last;
};
// Adjoining indices share a boundary, so shrinking leaves no gaps: 10 pixels over 3 give [0, 3),
// [3, 6) and [6, 10). When enlarging 2 pixels to 4, index 0 gives 0 and 0, and the end is raised
// to 1. The product is taken in 64 bits so that it cannot overflow; count must not be zero.
TSpan BlockOf(int i, int count, int size)
{
    const int first = static_cast<int>(static_cast<int64_t>(i) * size / count);
    const int last = static_cast<int>(static_cast<int64_t>(i + 1) * size / count);
    return {first, std::max(last, first + 1)};
}

} // namespace

bool IsPictureEmpty(const vcl::TPicture* picture)
{
    return !picture || !picture->Graphic() || picture->Graphic()->Empty();
}

void SetPictureTransparent(vcl::TPicture* picture, int32_t transparentColor, bool transparent)
{
    vcl::TGraphic* graphic = picture ? picture->Graphic() : nullptr;
    if (!graphic || graphic->Transparent() == transparent)
        return;
    // Lives to the end of the function, so both setters below run with the event detached.
    TDetachedChangeEvent detached(*graphic);
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic))
        bitmap->SetTransparentColor(transparentColor);
    graphic->SetTransparent(transparent);
}

void StretchDrawBitmapRect(vcl::TCanvas& canvas, const vcl::TRect& destRect, vcl::TBitmap& bitmap,
                           const vcl::TRect& sourceRect)
{
    const int sourceWidth = sourceRect.Right - sourceRect.Left;
    const int sourceHeight = sourceRect.Bottom - sourceRect.Top;
    if (sourceWidth == 0 || sourceHeight == 0 || destRect.Right == destRect.Left || destRect.Bottom == destRect.Top)
        return;
    // The whole bitmap needs neither a cell nor a changed mapping, transparent or not.
    if (sourceRect == vcl::TRect{0, 0, bitmap.Width(), bitmap.Height()}) {
        canvas.StretchDraw(destRect, &bitmap);
        return;
    }
    if (bitmap.Transparent()) {
        std::unique_ptr<vcl::TBitmap> cell = vcl::NewInstanceLike(bitmap);
        // The cell takes the bitmap's format and palette before any pixels are copied, so that
        // they arrive in the same form.
        cell->SetPixelFormat(bitmap.PixelFormat());
        cell->SetPalette(bitmap.Palette());
        cell->SetSize(sourceWidth, sourceHeight);
        cell->Canvas()->CopyRect(vcl::TRect{0, 0, sourceWidth, sourceHeight}, *bitmap.Canvas(), sourceRect);
        cell->SetTransparentColor(bitmap.TransparentColor());
        cell->SetTransparent(true);
        canvas.StretchDraw(destRect, cell.get());
        return;
    }
    // The bitmap's whole logical extent maps onto the source rectangle of its pixels.
    vcl::HDC source = bitmap.Canvas()->SourceHandle();
    // The mapping set below belongs to the bitmap's own source handle, so its state is saved
    // before the first change.
    vcl::TSavedDCState saved(source);
    // The extents take effect only in a mode that allows scaling, so the mode is set first. For a
    // 100 by 50 bitmap and a source rectangle from (20, 10) to (60, 30), logical (0, 0) falls on
    // pixel (20, 10) and logical (100, 50) on (60, 30). Drawing the whole bitmap thus reads just
    // that cell.
    vcl::SetMapMode(source, vcl::MM_ANISOTROPIC);
    vcl::SetViewportOrgEx(source, sourceRect.Left, sourceRect.Top, nullptr);
    vcl::SetViewportExtEx(source, sourceWidth, sourceHeight, nullptr);
    vcl::SetWindowExtEx(source, bitmap.Width(), bitmap.Height(), nullptr);
    canvas.StretchDraw(destRect, &bitmap);
}

// Dest must already have the wanted size, and source must not be null. The work is done on a copy,
// so source keeps its own pixel format. Dest is turned into pf24bit even when an empty size on
// either side ends the call early.
void ShrinkGraphic(vcl::TGraphic* source, vcl::TBitmap* dest)
{
    vcl::TBitmap copy;
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(source)) {
        copy.Assign(bitmap);
    } else {
        copy.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        copy.SetSize(source->Width(), source->Height());
        copy.Canvas()->Draw(0, 0, source);
    }
    copy.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    dest->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    const int sw = copy.Width();
    const int sh = copy.Height();
    const int dw = dest->Width();
    const int dh = dest->Height();
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;

    std::vector<TSpan> columns(static_cast<size_t>(dw));
    for (int x = 0; x < dw; ++x)
        columns[static_cast<size_t>(x)] = BlockOf(x, dw, sw);
    // One sum for each channel of each source column. The rows of a block are added up here first,
    // so every destination pixel in the row needs to add only its columns.
    std::vector<uint64_t> columnSums(static_cast<size_t>(sw) * 3);
    const vcl::TBitmap& pixels = copy;
    for (int y = 0; y < dh; ++y) {
        const TSpan rows = BlockOf(y, dh, sh);
        std::fill(columnSums.begin(), columnSums.end(), uint64_t{0});
        for (int sy = rows.First; sy < rows.Last; ++sy) {
            const uint8_t* row = pixels.ScanLine(sy);
            for (size_t i = 0; i < columnSums.size(); ++i)
                columnSums[i] += row[i];
        }
        uint8_t* out = dest->ScanLine(y);
        for (int x = 0; x < dw; ++x) {
            const TSpan block = columns[static_cast<size_t>(x)];
            // BlockOf never gives an empty span, so the area is at least 1 and the division below
            // is defined.
            const auto area = static_cast<uint64_t>(block.Last - block.First) * static_cast<uint64_t>(rows.Last - rows.First);
            for (int c = 0; c < 3; ++c) {
                uint64_t sum = 0;
                for (int sx = block.First; sx < block.Last; ++sx)
                    sum += columnSums[static_cast<size_t>(sx) * 3 + static_cast<size_t>(c)];
                // The mean is cut, not rounded: a 2 by 2 block of 10, 20, 30 and 41 sums to 101
                // and gives 25.
                out[x * 3 + c] = static_cast<uint8_t>(sum / area);
            }
        }
    }
}
