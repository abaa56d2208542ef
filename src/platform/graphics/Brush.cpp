/*
 * Holds a brush as colour, style and optional pattern bitmap, and builds the matching GDI brush
 * the first time Handle is asked for one. The colour, style and bitmap setters drop that cached
 * brush and report the change, so the next Handle call rebuilds it from the current fields. A
 * brush given to SetHandle sits in the same cache until one of those setters drops it.
 */
#include "platform/graphics/Brush.h"

#include "platform/graphics/Bitmap.h"

namespace vcl {

const TEnumInfo& BrushStyleTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TBrushStyle"),
                                {QStringLiteral("bsSolid"), QStringLiteral("bsClear"), QStringLiteral("bsHorizontal"),
                                 QStringLiteral("bsVertical"), QStringLiteral("bsFDiagonal"),
                                 QStringLiteral("bsBDiagonal"), QStringLiteral("bsCross"),
                                 QStringLiteral("bsDiagCross")}};
    return info;
}

const TClassInfo& TBrush::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TBrush>, QStringLiteral("TBrush"), [](auto& p) {
        p.Integer(QStringLiteral("Color"), &TBrush::Color, &TBrush::SetColor, &ColorIdents()).Default(clWhite);
        p.Enumeration(QStringLiteral("Style"), BrushStyleTypeInfo(), &TBrush::Style, &TBrush::SetStyle)
            .Default(static_cast<int>(TBrushStyle::bsSolid));
    });
    return info;
}

void TBrush::Assign(const TPersistent* source)
{
    const auto* brush = dynamic_cast<const TBrush*>(source);
    if (!brush) {
        TGraphicsObject::Assign(source);
        return;
    }
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    // The bitmap stays shared: only its pointer is copied, so it must outlive both brushes.
    FBitmap = brush->FBitmap;
    FHandle = brush->FHandle;
    FCustomHandle = brush->FCustomHandle;
    Changed();
}

void TBrush::SetColor(TColor value)
{
    // On a clear brush even an unchanged colour goes through, because setting a colour turns the
    // brush solid.
    if (FColor == value && FStyle != TBrushStyle::bsClear && !FCustomHandle)
        return;
    FColor = value;
    if (FStyle == TBrushStyle::bsClear)
        FStyle = TBrushStyle::bsSolid;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

void TBrush::SetStyle(TBrushStyle value)
{
    if (FStyle == value && !FCustomHandle)
        return;
    FStyle = value;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

void TBrush::SetBitmap(TBitmap* bitmap)
{
    FBitmap = bitmap;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

HBRUSH TBrush::Handle() const
{
    if (!FHandle) {
        // A non-empty bitmap wins over style and colour. Hatch numbers count from bsHorizontal, so
        // bsCross gives 6 - 2 = 4.
        if (FBitmap && !FBitmap->Empty())
            FHandle = CreatePatternBrush(FBitmap->Handle());
        else if (FStyle == TBrushStyle::bsSolid)
            FHandle = CreateSolidBrush(ColorToRGB(FColor));
        else if (FStyle == TBrushStyle::bsClear)
            FHandle = GetStockBrush(TStockObject::NullBrush);
        else
            FHandle = CreateHatchBrush(static_cast<int>(FStyle) - static_cast<int>(TBrushStyle::bsHorizontal),
                                       ColorToRGB(FColor));
    }
    return FHandle;
}

void TBrush::SetHandle(const HBRUSH& brush)
{
    if (!brush || brush == FHandle)
        return;
    FHandle = brush;
    // The flag makes SetColor and SetStyle drop this brush even when their value equals the stored
    // one.
    FCustomHandle = true;
    Changed();
}

} // namespace vcl
