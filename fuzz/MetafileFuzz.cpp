// Metafile data through the metafile picture: loaded from a stream, from picture
// data (a length in front) and as CF_ENHMETAFILE clipboard data, and every loaded
// metafile played onto a small bitmap, mirrored and stretched. Refused data must
// raise EInvalidGraphic (or the stream's read error), never read outside the input.
// max_len: 8192

#include "FuzzSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/metafile/Metafile.h"

#include <QCoreApplication>

#include <cstdint>

namespace {

template <class F>
void Refusable(F&& f)
{
    fuzz::Refusable<vcl::EInvalidGraphic, vcl::EReadError>(f);
}

void Play(vcl::TMetafile& metafile)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(48, 32);
    bitmap.Canvas()->StretchDraw(vcl::TRect{0, 0, 48, 32}, &metafile);
    bitmap.Canvas()->StretchDraw(vcl::TRect{40, 30, 4, 2}, &metafile);
}

} // namespace

// Text playback needs a GUI application for its fonts.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz::StartGuiApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const auto count = static_cast<int32_t>(size);
    Refusable([&] {
        vcl::TMemoryStream stream;
        fuzz::LoadInput(stream, data, size);
        vcl::TMetafile metafile;
        metafile.LoadFromStream(stream);
        Play(metafile);
    });
    Refusable([&] {
        vcl::TMemoryStream stream;
        const int32_t length = count + 4;
        stream.WriteBuffer(&length, 4);
        stream.WriteBuffer(data, count);
        stream.SetPosition(0);
        vcl::TMetafile metafile;
        metafile.ReadData(stream);
        metafile.SetMMWidth(metafile.MMWidth() / 2 + 1);
        metafile.SetInch(720);
    });
    Refusable([&] {
        vcl::TMetafile metafile;
        metafile.LoadFromClipboardFormat(vcl::CF_ENHMETAFILE, fuzz::InputBytes(data, size), nullptr);
    });
    // Qt trims its font caches from timers, which need the event loop to run.
    QCoreApplication::processEvents();
    return 0;
}
