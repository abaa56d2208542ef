#pragma once
// TBrush: a brush as forms store it (published Color and Style with the class
// library's defaults), an optional pattern bitmap, and the GDI brush it selects.

#include "platform/graphics/Color.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/GraphicsObject.h"

namespace vcl {

class TBitmap;

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

const TEnumInfo& BrushStyleTypeInfo();

class TBrush : public TGraphicsObject {
    VCL_CLASS(TBrush, TGraphicsObject)

    void Assign(const TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    // A pattern brush from the bitmap (not owned; its pixels are taken when the
    // handle is made). Null returns to Color and Style.
    TBitmap* Bitmap() const { return FBitmap; }
    void SetBitmap(TBitmap* bitmap);

    HBRUSH Handle() const;
    void SetHandle(const HBRUSH& brush);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = TBrushStyle::bsSolid;
    TBitmap* FBitmap = nullptr;
    mutable HBRUSH FHandle;
    bool FCustomHandle = false;
};

} // namespace vcl
