/*
 * Stretches a band from the press point to the clamped pointer and, on release, hands it to the
 * site in device coordinates to select objects.
 */
#include "document/draw/USelectGhost.h"

#include "document/draw/UDrawSite.h"

#include "foundation/UGeometry.h"

#include <algorithm>

void TSelectGhost::BeginDrag(const vcl::TPoint& startPoint)
{
    FStartCorner = startPoint;
    FMovingCorner = startPoint;
}

void TSelectGhost::Draw()
{
    Site()->GetDrawCanvas()->Rectangle(FStartCorner.X, FStartCorner.Y, FMovingCorner.X, FMovingCorner.Y);
}

void TSelectGhost::DragBy(vcl::TShiftState, const vcl::TPoint& offset)
{
    FMovingCorner = ClampPointToRect(vcl::TPoint{FStartCorner.X + offset.X, FStartCorner.Y + offset.Y}, LimitRect());
}

void TSelectGhost::EndDrag(vcl::TShiftState)
{
    // A drag may go up or left: corners (50, 50) and (20, 80) give 20, 50, 50, 80.
    const vcl::TRect band{std::min(FStartCorner.X, FMovingCorner.X), std::min(FStartCorner.Y, FMovingCorner.Y),
                          std::max(FStartCorner.X, FMovingCorner.X), std::max(FStartCorner.Y, FMovingCorner.Y)};
    vcl::TRect dev = Site()->LogRectToDev(band);
    // Added after the conversion, so the margin is one device pixel at any zoom.
    dev.Right += 1;
    dev.Bottom += 1;
    Site()->SelectInRect(dev);
}
