#pragma once
// The standard draw-site commands that change objects in place: stacking order,
// selection, locking, printing on or off, writing direction, the property dialog and
// turning by an angle. TStandardDSA is their published base (the editing commands of
// UDSAEdit.h derive from it too).

#include "document/draw/UDSAction.h"

class TStandardDSA : public TDrawSiteActionBase {
    VCL_CLASS(TStandardDSA, TDrawSiteActionBase)

    using TDrawSiteActionBase::TDrawSiteActionBase;
};

// Each object to the front of its layer group, bottom-most first (keeps their order).
class TDSABringToFront : public TStandardDSA {
    VCL_CLASS(TDSABringToFront, TStandardDSA)

    explicit TDSABringToFront(vcl::TComponent* owner);
    void EachObject(TDrawSite* site, TDrawObject* obj) override;
};

// Each object to the back of its layer group, topmost first (keeps their order).
class TDSASendToBack : public TStandardDSA {
    VCL_CLASS(TDSASendToBack, TStandardDSA)

    explicit TDSASendToBack(vcl::TComponent* owner);
    void EachObject(TDrawSite* site, TDrawObject* obj) override;
};

// Selects every selectable object of the site.
class TDSASelectAll : public TStandardDSA {
    VCL_CLASS(TDSASelectAll, TStandardDSA)

    explicit TDSASelectAll(vcl::TComponent* owner);
    void MakeList(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;
};

// Locks the objects (Movable false) that are not locked yet.
class TDSALock : public TStandardDSA {
    VCL_CLASS(TDSALock, TStandardDSA)

    explicit TDSALock(vcl::TComponent* owner);
    void MakeList(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    // True locks, False unlocks.
    bool FLock = true;
};

class TDSAUnlock : public TDSALock {
    VCL_CLASS(TDSAUnlock, TDSALock)

    explicit TDSAUnlock(vcl::TComponent* owner);
};

// Sets DontPrint of the label objects whose DontPrint differs from the target value.
class TDSADontPrint : public TStandardDSA {
    VCL_CLASS(TDSADontPrint, TStandardDSA)

    explicit TDSADontPrint(vcl::TComponent* owner);
    void MakeList(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    bool FDontPrint = true;
};

class TDSADoPrint : public TDSADontPrint {
    VCL_CLASS(TDSADoPrint, TDSADontPrint)

    explicit TDSADoPrint(vcl::TComponent* owner);
};

// Sets the writing direction of the objects that have one and differ from the target value.
class TDSAVertText : public TStandardDSA {
    VCL_CLASS(TDSAVertText, TStandardDSA)

    explicit TDSAVertText(vcl::TComponent* owner);
    void MakeList(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

protected:
    bool FVertical = true;
};

class TDSAHorzText : public TDSAVertText {
    VCL_CLASS(TDSAHorzText, TDSAVertText)

    explicit TDSAHorzText(vcl::TComponent* owner);
};

// The property dialog of the one selected label object.
class TDSAEditProperty : public TStandardDSA {
    VCL_CLASS(TDSAEditProperty, TStandardDSA)

    explicit TDSAEditProperty(vcl::TComponent* owner);
    void EachObject(TDrawSite* site, TDrawObject* obj) override;
};

// Turns each object that can turn by OffsetAngle degrees; the object's setter
// normalises the angle.
class TDSAOffsetAngle : public TStandardDSA {
    VCL_CLASS(TDSAOffsetAngle, TStandardDSA)

    explicit TDSAOffsetAngle(vcl::TComponent* owner);
    void MakeList(TDrawSite* site) override;
    void EachObject(TDrawSite* site, TDrawObject* obj) override;

    int OffsetAngle() const { return FOffsetAngle; }
    void SetOffsetAngle(int value) { FOffsetAngle = value; }

private:
    int FOffsetAngle = 0;
};
