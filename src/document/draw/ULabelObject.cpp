/*
 * Gives label objects their shared behaviour on top of the draw object: reference counting, change
 * notices, copying and mouse handling. Handles, ghosts and property editing are passed on to the
 * global DesignerList; while that is null, no handle or ghost is made and Edit answers false. The
 * property setters compare first, so an equal value sends no notice. GhostList is consulted too:
 * while it holds a ghost, hit tests fail. The pivot class at the end only sizes and paints a
 * handle.
 */
#include "document/draw/ULabelObject.h"

#include "document/draw/UDesigner.h"
#include "document/draw/UDrawSite.h"
#include "document/draw/UGhost.h"
#include "imaging/UCanvas.h"

#include <QDebug>

const vcl::TClassInfo& TLabelObject::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TLabelObject>, QStringLiteral("TLabelObject"), [](auto& p) {
        p.Boolean(QStringLiteral("DontPrint"), &TLabelObject::DontPrint, &TLabelObject::SetDontPrint);
        // The defaults given here equal the initial values of the fields, 100 and false; the two
        // places must change together.
        p.Integer(QStringLiteral("BlendRatio"), &TLabelObject::BlendRatio, &TLabelObject::SetBlendRatio).Default(100);
        p.Boolean(QStringLiteral("BlendShade"), &TLabelObject::BlendShade, &TLabelObject::SetBlendShade).Default(0);
    });
    return info;
}

VCL_DEFINE_CLASS(TLabelPivot, "TLabelPivot")

namespace {

// The site's own mouse-move handling, which it keeps protected.
struct TSiteMouseMove : TDrawSite {
    static void Call(TDrawSite* site, vcl::TShiftState shift, int x, int y)
    {
        // Naming the member through the derived struct grants access to the protected method,
        // while the pointer's type lets it be called on a plain TDrawSite. No object of this
        // struct is ever created.
        void (TDrawSite::*handler)(vcl::TShiftState, int, int) = &TSiteMouseMove::MouseMove;
        (site->*handler)(shift, x, y);
    }
};

} // namespace

TLabelObject::TLabelObject(vcl::TComponent* owner)
    : TDrawObject(owner)
{
    // The handler captures this object, so copying it to another object would make a double click
    // there edit this one.
    OnDblClick = [this](vcl::TObject* sender) { DblClickEdit(sender); };
}

int32_t TLabelObject::_AddRef()
{
    return ++FRefCount;
}

int32_t TLabelObject::_Release()
{
    const int32_t count = --FRefCount;
    if (count > 0)
        return count;
    // For an owned object, _AddRef gives 2 and its _Release gives 1; one more _Release reaches 0
    // and lands here, where the owner's reference is put back.
    if (Owner() != nullptr) {
        qCritical("%s: interface released once too often; its owner keeps it", qPrintable(ClassName()));
        FRefCount = 1;
        return 0;
    }
    // No member may be touched after this, so the result is a constant.
    delete this;
    return 0;
}

void TLabelObject::SetDontPrint(bool value)
{
    if (value == FDontPrint)
        return;
    FDontPrint = value;
    // Listeners already see the new value. No repaint is requested, as DrawTo heeds the flag only
    // on a printer canvas.
    ChangeNotify().Broadcast(this, NID_DontPrintChanged);
    NotifyChange();
}

void TLabelObject::BlendChanged()
{
    NotifyChange();
    Invalidate();
}

void TLabelObject::SetBlendShade(bool value)
{
    if (value == FBlendShade)
        return;
    FBlendShade = value;
    BlendChanged();
}

void TLabelObject::SetBlendRatio(int percent)
{
    if (percent == FBlendRatio)
        return;
    FBlendRatio = percent;
    BlendChanged();
}

bool TLabelObject::Edit()
{
    return DesignerList != nullptr && DesignerList->EditObject(this);
}

void TLabelObject::DblClickEdit(vcl::TObject*)
{
    if (!Edit())
        return;
    if (TDrawSite* site = Site(); site != nullptr && site->OnClearGhost)
        site->OnClearGhost(this);
}

void TLabelObject::SetMovable(bool value)
{
    if (value == Movable())
        return;
    // A listener that reads Movable() during this notice still gets the old value.
    NotifyChange();
    inherited::SetMovable(value);
}

void TLabelObject::CreatePivots()
{
    if (DesignerList != nullptr)
        DesignerList->CreatePivots(this);
}

void TLabelObject::CreateGhost(int pivotIndex)
{
    if (DesignerList != nullptr)
        DesignerList->CreateGhost(this, pivotIndex);
}

void TLabelObject::DrawTo(vcl::TCanvas& canvas)
{
    if (FDontPrint && IsPrinterCanvas(canvas))
        return;
    inherited::DrawTo(canvas);
}

void TLabelObject::AssignTo(vcl::TPersistent* dest) const
{
    inherited::AssignTo(dest);
    // A target of another class has received the inherited part by now and gets nothing more. The
    // values below go through the target's setters, so a changed one sends the target's own
    // notices.
    auto* target = dynamic_cast<TLabelObject*>(dest);
    if (target == nullptr)
        return;
    target->SetPopupMenu(PopupMenu());
    target->SetSelectable(Selectable());
    target->SetEnabled(Enabled());
    target->SetMovable(Movable());
    target->SetTag(Tag());
    target->SetHint(Hint());
    target->SetCursor(Cursor());
    target->SetDontPrint(FDontPrint);
    target->SetBlendShade(FBlendShade);
    target->SetBlendRatio(FBlendRatio);
}

bool TLabelObject::HitTestClient(const vcl::TPoint& clientPoint)
{
    if (GhostList != nullptr && GhostList->Count() > 0)
        return false;
    return inherited::HitTestClient(clientPoint);
}

void TLabelObject::MouseMove(vcl::TShiftState shift, int x, int y)
{
    // An object with Left 20 passes its x 5 on as 25. Without a site the move is dropped.
    if (TDrawSite* site = Site())
        TSiteMouseMove::Call(site, shift, x + Left(), y + Top());
}

TLabelPivot::TLabelPivot(TDrawObject* obj, vcl::TCursor cursor, int pivotIndex)
    : TPivot(obj, cursor, pivotIndex)
{
    SetSize(6);
}

void TLabelPivot::Paint()
{
    // A handle without an object is painted as immovable.
    const bool movable = Obj() != nullptr && Obj()->Movable();
    vcl::TCanvas& canvas = *Canvas();
    canvas.Pen()->SetMode(vcl::TPenMode::pmCopy);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(movable ? 0 : 1);
    canvas.Pen()->SetColor(movable ? vcl::clWhite : vcl::clBlack);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(movable ? vcl::clBlack : vcl::clWhite);
    canvas.Rectangle(0, 0, Width(), Height());
}
