#pragma once
// TGuide: the ten guide lines of a label document. Each slot is a point: x not 0 is a
// vertical guide at x, else y not 0 a horizontal guide at y, (0, 0) an unused slot.
// The slots are stored as the binary property "Pos": a 4-byte count (10), then x and y
// of every slot, each 4 bytes little-endian. Coordinates are logical units relative to
// the face; the caller's canvas carries the mapping and the pen.

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>

namespace vcl {
class TCanvas;
class TStream;
}

class TGuide : public vcl::TPersistent {
    VCL_CLASS(TGuide, vcl::TPersistent)

    static constexpr int32_t SlotCount = 10;
    // The offset that answers "no snap" in an axis.
    static constexpr int32_t NoSnap = INT32_MAX;

    bool Visible() const { return FVisible; }
    void SetVisible(bool value) { FVisible = value; }
    // Objects snap to the guides.
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool value) { FEnabled = value; }
    // The number of slots.
    int32_t Count() const { return SlotCount; }

    vcl::TPoint GetPos(int index) const { return FPos.at(static_cast<size_t>(index)); }
    void SetPos(int index, const vcl::TPoint& point) { FPos.at(static_cast<size_t>(index)) = point; }

    // Per axis the offset from Point to the nearest guide within Tolerance (a vertical
    // guide only while its y lies within Tolerance of 0), the earliest slot of equal
    // distance winning; NoSnap where there is none, and in both axes when not enabled.
    vcl::TPoint GetSnapOffset(const vcl::TPoint& point, int tolerance) const;
    // The first slot whose vertical guide lies within Tolerance of X or whose horizontal
    // guide lies within Tolerance of Y; -1 when none or not enabled.
    int FindGuide(int x, int y, int tolerance) const;
    // The first unused slot, -1 when all are used.
    int GetFreeIndex() const;
    // No slot is used.
    bool IsEmpty() const;
    // A point with y 0 (a vertical guide) when its x lies within Rect's left and right,
    // any other when its y lies within Rect's top and bottom (edges included).
    static bool IsPosInRect(const vcl::TPoint& point, const vcl::TRect& rect);
    // Every slot outside Rect becomes unused; enabled guides without any slot left are disabled.
    void ClipToRect(const vcl::TRect& rect);
    // When visible: each used slot's line across the whole rectangle, with the canvas's pen.
    void Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) const;

    // From another TGuide: every property and every slot.
    void Assign(const vcl::TPersistent* source) override;
    void DefineProperties(vcl::TFiler& filer) override;

private:
    static bool IsVertical(const vcl::TPoint& slot) { return slot.X != 0; }
    static bool IsHorizontal(const vcl::TPoint& slot) { return slot.X == 0 && slot.Y != 0; }
    static bool IsUsed(const vcl::TPoint& slot) { return slot.X != 0 || slot.Y != 0; }
    // Reads the count, at most SlotCount, and that many slots; the rest keep their values.
    void ReadPos(vcl::TStream& stream);
    void WritePos(vcl::TStream& stream) const;

    bool FVisible = false;
    bool FEnabled = false;
    std::array<vcl::TPoint, SlotCount> FPos{};
};
