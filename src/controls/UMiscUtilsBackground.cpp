/*
 * Lays one image of a pack edge to edge over a rectangle, and wraps that in a control that fills
 * its parent behind the siblings. The control listens to its pack through a broadcaster, so
 * changed images lead to a repaint. When the pack is destroyed, the same channel clears the
 * pointer that painting reads.
 */
#include "controls/UMiscUtilsBackground.h"

#include "imaging/UImagePack.h"

#include "platform/graphics/Canvas.h"
#include "platform/graphics/Clipping.h"

VCL_DEFINE_CLASS(TFormBackground, "TFormBackground")

void TileImagePack(vcl::TCanvas& canvas, const vcl::TRect& rect, TImagePack& pack, int index)
{
    const int width = pack.GetImageWidth(index);
    const int height = pack.GetImageHeight(index);
    if (width <= 0 || height <= 0)
        return;
    // The size check above also keeps these loops finite, since a step of 0 would never reach the
    // edge. For a rectangle from 0 to 100 and an image 40 wide, cells start at 0, 40 and 80, and
    // the last one ends at 120.
    for (int top = rect.Top; top < rect.Bottom; top += height) {
        for (int left = rect.Left; left < rect.Right; left += width) {
            const vcl::TRect cell{left, top, left + width, top + height};
            if (vcl::RectVisible(canvas.SourceHandle(), cell))
                pack.StretchDraw(canvas, cell, index);
        }
    }
}

TFormBackground::TFormBackground(vcl::TComponent* owner, QWidget* parent)
    : TCustomControl(owner), FListener([this](vcl::TObject* sender, const vcl::TGUID& id) { ImagePackNotify(sender, id); })
{
    setParent(parent);
    lower();
    SetAlign(vcl::TAlign::alClient);
}

TFormBackground::~TFormBackground()
{
    // Passing null takes the detaching branch, so the pack does not keep a listener of a control
    // that is gone.
    SetImagePack(nullptr);
}

void TFormBackground::SetImagePack(TImagePack* pack)
{
    if (pack == FImagePack)
        return;
    if (FImagePack)
        FListener.Detach(vcl::Supports<IBroadcaster>(FImagePack).Get());
    FImagePack = pack;
    if (FImagePack)
        FListener.Attach(vcl::Supports<IBroadcaster>(FImagePack).Get());
    update();
}

void TFormBackground::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    const vcl::TRect client = ClientRect();
    if (!FImagePack || FImagePack->InvalidIndex(0)) {
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(client);
        return;
    }
    TileImagePack(canvas, client, *FImagePack, 0);
}

void TFormBackground::ImagePackNotify(vcl::TObject* sender, const vcl::TGUID& id)
{
    if (sender != FImagePack)
        return;
    if (id == NID_ImagePackChanged) {
        update();
    } else if (id == NID_Destroyed) {
        FImagePack = nullptr; // the broadcaster detaches its listeners itself
        update();
    }
}
