#pragma once
// Pictures at a given size: the decode scale of a JPEG image for the size it is drawn
// at, rendering a picture into a bitmap, and re-encoding a picture as a JPEG image.

#include "platform/graphics/Bitmap.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/pictures/Picture.h"

// The smallest decode scale that still gives at least the size of the image fitted
// (aspect kept) into Width x Height: 1/8, 1/4 or 1/2 when the image's longer side is
// more than 8, 4 or 2 times the fitted longer side, else the full size.
vcl::TJPEGScale JPEGScaleForFit(int imageWidth, int imageHeight, int width, int height);
// For a JPEG graphic: the decode scale for Width x Height, 8-bit output, no smoothing,
// fast decoding. Nothing for any other graphic.
void PrepareJPEGFast(vcl::TGraphic* graphic, int width, int height);
// The same with 24-bit output, smoothing and best-quality decoding.
void PrepareJPEGQuality(vcl::TGraphic* graphic, int width, int height);

// Draws the picture into the whole of Bitmap. With FastJPEG a JPEG is first prepared
// for the bitmap's size. A graphic other than a bitmap is stretched into it; a bitmap
// is shrunk into it by averaging, for TransparentColor clNone as it is, otherwise made
// transparent on TransparentColor (opaque for -1), drawn onto BackColor first.
// Nothing for a missing picture or graphic.
void RenderPictureToBitmap(vcl::TPicture* picture, vcl::TBitmap* bitmap, vcl::TColor transparentColor,
                           vcl::TColor backColor, bool fastJPEG);
// JPEG := the picture rendered into a new 24-bit bitmap of Width x Height, compressed.
void PictureToJPEG(vcl::TPicture* picture, vcl::TJPEGImage* jpeg, int width, int height,
                   vcl::TColor transparentColor, vcl::TColor backColor, bool fastJPEG);
// JPEG := the picture fitted with its aspect ratio into MaxWidth x MaxHeight (at least
// 1 x 1), rendered on white; a JPEG source is decoded at the reduced scale that still
// covers that size.
void ReducePictureToJPEG(vcl::TPicture* picture, vcl::TJPEGImage* jpeg, int maxWidth, int maxHeight);
