// The picture stream of TPictureEx: a class name, then that class's own data (for
// bitmaps a length and a BMP file, for JPEG images a length and JFIF data). Damaged
// input must raise an exception of the class library or give an empty picture; a
// picture that did load must save, load and save again to the same bytes.
// max_len: 4096

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Whether a BMP info header at Offset declares more pixels than a run can convert
// in its time limit under the sanitizers.
bool DeclaresHugePicture(const uint8_t* data, size_t size, size_t offset)
{
    if (size < offset + 12)
        return false;
    int32_t width, height;
    std::memcpy(&width, data + offset + 4, 4);
    std::memcpy(&height, data + offset + 8, 4);
    return std::abs(int64_t(width)) * std::abs(int64_t(height)) > (int64_t(1) << 20);
}

QByteArray Saved(const TPictureEx& picture)
{
    vcl::TMemoryStream stream;
    picture.SaveToStream(stream);
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = [] {
        InitializeSafetyBitmap();
        InitializeSafetyJPEGImage();
        return true;
    }();
    (void)registered;
    if (size == 0)
        return 0;
    // The BMP behind the name and the 4-byte length, with its 14-byte file header.
    const size_t bitmapInfo = 1 + size_t(data[0]) + 4 + 14;
    if (DeclaresHugePicture(data, size, bitmapInfo))
        return 0;

    TPictureEx picture;
    try {
        vcl::TMemoryStream stream;
        stream.WriteBuffer(data, static_cast<int32_t>(size));
        stream.SetPosition(0);
        picture.LoadFromStream(stream);
    } catch (const vcl::Exception&) {
        return 0;
    }
    if (!picture.Graphic() || picture.Graphic()->Empty())
        return 0;

    const QByteArray first = Saved(picture);
    TPictureEx copy;
    vcl::TMemoryStream stream;
    stream.WriteBuffer(first.constData(), static_cast<int32_t>(first.size()));
    stream.SetPosition(0);
    copy.LoadFromStream(stream);
    if (Saved(copy) != first)
        std::abort();
    return 0;
}
