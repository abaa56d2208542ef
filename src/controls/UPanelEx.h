#pragma once
// TPanelEx: a painted panel with an outer bevel, a border and an inner bevel drawn from
// three configurable brushes, and a caption centred vertically in the rest.

#include "controls/UPaintPanel.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ControlTypes.h"

class TPanelEx : public TPaintPanel {
    Q_OBJECT
    VCL_CLASS(TPanelEx, TPaintPanel)

    explicit TPanelEx(vcl::TComponent* owner);
    ~TPanelEx() override;

    vcl::TBrush* HighlightBrush() const { return FHighlightBrush.get(); }
    void SetHighlightBrush(vcl::TBrush* brush) { FHighlightBrush->Assign(brush); }
    vcl::TBrush* ShadowBrush() const { return FShadowBrush.get(); }
    void SetShadowBrush(vcl::TBrush* brush) { FShadowBrush->Assign(brush); }
    vcl::TBrush* BorderBrush() const { return FBorderBrush.get(); }
    void SetBorderBrush(vcl::TBrush* brush) { FBorderBrush->Assign(brush); }
    vcl::TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(vcl::TAlignment value) { Change(FAlignment, value); }
    vcl::TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(vcl::TBevelCut value) { Change(FBevelInner, value); }
    vcl::TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(vcl::TBevelCut value) { Change(FBevelOuter, value); }
    vcl::TBevelWidth BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(vcl::TBevelWidth value) { Change(FBevelWidth, value); }
    vcl::TBorderWidth BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(vcl::TBorderWidth value) { Change(FBorderWidth, value); }
    // Stored and streamed; it does not change the painting.
    vcl::TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(vcl::TBorderStyle value) { FBorderStyle = value; }
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* font) { FFont->Assign(font); }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption) { Change(FCaption, caption); }

protected:
    void Paint() override;

private:
    template <class T>
    void Change(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        update();
    }
    // A frame of Width inside Rect: the top-left band with First, the bottom-right band with
    // Second; Rect shrinks by Width.
    void DrawFrame(vcl::TRect& rect, int width, vcl::TBrush& first, vcl::TBrush& second);
    void DrawBevel(vcl::TRect& rect, vcl::TBevelCut bevel);

    std::unique_ptr<TNoDefaultBrush> FHighlightBrush;
    std::unique_ptr<TNoDefaultBrush> FBorderBrush;
    std::unique_ptr<TNoDefaultBrush> FShadowBrush;
    vcl::TBevelCut FBevelInner = vcl::TBevelCut::bvNone;
    vcl::TBevelCut FBevelOuter = vcl::TBevelCut::bvRaised;
    vcl::TBevelWidth FBevelWidth = 1;
    vcl::TBorderWidth FBorderWidth = 0;
    vcl::TBorderStyle FBorderStyle = vcl::TBorderStyle::bsNone;
    vcl::TAlignment FAlignment = vcl::TAlignment::taCenter;
    std::unique_ptr<vcl::TFont> FFont;
    QString FCaption;
};
