/*
 * Paints a line as a row of pattern pictures by building one bitmap and reusing it. When no bitmap
 * is held, Paint has RenderPicture lay the copies into a flat strip, map the strip onto the band
 * from GetOutlineStroke and record how the resulting box differs from the logical rectangle. The
 * overridden setters and the pattern's change handler only drop the bitmap, so the work waits for
 * the next paint. MoveBy goes around those setters, because a shifted line can reuse the same
 * bitmap through the recorded offsets.
 */
#include "document/objects/ULODecoLine.h"

#include "imaging/URectTMap.h"
#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The colour around the mapped strip, painted transparent.
constexpr vcl::TColor BackgroundColor = 0xF0F0F0;
// The band is this much wider than the line.
constexpr int BandExtra = 4;
// AdjustToImage lays the pattern out at this resolution, this many times.
constexpr int PatternDpi = 180;
constexpr int AdjustedTiles = 6;

} // namespace

// For length 1000, a 200 x 100 pattern and width 50, this gives 1000 * 100 / (200 * 50) = 10
// copies of 100 x 50, which keeps the 2:1 shape. The products are taken in 64 bits so that large
// sizes do not overflow.
int DecoPatternCopies(int length, int patternWidth, int patternHeight, int width)
{
    const int64_t divisor = int64_t(patternWidth) * width;
    if (divisor <= 0)
        return 1;
    // The division rounds down, so copies are widened rather than squeezed: length 1090 still
    // gives 10 copies, each 109 wide.
    return std::max<int64_t>(1, int64_t(length) * patternHeight / divisor);
}

const vcl::TClassInfo& TLODecoLine::StaticClassInfo()
{
    using T = TLODecoLine;
    static const vcl::TClassInfo info(std::in_place_type<TLODecoLine>, QStringLiteral("TLODecoLine"), [](auto& p) {
        p.template Object<vcl::TPicture>(QStringLiteral("Image"), &T::Image, &T::SetImage);
    });
    return info;
}

TLODecoLine::TLODecoLine(vcl::TComponent* owner)
    : TLOLine(owner), FImage(std::make_unique<vcl::TPicture>()), FRenderedPicture(std::make_unique<TPictureEx>())
{
    FImage->OnChange = [this](vcl::TObject*) { ImageChanged(); };
}

TLODecoLine::~TLODecoLine()
{
    // FRenderedPicture is destroyed before FImage, so a handler still set could reach it after its
    // end.
    FImage->OnChange = nullptr;
}

void TLODecoLine::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    auto* target = dynamic_cast<TLODecoLine*>(dest);
    if (!target)
        return;
    // The pattern goes first: its change handler drops the target's rendered picture, which would
    // lose a copy made earlier.
    target->SetImage(FImage.get());
    target->FRenderedPicture->Assign(FRenderedPicture.get());
    target->FPlacementOffset = FPlacementOffset;
}

void TLODecoLine::DropRenderedPicture()
{
    FRenderedPicture->Assign(nullptr);
}

void TLODecoLine::ImageChanged()
{
    DropRenderedPicture();
    NotifyChange();
    Invalidate();
}

void TLODecoLine::SetStartPoint(const vcl::TPoint& p)
{
    vcl::TPoint start;
    GetStartPoint(start);
    // Compared before the base setter runs, while the old point can still be read.
    if (p != start)
        DropRenderedPicture();
    inherited::SetStartPoint(p);
}

void TLODecoLine::SetEndPoint(const vcl::TPoint& p)
{
    vcl::TPoint end;
    GetEndPoint(end);
    if (p != end)
        DropRenderedPicture();
    inherited::SetEndPoint(p);
}

void TLODecoLine::SetLineWidth(int value)
{
    // Clamped before the comparison, so that passing 0 to a line of width 1 counts as no change.
    value = std::max(value, 1);
    if (value != LineWidth())
        DropRenderedPicture();
    inherited::SetLineWidth(value);
}

void TLODecoLine::MoveBy(int dx, int dy)
{
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    // The base setters are named explicitly to bypass the overrides here, which would drop the
    // rendered picture.
    TLOLine::SetStartPoint(vcl::TPoint{start.X + dx, start.Y + dy});
    TLOLine::SetEndPoint(vcl::TPoint{end.X + dx, end.Y + dy});
}

void TLODecoLine::AdjustToImage()
{
    SetStartPoint(vcl::TPoint{0, 0});
    // A tile is rounded to whole units before it is multiplied. A 180 x 90 pattern gives 254 * 6 =
    // 1524 units of length and a width of 127, for which DecoPatternCopies returns exactly 6.
    SetEndPoint(vcl::TPoint{vcl::MulDiv(FImage->Width(), 254, PatternDpi) * AdjustedTiles, 0});
    SetLineWidth(vcl::MulDiv(FImage->Height(), 254, PatternDpi));
}

