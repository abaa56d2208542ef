#pragma once
// The geometry shared by the picture-like layout objects (image, alpha mask, decorated
// string): a logical rectangle turned by its rotator about the rectangle's centre. The
// outline, hit test, enclosing bounds and resizing all follow from the four turned corners.

#include "document/objects/ULORectBase.h"

#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"

namespace vcl {
class TPicture;
}

// The closed rectangle Rect turned by Rotator, whose centre becomes the centre of LogRect.
void GetTurnedRectStroke(TRotator& rotator, const vcl::TRect& logRect, const vcl::TRect& rect, TStroke& stroke);
// Whether the point lies inside the turned logical rectangle (alternate fill).
bool TurnedRectContains(TRotator& rotator, const vcl::TRect& logRect, const vcl::TPoint& point);
// The bounding box of the turned logical rectangle's region.
vcl::TRect TurnedRectBounds(TRotator& rotator, const vcl::TRect& logRect);
// Unturned: Width := W, then Height := H. Turned: both scaled by the ratio of W and H to
// the enclosing bounds taken once before (a side without extent keeps its size).
void SetTurnedEncloseSize(TLORectBase& object, TRotator& rotator, int width, int height);
// The size a picture object takes for Picture: on a draw site the picture's natural size
// (GetImageObjectSize) fitted into the square covering LogRect, centred on it; off a
// site, or while LogRect has no extent, the natural size.
vcl::TSize FitPictureSize(const vcl::TPicture& picture, const vcl::TRect& logRect, bool onDrawSite);
