#pragma once
// The capabilities of draw objects. An editor asks an object for a capability by its
// identifier (GetCapability) and acts only when the object answers; it never tests
// the object's class. Each object class answers what it carries in its GetInterface
// and hands the rest to its parent class, so a descendant may also refuse a
// capability its parent answers.
//
// Lengths and rectangles are logical units; angles whole degrees.

#include "platform/core/Interface.h"
#include "platform/core/Types.h"

class TColorSpec;
class TFaceInfo;

namespace vcl {
class TCanvas;
class TFont;
} // namespace vcl

// The enclosing rectangle of everything the object paints.
class IDOEncloseBounds : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{4B303A53-7027-11D1-A16E-0060976E9510}");
    virtual void MoveBy(int dx, int dy) = 0;
    // Makes the enclosing bounds Width x Height, keeping their top-left.
    virtual void SetEncloseSize(int width, int height) = 0;
    virtual void GetEncloseBounds(vcl::TRect& rect) = 0;
};

class IDORotate : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{14B4B450-7230-11D1-A177-0060976E9510}");
    virtual int GetAngle() = 0;
    virtual void SetAngle(int degrees) = 0;
};

// Turning of an object that must do more than store its angle (a bulged text turns
// about the centre of its enclosing bounds); the move ghost prefers it to SetAngle.
class IDORotateTo : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{0A0DDF9F-64E1-46C6-84D1-EEF3E000D18D}");
    virtual void RotateTo(int newAngle) = 0;
};

class IDOLine : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{9E37EE01-9488-11D2-9408-0060976E9510}");
    virtual void GetStartPoint(vcl::TPoint& p) = 0;
    virtual void SetStartPoint(const vcl::TPoint& p) = 0;
    virtual void GetEndPoint(vcl::TPoint& p) = 0;
    virtual void SetEndPoint(const vcl::TPoint& p) = 0;
};

class IDOCurve : public virtual IDOLine {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{705CB8D0-8E77-11D1-A1CC-0060976E9510}");
    virtual void BeginBulgeEdit() = 0;
    virtual void EndBulgeEdit() = 0;
    virtual void GetBulgePoint(vcl::TPoint& p) = 0;
    virtual void SetBulgePoint(const vcl::TPoint& p) = 0;
};

// A text laid along an arc: while BulgeSnap is set, a small bulge snaps the text straight.
class IDOBulgeSnap : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{6F1C2A4E-3B7D-4E59-9A08-5C2E71D4B3F6}");
    virtual void SetBulgeSnap(bool value) = 0;
};

class IDOBounds : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{CF484151-74BF-11D1-A181-0060976E9510}");
    virtual int GetLeft() = 0;
    virtual void SetLeft(int value) = 0;
    virtual int GetTop() = 0;
    virtual void SetTop(int value) = 0;
    virtual int GetWidth() = 0;
    virtual void SetWidth(int value) = 0;
    virtual int GetHeight() = 0;
    virtual void SetHeight(int value) = 0;
    // Whether resizing should keep the aspect ratio.
    virtual bool KeepAspect() = 0;
};

class IDOLogRect : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{B7EC5AD0-94E5-11D1-A1DF-0060976E9510}");
    virtual void GetLogRect(vcl::TRect& rect) = 0;
};

class IDOOutline : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{4B303A51-7027-11D1-A16E-0060976E9510}");
    virtual void DrawTo(vcl::TCanvas& canvas) = 0;
    // The outline path on a canvas in logical coordinates (drag ghosts draw it).
    virtual void DrawOutline(vcl::TCanvas& canvas) = 0;
};

class IDOBlend : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{D90DA153-766D-432A-B181-4694F94ABED2}");
    virtual void SetBlendShade(bool value) = 0;
    virtual bool GetBlendShade() = 0;
    // Percent, 100 opaque.
    virtual void SetBlendRatio(int percent) = 0;
    virtual int GetBlendRatio() = 0;
};

class IDOFillColor : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{405F7334-8D50-11D1-A1CA-0060976E9510}");
    virtual TColorSpec* GetFillColor() = 0;
    virtual void SetFillColor(TColorSpec* value) = 0;
    virtual bool GetNoFill() = 0;
    virtual void SetNoFill(bool value) = 0;
};

class IDOLineColor : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{405F7333-8D50-11D1-A1CA-0060976E9510}");
    virtual TColorSpec* GetColor() = 0;
    virtual void SetColor(TColorSpec* value) = 0;
};

class IDOAlign : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{405F7332-8D50-11D1-A1CA-0060976E9510}");
    virtual int GetAlign() = 0;
    virtual void SetAlign(int value) = 0;
};

class IDOFont : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{405F7331-8D50-11D1-A1CA-0060976E9510}");
    virtual vcl::TFont* GetFont() = 0;
    virtual void SetFont(vcl::TFont* value) = 0;
};

class IDOAutoSize : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{405F7330-8D50-11D1-A1CA-0060976E9510}");
    virtual bool GetAutoSize() = 0;
    virtual void SetAutoSize(bool value) = 0;
};

class IDOVertical : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{DA0A5EA0-8D74-11D1-A1CA-0060976E9510}");
    virtual bool GetVertical() = 0;
    virtual void SetVertical(bool value) = 0;
};

class IDOFeedAngle : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{5FA98FF7-4B5B-4ECB-8E35-71404A61DE83}");
    virtual int GetFeedAngle() = 0;
    virtual void SetFeedAngle(int value) = 0;
};

class IDOWizardInput : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{30EAB04F-B991-4260-BDF1-3EF623FEB949}");
    virtual bool GetwizInputEnable() = 0;
    virtual void SetwizInputEnable(bool value) = 0;
    virtual QString GetwizInputCaption() = 0;
    virtual void SetwizInputCaption(const QString& value) = 0;
};

class IDOFaceShape : public virtual vcl::IUnknown {
public:
    static constexpr vcl::TGUID IID = vcl::Guid("{94A6E450-4C8C-11D3-AD27-00500463098A}");
    virtual void SetFaceInfo(TFaceInfo* face) = 0;
    virtual TFaceInfo* GetFaceInfo() = 0;
};

// Capability I of Obj (any object or interface), or an empty reference.
template <class I, class T>
vcl::TIntf<I> GetCapability(T* obj)
{
    return vcl::Supports<I>(obj);
}
