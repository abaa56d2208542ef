#include "app/DMainPictureFormats.h"

#include "materials/UPhotoCD.h"

#include "platform/graphics/Graphic.h"
#include "platform/pictures/GIFImage.h"
#include "platform/pictures/PNGImage.h"
#include "platform/pictures/Picture.h"

VCL_DEFINE_CLASS(TBitmap, "TBitmap")

void RegisterPictureFormats()
{
    using vcl::TPicture;
    // Unregistering the platform class drops its descendants too, the safety bitmap
    // among them. Registering the safety bitmap again (older than TBitmap, so files
    // still load as TBitmap) keeps pictures stored under "TSafetyBitmap" readable.
    TPicture::UnregisterGraphicClass(&vcl::TBitmap::StaticClassInfo());
    RegisterPhotoCDFormat();
    TPicture::RegisterFileFormat(QStringLiteral("bmp"), QStringLiteral("Bitmaps"), &TSafetyBitmap::StaticClassInfo());
    TPicture::RegisterFileFormat(QStringLiteral("bmp"), QString(), &TBitmap::StaticClassInfo());
    TPicture::RegisterFileFormat(QStringLiteral("cbm"), QString(), &TBitmap::StaticClassInfo());
    TPicture::RegisterFileFormat(QStringLiteral("PNG"), QStringLiteral("Portable Network Graphics"),
                                 &vcl::TPNGImage::StaticClassInfo());
    TPicture::RegisterClipboardFormat(vcl::CF_DIB, &TBitmap::StaticClassInfo());
    TPicture::RegisterClipboardFormat(vcl::CF_BITMAP, &TBitmap::StaticClassInfo());
    vcl::TGIFImage::SetDefaultDrawOptions({});
}
