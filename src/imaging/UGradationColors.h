#pragma once
// TGradationColors: the colour list of a gradation fill. It is laid out RepeatCount
// times across one gradation, streams its colours as the binary property "Colors"
// (only when they differ from the default white, black) and announces every change
// through its change notifier, whose broadcaster interface it answers itself.

#include "foundation/UChangeNotify.h"

#include "platform/core/Persistent.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <vector>

namespace vcl {
class TStream;
}

using TColorArray = std::vector<vcl::TColor>;

class TGradationColors : public vcl::TPersistent {
    VCL_CLASS(TGradationColors, vcl::TPersistent)

    // White, then black; RepeatCount 1.
    TGradationColors();

    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    IChangeNotify& ChangeNotify() { return FNotifier; }

    int GetCount() const { return static_cast<int>(FColors.size()); }
    // New entries are black; a negative count raises ERangeError.
    void SetCount(int count);
    // ERangeError outside 0..Count-1.
    vcl::TColor GetColor(int index) const;
    void SetColor(int index, vcl::TColor value);
    int32_t RepeatCount() const { return FRepeatCount; }
    void SetRepeatCount(int32_t value);

    // Reverses the order of the colours with one change notification at most.
    void Reverse();
    // Count x RepeatCount colours: the list repeated RepeatCount times (empty when
    // either is below 1).
    TColorArray BuildColorArray() const;

    // The "Colors" payload: a 32-bit count, then that many colours, little-endian.
    // A count that is negative or larger than the stream holds raises EReadError.
    void ReadColors(vcl::TStream& stream);
    void WriteColors(vcl::TStream& stream) const;
    void DefineProperties(vcl::TFiler& filer) override;

protected:
    // Onto another colour list: RepeatCount, count and colours in one update of it.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    bool IsDefaultList() const;

    TColorArray FColors;
    int32_t FRepeatCount = 1;
    TChangeNotify FNotifier;
};
