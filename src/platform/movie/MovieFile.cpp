/*
 * Opens a movie and hands out single frames by number, found either by exact presentation time or
 * by a time computed from the frame rate. Open fills the state before it constructs the object,
 * because the constructor derives the frame count from the frame list (exact) or from the duration
 * and rate (key frame). Frame checks the range, then the method for the chosen mode seeks the one
 * decoder, reads on from there and converts the result to a DIB. Every request seeks first, so
 * frames may be asked for in any order.
 */
#include "platform/movie/MovieFile.h"

#include "platform/movie/internal/FrameDib.h"
#include "platform/movie/internal/FrameTimes.h"
#include "platform/movie/internal/MovieDecoder.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <cmath>
#include <vector>

namespace vcl {

struct TMovieFile::TState {
    std::unique_ptr<TMovieDecoder> Movie;
    std::vector<TFrameTime> Frames; // exact: every frame's times
    AVRational Rate{0, 1};      // key frame: frames per second
    int64_t Start = 0;          // key frame: the stream's first time
};

namespace {

AVRational FrameRateOf(const AVStream& stream)
{
    if (stream.avg_frame_rate.num > 0 && stream.avg_frame_rate.den > 0)
        return stream.avg_frame_rate;
    return stream.r_frame_rate;
}

// The stream's duration in seconds, from the stream or else from the container; 0 when
// neither knows it.
double DurationOf(const AVFormatContext& format, const AVStream& stream)
{
    if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
        return static_cast<double>(stream.duration) * av_q2d(stream.time_base);
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return static_cast<double>(format.duration) / AV_TIME_BASE;
    return 0;
}

} // namespace

TMovieFile::TMovieFile(std::unique_ptr<TState> state, TMovieSeeking seeking)
    : F(std::move(state)), FSeeking(seeking)
{
    if (seeking == TMovieSeeking::msExact) {
        FFrameCount = static_cast<int>(F->Frames.size());
    } else {
        const AVFormatContext& format = *F->Movie->Format();
        // Rounded, since duration times rate is seldom whole: 10 seconds at 30000/1001 give 299.7,
        // hence 300 frames. An unknown duration gives 0, which Open turns into null.
        FFrameCount = static_cast<int>(std::lround(DurationOf(format, *F->Movie->Stream()) * av_q2d(F->Rate)));
    }
}

TMovieFile::~TMovieFile() = default;

std::unique_ptr<TMovieFile> TMovieFile::Open(const QString& fileName, TMovieSeeking seeking)
{
    auto state = std::make_unique<TState>();
    state->Movie = TMovieDecoder::Open(fileName);
    if (!state->Movie)
        return nullptr;
    const AVStream& stream = *state->Movie->Stream();
    if (seeking == TMovieSeeking::msExact) {
        state->Frames = FrameTimes(*state->Movie);
        if (state->Frames.empty())
            return nullptr;
    } else {
        state->Rate = FrameRateOf(stream);
        // KeyFrame inverts the rate, so a zero numerator must be refused here.
        if (state->Rate.num <= 0 || state->Rate.den <= 0)
            return nullptr;
        state->Start = stream.start_time != AV_NOPTS_VALUE ? stream.start_time : 0;
    }
    std::unique_ptr<TMovieFile> movie(new TMovieFile(std::move(state), seeking));
    if (movie->FrameCount() <= 0 || movie->Width() <= 0 || movie->Height() <= 0)
        return nullptr;
    return movie;
}

int TMovieFile::Width() const
{
    return F->Movie->Stream()->codecpar->width;
}

int TMovieFile::Height() const
{
    return F->Movie->Stream()->codecpar->height;
}

HBITMAP TMovieFile::Frame(int n)
{
    if (n < FirstFrame() || n > LastFrame())
        return nullptr;
    return FSeeking == TMovieSeeking::msExact ? ExactFrame(n) : KeyFrame(n);
}

HBITMAP TMovieFile::ExactFrame(int n)
{
    TMovieDecoder& movie = *F->Movie;
    const TFrameTime& times = F->Frames[static_cast<size_t>(n)];
    const int64_t target = times.Presentation;
    // A container that seeks past the key frame before the target (or not at all) is
    // decoded from its start.
    bool fromStart = !movie.SeekBefore(times.KeyFrameSeek);
    for (;;) {
        if (fromStart && !movie.Rewind())
            return nullptr;
        const AVFrame* frame = movie.NextFrame();
        // The first frame after the seek shows where it landed. With the key frame at 100 and a
        // first frame at 200, a target of 150 would already be behind, so the loop starts over
        // from a rewind. Setting fromStart keeps this to one retry.
        if (!fromStart && frame && movie.FrameTime() > times.KeyFrame) {
            fromStart = true;
            continue;
        }
        while (frame && movie.FrameTime() < target)
            frame = movie.NextFrame();
        // Stopping at a later time means that no frame with the target time was decoded; null is
        // returned rather than a neighbouring frame.
        if (!frame || movie.FrameTime() != target)
            return nullptr;
        return DibOfFrame(*frame);
    }
}

HBITMAP TMovieFile::KeyFrame(int n)
{
    TMovieDecoder& movie = *F->Movie;
    const AVRational frameTime = av_inv_q(F->Rate);
    // Frame number to stream time: at 25 frames per second and a time base of 1/1000, frame 10
    // lies 400 ticks after Start.
    const int64_t target = F->Start + av_rescale_q(n, frameTime, movie.Stream()->time_base);
    if (!movie.SeekBefore(target))
        return nullptr;
    const AVFrame* frame = movie.NextFrame();
    return frame ? DibOfFrame(*frame) : nullptr;
}

} // namespace vcl
