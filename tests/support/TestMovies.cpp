#include "support/TestMovies.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct TKindSpec {
    const char* Muxer;
    AVCodecID Codec;
    AVPixelFormat Pixels;
};

TKindSpec SpecOf(TTestMovieKind kind)
{
    switch (kind) {
    case TTestMovieKind::Mpeg4Avi: return {"avi", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P};
    case TTestMovieKind::Mpeg1Mpg: return {"mpeg", AV_CODEC_ID_MPEG1VIDEO, AV_PIX_FMT_YUV420P};
    case TTestMovieKind::Mpeg4Mpg: return {"mpeg", AV_CODEC_ID_MPEG4, AV_PIX_FMT_YUV420P};
    case TTestMovieKind::Wmv2Wmv: return {"asf", AV_CODEC_ID_WMV2, AV_PIX_FMT_YUV420P};
    case TTestMovieKind::MjpegAvi: return {"avi", AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P};
    }
    throw std::logic_error("unknown movie kind");
}

void Check(int result, const char* step)
{
    if (result < 0)
        throw std::runtime_error(std::string("writing a test movie: ") + step + " failed");
}

// The luma of a grey: full range for motion JPEG, else 16 .. 235.
uint8_t LumaOf(int grey, bool fullRange)
{
    return static_cast<uint8_t>(fullRange ? grey : 16 + (grey * 219 + 127) / 255);
}

bool IsChequerWhite(int x, int y)
{
    return (x / 8 + y / 8) % 2 == 1;
}

class TMovieWriter {
public:
    explicit TMovieWriter(const TTestMovie& movie) : FMovie(movie), FSpec(SpecOf(movie.Kind)) {}

    ~TMovieWriter()
    {
        av_packet_free(&FPacket);
        av_frame_free(&FFrame);
        avcodec_free_context(&FCodec);
        if (FFormat && FFormat->pb)
            avio_closep(&FFormat->pb);
        avformat_free_context(FFormat);
    }

    void Write(const QString& fileName)
    {
        Open(fileName);
        for (int n = 0; n < FMovie.Frames; ++n)
            Encode(MakeFrame(n));
        Encode(nullptr);
        Check(av_write_trailer(FFormat), "trailer");
    }

private:
    void Open(const QString& fileName)
    {
        const QByteArray path = QFile::encodeName(fileName);
        Check(avformat_alloc_output_context2(&FFormat, nullptr, FSpec.Muxer, path.constData()), "muxer");
        const AVCodec* codec = avcodec_find_encoder(FSpec.Codec);
        if (!codec)
            throw std::runtime_error("writing a test movie: no encoder");
        FStream = avformat_new_stream(FFormat, nullptr);
        FCodec = avcodec_alloc_context3(codec);
        FCodec->width = FMovie.Width;
        FCodec->height = FMovie.Height;
        FCodec->pix_fmt = FSpec.Pixels;
        FCodec->time_base = {1, 25};
        FCodec->framerate = {25, 1};
        FCodec->gop_size = FMovie.KeyFrameInterval;
        FCodec->max_b_frames = 0;
        FCodec->bit_rate = 4000000;
        FCodec->flags |= AV_CODEC_FLAG_QSCALE;
        FCodec->global_quality = FF_QP2LAMBDA * 2;
        if (FSpec.Pixels == AV_PIX_FMT_YUVJ420P)
            FCodec->color_range = AVCOL_RANGE_JPEG;
        if (FFormat->oformat->flags & AVFMT_GLOBALHEADER)
            FCodec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        // Every frame is a new grey: without a high threshold each would count as a cut and
        // become a key frame.
        AVDictionary* options = nullptr;
        av_dict_set(&options, "sc_threshold", "1000000000", 0);
        const int opened = avcodec_open2(FCodec, codec, &options);
        av_dict_free(&options);
        Check(opened, "encoder");
        Check(avcodec_parameters_from_context(FStream->codecpar, FCodec), "parameters");
        FStream->time_base = FCodec->time_base;
        Check(avio_open(&FFormat->pb, path.constData(), AVIO_FLAG_WRITE), "file");
        Check(avformat_write_header(FFormat, nullptr), "header");
        FFrame = av_frame_alloc();
        FPacket = av_packet_alloc();
    }

