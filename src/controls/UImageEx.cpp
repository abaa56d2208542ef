#include "controls/UImageEx.h"

#include "foundation/UGeometry.h"
#include "imaging/UImagePack.h"

#include "platform/core/ClassRegistry.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool ImageExRegistered = [] {
    vcl::RegisterClass(TImageEx::StaticClassInfo());
    return true;
}();

} // namespace

const vcl::TClassInfo& TImageEx::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TImageEx>, QStringLiteral("TImageEx"), [](auto& p) {
        p.Integer(QStringLiteral("ImageIndex"), &TImageEx::ImageIndex, &TImageEx::SetImageIndex).NoDefault();
        p.Boolean(QStringLiteral("AutoSize"), &TImageEx::AutoSize, &TImageEx::SetAutoSize).Default(0);
        p.Boolean(QStringLiteral("KeepRatio"), &TImageEx::KeepRatio, &TImageEx::SetKeepRatio).Default(1);
    });
    return info;
}

TImageEx::TImageEx(vcl::TComponent* owner) : TBitmapControl(owner) {}

void TImageEx::SetImageIndex(int value)
{
    if (value == FImageIndex)
        return;
    FImageIndex = value;
    ImagePackChanged();
}

void TImageEx::SetAutoSize(bool value)
{
    if (value == FAutoSize)
        return;
    FAutoSize = value;
    UpdateSize();
}

void TImageEx::SetKeepRatio(bool value)
{
    if (value == FKeepRatio)
        return;
    FKeepRatio = value;
    update();
}

void TImageEx::UpdateSize()
{
    TImagePack* pack = ImagePack();
    if (!FAutoSize || ComponentState().Contains(vcl::TComponentStateFlag::csLoading) || !pack ||
        pack->InvalidIndex(FImageIndex))
        return;
    resize(pack->GetImageWidth(FImageIndex), pack->GetImageHeight(FImageIndex));
}

void TImageEx::ImagePackChanged()
{
    update();
    UpdateSize();
}

void TImageEx::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.SetBrush(Brush());
    const vcl::TRect client = ClientRect();
    const vcl::HDC dc = canvas.SourceHandle();
    TImagePack* pack = ImagePack();
    if (pack && !pack->InvalidIndex(FImageIndex)) {
        const int width = pack->GetImageWidth(FImageIndex);
        const int height = pack->GetImageHeight(FImageIndex);
        vcl::TRect image = client;
        // an image without extent has no aspect to keep
        if (FKeepRatio && width > 0 && height > 0)
            image = CenterFitRect(vcl::TRect{0, 0, width, height}, client);
        if (vcl::RectVisible(dc, image)) {
            pack->StretchDraw(canvas, image, FImageIndex);
            vcl::ExcludeClipRect(dc, image.Left, image.Top, image.Right, image.Bottom);
        }
    }
    if (vcl::RectVisible(dc, client))
        canvas.FillRect(client);
}
