#pragma once
// TCheckListBox: a list box whose items carry a check box. A left press on the box, or the
// space key on the selected item, toggles it and fires OnClickCheck; Checked set from code
// fires nothing. Check states belong to positions: code that moves items moves them too.

#include "platform/ui/ListBox.h"

#include <vector>

namespace vcl {

class TCheckListBox : public TCustomListBox {
    Q_OBJECT
    VCL_CLASS(TCheckListBox, TCustomListBox)

    explicit TCheckListBox(TComponent* owner);

    // False for an index no item has.
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);

    TNotifyEvent OnClickCheck;

    // The width of the box column at the left of every item.
    static constexpr int CheckWidth = 18;

protected:
    void DrawItem(int index, const TRect& rect, TOwnerDrawState state) override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyDown(int& key, TShiftState shift) override;

private:
    void Toggle(int index);

    std::vector<bool> FChecked;
};

} // namespace vcl
