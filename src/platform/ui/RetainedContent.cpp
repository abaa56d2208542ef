/*
 * Moves the kept pixels to a new rectangle by copying the overlap into a fresh bitmap, row by row.
 */
#include "platform/ui/RetainedContent.h"

#include <cstring>

namespace vcl {

namespace {

std::unique_ptr<TBitmap> NewPixels(int width, int height)
{
    auto pixels = std::make_unique<TBitmap>();
    pixels->SetPixelFormat(TPixelFormat::pf32bit);
    pixels->SetSize(width, height);
    return pixels;
}

} // namespace

TRetainedContent::TRetainedContent() : FPixels(NewPixels(0, 0)) {}

bool TRetainedContent::Cover(const QRect& rect)
{
    if (rect == FRect)
        return true;
    // Widened to 64 bits so that the product cannot overflow.
    if (static_cast<qint64>(rect.width()) * rect.height() > MaxPixels) {
        FPixels = NewPixels(0, 0);
        FRect = QRect();
        FDamage = QRegion();
        return false;
    }
    std::unique_ptr<TBitmap> moved = NewPixels(rect.width(), rect.height());
    // Without an overlap this is a null rectangle, whose bottom lies above its top, so the loop
    // copies nothing.
    const QRect kept = FRect.intersected(rect);
    const TBitmap& old = *FPixels;
    const size_t bytes = static_cast<size_t>(kept.width()) * 4;
    for (int y = kept.top(); y <= kept.bottom(); ++y)
        std::memcpy(moved->ScanLine(y - rect.top()) + (kept.left() - rect.left()) * 4,
                    old.ScanLine(y - FRect.top()) + (kept.left() - FRect.left()) * 4, bytes);
    FPixels = std::move(moved);
    // Sliding a rectangle 100 wide from x 0 to 10 keeps the old damage in 10 to 99 and adds 100 to
    // 109.
    FDamage = FDamage.intersected(kept) + (QRegion(rect) - QRegion(kept));
    FRect = rect;
    return true;
}

} // namespace vcl
