#pragma once
// Where a background picture lies in its face. A face rarely has its picture's proportions,
// so the fill shows the clip rectangle of the picture: the largest rectangle of the face's
// proportions (its margin rectangle's), centred, at one end of the picture, or tiled.

#include "document/faces/UFaceInfo.h"

class TColorSpec;
class TImageData;

enum class TBackPosition { bpCenter, bpStart, bpEnd, bpTile };

// The clip becomes the largest rectangle of the face's proportions centred in the picture.
void FitClipToFace(TImageData& data, const TFaceInfo& face);
// Whether that centred clip cuts the picture at its top and bottom (a picture taller than
// the face), so that its ends are the top and the bottom.
bool IsClipCutVertically(const TImageData& data, const TFaceInfo& face);
// Tile for bpTile (off otherwise), the clip fitted to the face and moved to the picture's
// start (left and top 0) or end (right and bottom at the picture's size).
void PlaceBackgroundFill(TColorSpec& fill, const TFaceInfo& face, TBackPosition position);
