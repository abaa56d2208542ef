#pragma once
// TColorSpec: how an area is painted. A solid brush colour and brush style, a
// picture (stretched or tiled) with its own filter chain, or a multi-colour
// gradation. Layout objects publish one for each of their colours; every change,
// nested ones included, reaches the fill's listeners and OnChange once.

#include "imaging/UGradationColors.h"
#include "imaging/UImageData.h"
#include "imaging/URectGrad.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"

#include "platform/core/Events.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TBitmap;
class TCanvas;
class TGraphic;
}

enum class TColorSpecKind : uint8_t { cskSolid, cskBitmap, cskGradation };

const vcl::TEnumInfo& ColorSpecKindTypeInfo();

class TColorSpec : public vcl::TPersistent {
    VCL_CLASS(TColorSpec, vcl::TPersistent)

    // A black solid fill; gradation angle 270.
    TColorSpec();
    ~TColorSpec() override;

    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    IChangeNotify& ChangeNotify() { return FNotifier; }

    // The stored kind, except that a picture fill without a picture reads as solid.
    TColorSpecKind Kind() const;
    // Stores Value when it differs from the kind as read.
    void SetKind(TColorSpecKind value);
    vcl::TColor Color() const { return FColor; }
    void SetColor(vcl::TColor value);
    vcl::TBrushStyle Style() const { return FStyle; }
    void SetStyle(vcl::TBrushStyle value);
    bool Tile() const { return FTile; }
    void SetTile(bool value);
    // Tiled: every second row of tiles starts half a tile to the left.
    bool TileShift() const { return FTileShift; }
    void SetTileShift(bool value);
    TImageData* ImageData() const { return FImageData.get(); }
    void SetImageData(const TImageData* value);
    // The source picture as a safety bitmap (a graphic of another class gives way to
    // an empty one); setting replaces the source graphic.
    vcl::TBitmap* Bitmap() const;
    void SetBitmap(const vcl::TBitmap* value);
    rgGradationKind GradKind() const { return FGradKind; }
    void SetGradKind(rgGradationKind value);
    int32_t GradAngle() const { return FGradAngle; }
    void SetGradAngle(int32_t value);
    TGradationColors* GradColors() const { return FGradColors.get(); }
    void SetGradColors(const TGradationColors* value);
    rgGradationDir GradDir() const;
    // The kind and angle of Value, in one update.
    void SetGradDir(rgGradationDir value);
    int GradColNum() const { return FGradColors->GetCount(); }
    void SetGradColNum(int value) { FGradColors->SetCount(value); }
    // ERangeError at or beyond the colour count.
    vcl::TColor GradColor(int index) const { return FGradColors->GetColor(index); }
    // Ignored outside 0..count-1.
    void SetGradColor(int index, vcl::TColor value);

    // From another fill, in one update: kind, colour, style, picture, tiling, and the
    // gradation settings only when the result is a gradation.
    void Assign(const vcl::TPersistent* source) override;

    // A plain solid colour that the canvas's device shows exactly.
    bool IsPureColor(vcl::TCanvas& canvas) const;
    void Paint(vcl::TCanvas& canvas, const vcl::TRect& rect) { PaintEx(canvas, rect, false); }
    // Paints Rect; with Invert the fill is combined with the destination by XOR. The
    // canvas's copy mode, font, pen and brush are kept.
    void PaintEx(vcl::TCanvas& canvas, const vcl::TRect& rect, bool invert);
    // The preview of colour pickers: a check background under the fill, tiled pictures
    // reduced so that several tiles show.
    void PaintSample(vcl::TCanvas& canvas, const vcl::TRect& rect);

    // Called after every net change with the fill as Sender.
    vcl::TNotifyEvent OnChange;

private:
    void Changed() { FNotifier.Changed(); }
    void Notification(vcl::TObject* sender, const vcl::TGUID& id);
    void DoPaint(vcl::TCanvas& canvas, const vcl::TRect& rect, bool invert);
    // The white and grey 8 x 8 check board under previews, inside Rect.
    static void PaintCheckBackground(vcl::TCanvas& canvas, const vcl::TRect& rect);
    void PaintTiled(vcl::TCanvas& canvas, const vcl::TRect& rect, vcl::TGraphic& graphic) const;
    void PaintPreviewTiled(vcl::TCanvas& canvas, const vcl::TRect& rect);

    TChangeNotify FNotifier;
    TListener FListener;
    std::unique_ptr<TImageData> FImageData;
    std::unique_ptr<TGradationColors> FGradColors;
    TColorSpecKind FKind = TColorSpecKind::cskSolid;
    vcl::TColor FColor = vcl::clBlack;
    vcl::TBrushStyle FStyle = vcl::TBrushStyle::bsSolid;
    bool FTile = false;
    bool FTileShift = false;
    rgGradationKind FGradKind = rgGradationKind::rgkSimple;
    int32_t FGradAngle = 270;
};
