#pragma once
// TFont: a font as forms and documents store it (the class library's published
// properties, in their order and with their defaults), and the GDI font it selects.
// Height is in pixels at PixelsPerInch (negative: character height), Size in points.
// The default font of a Japanese system: "ＭＳ Ｐゴシック", 9 points, SHIFTJIS_CHARSET.

#include "platform/core/Set.h"
#include "platform/graphics/Charset.h"
#include "platform/graphics/Color.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/GraphicsObject.h"

namespace vcl {

enum class TFontPitch { fpDefault, fpVariable, fpFixed };
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

const TEnumInfo& FontPitchTypeInfo();
const TEnumInfo& FontStyleTypeInfo();

class TFont : public TGraphicsObject {
    VCL_CLASS(TFont, TGraphicsObject)

    TFont();

    // Copies the font of another TFont (its face, size, style, character set and
    // colour); a font at another PixelsPerInch keeps the point size.
    void Assign(const TPersistent* source) override;

    TFontCharset Charset() const { return FCharset; }
    void SetCharset(TFontCharset value);
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    QString Name() const { return FName; }
    void SetName(const QString& value);
    TFontPitch Pitch() const { return FPitch; }
    void SetPitch(TFontPitch value);
    // -MulDiv(Height, 72, PixelsPerInch).
    int Size() const;
    void SetSize(int value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value) { FPixelsPerInch = value; }

    // The GDI font: made from the properties, or the one given to SetHandle, whose
    // face, height, style, pitch and character set the properties then report.
    HFONT Handle() const;
    void SetHandle(const HFONT& font);
    bool HandleAllocated() const { return FHandle != nullptr; }

private:
    void PropertyChanged();

    TFontCharset FCharset;
    TColor FColor;
    int FHeight;
    QString FName;
    TFontPitch FPitch = TFontPitch::fpDefault;
    TFontStyles FStyle;
    int FPixelsPerInch;
    mutable HFONT FHandle;
};

} // namespace vcl
