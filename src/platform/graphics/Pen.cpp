/*
 * Keeps a pen's colour, mode, style and width and makes the matching GDI pen on first request. An
 * accepted change of colour, style or width drops the cached FHandle, and Handle rebuilds it from
 * the fields when next called. A pen given to SetHandle takes the cache's place, marked by
 * FCustomHandle, until such a change or an Assign from another pen.
 */
#include "platform/graphics/Pen.h"

#include "platform/graphics/RasterOps.h"

namespace vcl {

const TEnumInfo& PenStyleTypeInfo()
{
    // The names stand in the order of TPenStyle, whose ordinals serve as the stored default; keep
    // both in step.
    static const TEnumInfo info{QStringLiteral("TPenStyle"),
                                {QStringLiteral("psSolid"), QStringLiteral("psDash"), QStringLiteral("psDot"),
                                 QStringLiteral("psDashDot"), QStringLiteral("psDashDotDot"), QStringLiteral("psClear"),
                                 QStringLiteral("psInsideFrame")}};
    return info;
}

const TEnumInfo& PenModeTypeInfo()
{
    static const TEnumInfo info{
        QStringLiteral("TPenMode"),
        {QStringLiteral("pmBlack"), QStringLiteral("pmWhite"), QStringLiteral("pmNop"), QStringLiteral("pmNot"),
         QStringLiteral("pmCopy"), QStringLiteral("pmNotCopy"), QStringLiteral("pmMergePenNot"),
         QStringLiteral("pmMaskPenNot"), QStringLiteral("pmMergeNotPen"), QStringLiteral("pmMaskNotPen"),
         QStringLiteral("pmMerge"), QStringLiteral("pmNotMerge"), QStringLiteral("pmMask"), QStringLiteral("pmNotMask"),
         QStringLiteral("pmXor"), QStringLiteral("pmNotXor")}};
    return info;
}

int PenModeToRop2(TPenMode mode)
{
    // Indexed by the mode's ordinal, so the order must match TPenMode: pmCopy is 4 and picks
    // R2_COPYPEN.
    static const int rops[] = {R2_BLACK,      R2_WHITE,      R2_NOP,        R2_NOT,         R2_COPYPEN,   R2_NOTCOPYPEN,
                               R2_MERGEPENNOT, R2_MASKPENNOT, R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,  R2_NOTMERGEPEN,
                               R2_MASKPEN,    R2_NOTMASKPEN, R2_XORPEN,     R2_NOTXORPEN};
    return rops[static_cast<int>(mode)];
}

const TClassInfo& TPen::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TPen>, QStringLiteral("TPen"), [](auto& p) {
        p.Integer(QStringLiteral("Color"), &TPen::Color, &TPen::SetColor, &ColorIdents()).Default(clBlack);
        p.Enumeration(QStringLiteral("Mode"), PenModeTypeInfo(), &TPen::Mode, &TPen::SetMode)
            .Default(static_cast<int>(TPenMode::pmCopy));
        p.Enumeration(QStringLiteral("Style"), PenStyleTypeInfo(), &TPen::Style, &TPen::SetStyle)
            .Default(static_cast<int>(TPenStyle::psSolid));
        p.Integer(QStringLiteral("Width"), &TPen::Width, &TPen::SetWidth).Default(1);
    });
    return info;
}

void TPen::Assign(const TPersistent* source)
{
    const auto* pen = dynamic_cast<const TPen*>(source);
    if (!pen) {
        TGraphicsObject::Assign(source);
        return;
    }
    // Copies the fields directly instead of calling the setters: a custom handle survives and
    // Changed runs once.
    FColor = pen->FColor;
    FMode = pen->FMode;
    FStyle = pen->FStyle;
    FWidth = pen->FWidth;
    FHandle = pen->FHandle;
    FCustomHandle = pen->FCustomHandle;
    Changed();
}

void TPen::SetColor(TColor value)
{
    // With a custom handle even an equal value goes on, since the handle need not match FColor:
    // setting clBlack again replaces a red custom pen by a black one.
    if (FColor == value && !FCustomHandle)
        return;
    FColor = value;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

void TPen::SetMode(TPenMode value)
{
    if (FMode == value)
        return;
    // The mode is no part of the GDI pen, so the handle stays.
    FMode = value;
    Changed();
}

void TPen::SetStyle(TPenStyle value)
{
    if (FStyle == value && !FCustomHandle)
        return;
    FStyle = value;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

void TPen::SetWidth(int value)
{
    // Negative widths are ignored; 0 is accepted.
    if (value < 0 || (FWidth == value && !FCustomHandle))
        return;
    FWidth = value;
    FHandle.reset();
    FCustomHandle = false;
    Changed();
}

HPEN TPen::Handle() const
{
    // The ordinals of TPenStyle equal the GDI PS_ values, from psSolid as 0 to psInsideFrame as 6,
    // so the cast needs no table.
    if (!FHandle)
        FHandle = CreatePen(static_cast<uint32_t>(FStyle), FWidth, ColorToRGB(FColor));
    return FHandle;
}

void TPen::SetHandle(const HPEN& pen)
{
    if (!pen || pen == FHandle)
        return;
    // The property fields keep their former values and do not describe this pen.
    FHandle = pen;
    FCustomHandle = true;
    Changed();
}

} // namespace vcl
