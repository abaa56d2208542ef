#pragma once
// TRuler: the millimetre ruler beside the layout editor's draw site, at the editor's zoom.
// Millimetre 0 lies RulerOffset pixels from the ruler's start; ticks every millimetre
// (every two when a millimetre is two pixels or less), longer ones every 5 and 10, and
// the centimetre numbers between the ends. The background runs from Color to EndColor.

#include "controls/UOriginalControl.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Font.h"

#include <memory>

enum class TRulerKind { rkHorizontal, rkVertical };
const vcl::TEnumInfo& RulerKindTypeInfo();

class TRuler : public TOriginalControl {
    Q_OBJECT
    VCL_CLASS(TRuler, TOriginalControl)

    // 32 x 32, opaque.
    explicit TRuler(vcl::TComponent* owner);
    ~TRuler() override;

    // Zoom in percent.
    int Scale() const { return FScale; }
    void SetScale(int value) { SetAndRepaint(FScale, value); }
    bool PrintNum() const { return FPrintNum; }
    void SetPrintNum(bool value) { SetAndRepaint(FPrintNum, value); }
    // Tick lengths in percent of the depth below the numbers.
    int Percentage5() const { return FPercentage5; }
    void SetPercentage5(int value) { SetAndRepaint(FPercentage5, value); }
    int Percentage1() const { return FPercentage1; }
    void SetPercentage1(int value) { SetAndRepaint(FPercentage1, value); }
    TRulerKind Kind() const { return FKind; }
    void SetKind(TRulerKind value);
    int RulerOffset() const { return FRulerOffset; }
    void SetRulerOffset(int value) { SetAndRepaint(FRulerOffset, value); }
    // In millimetres.
    int RulerLength() const { return FRulerLength; }
    void SetRulerLength(int value) { SetAndRepaint(FRulerLength, value); }
    vcl::TColor EndColor() const { return FEndColor; }
    // Drops the cached gradient.
    void SetEndColor(vcl::TColor value);
    vcl::TColor LineColor10() const { return FLineColor10; }
    void SetLineColor10(vcl::TColor value) { SetAndRepaint(FLineColor10, value); }
    vcl::TColor LineColor5() const { return FLineColor5; }
    void SetLineColor5(vcl::TColor value) { SetAndRepaint(FLineColor5, value); }
    vcl::TColor LineColor() const { return FLineColor; }
    void SetLineColor(vcl::TColor value) { SetAndRepaint(FLineColor, value); }
    vcl::TColor LineColorBase() const { return FLineColorBase; }
    void SetLineColorBase(vcl::TColor value) { SetAndRepaint(FLineColorBase, value); }
    vcl::TFont* Font() const { return FFont.get(); }
    void SetFont(vcl::TFont* value) { FFont->Assign(value); }
    // Kept and streamed: the colour is the ruler's own.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool value) { FParentColor = value; }

    // Millimetres in pixels along the ruler, before RulerOffset.
    int MillimetresToPixels(int millimetres);
    // 1, or 2 when a millimetre is two pixels or less.
    int TickStep();

protected:
    void Paint() override;

private:
    // Built on first need from Color, kept until EndColor changes.
    vcl::TBitmap& Gradient();
    void DrawBackground(vcl::TCanvas& canvas);
    // A line across the ruler at Position from Start to the depth.
    void DrawTick(vcl::TCanvas& canvas, int position, int start);

    int FScale = 100;
    bool FPrintNum = true;
    int FPercentage5 = 100;
    int FPercentage1 = 75;
    TRulerKind FKind = TRulerKind::rkHorizontal;
    int FRulerOffset = 0;
    int FRulerLength = 10;
    vcl::TColor FEndColor = vcl::clBtnFace;
    std::unique_ptr<vcl::TBitmap> FGradient;
    vcl::TColor FLineColor10 = vcl::clBlack;
    vcl::TColor FLineColor5 = vcl::clBlack;
    vcl::TColor FLineColor = vcl::clBlack;
    vcl::TColor FLineColorBase = vcl::clBlack;
    std::unique_ptr<vcl::TFont> FFont;
    bool FParentColor = true;
};
