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

void TileImagePack(vcl::TCanvas& canvas, const vcl::TRect& rect, TImagePack& pack, int index)
{
    const int width = pack.GetImageWidth(index);
    const int height = pack.GetImageHeight(index);
    if (width <= 0 || height <= 0)
        return;
    for (int top = rect.Top; top < rect.Bottom; top += height) {
        for (int left = rect.Left; left < rect.Right; left += width) {
            const vcl::TRect cell{left, top, left + width, top + height};
            if (vcl::RectVisible(canvas.SourceHandle(), cell))
                pack.StretchDraw(canvas, cell, index);
        }
    }
}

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
        TileImagePack(canvas, client, *ImagePack(), FImageIndex);
    }
}
