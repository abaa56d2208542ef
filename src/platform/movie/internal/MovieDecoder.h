#pragma once
// One opened movie file and the decoder of its first video stream: reads the stream's
// packets, seeks and hands out the decoded frames one by one.

#include <QString>

#include <cstdint>
#include <memory>

extern "C" {
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
}

namespace vcl {

class TMovieDecoder {
public:
    // Null when the file cannot be opened or has no video stream that can be decoded.
    static std::unique_ptr<TMovieDecoder> Open(const QString& fileName);
    ~TMovieDecoder();
    TMovieDecoder(const TMovieDecoder&) = delete;
    TMovieDecoder& operator=(const TMovieDecoder&) = delete;

    AVFormatContext* Format() const { return FFormat; }
    AVStream* Stream() const { return FStream; }
    // The next packet of the stream, valid until the next call; null at the end.
    const AVPacket* NextPacket();
    // Seeks to the key frame at or before Timestamp (stream time base) and forgets what
    // the decoder holds; false when the container cannot seek there.
    bool SeekBefore(int64_t timestamp);
    // Back to the first packet.
    bool Rewind();
    // The next decoded frame, valid until the next call; null at the end. Packets that do
    // not decode are passed over.
    const AVFrame* NextFrame();
    // The presentation time of the frame NextFrame gave last. A frame without one (the
    // last of an MPEG stream, given when the decoder is drained) comes one frame after
    // the one before it.
    int64_t FrameTime() const { return FFrameTime; }

private:
    TMovieDecoder() = default;
    void Restart();

    AVFormatContext* FFormat = nullptr;
    AVCodecContext* FCodec = nullptr;
    AVStream* FStream = nullptr;
    AVPacket* FPacket = nullptr;
    AVFrame* FFrame = nullptr;
    bool FDraining = false;
    int64_t FFrameTime = 0;
    int64_t FFrameStep = 1; // one frame in the stream's time base
};

} // namespace vcl