    AVFrame* MakeFrame(int n)
    {
        av_frame_unref(FFrame);
        FFrame->format = FSpec.Pixels;
        FFrame->width = FMovie.Width;
        FFrame->height = FMovie.Height;
        Check(av_frame_get_buffer(FFrame, 0), "frame");
        const uint8_t luma = LumaOf(TestMovieGrey(n), FSpec.Pixels == AV_PIX_FMT_YUVJ420P);
        const bool fullRange = FSpec.Pixels == AV_PIX_FMT_YUVJ420P;
        for (int y = 0; y < FMovie.Height; ++y) {
            uint8_t* row = FFrame->data[0] + y * FFrame->linesize[0];
            std::memset(row, luma, static_cast<size_t>(FMovie.Width));
            for (int x = 0; x < FMovie.Width / 4; ++x)
                row[x] = LumaOf(IsChequerWhite(x, y) ? 255 : 0, fullRange);
        }
        for (int plane = 1; plane < 3; ++plane)
            for (int y = 0; y < (FMovie.Height + 1) / 2; ++y)
                std::memset(FFrame->data[plane] + y * FFrame->linesize[plane], 128,
                            static_cast<size_t>((FMovie.Width + 1) / 2));
        FFrame->pts = n;
        FFrame->quality = FCodec->global_quality;
        FFrame->pict_type = n % FMovie.KeyFrameInterval == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        return FFrame;
    }

    void Encode(const AVFrame* frame)
    {
        Check(avcodec_send_frame(FCodec, frame), "encoding");
        while (avcodec_receive_packet(FCodec, FPacket) >= 0) {
            if (FMovie.BrokenLastPacket && FPacket->pts == FMovie.Frames - 1) {
                Check(av_packet_make_writable(FPacket), "packet");
                std::memset(FPacket->data, 0, static_cast<size_t>(FPacket->size));
            }
            av_packet_rescale_ts(FPacket, FCodec->time_base, FStream->time_base);
            FPacket->stream_index = FStream->index;
            Check(av_interleaved_write_frame(FFormat, FPacket), "muxing");
        }
    }

    TTestMovie FMovie;
    TKindSpec FSpec;
    AVFormatContext* FFormat = nullptr;
    AVStream* FStream = nullptr;
    AVCodecContext* FCodec = nullptr;
    AVFrame* FFrame = nullptr;
    AVPacket* FPacket = nullptr;
};

} // namespace

int TestMovieGrey(int frame)
{
    return (2 * frame + 20) % 256;
}

int GreyOfFrame(const vcl::HBITMAP& dib)
{
    if (!dib || dib->Format() != vcl::TPixelFormat::pf24bit || dib->Width() <= 0 || dib->Height() <= 0)
        return -1;
    return dib->ScanLine(dib->Height() / 2)[3 * (dib->Width() / 2) + 1];
}

bool ShowsTestFrame(const vcl::HBITMAP& dib, int n)
{
    const int grey = GreyOfFrame(dib);
    if (grey < 0 || std::abs(grey - TestMovieGrey(n)) > 1)
        return false;
    // The centres of the chequer's first squares on the first rows.
    for (int x = 4; x < dib->Width() / 4 - 4; x += 8) {
        const uint8_t level = dib->ScanLine(4)[3 * x + 1];
        if (IsChequerWhite(x, 4) ? level < 192 : level > 64)
            return false;
    }
    return true;
}

void WriteTestMovie(const QString& fileName, const TTestMovie& movie)
{
    TMovieWriter(movie).Write(fileName);
}