void TLODecoLine::GetOutlineStroke(TStroke& stroke)
{
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    const double dx = double(end.X) - start.X;
    const double dy = double(end.Y) - start.Y;
    const double length = std::hypot(dx, dy);
    const double half = (LineWidth() + BandExtra) / 2.0;
    // The side left of the direction on the y-down page; a line without length lies flat.
    const double nx = length > 0 ? dy / length * half : 0;
    const double ny = length > 0 ? -dx / length * half : -half;
    const auto at = [](const vcl::TPoint& p, double ox, double oy) {
        return vcl::TPoint{static_cast<int>(std::lround(p.X + ox)), static_cast<int>(std::lround(p.Y + oy))};
    };
    // For a line from (0, 0) to (100, 0) of width 6, half is 5 and the corners are (0, -5), (0,
    // 5), (100, 5) and (100, -5). RenderPicture picks them by index, so their order must stay.
    const vcl::TPoint corners[] = {at(start, nx, ny), at(start, -nx, -ny), at(end, -nx, -ny), at(end, nx, ny)};
    stroke.AddPoint(corners[0].X, corners[0].Y, ptMoveTo);
    stroke.AddPoint(corners[1].X, corners[1].Y, ptLineTo);
    stroke.AddPoint(corners[2].X, corners[2].Y, ptLineTo);
    stroke.AddPoint(corners[3].X, corners[3].Y, ptLineToClose);
}

void TLODecoLine::DrawOutline(vcl::TCanvas& canvas)
{
    TStroke band;
    GetOutlineStroke(band);
    band.Draw(canvas);
}

void TLODecoLine::RenderPicture()
{
    vcl::TGraphic* pattern = FImage->Graphic();
    if (!pattern || pattern->Width() <= 0 || pattern->Height() <= 0)
        return;
    vcl::TPoint start;
    vcl::TPoint end;
    GetStartPoint(start);
    GetEndPoint(end);
    const int length = static_cast<int>(vcl::Round(std::hypot(double(end.X) - start.X, double(end.Y) - start.Y)));
    if (length <= 0)
        return;
    {
        // Opaque while it is stretched into the strip; nobody hears of it.
        const vcl::TNotifyEvent onChange = std::exchange(FImage->OnChange, nullptr);
        // The guard puts the handler back even if the call throws. With the handler in place, a
        // change here would run ImageChanged in the middle of a paint.
        const auto restore = qScopeGuard([this, &onChange] { FImage->OnChange = onChange; });
        pattern->SetTransparent(false);
    }
    TSafetyBitmap strip;
    strip.SetPixelFormat(vcl::TPixelFormat::pf32bit);
    strip.SetSize(length, LineWidth());
    const int copies = DecoPatternCopies(length, pattern->Width(), pattern->Height(), LineWidth());
    int left = 0;
    for (int i = 1; i <= copies; ++i) {
        // Each edge is computed from the full length, so rounding errors do not add up and the
        // last copy ends exactly at the strip's end. Length 100 with 3 copies gives edges at 33,
        // 67 and 100.
        const int right = vcl::MulDiv(length, i, copies);
        strip.Canvas()->StretchDraw(vcl::TRect{left, 0, right, LineWidth()}, pattern);
        left = right;
    }
    TStroke band;
    GetOutlineStroke(band);
    const vcl::TPoint* c = band.GetPointPtr(0);
    vcl::TRect box;
    // The corners are passed as 0, 3, 2, 1 so that the first two run along the line, as the
    // strip's top edge does, and not across it.
    MapBitmapToQuad(*FRenderedPicture->Bitmap(), box, c[0], c[3], c[2], c[1], strip,
                    vcl::TRect{0, 0, length, LineWidth()}, BackgroundColor);
    vcl::TRect r;
    GetLogRect(r);
    // Kept relative to the logical rectangle so that it survives a move: a box edge at 95 beside a
    // rectangle edge at 100 gives -5, and after a move by 30 the edge is placed at 125.
    FPlacementOffset = vcl::TRect{box.Left - r.Left, box.Top - r.Top, box.Right - r.Right, box.Bottom - r.Bottom};
}

void TLODecoLine::Paint()
{
    if (!FRenderedPicture->Graphic())
        RenderPicture();
    vcl::TGraphic* rendered = FRenderedPicture->Graphic();
    // Still empty when there is no usable pattern or the line has no length; nothing is painted
    // then.
    if (!rendered)
        return;
    vcl::TBitmap* bitmap = FRenderedPicture->Bitmap();
    bitmap->SetTransparentColor(BackgroundColor);
    bitmap->SetTransparent(true);
    vcl::TRect r;
    GetLogRect(r);
    const vcl::TRect placed{r.Left + FPlacementOffset.Left, r.Top + FPlacementOffset.Top,
                            r.Right + FPlacementOffset.Right, r.Bottom + FPlacementOffset.Bottom};
    GetDrawCanvas()->StretchDraw(placed, bitmap);
}
