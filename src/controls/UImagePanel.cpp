#include "controls/UImagePanel.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/text/MathUtil.h"

#include <QScopeGuard>

#include <cmath>

namespace {

// Bitmaps shown transparently drop this light grey (palette-relative).
constexpr vcl::TColor TransparentKey = 0x02F0F0F0;

} // namespace

const vcl::TClassInfo& TImagePanel::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TImagePanel>, QStringLiteral("TImagePanel"), [](auto& p) {
        p.template Object<vcl::TPicture>(QStringLiteral("Picture"), &TImagePanel::Picture, &TImagePanel::SetPicture);
        p.Boolean(QStringLiteral("Border"), &TImagePanel::Border, &TImagePanel::SetBorder).NoDefault();
        p.Integer(QStringLiteral("BorderColor"), &TImagePanel::BorderColor, &TImagePanel::SetBorderColor,
                  &vcl::ColorIdents())
            .NoDefault();
        p.Boolean(QStringLiteral("ImageBorder"), &TImagePanel::ImageBorder, &TImagePanel::SetImageBorder).NoDefault();
        p.Boolean(QStringLiteral("Transparent"), &TImagePanel::Transparent, &TImagePanel::SetTransparent).NoDefault();
    });
    return info;
}

vcl::TJPEGScale JPEGScaleFor(int fullWidth, int panelWidth)
{
    if (fullWidth >= 6 * panelWidth)
        return vcl::TJPEGScale::jsEighth;
    if (fullWidth >= 3 * panelWidth)
        return vcl::TJPEGScale::jsQuarter;
    if (fullWidth >= vcl::MulDiv(panelWidth, 3, 2))
        return vcl::TJPEGScale::jsHalf;
    return vcl::TJPEGScale::jsFullSize;
}

TImagePanel::TImagePanel(vcl::TComponent* owner) : TPaintPanel(owner), FPicture(std::make_unique<vcl::TPicture>())
{
    FPicture->OnChange = [this](vcl::TObject*) { PictureChanged(); };
}

TImagePanel::~TImagePanel()
{
    DestroyComponents();
}

void TImagePanel::SetBorder(bool value)
{
    if (value == FBorder)
        return;
    FBorder = value;
    CalcImageRect();
    update();
}

void TImagePanel::SetBorderColor(vcl::TColor value)
{
    if (value != FBorderColor) {
        FBorderColor = value;
        update();
    }
}

void TImagePanel::SetImageBorder(bool value)
{
    if (value == FImageBorder)
        return;
    FImageBorder = value;
    CalcImageRect();
    update();
}

void TImagePanel::SetTransparent(bool value)
{
    if (value != FTransparent) {
        FTransparent = value;
        update();
    }
}

void TImagePanel::resizeEvent(QResizeEvent* event)
{
    TPaintPanel::resizeEvent(event);
    CalcImageRect();
}

void TImagePanel::CalcImageRect()
{
    const vcl::TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty())
        return;
    const int frame = FBorder ? 2 : 0;
    const int available = Width() - frame;
    const int availableHeight = Height() - frame;
    int w = FPicture->Width();
    int h = FPicture->Height();
    if (w > 0 && h > 0) {
        const float fx = static_cast<float>(available) / static_cast<float>(w);
        const float fy = static_cast<float>(availableHeight) / static_cast<float>(h);
        if (fx >= fy) {
            w = static_cast<int>(std::nearbyint(fy * static_cast<float>(w)));
            h = availableHeight;
        } else {
            h = static_cast<int>(std::nearbyint(fx * static_cast<float>(h)));
            w = available;
        }
    }
    if ((available - w) % 2 != 0)
        ++w;
    if ((availableHeight - h) % 2 != 0)
        ++h;
    const int inset = FBorder ? 1 : 0;
    FImageRect.Left = (available - w) / 2 + inset;
    FImageRect.Top = (availableHeight - h) / 2 + inset;
    FImageRect.Right = FImageRect.Left + w;
    FImageRect.Bottom = FImageRect.Top + h;
}

void TImagePanel::PictureChanged()
{
    CalcImageRect();
    if (auto* jpeg = dynamic_cast<vcl::TJPEGImage*>(FPicture->Graphic())) {
        // Settings made here announce no second change.
        vcl::TNotifyEvent onChange = std::move(FPicture->OnChange);
        FPicture->OnChange = nullptr;
        const auto restore = qScopeGuard([&] { FPicture->OnChange = std::move(onChange); });
        jpeg->SetScale(JPEGScaleFor(jpeg->ImageWidth(), Width()));
        jpeg->SetPixelFormat(vcl::TJPEGPixelFormat::jf8Bit);
    }
    update();
}

void TImagePanel::PaintBackground()
{
    vcl::TCanvas& canvas = *Canvas();
    canvas.SetBrush(Brush());
    if (FBorder) {
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(FBorderColor);
        canvas.Rectangle(ClientRect());
    } else {
        canvas.FillRect(ClientRect());
    }
}

void TImagePanel::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    vcl::TGraphic* graphic = FPicture->Graphic();
    if (!graphic || graphic->Empty() || !vcl::RectVisible(canvas.Handle(), FImageRect)) {
        canvas.SetBrush(Brush());
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(FBorder ? FBorderColor : Brush()->Color());
        canvas.Rectangle(ClientRect());
        return;
    }
    {
        vcl::TNotifyEvent onChange = std::move(graphic->OnChange);
        graphic->OnChange = nullptr;
        const auto restore = qScopeGuard([&] { graphic->OnChange = std::move(onChange); });
        graphic->SetTransparent(FTransparent);
        if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic))
            bitmap->SetTransparentColor(TransparentKey);
    }
    if (graphic->Transparent())
        PaintBackground();
    canvas.StretchDraw(FImageRect, graphic);
    if (FImageBorder) {
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetWidth(1);
        canvas.Pen()->SetColor(FBorderColor);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas.Rectangle(FImageRect);
    }
    if (!graphic->Transparent()) {
        vcl::ExcludeClipRect(canvas.Handle(), FImageRect.Left, FImageRect.Top, FImageRect.Right, FImageRect.Bottom);
        PaintBackground();
    }
}
