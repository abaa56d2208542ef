/*
 * Works out which part of a background picture a face shows. The clip takes its proportions from
 * the face's margin rectangle, and placement only slides that centred clip without resizing it.
 */
#include "document/objects/UBackPosition.h"

#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"

void FitClipToFace(TImageData& data, const TFaceInfo& face)
{
    vcl::TRect margin;
    face.GetMarginRect(margin);
    data.SetClipAspect(margin.Right - margin.Left, margin.Bottom - margin.Top);
}

bool IsClipCutVertically(const TImageData& data, const TFaceInfo& face)
{
    // A separate probe is fitted, so asking leaves the clip of the caller's data as it was.
    TImageData probe;
    probe.SetPicture(data.Picture());
    FitClipToFace(probe, face);
    const vcl::TRect clip = probe.ClipFilter()->ClipRect();
    return clip.Top > 0 && clip.Bottom < probe.Picture()->Height();
}

void PlaceBackgroundFill(TColorSpec& fill, const TFaceInfo& face, TBackPosition position)
{
    fill.SetTile(position == TBackPosition::bpTile);
    TImageData& data = *fill.ImageData();
    FitClipToFace(data, face);
    vcl::TRect clip = data.ClipFilter()->ClipRect();
    const TPictureEx& picture = *data.Picture();
    // With a 100 x 300 picture and a square face, the centred clip runs from 100 to 200
    // vertically: the start moves it up by 100, the end down by 300 - 200 = 100.
    if (position == TBackPosition::bpStart)
        vcl::OffsetRect(clip, -clip.Left, -clip.Top);
    else if (position == TBackPosition::bpEnd)
        vcl::OffsetRect(clip, picture.Width() - clip.Right, picture.Height() - clip.Bottom);
    data.ClipFilter()->SetClipRect(clip);
}
