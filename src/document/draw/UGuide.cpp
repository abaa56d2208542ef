/*
 * Keeps a label's guide lines in a fixed array of points and uses them for snapping, hit testing
 * and drawing. Whether a slot is vertical, horizontal or unused is worked out from its coordinates
 * at each use, so storing another point is enough to move, turn or remove a guide. Enabled gates
 * snapping and hit testing, while Visible gates drawing alone. The two flags go through the
 * property list, but the slots travel as one binary block, whose reader and writer must agree on
 * the order of fields.
 */
#include "document/draw/UGuide.h"

#include "platform/core/Filer.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Canvas.h"

#include <QtEndian>

#include <algorithm>
#include <cstdlib>

const vcl::TClassInfo& TGuide::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TGuide>, QStringLiteral("TGuide"), [](auto& p) {
        p.Boolean(QStringLiteral("Visible"), &TGuide::Visible, &TGuide::SetVisible);
        p.Boolean(QStringLiteral("Enabled"), &TGuide::Enabled, &TGuide::SetEnabled);
        // Count has no setter and is not stored; the slots themselves are saved through
        // DefineProperties.
        p.Integer(QStringLiteral("Count"), &TGuide::Count, nullptr).Stored(false);
    });
    return info;
}

namespace {

// The distance of two coordinates, without overflow.
int64_t Distance(int32_t a, int32_t b)
{
    return std::llabs(int64_t(a) - b);
}

// Offset becomes Target - V when that is nearer than the offset found so far.
void TakeNearer(int32_t& offset, int32_t target, int32_t v)
{
    const int64_t candidate = int64_t(target) - v;
    // The strict comparison keeps the earlier slot on a tie. What is stored is smaller in size
    // than the old offset, so the cast loses nothing.
    if (std::llabs(candidate) < std::llabs(int64_t(offset)))
        offset = static_cast<int32_t>(candidate);
}

} // namespace

vcl::TPoint TGuide::GetSnapOffset(const vcl::TPoint& point, int tolerance) const
{
    // The axes are settled separately: with tolerance 5, guides (100, 0) and (0, 40) and the point
    // (97, 43) give (3, -3). One axis may stay at NoSnap alone, so a caller must test each before
    // adding it.
    vcl::TPoint offset{NoSnap, NoSnap};
    if (!FEnabled)
        return offset;
    for (const vcl::TPoint& slot : FPos) {
        if (IsVertical(slot)) {
            if (Distance(slot.X, point.X) <= tolerance && Distance(slot.Y, 0) <= tolerance)
                TakeNearer(offset.X, slot.X, point.X);
        } else if (IsHorizontal(slot)) {
            if (Distance(slot.Y, point.Y) <= tolerance)
                TakeNearer(offset.Y, slot.Y, point.Y);
        }
    }
    return offset;
}

int TGuide::FindGuide(int x, int y, int tolerance) const
{
    if (!FEnabled)
        return -1;
    // The first match wins, not the nearest: with tolerance 5 and vertical guides at 100 and 104,
    // x 103 finds the one at 100.
    for (int i = 0; i < SlotCount; ++i) {
        const vcl::TPoint& slot = FPos[static_cast<size_t>(i)];
        if ((IsVertical(slot) && Distance(slot.X, x) <= tolerance)
            || (IsHorizontal(slot) && Distance(slot.Y, y) <= tolerance))
            return i;
    }
    return -1;
}

int TGuide::GetFreeIndex() const
{
    const auto free = std::find_if_not(FPos.begin(), FPos.end(), IsUsed);
    return free == FPos.end() ? -1 : static_cast<int>(free - FPos.begin());
}

bool TGuide::IsEmpty() const
{
    return std::none_of(FPos.begin(), FPos.end(), IsUsed);
}

bool TGuide::IsPosInRect(const vcl::TPoint& point, const vcl::TRect& rect)
{
    if (point.Y == 0)
        return rect.Left <= point.X && point.X <= rect.Right;
    return rect.Top <= point.Y && point.Y <= rect.Bottom;
}

void TGuide::ClipToRect(const vcl::TRect& rect)
{
    // Slots are cleared in place, so the remaining guides keep their indexes.
    for (vcl::TPoint& slot : FPos)
        if (!IsPosInRect(slot, rect))
            slot = {};
    if (FEnabled && IsEmpty())
        FEnabled = false;
}

void TGuide::Draw(vcl::TCanvas& canvas, const vcl::TRect& rect) const
{
    if (!FVisible)
        return;
    for (const vcl::TPoint& slot : FPos) {
        if (IsVertical(slot)) {
            canvas.MoveTo(slot.X, rect.Top);
            canvas.LineTo(slot.X, rect.Bottom);
        } else if (IsHorizontal(slot)) {
            canvas.MoveTo(rect.Left, slot.Y);
            canvas.LineTo(rect.Right, slot.Y);
        }
    }
}

void TGuide::Assign(const vcl::TPersistent* source)
{
    const auto* other = dynamic_cast<const TGuide*>(source);
    if (!other) {
        inherited::Assign(source);
        return;
    }
    FVisible = other->FVisible;
    FEnabled = other->FEnabled;
    FPos = other->FPos;
}

void TGuide::DefineProperties(vcl::TFiler& filer)
{
    inherited::DefineProperties(filer);
    filer.DefineBinaryProperty(
        QStringLiteral("Pos"), [this](vcl::TStream& s) { ReadPos(s); }, [this](vcl::TStream& s) { WritePos(s); },
        true);
}

namespace {

int32_t ReadInt32(vcl::TStream& stream)
{
    uint8_t bytes[4];
    stream.ReadBuffer(bytes, sizeof(bytes));
    return qFromLittleEndian<int32_t>(bytes);
}

void WriteInt32(vcl::TStream& stream, int32_t value)
{
    uint8_t bytes[4];
    qToLittleEndian(value, bytes);
    stream.WriteBuffer(bytes, sizeof(bytes));
}

} // namespace

void TGuide::ReadPos(vcl::TStream& stream)
{
    // A negative count reads nothing. A count of 12 reads ten points and leaves the other 16 bytes
    // unread.
    const int32_t count = std::clamp(ReadInt32(stream), 0, SlotCount);
    for (int i = 0; i < count; ++i) {
        vcl::TPoint& slot = FPos[static_cast<size_t>(i)];
        slot.X = ReadInt32(stream);
        slot.Y = ReadInt32(stream);
    }
}

void TGuide::WritePos(vcl::TStream& stream) const
{
    // The block has a fixed size, 4 + 10 * 8 = 84 bytes, because unused slots are written too.
    WriteInt32(stream, SlotCount);
    for (const vcl::TPoint& slot : FPos) {
        WriteInt32(stream, slot.X);
        WriteInt32(stream, slot.Y);
    }
}
