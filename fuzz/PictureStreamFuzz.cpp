// The picture stream of TPictureEx: a class name, then that class's own data (for
// bitmaps a length and a BMP file, for JPEG images a length and JFIF data). Damaged
// input must raise an exception of the class library or give an empty picture; a
// picture that did load must save, load and save again to the same bytes.
// max_len: 4096

#include "FuzzSupport.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>

#include <cstdint>

namespace {

QByteArray Saved(const TPictureEx& picture)
{
    vcl::TMemoryStream stream;
    picture.SaveToStream(stream);
    return fuzz::BytesOf(stream);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitializeSafetyBitmap();
    InitializeSafetyJPEGImage();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The BMP behind the name and the 4-byte length, with its 14-byte file header.
    const size_t bitmapInfo = 1 + size_t(data[0]) + 4 + 14;
    if (fuzz::DeclaresHugeBitmap(data, size, bitmapInfo))
        return 0;

    TPictureEx picture;
    try {
        vcl::TMemoryStream stream;
        fuzz::LoadInput(stream, data, size);
        picture.LoadFromStream(stream);
    } catch (const vcl::Exception&) {
        return 0;
    }
    if (!picture.Graphic() || picture.Graphic()->Empty())
        return 0;

    const QByteArray first = Saved(picture);
    TPictureEx copy;
    vcl::TMemoryStream stream;
    fuzz::LoadInput(stream, first);
    copy.LoadFromStream(stream);
    fuzz::Require(Saved(copy) == first);
    return 0;
}
