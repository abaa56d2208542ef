/*
 * Paints a millimetre ruler with ticks of three kinds, optional numbers and a plain or gradient
 * background. Paint drives the rest: it sets the font, has DrawBackground fill the control, then
 * walks along the length, turning millimetres into pixels with MillimetresToPixels and drawing
 * through DrawTick. Kind decides which axis the length runs on. The gradient bitmap is built on
 * first use and kept until SetKind or SetEndColor drops it.
 */
#include "controls/URuler.h"

#include "imaging/UScaler.h"

#include "platform/core/ClassRegistry.h"
#include "platform/text/MathUtil.h"

namespace {

// Forms read these controls from their streams.
[[maybe_unused]] const bool RulerRegistered = [] {
    vcl::RegisterClass(TRuler::StaticClassInfo());
    return true;
}();

// Logical units: tenths of a millimetre.
constexpr int UnitsPerInch = 254;
constexpr int UnitsPerMillimetre = 10;
constexpr int GradientSteps = 256;

uint8_t Blend(uint8_t from, uint8_t to, int step)
{
    // The difference may be negative: 200 to 100 at step 128 gives 200 - 50 = 150. The last step
    // is 255 of 256, so the end may fall just short: 0 to 255 stops at 254.
    return static_cast<uint8_t>(from + vcl::MulDiv(to - from, step, GradientSteps));
}

} // namespace

const vcl::TEnumInfo& RulerKindTypeInfo()
{
    static const vcl::TEnumInfo info{QStringLiteral("TRulerKind"),
                                     {QStringLiteral("rkHorizontal"), QStringLiteral("rkVertical")}};
    return info;
}

const vcl::TClassInfo& TRuler::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TRuler>, QStringLiteral("TRuler"), [](auto& p) {
        p.Integer(QStringLiteral("Scale"), &TRuler::Scale, &TRuler::SetScale).Default(100);
        p.Boolean(QStringLiteral("PrintNum"), &TRuler::PrintNum, &TRuler::SetPrintNum).Default(1);
        p.Integer(QStringLiteral("Percentage5"), &TRuler::Percentage5, &TRuler::SetPercentage5).Default(100);
        p.Integer(QStringLiteral("Percentage1"), &TRuler::Percentage1, &TRuler::SetPercentage1).Default(75);
        p.Enumeration(QStringLiteral("Kind"), RulerKindTypeInfo(), &TRuler::Kind, &TRuler::SetKind)
            .Default(static_cast<int64_t>(TRulerKind::rkHorizontal));
        p.Integer(QStringLiteral("RulerOffset"), &TRuler::RulerOffset, &TRuler::SetRulerOffset).Default(0);
        p.Integer(QStringLiteral("RulerLength"), &TRuler::RulerLength, &TRuler::SetRulerLength).Default(10);
        p.Integer(QStringLiteral("EndColor"), &TRuler::EndColor, &TRuler::SetEndColor, &vcl::ColorIdents())
            .Default(vcl::clBtnFace);
        for (auto [name, get, set] : {std::tuple{"LineColor10", &TRuler::LineColor10, &TRuler::SetLineColor10},
                                      std::tuple{"LineColor5", &TRuler::LineColor5, &TRuler::SetLineColor5},
                                      std::tuple{"LineColor", &TRuler::LineColor, &TRuler::SetLineColor},
                                      std::tuple{"LineColorBase", &TRuler::LineColorBase, &TRuler::SetLineColorBase}})
            p.Integer(QString::fromLatin1(name), get, set, &vcl::ColorIdents()).Default(vcl::clBlack);
        p.Integer(QStringLiteral("Color"), &TRuler::Color, &TRuler::SetColor, &vcl::ColorIdents())
            .Default(vcl::clWindow);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TRuler::Font, &TRuler::SetFont);
        p.Boolean(QStringLiteral("ParentColor"), &TRuler::ParentColor, &TRuler::SetParentColor).Default(1);
    });
    return info;
}

TRuler::TRuler(vcl::TComponent* owner) : TOriginalControl(owner), FFont(std::make_unique<vcl::TFont>())
{
    resize(32, 32);
    // Qt then does not erase the background, so Paint has to cover the whole client area, which
    // DrawBackground does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Repaints when the font object is edited in place, without a call of SetFont.
    FFont->OnChange = [this](vcl::TObject*) { update(); };
}

TRuler::~TRuler()
{
    DestroyComponents();
}

void TRuler::SetKind(TRulerKind value)
{
    if (value == FKind)
        return;
    FKind = value;
    FGradient.reset(); // its lines run the other way
    update();
}

void TRuler::SetEndColor(vcl::TColor value)
{
    if (value == FEndColor)
        return;
    FEndColor = value;
    FGradient.reset();
    update();
}

int TRuler::MillimetresToPixels(int millimetres)
{
    TScaler scaler;
    scaler.SetScale(FScale);
    scaler.SetUnitDPI(UnitsPerInch);
    // Both coordinates get the same length and the one on the ruler's axis is returned, as the two
    // resolutions can differ. 127 millimetres become 1270 units, which is 5 inches.
    const vcl::TPoint p =
        scaler.LogToDev(*Canvas(), vcl::TPoint{millimetres * UnitsPerMillimetre, millimetres * UnitsPerMillimetre});
    return FKind == TRulerKind::rkHorizontal ? p.X : p.Y;
}

int TRuler::TickStep()
{
    // At 2 pixels or less per millimetre the ticks would run together, so every second one is left
    // out. Step 2 still meets the tens, but no odd multiple of five.
    return MillimetresToPixels(1) <= 2 ? 2 : 1;
}

