/*
 * Changes the objects of a draw site in place, with each command adding small hooks to the
 * inherited execution. Constructors set the action type and narrow or widen which objects are
 * considered. Several commands override MakeList to take the inherited list and remove the objects
 * that lack the property or already have the wanted value; EachObject then applies the change to
 * one object. Opposite commands share one implementation and differ in a protected flag that the
 * derived constructor flips.
 */
#include "document/draw/UDSAStandard.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/ULabelObject.h"

namespace {

const QString LabelObjectClassName = QStringLiteral("TLabelObject");

} // namespace

const vcl::TClassInfo& TStandardDSA::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TStandardDSA>, QStringLiteral("TStandardDSA"),
                                      [](auto& p) { PublishDrawSiteActionValues(p); });
    return info;
}

VCL_DEFINE_CLASS(TDSABringToFront, "TDSABringToFront")

TDSABringToFront::TDSABringToFront(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atLayer);
}

void TDSABringToFront::EachObject(TDrawSite*, TDrawObject* obj)
{
    obj->BringToFrontInLayer();
}

VCL_DEFINE_CLASS(TDSASendToBack, "TDSASendToBack")

TDSASendToBack::TDSASendToBack(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atLayer);
    // Front first keeps the relative order. With A below B, sending B back and then A leaves A
    // lowest and B above it; the other way round would swap them.
    SetFromFront(true);
}

void TDSASendToBack::EachObject(TDrawSite*, TDrawObject* obj)
{
    obj->SendToBackInLayer();
}

VCL_DEFINE_CLASS(TDSASelectAll, "TDSASelectAll")

TDSASelectAll::TDSASelectAll(vcl::TComponent* owner) : TStandardDSA(owner)
{
    // Objects that are not selected yet must be in the list as well, or there would be nothing to
    // add to the selection.
    SetSelectedOnly(false);
}

void TDSASelectAll::MakeList(TDrawSite* site)
{
    inherited::MakeList(site);
    RemoveObjects([](TDrawObject* obj) { return !obj->Selectable(); });
}

void TDSASelectAll::EachObject(TDrawSite*, TDrawObject* obj)
{
    obj->SetSelected(true);
}

VCL_DEFINE_CLASS(TDSALock, "TDSALock")

TDSALock::TDSALock(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atChange);
}

void TDSALock::MakeList(TDrawSite* site)
{
    inherited::MakeList(site);
    // Locked means Movable false, so equal values need a change and unequal ones do not. With
    // FLock true an object whose Movable is false is removed; with FLock false one whose Movable
    // is true is.
    RemoveObjects([this](TDrawObject* obj) { return obj->Movable() != FLock; });
}

void TDSALock::EachObject(TDrawSite*, TDrawObject* obj)
{
    obj->SetMovable(!FLock);
}

VCL_DEFINE_CLASS(TDSAUnlock, "TDSAUnlock")

TDSAUnlock::TDSAUnlock(vcl::TComponent* owner) : TDSALock(owner)
{
    // The inherited filter and setter read this flag, so flipping it reverses both together.
    FLock = false;
}

VCL_DEFINE_CLASS(TDSADontPrint, "TDSADontPrint")

TDSADontPrint::TDSADontPrint(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atChange);
    SetTargetClassName(LabelObjectClassName);
}

void TDSADontPrint::MakeList(TDrawSite* site)
{
    inherited::MakeList(site);
    RemoveObjects([this](TDrawObject* obj) {
        auto* label = dynamic_cast<TLabelObject*>(obj);
        // Objects of other classes go too, which EachObject relies on for its unchecked cast.
        return !label || label->DontPrint() == FDontPrint;
    });
}

void TDSADontPrint::EachObject(TDrawSite*, TDrawObject* obj)
{
    // Valid only for a list that went through MakeList, where everything but label objects was
    // removed.
    static_cast<TLabelObject*>(obj)->SetDontPrint(FDontPrint);
}

VCL_DEFINE_CLASS(TDSADoPrint, "TDSADoPrint")

TDSADoPrint::TDSADoPrint(vcl::TComponent* owner) : TDSADontPrint(owner)
{
    FDontPrint = false;
}

VCL_DEFINE_CLASS(TDSAVertText, "TDSAVertText")

TDSAVertText::TDSAVertText(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atChange);
}

void TDSAVertText::MakeList(TDrawSite* site)
{
    inherited::MakeList(site);
    RemoveObjects([this](TDrawObject* obj) {
        // The capability is null for objects without a writing direction; they are dropped
        // together with those that already have the wanted one.
        const vcl::TIntf<IDOVertical> vertical = GetCapability<IDOVertical>(obj);
        return !vertical || vertical->GetVertical() == FVertical;
    });
}

void TDSAVertText::EachObject(TDrawSite*, TDrawObject* obj)
{
    if (const vcl::TIntf<IDOVertical> vertical = GetCapability<IDOVertical>(obj))
        vertical->SetVertical(FVertical);
}

VCL_DEFINE_CLASS(TDSAHorzText, "TDSAHorzText")

TDSAHorzText::TDSAHorzText(vcl::TComponent* owner) : TDSAVertText(owner)
{
    FVertical = false;
}

VCL_DEFINE_CLASS(TDSAEditProperty, "TDSAEditProperty")

TDSAEditProperty::TDSAEditProperty(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atChange);
    SetTargetClassName(LabelObjectClassName);
    // The dialog edits a single object, so the command is not meant for a multiple selection.
    SetMultiSelect(false);
}

void TDSAEditProperty::EachObject(TDrawSite*, TDrawObject* obj)
{
    if (auto* label = dynamic_cast<TLabelObject*>(obj))
        label->Edit();
}

const vcl::TClassInfo& TDSAOffsetAngle::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDSAOffsetAngle>, QStringLiteral("TDSAOffsetAngle"),
                                      [](auto& p) {
                                          p.Integer(QStringLiteral("OffsetAngle"), &TDSAOffsetAngle::OffsetAngle,
                                                    &TDSAOffsetAngle::SetOffsetAngle);
                                      });
    return info;
}

TDSAOffsetAngle::TDSAOffsetAngle(vcl::TComponent* owner) : TStandardDSA(owner)
{
    SetActionType(TDSAUndoType::atChange);
}

void TDSAOffsetAngle::MakeList(TDrawSite* site)
{
    inherited::MakeList(site);
    // Only the presence of the capability counts here, as a turn is relative and there is no
    // target value to compare with.
    RemoveObjects([](TDrawObject* obj) { return !GetCapability<IDORotate>(obj); });
}

void TDSAOffsetAngle::EachObject(TDrawSite*, TDrawObject* obj)
{
    // The plain sum is passed on, so the setter must cope with values beyond a full turn: 300 plus
    // 270 arrives as 570.
    if (const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj))
        rotate->SetAngle(rotate->GetAngle() + FOffsetAngle);
}
