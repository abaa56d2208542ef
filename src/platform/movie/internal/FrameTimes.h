#pragma once
// The presentation times of every frame of a movie's video stream, in its time base and in
// order: from the container's own index when it keeps one, else by reading every packet
// once (the decoder is rewound after).

#include <cstdint>
#include <vector>

namespace vcl {

class TMovieDecoder;

std::vector<int64_t> PresentationTimes(TMovieDecoder& movie);

} // namespace vcl
