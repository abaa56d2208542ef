#pragma once
// TRetainedContent: the pixels a host last painted of the part of itself that shows, kept
// with the region whose content changed since (the damage). A paint then draws anew only
// the damage it meets and copies the rest, so that an update of what is drawn over the
// content (ghosts, guides, a border) costs a copy instead of painting every child again.
// The kept rectangle follows the visible part: pixels still covered move along with it,
// newly covered ones count as damage.

#include "platform/graphics/Bitmap.h"

#include <QRect>
#include <QRegion>

#include <memory>

namespace vcl {

class TRetainedContent {
public:
    // Hosts larger than this many visible pixels keep nothing.
    static constexpr qint64 MaxPixels = 4096LL * 4096LL;

    TRetainedContent();

    // Host coordinates.
    void Damage(const QRegion& region) { FDamage += region.intersected(FRect); }
    void DamageAll() { FDamage = FRect; }
    const QRegion& Damaged() const { return FDamage; }
    // Keeps Rect from now on; false (keeping nothing) when it is too large.
    bool Cover(const QRect& rect);
    const QRect& Rect() const { return FRect; }
    // The kept pixels; their top left stands for Rect's.
    TBitmap& Pixels() { return *FPixels; }
    // Region now holds current content.
    void Painted(const QRegion& region) { FDamage -= region; }

private:
    std::unique_ptr<TBitmap> FPixels;
    QRect FRect;
    QRegion FDamage;
};

} // namespace vcl
