/*
 * Ties a control to one image pack through a listener. Setting a pack moves the listener over to
 * it; the pack's notices then repaint the control or, once the pack is destroyed, clear the
 * pointer. A newly set pack and changed images both go through ImagePackChanged, so a subclass can
 * react to either by overriding that one method.
 */
#include "controls/UBitmapControl.h"

#include "imaging/UImagePack.h"

const vcl::TClassInfo& TBitmapControl::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TBitmapControl>, QStringLiteral("TBitmapControl"),
                                      [](auto& p) {
                                          p.template Component<TImagePack>(QStringLiteral("ImagePack"),
                                                                           &TBitmapControl::ImagePack,
                                                                           &TBitmapControl::SetImagePack);
                                      });
    return info;
}

TBitmapControl::TBitmapControl(vcl::TComponent* owner)
    : TOriginalControl(owner),
      FListener([this](vcl::TObject* sender, const vcl::TGUID& id) { ImagePackNotify(sender, id); })
{
}

TBitmapControl::~TBitmapControl()
{
    if (FImagePack)
        FListener.Detach(vcl::Supports<IBroadcaster>(FImagePack).Get());
}

void TBitmapControl::SetImagePack(TImagePack* value)
{
    if (value == FImagePack)
        return;
    if (FImagePack)
        FListener.Detach(vcl::Supports<IBroadcaster>(FImagePack).Get());
    FImagePack = value;
    if (FImagePack)
        FListener.Attach(vcl::Supports<IBroadcaster>(FImagePack).Get());
    // Runs after the pointer is stored, so an override sees the new pack, or null when the pack
    // was taken away.
    ImagePackChanged();
}

void TBitmapControl::ImagePackChanged()
{
    update();
}

void TBitmapControl::ImagePackNotify(vcl::TObject* sender, const vcl::TGUID& id)
{
    // A notice from another sender must not clear or repaint for the pack in use.
    if (sender != FImagePack)
        return;
    if (id == NID_ImagePackChanged) {
        ImagePackChanged();
    } else if (id == NID_Destroyed) {
        FImagePack = nullptr; // the broadcaster detaches its listeners itself
        update();
    }
}
