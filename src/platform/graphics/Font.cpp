/*
 * Keeps two views of one font in step: the separate properties and the GDI handle made from them.
 * Setters that alter the shape go through PropertyChanged, which drops the handle, and Handle
 * builds it again when next asked. SetHandle works the other way and reads the properties out of a
 * given font. The height is the stored measure; Size is computed from it through FPixelsPerInch.
 */
#include "platform/graphics/Font.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/text/MathUtil.h"

namespace vcl {

const TEnumInfo& FontPitchTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TFontPitch"),
                                {QStringLiteral("fpDefault"), QStringLiteral("fpVariable"), QStringLiteral("fpFixed")}};
    return info;
}

const TEnumInfo& FontStyleTypeInfo()
{
    static const TEnumInfo info{QStringLiteral("TFontStyle"),
                                {QStringLiteral("fsBold"), QStringLiteral("fsItalic"), QStringLiteral("fsUnderline"),
                                 QStringLiteral("fsStrikeOut")}};
    return info;
}

const TClassInfo& TFont::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TFont>, QStringLiteral("TFont"), [](auto& p) {
        p.Integer(QStringLiteral("Charset"), &TFont::Charset, &TFont::SetCharset, &CharsetIdents());
        p.Integer(QStringLiteral("Color"), &TFont::Color, &TFont::SetColor, &ColorIdents());
        p.Integer(QStringLiteral("Height"), &TFont::Height, &TFont::SetHeight);
        p.String(QStringLiteral("Name"), &TFont::Name, &TFont::SetName);
        p.Enumeration(QStringLiteral("Pitch"), FontPitchTypeInfo(), &TFont::Pitch, &TFont::SetPitch)
            .Default(static_cast<int>(TFontPitch::fpDefault));
        // Size follows from Height, so it is marked as not stored; writing both would record the
        // same fact twice.
        p.Integer(QStringLiteral("Size"), &TFont::Size, &TFont::SetSize).Stored(false);
        p.Set(QStringLiteral("Style"), FontStyleTypeInfo(), &TFont::Style, &TFont::SetStyle);
    });
    return info;
}

TFont::TFont()
    : FCharset(SHIFTJIS_CHARSET), FColor(clWindowText), FName(QStringLiteral("ＭＳ Ｐゴシック")),
      FPixelsPerInch(ScreenLogPixels())
{
    // At 96 pixels per inch this gives -12; the minus sign makes it a character height instead of
    // a cell height.
    FHeight = -MulDiv(9, FPixelsPerInch, 72);
}

void TFont::Assign(const TPersistent* source)
{
    const auto* font = dynamic_cast<const TFont*>(source);
    if (!font) {
        TGraphicsObject::Assign(source);
        return;
    }
    FCharset = font->FCharset;
    FColor = font->FColor;
    FHeight = font->FHeight;
    FName = font->FName;
    FPitch = font->FPitch;
    FStyle = font->FStyle;
    FHandle = font->FHandle;
    // FPixelsPerInch stays that of this font. A source of height -12 at 96 has Size 9, which
    // becomes -15 at 120; the handle copied above belongs to the old height and has to go.
    if (FPixelsPerInch != font->FPixelsPerInch) {
        FHeight = -MulDiv(font->Size(), FPixelsPerInch, 72);
        FHandle.reset();
    }
    Changed();
}

void TFont::PropertyChanged()
{
    // The handle goes before Changed runs, so code reached from there cannot pick up the old font.
    FHandle.reset();
    Changed();
}

void TFont::SetCharset(TFontCharset value)
{
    if (FCharset == value)
        return;
    FCharset = value;
    PropertyChanged();
}

void TFont::SetColor(TColor value)
{
    if (FColor == value)
        return;
    FColor = value;
    // The colour is no part of the TLogFont that Handle fills, so the handle stays valid.
    Changed();
}

void TFont::SetHeight(int value)
{
    if (FHeight == value)
        return;
    FHeight = value;
    PropertyChanged();
}

void TFont::SetName(const QString& value)
{
    if (value.isEmpty() || FName == value)
        return;
    FName = value;
    PropertyChanged();
}

void TFont::SetPitch(TFontPitch value)
{
    if (FPitch == value)
        return;
    FPitch = value;
    PropertyChanged();
}

int TFont::Size() const
{
    // A positive height, which counts the whole cell, comes out as a negative size: 16 at 96
    // pixels per inch gives -12.
    return -MulDiv(FHeight, 72, FPixelsPerInch);
}

void TFont::SetSize(int value)
{
    // Heights are whole pixels: 10 points at 96 pixels per inch are 13.33, stored as -13, and Size
    // turns that back into 9.75, rounded to 10.
    SetHeight(-MulDiv(value, FPixelsPerInch, 72));
}

void TFont::SetStyle(TFontStyles value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    PropertyChanged();
}

HFONT TFont::Handle() const
{
    // Built on demand in a const method, hence the mutable FHandle. Only two weights come out of
    // here: a font of weight 900 given to SetHandle is remade as FW_BOLD once a setter has dropped
    // its handle.
    if (!FHandle) {
        TLogFont lf;
        lf.lfHeight = FHeight;
        lf.lfWeight = FStyle.Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = FStyle.Contains(TFontStyle::fsItalic);
        lf.lfUnderline = FStyle.Contains(TFontStyle::fsUnderline);
        lf.lfStrikeOut = FStyle.Contains(TFontStyle::fsStrikeOut);
        lf.lfCharSet = FCharset;
        lf.lfFaceName = FName;
        lf.lfPitchAndFamily = FPitch == TFontPitch::fpFixed      ? FIXED_PITCH
                              : FPitch == TFontPitch::fpVariable ? VARIABLE_PITCH
                                                                 : DEFAULT_PITCH;
        FHandle = CreateFontIndirect(lf);
    }
    return FHandle;
}

void TFont::SetHandle(const HFONT& font)
{
    if (!font || font == FHandle)
        return;
    const TLogFont& lf = font->LogFont;
    FHandle = font;
    FHeight = lf.lfHeight;
    if (!lf.lfFaceName.isEmpty())
        FName = lf.lfFaceName;
    FCharset = lf.lfCharSet;
    // The low two bits hold the pitch; the higher ones give the font family and are ignored.
    const uint8_t pitch = lf.lfPitchAndFamily & 3;
    FPitch = pitch == FIXED_PITCH ? TFontPitch::fpFixed : pitch == VARIABLE_PITCH ? TFontPitch::fpVariable : TFontPitch::fpDefault;
    TFontStyles style;
    // TRealizedFont uses the same threshold, so a weight of 600 counts as bold in both places.
    if (lf.lfWeight >= 600)
        style.Include(TFontStyle::fsBold);
    if (lf.lfItalic)
        style.Include(TFontStyle::fsItalic);
    if (lf.lfUnderline)
        style.Include(TFontStyle::fsUnderline);
    if (lf.lfStrikeOut)
        style.Include(TFontStyle::fsStrikeOut);
    FStyle = style;
    // Not PropertyChanged, which would throw away the handle just taken.
    Changed();
}

} // namespace vcl
