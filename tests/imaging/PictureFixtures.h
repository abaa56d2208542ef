#pragma once
// Pictures for the extended-picture tests: bitmaps of each class filled with the test
// picture, JPEG data compressed from it, byte helpers and the registrations of the
// safe picture classes for the length of a test.

#include "BmpFixtures.h"

#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include "platform/core/MemoryStream.h"

#include <QByteArray>

#include <memory>

inline QByteArray BytesOf(vcl::TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

inline void Fill(vcl::TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
}

// A bitmap of class T holding the test picture (24 bits per pixel).
template <class T>
std::unique_ptr<T> PictureBitmap(int width = 23, int height = 13)
{
    auto bitmap = std::make_unique<T>();
    vcl::TMemoryStream file;
    Fill(file, BuildBmp(TestPicture(width, height), TBmpLayout{}));
    bitmap->LoadFromStream(file);
    return bitmap;
}

// The JFIF data of the test picture.
inline QByteArray PictureJpegData(int width = 23, int height = 13)
{
    vcl::TJPEGImage jpeg;
    jpeg.Assign(PictureBitmap<vcl::TBitmap>(width, height).get());
    vcl::TMemoryStream stream;
    jpeg.SaveToStream(stream);
    return BytesOf(stream);
}

// A JPEG image of class T holding the test picture.
template <class T>
std::unique_ptr<T> PictureJpeg(int width = 23, int height = 13)
{
    auto jpeg = std::make_unique<T>();
    vcl::TMemoryStream stream;
    Fill(stream, PictureJpegData(width, height));
    jpeg->LoadFromStream(stream);
    return jpeg;
}

// The safe bitmap and JPEG registrations while the object lives.
class TSafeRegistrations {
public:
    TSafeRegistrations()
    {
        InitializeSafetyBitmap();
        InitializeSafetyJPEGImage();
    }
    ~TSafeRegistrations()
    {
        FinalizeSafetyJPEGImage();
        FinalizeSafetyBitmap();
    }
    TSafeRegistrations(const TSafeRegistrations&) = delete;
    TSafeRegistrations& operator=(const TSafeRegistrations&) = delete;
};
