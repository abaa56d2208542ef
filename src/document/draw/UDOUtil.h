#pragma once
// Free routines on draw objects and their geometry, in logical units: keeping objects
// inside an area, scaling them between rectangles, sizing and placing new objects,
// rendering a face with its objects into a bitmap or a thumbnail, and the pen widths
// of the layout objects' outlines and hit tests. Objects that do not answer
// IDOEncloseBounds are left alone by the geometry routines.

#include "platform/core/Types.h"

class TDOList;
class TDrawObject;
class TDrawSite;
class TFaceInfo;

namespace vcl {
class TBitmap;
class TCustomControl;
class TPicture;
class TPNGImage;
} // namespace vcl

// The offset D that moves R so that its centre lies at least 10 units inside Limit:
// on each axis where the centre is closer to an edge (or beyond it), the centre moves
// to exactly 10 units inside; elsewhere 0.
void GetKeepInsideOffset(const vcl::TRect& r, const vcl::TRect& limit, vcl::TPoint& d);
// Moves each object by the keep-inside offset of its enclosing bounds, where it is not 0.
void KeepObjectsInside(const TDOList& list, const vcl::TRect& limit);
// Maps each object's enclosing bounds from FromRect onto ToRect, corner by corner:
// the object moves to the new top-left, then takes the new size. Nothing when the
// rectangles are equal.
void ScaleObjects(const TDOList& list, const vcl::TRect& fromRect, const vcl::TRect& toRect);
// Reverses the order of the list.
void ReverseObjectList(TDOList& list);

// The size of a new picture object: the picture as printed at 180 dpi, each side at
// least 30 units.
void GetImageObjectSize(const vcl::TPicture& picture, vcl::TSize& size);
// Fits a newly inserted object that answers IDOEncloseBounds into the site's logical
// size (keeping its aspect ratio when its bounds capability asks for it, and then only
// when it is larger; else cut to the size), then centres it on the middle of the part
// of the site its parent widget shows (of the whole site when it has no parent).
void FitObjectToSite(TDrawObject* obj, TDrawSite* site);

// Renders the face's margin rectangle with the objects at Scale percent (254 units
// per inch) into Bitmap, which becomes a 24-bit bitmap of that size; outside the face
// shape and inside its hole the bitmap is blanked. The objects, made for the rendering
// and without owner, are freed by the routine and the list is emptied.
void DrawFaceToBitmap(const TFaceInfo& faceInfo, TDOList& objects, vcl::TBitmap& bitmap, int scale);
// The scale at which a face is rendered for a Width x Height thumbnail: 100 for an
// Oversample of -1; else the scale that renders the face at Oversample percent of the
// thumbnail's width, at most 100.
int GetThumbnailScale(const TFaceInfo& faceInfo, int width, int height, int oversample);
// The face rendered (DrawFaceToBitmap, which frees the objects) and resampled into Png,
// fitted into Width x Height keeping its aspect ratio.
void MakeFaceThumbnail(const TFaceInfo& faceInfo, TDOList& objects, vcl::TPNGImage& png, int width, int height,
                       int oversample);

// Width, or on a draw site at least two of the site's pixels in logical units.
int GetVisiblePenWidth(TDrawObject* obj, int width);
// Makes Bitmap a 1 x 1 pixel bitmap whose pixel shows logical point P, with a black
// inside-frame pen of Width plus one pixel of the draw site (plus 3 off a draw site):
// an outline drawn into it in logical coordinates hits P when it paints the pixel.
void PrepareHitTestBitmap(vcl::TCustomControl* site, vcl::TBitmap& bitmap, const vcl::TPoint& p, int width);
