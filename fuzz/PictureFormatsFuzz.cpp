// PNG, GIF and icon files through their readers, each from the input's start, and the
// input as a picture stream (a class name, then the graphic's own data). Refused data
// must raise EInvalidGraphic (or a stream's read error, or a bitmap's allocation failure), never read outside the input.
// max_len: 4096

#include "FuzzSupport.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/Icon.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

#include <cstdint>
#include <cstring>

namespace {

// Refusals of picture data; a picture stream may name a bitmap too large to allocate.
template <class F>
void Refusable(F&& f)
{
    fuzz::Refusable<vcl::EInvalidGraphic, vcl::EReadError, vcl::EOutOfResources>(f);
}

uint32_t BigEndian(const uint8_t* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// Whether the input declares a huge picture: any PNG header (also one inside an icon)
// or the GIF screen.
bool DeclaresHugePicture(const uint8_t* data, size_t size)
{
    for (size_t i = 0; i + 12 <= size; ++i)
        if (std::memcmp(data + i, "IHDR", 4) == 0 &&
            fuzz::IsHugePicture(BigEndian(data + i + 4), BigEndian(data + i + 8)))
            return true;
    for (size_t i = 0; i + 10 <= size; ++i)
        if (std::memcmp(data + i, "GIF8", 4) == 0 &&
            fuzz::IsHugePicture(data[i + 6] | data[i + 7] << 8, data[i + 8] | data[i + 9] << 8))
            return true;
    return false;
}

template <class TGraphicClass>
void Load(const uint8_t* data, size_t size)
{
    Refusable([&] {
        vcl::TMemoryStream stream;
        fuzz::LoadInput(stream, data, size);
        TGraphicClass graphic;
        graphic.LoadFromStream(stream);
        vcl::TBitmap target;
        target.SetSize(8, 8);
        target.Canvas()->StretchDraw(vcl::TRect{0, 0, 8, 8}, &graphic);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (DeclaresHugePicture(data, size))
        return 0;
    Load<vcl::TPNGImage>(data, size);
    Load<vcl::TGIFImage>(data, size);
    Load<vcl::TIcon>(data, size);
    Refusable([&] {
        vcl::TMemoryStream stream;
        fuzz::LoadInput(stream, data, size);
        vcl::TPicture picture;
        picture.ReadData(stream);
    });
    return 0;
}
