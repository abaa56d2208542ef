#include "controls/UFillImage.h"

#include "imaging/UImagePack.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool FillImageRegistered = [] {
    vcl::RegisterClass(TFillImage::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TFillImage::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TFillImage>, QStringLiteral("TFillImage"), [](auto& p) {
        p.Integer(QStringLiteral("ImageIndex"), &TFillImage::ImageIndex, &TFillImage::SetImageIndex).NoDefault();
    });
    return info;
}

TFillImage::TFillImage(vcl::TComponent* owner) : TBitmapControl(owner) {}

void TFillImage::SetImageIndex(int value)
{
    if (value == FImageIndex)
        return;
    FImageIndex = value;
    ImagePackChanged();
}

void TFillImage::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    const vcl::TRect client = ClientRect();
    if (!ImagePack() || ImagePack()->InvalidIndex(FImageIndex)) {
        canvas.SetBrush(Brush());
        canvas.FillRect(client);
    } else if (vcl::RectVisible(canvas.SourceHandle(), client)) {
        ImagePack()->TileDraw(canvas, client, FImageIndex);
    }
}
