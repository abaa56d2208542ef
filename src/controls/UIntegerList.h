#pragma once
// A persistent list of a fixed number of integers with a change event: the base of
// small published sub-objects whose values are edited as separate properties
// (TAlignOffset, the image indexes of buttons and bars).

#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/core/Types.h"

#include <vector>

VCL_EXCEPTION_CLASS(EIntegerList, vcl::Exception);

class TIntegerList : public vcl::TPersistent {
    VCL_CLASS(TIntegerList, vcl::TPersistent)

    int Count() const { return static_cast<int>(FValues.size()); }
    // An index outside 0..Count-1 raises EIntegerList naming the index.
    int GetValue(int index) const;
    // Fires OnChange (with the list as sender) only when the value changes.
    void SetValue(int index, int value);

    vcl::TNotifyEvent OnChange;

protected:
    // Count values, all zero; the descendant fixes the count.
    explicit TIntegerList(int count);

    // Copies every value into another integer list of the same count, firing its
    // OnChange when anything changed; a list of another count raises EIntegerList.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void CheckIndex(int index) const;

    std::vector<int> FValues;
};

// Four margins by which a panel shrinks the area it aligns its children in.
class TAlignOffset : public TIntegerList {
    VCL_CLASS(TAlignOffset, TIntegerList)

    TAlignOffset();

    int Left() const { return GetValue(0); }
    void SetLeft(int value) { SetValue(0, value); }
    int Top() const { return GetValue(1); }
    void SetTop(int value) { SetValue(1, value); }
    int Right() const { return GetValue(2); }
    void SetRight(int value) { SetValue(2, value); }
    int Bottom() const { return GetValue(3); }
    void SetBottom(int value) { SetValue(3, value); }

    // Moves each side of Rect inwards by its margin.
    void AdjustRect(vcl::TRect& rect) const;
};
