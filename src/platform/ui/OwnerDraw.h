#pragma once
// The events of owner-drawn items (list boxes, combo boxes): the control asks its owner to
// paint an item on the control's canvas and, for items of their own heights, to measure it.

#include "platform/core/Object.h"
#include "platform/core/Set.h"
#include "platform/core/Types.h"

#include <functional>

namespace vcl {

// odComboBoxEdit: the item is painted in a combo box's field rather than in its list.
enum class TOwnerDrawStateFlag { odSelected, odDisabled, odFocused, odComboBoxEdit };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag>;
// Control is the list or combo box, Rect the item's cell in the coordinates of the canvas.
using TDrawItemEvent = std::function<void(TObject* control, int index, const TRect& rect, TOwnerDrawState state)>;
// Height comes in as the control's item height.
using TMeasureItemEvent = std::function<void(TObject* control, int index, int& height)>;

} // namespace vcl
