#pragma once
// Multi-colour gradations painted into a rectangle. Every gradation is rendered into
// one shared 128 x 128 tile whose pixels index a ramp of 1024 colours interpolated
// from the gradation's colours; the tile is then stretched onto the target. Four
// geometries: linear at an angle, box (diamond), circle and cone.
//
// The shared tile and the work bitmap for printers make gradation painting
// single-threaded: only the GUI thread paints gradations.

#include "platform/core/TypeInfo.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// Stored as the gradation kind of colour fills; names and order are fixed.
enum class rgGradationKind {
    rgkSimple,
    rgkBoxToRim,
    rgkBoxToCenter,
    rgkCircleToRim,
    rgkCircleToCenter,
    rgkConeClockwise,
    rgkConeCounterClockwise,
};
enum class rgGradationDir {
    rgdLeftToRight,
    rgdRightToLeft,
    rgdTopToBottom,
    rgdBottomToTop,
    rgdLeftTopToRightBottom,
    rgdRightTopToLeftBottom,
    rgdRightBottomToLeftTop,
    rgdLeftBottomToRightTop,
    rgdCenterToRim,
    rgdRimToCenter,
};
const vcl::TEnumInfo& GradationKindTypeInfo();
const vcl::TEnumInfo& GradationDirTypeInfo();

// The angle of a direction in degrees (0: top to bottom, 270: left to right).
int GradAngleFromDir(rgGradationDir dir);
// The direction that a kind and an angle show: the box kinds their own, a simple
// gradation at one of the eight listed angles its direction, anything else left to right.
rgGradationDir GradDirFromKindAngle(rgGradationKind kind, int angle);

// The angle brought into 0 .. 360 by whole turns (360 itself stays 360).
constexpr int NormalizedGradAngle(int angle)
{
    while (angle < 0)
        angle += 360;
    while (angle > 360)
        angle -= 360;
    return angle;
}

inline constexpr int GradTileSize = 128;
inline constexpr int GradRampSize = 1024;

// One gradation: its colours, the ramp built from them and the tile's index map.
class TGradFill {
public:
    TGradFill();
    virtual ~TGradFill();
    TGradFill(const TGradFill&) = delete;
    TGradFill& operator=(const TGradFill&) = delete;

    int GetCount() const { return FCount; }
    // For N >= 0: N colours in use; existing colours are kept, new ones are black.
    void SetColorCount(int n);
    // For I >= 0: colour I := Value, growing the count to I + 1 when needed.
    void SetColor(int i, vcl::TColor value);
    vcl::TColor Color(int i) const { return FColors.at(static_cast<size_t>(i)); }
    bool Reversed() const { return FReversed; }
    void SetReversed(bool value) { FReversed = value; }

    // The colour at position Pos of Steps along the colours (last to first when
    // reversed); black for Steps <= 0 or no colours.
    vcl::TColor GetRampColor(int pos, int steps) const;
    // Builds the index map and the ramp and writes the shared tile from them.
    void Render();

    // Per tile pixel, row-major from the top row, an index into the ramp.
    const std::array<uint16_t, GradTileSize * GradTileSize>& IndexMap() const { return FIndexMap; }
    // Red, green and blue per ramp entry.
    const std::array<uint8_t, GradRampSize * 3>& Ramp() const { return FRamp; }

protected:
    virtual void BuildRamp();
    virtual void BuildIndexMap() = 0;
    // Index := Value clamped to 0 .. 1023.
    void SetIndex(int row, int column, int64_t value);

    // Always one longer than the count: the spare slot lets a cone close its ramp.
    std::vector<vcl::TColor> FColors;
    int FCount = 0;

private:
    bool FReversed = false;
    std::array<uint16_t, GradTileSize * GradTileSize> FIndexMap{};
    std::array<uint8_t, GradRampSize * 3> FRamp{};
};

// Linear: Angle 270 runs left to right, 90 right to left, 0 top to bottom, 180 bottom
// to top; multiples of 45 degrees span the tile exactly.
class TGradFillAngled : public TGradFill {
public:
    int Angle() const { return FAngle; }
    // NormalizedGradAngle of Value.
    void SetAngle(int value);

protected:
    void BuildIndexMap() override;

private:
    int FAngle = 270;
};

// Box: index 0 at the tile centre, 1023 on the rim of a square turned by Angle
// (axis-aligned at 270, a diamond at 45).
class TGradFillDiamond : public TGradFill {
public:
    int Angle() const { return FAngle; }
    void SetAngle(int value);

protected:
    void BuildIndexMap() override;

private:
    int FAngle = 270;
};

// Circle: index 0 at the centre, 1023 at the corners.
class TGradFillCircle : public TGradFill {
public:
    TGradFillCircle();
    // Centre to corner in 1/4096 pixel.
    int Radius() const { return FRadius; }

protected:
    void BuildIndexMap() override;

private:
    int FRadius;
};

// Cone: the ramp runs round the centre and closes on its first colour again; it starts
// straight above the centre for angle 0 and turns clockwise as the angle grows.
class TGradFillCone : public TGradFill {
public:
    int Angle() const { return FAngle; }
    // Normalised as the linear angle; the start in 1/4096 radian follows it.
    void SetAngle(int value);
    int Start() const { return FStart; }

protected:
    void BuildRamp() override;
    void BuildIndexMap() override;

private:
    int FAngle = 0;
    int FStart = 0;
};

// The tile every gradation renders into (128 x 128, pf24bit).
vcl::TBitmap& SharedGradientTile();

// Renders the gradation of Kind with the first Count of Colors and puts the tile into
// Rect of Canvas: XORed onto it when Invert, else copied; on printers resampled by
// area averaging or linear interpolation, elsewhere stretched. Nothing is painted
// for Count < 1. A kind outside the enumeration renders nothing and puts the tile as
// it stands.
void PaintGradation(vcl::TCanvas& canvas, const vcl::TRect& rect, std::span<const vcl::TColor> colors, int count,
                    rgGradationKind kind, int angle, bool invert);
