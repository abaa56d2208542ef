#include "platform/movie/internal/FrameTimes.h"

#include "platform/movie/internal/MovieDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace vcl {

namespace {

// The entries of an index the demuxer read from the file, when it holds as many frames as
// the container declares; an index built from the packets read so far holds only some.
std::vector<int64_t> IndexedTimes(TMovieDecoder& movie)
{
    std::vector<int64_t> times;
    const int count = avformat_index_get_entries_count(movie.Stream());
    if (count <= 0 || count != movie.Stream()->nb_frames)
        return times;
    for (int i = 0; i < count; ++i)
        times.push_back(avformat_index_get_entry(movie.Stream(), i)->timestamp);
    return times;
}

std::vector<int64_t> PacketTimes(TMovieDecoder& movie)
{
    std::vector<int64_t> times;
    if (!movie.Rewind())
        return times;
    // A packet without its presentation time (MPEG streams give it to some only) is shown
    // as long after its decoding time as the last packet that had both.
    int64_t delay = 0;
    while (const AVPacket* packet = movie.NextPacket()) {
        int64_t time = packet->pts;
        if (time != AV_NOPTS_VALUE && packet->dts != AV_NOPTS_VALUE)
            delay = packet->pts - packet->dts;
        else if (packet->dts != AV_NOPTS_VALUE)
            time = packet->dts + delay;
        else if (time == AV_NOPTS_VALUE)
            time = times.empty() ? 0 : times.back() + std::max<int64_t>(packet->duration, 1);
        times.push_back(time);
    }
    movie.Rewind();
    return times;
}

} // namespace

std::vector<int64_t> PresentationTimes(TMovieDecoder& movie)
{
    std::vector<int64_t> times = IndexedTimes(movie);
    if (times.empty())
        times = PacketTimes(movie);
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace vcl
