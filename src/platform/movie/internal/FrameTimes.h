#pragma once
// The frames of a movie's video stream in presentation order, each with its presentation
// time and the last key frame at or before it (its presentation time and the decoding time
// to seek to), in the stream's time base: from the container's own index when it keeps one, else by
// reading every packet once (the decoder is rewound after).

#include <cstdint>
#include <vector>

namespace vcl {

class TMovieDecoder;

struct TFrameTime {
    int64_t Presentation = 0;
    int64_t KeyFrame = 0;
    int64_t KeyFrameSeek = 0;
};

std::vector<TFrameTime> FrameTimes(TMovieDecoder& movie);

} // namespace vcl
