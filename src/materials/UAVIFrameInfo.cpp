/*
 * Opens a movie in one of two ways and hands out its frames as bitmaps. Exact seeking is tried
 * first and key-frame seeking second; each attempt drops the previous movie and fills the frame
 * fields that later bound the frame requests.
 */
#include "materials/UAVIFrameInfo.h"

#include "platform/graphics/Bitmap.h"
#include "platform/movie/MovieFile.h"

using namespace vcl;

// Defined here because destroying the FMovie pointer needs the complete TMovieFile, which the
// header only declares.
TAVIFrameInfo::TAVIFrameInfo() = default;

TAVIFrameInfo::~TAVIFrameInfo()
{
    Release();
}

bool TAVIFrameInfo::Open()
{
    FAVIFileMode = false;
    if (OpenAVIFile() || OpenDirectShow())
        return true;
    Release();
    ClearFrameFields();
    return false;
}

void TAVIFrameInfo::Release()
{
    FMovie.reset();
}

void TAVIFrameInfo::ClearFrameFields()
{
    FFirstFrame = 0;
    FLastFrame = -1;
    FFrameCount = -1;
    FFrameWidth = -1;
    FFrameHeight = -1;
}

bool TAVIFrameInfo::OpenAVIFile()
{
    Release();
    FMovie = TMovieFile::Open(FFileName, TMovieSeeking::msExact);
    if (!FMovie)
        return false;
    FFirstFrame = FMovie->FirstFrame();
    FFrameCount = FMovie->FrameCount();
    // The range includes both ends: first 0 and count 300 give last 299.
    FLastFrame = FFirstFrame + FFrameCount - 1;
    const HBITMAP first = FMovie->Frame(FFirstFrame);
    if (!first)
        return false;
    FFrameWidth = first->Width();
    FFrameHeight = first->Height();
    if (!FMovie->Frame(FLastFrame))
        return false;
    // Set only after both end frames decode. Fields left by a failed attempt are overwritten by
    // the second one or cleared by Open.
    FAVIFileMode = true;
    return true;
}

bool TAVIFrameInfo::OpenDirectShow()
{
    Release();
    FMovie = TMovieFile::Open(FFileName, TMovieSeeking::msKeyFrame);
    if (!FMovie)
        return false;
    FFirstFrame = FMovie->FirstFrame();
    FLastFrame = FMovie->LastFrame();
    FFrameCount = FMovie->FrameCount();
    FFrameWidth = FMovie->Width();
    FFrameHeight = FMovie->Height();
    return FFirstFrame >= 0 && FLastFrame >= FFirstFrame && FFrameWidth > 0 && FFrameHeight > 0;
}

void TAVIFrameInfo::GetFrame(TBitmap& bitmap, int n)
{
    const HBITMAP frame = FMovie && n >= FFirstFrame && n <= FLastFrame ? FMovie->Frame(n) : nullptr;
    if (frame)
        bitmap.SetHandle(frame);
    else
        bitmap.SetSize(0, 0);
}
