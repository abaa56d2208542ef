#pragma once
// TPen: a pen as forms store it (published Color, Mode, Style, Width with the class
// library's defaults) and the GDI pen it selects.

#include "platform/graphics/Color.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/GraphicsObject.h"

namespace vcl {

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum class TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot,
    pmMergeNotPen, pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

const TEnumInfo& PenStyleTypeInfo();
const TEnumInfo& PenModeTypeInfo();
// The binary raster operation (R2_...) of a pen mode.
int PenModeToRop2(TPenMode mode);

class TPen : public TGraphicsObject {
    VCL_CLASS(TPen, TGraphicsObject)

    void Assign(const TPersistent* source) override;

    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    int Width() const { return FWidth; }
    void SetWidth(int value);

    // The GDI pen: made from the properties, or one given to SetHandle (for example
    // from ExtCreatePen) until a property changes.
    HPEN Handle() const;
    void SetHandle(const HPEN& pen);

private:
    TColor FColor = clBlack;
    TPenMode FMode = TPenMode::pmCopy;
    TPenStyle FStyle = TPenStyle::psSolid;
    int FWidth = 1;
    mutable HPEN FHandle;
    bool FCustomHandle = false;
};

} // namespace vcl
