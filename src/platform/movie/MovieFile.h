#pragma once
// Frames of a movie file's first video stream as 24-bit DIBs, over FFmpeg's demuxers and
// decoders. Two ways of numbering the frames:
// - exact: the frames are the stream's presentation times, counted from the container's
//   index or, without one, by reading every packet once; frame N is the Nth time, decoded
//   on from the key frame before it;
// - key frame: the range follows from the stream's duration and frame rate; frame N is
//   the first frame decoded after seeking back from its time to a key frame.

#include "platform/graphics/DibSection.h"

#include <QString>

#include <memory>

namespace vcl {

enum class TMovieSeeking { msExact, msKeyFrame };

class TMovieFile {
public:
    // Null when the file cannot be read, holds no video stream with a decoder, or (key
    // frame) gives no frame range or size.
    static std::unique_ptr<TMovieFile> Open(const QString& fileName, TMovieSeeking seeking);
    ~TMovieFile();
    TMovieFile(const TMovieFile&) = delete;
    TMovieFile& operator=(const TMovieFile&) = delete;

    TMovieSeeking Seeking() const { return FSeeking; }
    int FirstFrame() const { return 0; }
    int LastFrame() const { return FFrameCount - 1; }
    int FrameCount() const { return FFrameCount; }
    // The size the stream declares.
    int Width() const;
    int Height() const;
    // Frame N as a top-down 24-bit DIB; null outside the range or when it cannot be decoded.
    HBITMAP Frame(int n);

private:
    struct TState;
    TMovieFile(std::unique_ptr<TState> state, TMovieSeeking seeking);
    HBITMAP ExactFrame(int n);
    HBITMAP KeyFrame(int n);

    std::unique_ptr<TState> F;
    TMovieSeeking FSeeking;
    int FFrameCount = 0;
};

} // namespace vcl