vcl::TBitmap& TRuler::Gradient()
{
    // Kept between paints, so whatever changes Kind or either colour must reset it.
    if (FGradient)
        return *FGradient;
    FGradient = std::make_unique<vcl::TBitmap>();
    FGradient->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // The size is fixed whatever the control measures; DrawBackground stretches the bitmap, so a
    // resize needs no new one.
    FGradient->SetSize(GradientSteps, GradientSteps);
    const vcl::TColor from = vcl::ColorToRGB(Color());
    const vcl::TColor to = vcl::ColorToRGB(FEndColor);
    for (int y = 0; y < GradientSteps; ++y) {
        uint8_t* row = FGradient->ScanLine(y);
        for (int x = 0; x < GradientSteps; ++x) {
            const int step = FKind == TRulerKind::rkHorizontal ? x : y;
            // Rows of pf24bit hold blue, green and red in that order, three bytes to a pixel.
            row[3 * x] = Blend(vcl::GetBValue(from), vcl::GetBValue(to), step);
            row[3 * x + 1] = Blend(vcl::GetGValue(from), vcl::GetGValue(to), step);
            row[3 * x + 2] = Blend(vcl::GetRValue(from), vcl::GetRValue(to), step);
        }
    }
    return *FGradient;
}

void TRuler::DrawBackground(vcl::TCanvas& canvas)
{
    if (Color() == FEndColor) {
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(Color());
        canvas.FillRect(ClientRect());
    } else {
        canvas.StretchDraw(ClientRect(), &Gradient());
    }
}

void TRuler::DrawTick(vcl::TCanvas& canvas, int position, int start)
{
    // Position runs along the ruler and start across it. The tick ends at the bottom or right
    // edge, so a larger start makes a shorter tick.
    const int depth = FKind == TRulerKind::rkHorizontal ? Height() : Width();
    if (FKind == TRulerKind::rkHorizontal) {
        canvas.MoveTo(position, start);
        canvas.LineTo(position, depth);
    } else {
        canvas.MoveTo(start, position);
        canvas.LineTo(depth, position);
    }
}

void TRuler::Paint()
{
    vcl::TCanvas& canvas = *Canvas();
    const bool horizontal = FKind == TRulerKind::rkHorizontal;
    canvas.SetFont(FFont.get());
    if (!horizontal) {
        // The angles are in tenths of a degree: 900 is a quarter turn anticlockwise, so the
        // numbers read upwards.
        vcl::TLogFont lf = canvas.Font()->Handle()->LogFont;
        lf.lfEscapement = 900;
        lf.lfOrientation = 900;
        canvas.Font()->SetHandle(vcl::CreateFontIndirect(lf));
    }
    DrawBackground(canvas);

    const int step = TickStep();
    const int end = MillimetresToPixels(FRulerLength);
    const int depth = horizontal ? Height() : Width();
    // The strip kept free for the numbers; without them it is 0 and the ticks at the tens span the
    // full depth.
    int numberSize = 0;
    if (FPrintNum)
        numberSize = horizontal ? canvas.TextHeight(QStringLiteral("0123456789")) : canvas.TextWidth(QStringLiteral("99"));
    // The percentages apply to the depth left beside the numbers. With depth 32 and a strip of 12,
    // 100 percent starts at 32 - 20 = 12 and 75 percent at 32 - 15 = 17.
    const int start5 = depth - vcl::MulDiv(depth - numberSize, FPercentage5, 100);
    const int start1 = depth - vcl::MulDiv(depth - numberSize, FPercentage1, 100);

    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetColor(FLineColorBase);
    // The two end marks cross the number strip as well. They come first, so the scale's ticks are
    // painted over them.
    DrawTick(canvas, FRulerOffset, 0);
    DrawTick(canvas, FRulerOffset + end, 0);

    // The exit is at the bottom, so the tick that reaches the end is still drawn: length 10 at
    // step 1 draws 0 to 10, and length 0 draws one tick. At step 2, length 15 ends with the tick
    // for 16.
    for (int m = 0;; m += step) {
        const int p = MillimetresToPixels(m);
        if (m % 10 == 0) {
            canvas.Pen()->SetColor(FLineColor10);
            canvas.Pen()->SetWidth(3);
            DrawTick(canvas, FRulerOffset + p, numberSize);
            // Back to 1 here, since the other two branches rely on a thin pen.
            canvas.Pen()->SetWidth(1);
            const QString number = QString::number(m);
            const int width = canvas.TextWidth(number);
            // A number is drawn only if it lies wholly between the ends, so 0 and the number at
            // the very end are left out: length 30 shows at most 10 and 20.
            if (FPrintNum && p - width / 2 > 0 && p + width / 2 < end) {
                // Rotated text runs upwards from its anchor, so the vertical ruler adds half the
                // width where the horizontal one subtracts it; both centre the number on its tick.
                if (horizontal)
                    canvas.TextOut(FRulerOffset + p - width / 2, 0, number);
                else
                    canvas.TextOut(0, FRulerOffset + p + width / 2, number);
            }
        } else if (m % 5 == 0) {
            canvas.Pen()->SetColor(FLineColor5);
            DrawTick(canvas, FRulerOffset + p, start5);
        } else {
            canvas.Pen()->SetColor(FLineColor);
            DrawTick(canvas, FRulerOffset + p, start1);
        }
        if (p >= end)
            break;
    }
}
