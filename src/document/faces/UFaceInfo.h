#pragma once
// The shape of one label face: its rectangle, outline, centre hole, bleed margin,
// corner rounding and purpose. A short-lived value object that the papers fill and
// the editor, the face and background objects, printing and previews read. It draws
// its outline, hole and cutting line and builds its clipping region. Lengths are
// logical units (0.1 mm).

#include "platform/core/Persistent.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"
#include "platform/graphics/Region.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace vcl {
class TCanvas;
}

// Stored by name in component streams.
enum class TFaceShape { fsRect, fsDoughnut, fsEllipse, fsRoundRect, fsRectCD, fsBarrelCD };
using TFaceShapes = vcl::TSet<TFaceShape>;
enum class TCenterShape { csEllipse, csBarrel };

const vcl::TEnumInfo& FaceShapeTypeInfo();
const vcl::TEnumInfo& CenterShapeTypeInfo();

inline constexpr int32_t DefaultCutCenter = 410;
inline constexpr int32_t DefaultRoundSize = 100;

class TFaceInfo : public vcl::TPersistent {
    VCL_CLASS(TFaceInfo, vcl::TPersistent)

    TFaceInfo() = default;

    // Every field from another face info; anything else fails with the assignment error.
    void Assign(const vcl::TPersistent* source) override;

    // FaceRect grown by FaceMargin on every side.
    void GetMarginRect(vcl::TRect& rect) const;
    // FaceRect := Rect shrunk by FaceMargin on every side.
    void SetMarginRect(const vcl::TRect& rect);
    // CutCenterWidth x CutCenterHeight centred in FaceRect (an odd remainder goes right and down).
    void GetHoleRect(vcl::TRect& rect) const;
    // The hole as printed: the bleed reaches into it, so it is shrunk by FaceMargin.
    void GetPrintHoleRect(vcl::TRect& rect) const;
    bool HasHole() const;
    bool HasRoundCorners() const;
    void SetHoleSize(int32_t n);
    // Shape and purpose from a face type number of the old stored form (0..7); other
    // numbers change nothing.
    void SetFaceType(int32_t n);

    // The outline over the margin rectangle and, with a hole, the hole over the printed
    // hole rectangle, with the canvas's pen and brush. AtOrigin moves both so that the
    // margin rectangle starts at 0,0; Cross adds a centre cross (100 units) on the
    // hole, or on the margin rectangle when there is none.
    void DrawFace(vcl::TCanvas& canvas, bool atOrigin, bool cross) const;
    // Where the sheet is cut when the print bleeds: nothing without a margin, else the
    // outline over FaceRect and the hole over the hole rectangle.
    void DrawCutLine(vcl::TCanvas& canvas, bool atOrigin) const;
    // The hole over the printed hole rectangle (AtOrigin moves that rectangle to 0,0).
    void DrawHole(vcl::TCanvas& canvas, bool atOrigin) const;
    // The outline over the margin rectangle as a region, less the printed hole when
    // WithHole is set and the shape has one. With a canvas the region is in its device
    // units; without one in logical units.
    vcl::HRGN CreateRegion(vcl::TCanvas* canvas, bool withHole) const;

    // The shape names in shape order, as comma text.
    static QString GetShapeNames();

    vcl::TRect FaceRect;
    int32_t CutCenterWidth = DefaultCutCenter;
    int32_t CutCenterHeight = DefaultCutCenter;
    TFaceShape FaceShape = TFaceShape::fsRect;
    QString FacePurpose;
    int32_t FaceMargin = 0;
    TCenterShape CenterShape = TCenterShape::csEllipse;
    int32_t RoundSize = DefaultRoundSize;
};

// The barrel outline over Rect: the part of Rect inside the circle whose diameter is
// Rect's longer side, as one closed figure: two arcs through the middles of the short
// sides joined along the long sides. Empty for an empty rectangle.
std::vector<vcl::TPoint> BarrelOutline(const vcl::TRect& rect);
