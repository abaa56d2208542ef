#pragma once
// The ring layouts of the arranged image: pictures around the centre of a square
// image, as touching circles, as the sides of a regular polygon, or bent into the
// sectors of a ring. Each works on Image (its width is the square's side) and, when
// given, adds the covered pixels to Mask; each does nothing unless the list holds 3 to
// 36 pictures.

#include "document/arranged/ULOArrangedImage.h"

class TPhasedProgressBase;

bool IsArrangeCountValid(const TArrangePictures& pictures);

// Circles touching each other and the edge; each picture in the square inscribed in
// its circle, turned with its place when Rotate is set, the other way with Reverse.
void ArrangeCircum(const TArrangePictures& pictures, bool rotate, bool reverse, TPhasedProgressBase* progress,
                   vcl::TBitmap* mask, vcl::TBitmap& image);
// Pictures side by side as the sides of a regular polygon.
void ArrangeContinue(const TArrangePictures& pictures, bool reverse, TPhasedProgressBase* progress,
                     vcl::TBitmap* mask, vcl::TBitmap& image);
// Pictures bent into the sectors of a ring (Transform: stretched by the warp).
void ArrangeDoughnut(const TArrangePictures& pictures, bool transform, bool reverse, TPhasedProgressBase* progress,
                     vcl::TBitmap* mask, vcl::TBitmap& image);
// The same with the sectors' shape taken from the circle through their ends.
void ArrangeCircle(const TArrangePictures& pictures, bool transform, bool reverse, TPhasedProgressBase* progress,
                   vcl::TBitmap* mask, vcl::TBitmap& image);
