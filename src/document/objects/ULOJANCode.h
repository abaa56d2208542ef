#pragma once
// TLOJANCode: the layout object holding a JAN code (EAN-13 or EAN-8), drawn black on
// white in its frame, turned by an angle about the frame's centre, with the digits in
// its font (whose colour is the object's line colour) and optionally a frame.

#include "document/objects/ULORectBase.h"
#include "document/text/USimpleText.h"

#include "imaging/UColorFill.h"
#include "imaging/UTransformer.h"

#include <QString>

#include <memory>

class TLOJANCode : public TLORectBase, public IDORotate, public IDOFont, public IDOLineColor {
    VCL_CLASS(TLOJANCode, TLORectBase)

    // 30 mm x 10 mm, unturned, with the digits and without a frame.
    explicit TLOJANCode(vcl::TComponent* owner);
    ~TLOJANCode() override;

    // The rotation, font and line colour capabilities.
    bool GetInterface(const vcl::TGUID& iid, void** out) override;

    int Angle() const { return FRotator->Angle(); }
    // A different value is kept as it is (no normalisation).
    void SetAngle(int value) override;
    const QString& JANCode() const { return FJANCode; }
    void SetJANCode(const QString& value);
    bool HasJANCode() const { return !FJANCode.isEmpty(); }
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* value) override { FFont->Assign(value); }
    bool ShowNumber() const { return FShowNumber; }
    void SetShowNumber(bool value);
    bool ShowFrame() const { return FShowFrame; }
    void SetShowFrame(bool value);

    // The frame turned about its centre.
    bool HitTest(const vcl::TPoint& logPoint) override;
    void GetEncloseBounds(vcl::TRect& rect) override;
    // Turned: each side scaled by the ratio of the wanted to the enclosing size.
    void SetEncloseSize(int width, int height) override;
    void DrawOutline(vcl::TCanvas& canvas) override;
    // Inherited, then the rotation centre follows the frame's centre.
    void SetLogRect(const vcl::TRect& r) override;

    int GetAngle() override { return Angle(); }
    vcl::TFont* GetFont() override { return Font(); }
    // A TColorSpec holding the digits' colour (the font's).
    TColorSpec* GetColor() override;
    void SetColor(TColorSpec* value) override;

protected:
    // The rectangle base's copy, then the angle, code, font and both switches.
    void AssignTo(vcl::TPersistent* dest) const override;
    void Paint() override;

private:
    // The frame's corners turned, as a winding polygon region.
    vcl::HRGN TurnedFrameRegion() const;
    void Changed();

    std::unique_ptr<TRotator> FRotator;
    QString FJANCode;
    std::unique_ptr<TPointBasedFont> FFont;
    bool FShowNumber = true;
    bool FShowFrame = false;
    std::unique_ptr<TColorSpec> FColorSpec;
};
