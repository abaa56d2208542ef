/*
 * Converts a decoded frame to 24-bit BGR at its own size, through a scaler created for the call
 * and released on every return path. The size comes from the frame itself, not from the stream.
 */
#include "platform/movie/internal/FrameDib.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace vcl {

HBITMAP DibOfFrame(const AVFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0)
        return nullptr;
    const auto format = static_cast<AVPixelFormat>(frame.format);
    std::unique_ptr<SwsContext, decltype(&sws_freeContext)> scaler(
        sws_getContext(frame.width, frame.height, format, frame.width, frame.height, AV_PIX_FMT_BGR24,
                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr),
        &sws_freeContext);
    if (!scaler)
        return nullptr;
    auto dib = std::make_shared<TDibSection>(frame.width, frame.height, TPixelFormat::pf24bit);
    uint8_t* rows[4] = {dib->Bits(), nullptr, nullptr, nullptr};
    int strides[4] = {dib->Stride(), 0, 0, 0};
    // The scaler returns the number of rows it wrote; a partly filled DIB is dropped.
    if (sws_scale(scaler.get(), frame.data, frame.linesize, 0, frame.height, rows, strides) != frame.height)
        return nullptr;
    return dib;
}

} // namespace vcl
