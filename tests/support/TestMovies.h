#pragma once
// Movie files written through FFmpeg's encoders and muxers for the movie tests: frame n is
// one grey of value 2n + 20 (modulo 256) with a black and white chequer over its left
// quarter (the same in every frame, so that frames between key frames are predicted from
// the ones before), at 25 frames a second.

#include "platform/graphics/DibSection.h"

#include <QString>

enum class TTestMovieKind {
    Mpeg4Avi, // MPEG-4 part 2 in AVI
    Mpeg1Mpg, // MPEG-1 video in an MPEG program stream
    Mpeg4Mpg, // MPEG-4 part 2 in an MPEG program stream
    Wmv2Wmv,  // WMV2 in ASF
    MjpegAvi, // motion JPEG in AVI
};

struct TTestMovie {
    TTestMovieKind Kind = TTestMovieKind::Mpeg4Avi;
    int Frames = 30;
    int Width = 64;
    int Height = 48;
    int KeyFrameInterval = 10;
    // The last packet's bytes are zeroed, so that it does not decode.
    bool BrokenLastPacket = false;
};

int TestMovieGrey(int frame);
// The grey at the centre of a decoded frame (the green of a 24-bit DIB); -1 for none.
int GreyOfFrame(const vcl::HBITMAP& dib);
// Whether a decoded frame shows test frame N (decoding may be one level off) and its
// chequer.
bool ShowsTestFrame(const vcl::HBITMAP& dib, int n);
// Fails with std::runtime_error when the movie cannot be written.
void WriteTestMovie(const QString& fileName, const TTestMovie& movie);
