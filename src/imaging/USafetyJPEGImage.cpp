/*
 * Draws JPEG images without firing their change event and registers the two safe classes in place
 * of the platform's. Registration is counted, so just the outermost pair of calls touches
 * TPicture's lists.
 */
#include "imaging/USafetyJPEGImage.h"

#include "imaging/UEventHold.h"

#include "platform/pictures/Picture.h"

VCL_DEFINE_CLASS(TSafetyJPEGImage, "TSafetyJPEGImage")
VCL_DEFINE_CLASS(TJPEGImage, "TJPEGImage")

namespace {

int RegistrationCount = 0;

} // namespace

void TSafetyJPEGImage::Draw(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    TEventHold hold(OnChange);
    inherited::Draw(canvas, rect);
}

void InitializeSafetyJPEGImage()
{
    if (RegistrationCount++ > 0)
        return;
    const QString description = QStringLiteral("JPEG Image");
    // Comes before the registrations because unregistering a class takes its descendants along,
    // and both safe classes descend from this one. FinalizeSafetyJPEGImage relies on the same
    // effect.
    vcl::TPicture::UnregisterGraphicClass(&vcl::TJPEGImage::StaticClassInfo());
    vcl::TPicture::RegisterFileFormat(QStringLiteral("JPG"), description, &::TJPEGImage::StaticClassInfo());
    vcl::TPicture::RegisterFileFormat(QStringLiteral("JPG"), description, &TSafetyJPEGImage::StaticClassInfo());
    vcl::TPicture::RegisterFileFormat(QStringLiteral("JPEG"), description, &TSafetyJPEGImage::StaticClassInfo());
}

void FinalizeSafetyJPEGImage()
{
    if (RegistrationCount == 0 || --RegistrationCount > 0)
        return;
    vcl::TPicture::UnregisterGraphicClass(&TSafetyJPEGImage::StaticClassInfo());
}
