#include "platform/movie/internal/FrameTimes.h"

#include "platform/movie/internal/MovieDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <algorithm>

namespace vcl {

namespace {

struct TPacketTime {
    int64_t Presentation;
    int64_t Decoding;
    bool Key;
};

// The entries of an index the demuxer read from the file, when it holds as many frames as
// the container declares; an index built from the packets read so far holds only some.
std::vector<TPacketTime> IndexedTimes(TMovieDecoder& movie)
{
    std::vector<TPacketTime> times;
    const int count = avformat_index_get_entries_count(movie.Stream());
    if (count <= 0 || count != movie.Stream()->nb_frames)
        return times;
    for (int i = 0; i < count; ++i) {
        const AVIndexEntry* entry = avformat_index_get_entry(movie.Stream(), i);
        times.push_back({entry->timestamp, entry->timestamp, (entry->flags & AVINDEX_KEYFRAME) != 0});
    }
    return times;
}

std::vector<TPacketTime> PacketTimes(TMovieDecoder& movie)
{
    std::vector<TPacketTime> times;
    if (!movie.Rewind())
        return times;
    // A packet without its presentation time (MPEG streams give it to some only) is shown
    // as long after its decoding time as the last packet that had both.
    int64_t delay = 0;
    while (const AVPacket* packet = movie.NextPacket()) {
        int64_t time = packet->pts;
        int64_t decoding = packet->dts;
        if (time != AV_NOPTS_VALUE && decoding != AV_NOPTS_VALUE)
            delay = time - decoding;
        else if (decoding != AV_NOPTS_VALUE)
            time = decoding + delay;
        else if (time == AV_NOPTS_VALUE)
            time = times.empty() ? 0 : times.back().Presentation + std::max<int64_t>(packet->duration, 1);
        if (decoding == AV_NOPTS_VALUE)
            decoding = time - delay;
        times.push_back({time, decoding, (packet->flags & AV_PKT_FLAG_KEY) != 0});
    }
    movie.Rewind();
    return times;
}

} // namespace

std::vector<TFrameTime> FrameTimes(TMovieDecoder& movie)
{
    std::vector<TPacketTime> packets = IndexedTimes(movie);
    if (packets.empty())
        packets = PacketTimes(movie);
    std::vector<TPacketTime> keys;
    for (const TPacketTime& packet : packets)
        if (packet.Key)
            keys.push_back(packet);
    std::sort(keys.begin(), keys.end(),
              [](const TPacketTime& a, const TPacketTime& b) { return a.Presentation < b.Presentation; });
    std::vector<TFrameTime> frames;
    for (const TPacketTime& packet : packets)
        frames.push_back({packet.Presentation, packet.Presentation, packet.Presentation});
    std::sort(frames.begin(), frames.end(),
              [](const TFrameTime& a, const TFrameTime& b) { return a.Presentation < b.Presentation; });
    // Without a key frame at or before it, a frame is decoded from wherever seeking lands.
    for (TFrameTime& frame : frames) {
        const auto after = std::upper_bound(keys.begin(), keys.end(), frame.Presentation,
                                            [](int64_t time, const TPacketTime& key) { return time < key.Presentation; });
        if (after != keys.begin()) {
            frame.KeyFrame = std::prev(after)->Presentation;
            frame.KeyFrameSeek = std::prev(after)->Decoding;
        }
    }
    return frames;
}

} // namespace vcl
