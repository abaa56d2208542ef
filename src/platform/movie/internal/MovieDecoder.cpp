/*
 * Reads one video stream of a file through FFmpeg: packets come from the demuxer, go into the
 * decoder and leave it as frames. One packet and one frame are reused throughout, so each result
 * is overwritten by the next call. NextFrame pulls its input through NextPacket, so calling
 * NextPacket directly takes packets away from the decoder. Both seeking methods end in Restart,
 * which makes the decoder ready for packets from the new position.
 */
#include "platform/movie/internal/MovieDecoder.h"

#include "platform/core/NativePath.h"

#include <QFile>

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

namespace vcl {

std::unique_ptr<TMovieDecoder> TMovieDecoder::Open(const QString& fileName)
{
    // What FFmpeg says about damaged or unusual files is no message for the user.
    av_log_set_level(AV_LOG_QUIET);
    std::unique_ptr<TMovieDecoder> movie(new TMovieDecoder);
    const QByteArray path = QFile::encodeName(ToNativePath(fileName));
    if (avformat_open_input(&movie->FFormat, path.constData(), nullptr, nullptr) < 0)
        return nullptr;
    if (avformat_find_stream_info(movie->FFormat, nullptr) < 0)
        return nullptr;
    const AVCodec* codec = nullptr;
    // FFmpeg chooses the video stream it rates best and sets codec to a decoder for it.
    const int index = av_find_best_stream(movie->FFormat, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (index < 0 || !codec)
        return nullptr;
    movie->FStream = movie->FFormat->streams[index];
    movie->FCodec = avcodec_alloc_context3(codec);
    if (!movie->FCodec || avcodec_parameters_to_context(movie->FCodec, movie->FStream->codecpar) < 0)
        return nullptr;
    // One thread: a frame thread would hold frames back after every seek.
    movie->FCodec->thread_count = 1;
    movie->FCodec->pkt_timebase = movie->FStream->time_base;
    if (avcodec_open2(movie->FCodec, codec, nullptr) < 0)
        return nullptr;
    movie->FPacket = av_packet_alloc();
    movie->FFrame = av_frame_alloc();
    if (!movie->FPacket || !movie->FFrame)
        return nullptr;
    AVRational rate = movie->FStream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0)
        rate = movie->FStream->r_frame_rate;
    // At 25 frames per second and a time base of 1/12800 the step is 512. The minimum of 1 keeps
    // estimated times increasing when the time base is coarser than a frame.
    if (rate.num > 0 && rate.den > 0)
        movie->FFrameStep = std::max<int64_t>(av_rescale_q(1, av_inv_q(rate), movie->FStream->time_base), 1);
    return movie;
}

// Also runs when Open gives up halfway; the FFmpeg calls used here accept members that are still
// null.
TMovieDecoder::~TMovieDecoder()
{
    av_frame_free(&FFrame);
    av_packet_free(&FPacket);
    avcodec_free_context(&FCodec);
    avformat_close_input(&FFormat);
}

const AVPacket* TMovieDecoder::NextPacket()
{
    av_packet_unref(FPacket);
    while (av_read_frame(FFormat, FPacket) >= 0) {
        if (FPacket->stream_index == FStream->index)
            return FPacket;
        av_packet_unref(FPacket);
    }
    return nullptr;
}

bool TMovieDecoder::SeekBefore(int64_t timestamp)
{
    if (av_seek_frame(FFormat, FStream->index, timestamp, AVSEEK_FLAG_BACKWARD) < 0)
        return false;
    Restart();
    return true;
}

bool TMovieDecoder::Rewind()
{
    // The permitted range ends at the start time, so the seek may land before the first frame's
    // time but not after it.
    const int64_t start = FStream->start_time != AV_NOPTS_VALUE ? FStream->start_time : 0;
    if (avformat_seek_file(FFormat, FStream->index, INT64_MIN, start, start, 0) < 0)
        return false;
    Restart();
    return true;
}

void TMovieDecoder::Restart()
{
    // Flushing drops frames from the old position and lets a drained decoder take packets again,
    // which is why FDraining is cleared along with it.
    avcodec_flush_buffers(FCodec);
    av_packet_unref(FPacket);
    FDraining = false;
}

const AVFrame* TMovieDecoder::NextFrame()
{
    for (;;) {
        const int received = avcodec_receive_frame(FCodec, FFrame);
        if (received >= 0) {
            const int64_t time = FFrame->best_effort_timestamp != AV_NOPTS_VALUE ? FFrame->best_effort_timestamp
                                                                                 : FFrame->pts;
            FFrameTime = time != AV_NOPTS_VALUE ? time : FFrameTime + FFrameStep;
            return FFrame;
        }
        // EAGAIN asks for more input. Once draining there is none left to give, so any failure
        // then ends the stream.
        if (received != AVERROR(EAGAIN) || FDraining)
            return nullptr;
        if (NextPacket()) {
            avcodec_send_packet(FCodec, FPacket);
        } else {
            // A null packet tells the decoder to release the frames it still holds; the following
            // rounds collect them.
            FDraining = true;
            avcodec_send_packet(FCodec, nullptr);
        }
    }
}


} // namespace vcl
