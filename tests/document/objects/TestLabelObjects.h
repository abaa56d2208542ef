/*
 * Supplies two concrete classes over TLORectBase for tests that need a layout object with and
 * without the IDOBlend interface. On the first class a size change is routed through SetLogRect,
 * so moving and resizing both leave a note of the ratio in force. Each StaticClassInfo keeps a
 * single static description, built on first use, under the class's own name.
 */
#pragma once
// Test-only layout objects: a rectangle base that fills its rectangle, answers the blend
// capability and notes the blend ratio it had when its rectangle was set; and one that
// does not blend.

#include "document/objects/ULORectBase.h"

#include "platform/graphics/Canvas.h"

class TTestLORect : public TLORectBase {
    VCL_CLASS(TTestLORect, TLORectBase)

    explicit TTestLORect(vcl::TComponent* owner) : TLORectBase(owner) {}

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        // IDOBlend is tried first; whatever it does not answer goes on to the inherited query.
        return vcl::AnswerInterfaces<IDOBlend>(this, iid, out) || inherited::GetInterface(iid, out);
    }
    void SetEncloseSize(int width, int height) override
    {
        // Keeps the top left corner: {10, 20, 30, 40} sized to 100 by 50 becomes {10, 20, 110,
        // 70}.
        SetLogRect({LogRect().Left, LogRect().Top, LogRect().Left + width, LogRect().Top + height});
    }
    void DrawOutline(vcl::TCanvas& canvas) override
    {
        canvas.Rectangle(LogRect().Left, LogRect().Top, LogRect().Right, LogRect().Bottom);
    }
    void SetLogRect(const vcl::TRect& r) override
    {
        // Read before the base takes the rectangle, so the note holds the ratio as it stood on
        // arrival.
        BlendRatioAtSetLogRect = BlendRatio();
        TLORectBase::SetLogRect(r);
    }
    // Open for the tests.
    bool HitTestClient(const vcl::TPoint& clientPoint) override { return TLORectBase::HitTestClient(clientPoint); }

    // Stays -1 until SetLogRect runs; later calls overwrite it.
    int BlendRatioAtSetLogRect = -1;

protected:
    void Paint() override
    {
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clBlue);
        canvas.FillRect(LogRect());
    }
};

inline const vcl::TClassInfo& TTestLORect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTestLORect>, QStringLiteral("TTestLORect"), [](auto&) {});
    return info;
}

class TPlainLORect : public TLORectBase {
    VCL_CLASS(TPlainLORect, TLORectBase)

    explicit TPlainLORect(vcl::TComponent* owner) : TLORectBase(owner) {}
    // A size request leaves the rectangle as it was.
    void SetEncloseSize(int, int) override {}
    void DrawOutline(vcl::TCanvas&) override {}
};

inline const vcl::TClassInfo& TPlainLORect::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPlainLORect>, QStringLiteral("TPlainLORect"), [](auto&) {});
    return info;
}
