#pragma once
// TListBox: a list of text items, each with an object, painted by the list box itself inside
// a sunken frame, with a vertical scroll bar while the items do not fit. lbStandard draws
// each item's text; lbOwnerDrawFixed leaves each row (ItemHeight pixels high) to
// OnDrawItem, which paints on the list box's canvas (DrawItem draws the text when no
// handler is set). One item is selected (ItemIndex, -1 for none). With Columns above 1
// the items lie in that many equal columns, row by row, and the scroll bar scrolls rows.
//
// The user selects with the left mouse button and the arrow, page, Home and End keys; a
// press on an item and each change by key (in columns, Left and Right step one item, Up and
// Down one row) fire OnClick, and a double click fires
// OnDblClick. Setting ItemIndex from code scrolls the item into view and fires nothing.

#include "platform/core/StringList.h"
#include "platform/graphics/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/OwnerDraw.h"

#include <algorithm>
#include <functional>
#include <vector>

class QScrollBar;

namespace vcl {

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };

class TCustomListBox : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TCustomListBox, TCustomControl)

    // 121 x 97, clWindow, a sunken frame, items 16 pixels high.
    explicit TCustomListBox(TComponent* owner);
    ~TCustomListBox() override;

    // The items' texts and objects (not owned); every change repaints and keeps ItemIndex
    // while it is in range.
    TStrings* Items() { return &FItems; }
    void SetItems(const TStrings* items) { FItems.Assign(items); }
    int Count() const { return FItems.Count(); }
    void Clear() { FItems.Clear(); }

    int ItemIndex() const { return FItemIndex; }
    // Selects Index (out of range: none) and scrolls it into view.
    void SetItemIndex(int index);
    // The first item shown.
    int TopIndex() const;
    void SetTopIndex(int index);
    int ItemHeight() const { return FItemHeight; }
    // Values below 1 are ignored.
    void SetItemHeight(int height);
    int Columns() const { return FColumns; }
    // Values below 1 count as one column.
    void SetColumns(int columns);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle style);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);
    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }

    // An integer attached to each item (0 for a new one). Values stay with their positions
    // when items change, and travel with their items through Exchange.
    int ItemValue(int index) const;
    void SetItemValue(int index, int value);
    // Exchanges two items with their values; the selection stays where it was.
    void Exchange(int index1, int index2);

    // The cell of item Index in the list box's coordinates (also for items scrolled away).
    TRect ItemRect(int index) const;
    // The item at a point of the list box; -1 where no item lies when Existing, else the
    // index the point would have (Count at most).
    int ItemAtPos(const TPoint& pos, bool existing) const;

    TDrawItemEvent OnDrawItem;

protected:
    // Paints item Index in Rect: fills it with the selection or the window colour, then
    // calls OnDrawItem, or draws the text when no handler is set.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);

    void Paint() override;
    // A left press on an item selects it (OnClick); the host's own click on release fires nothing.
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Click() override {}
    void KeyDown(int& key, TShiftState shift) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Inside the frame, less the scroll bar while it shows.
    TRect ItemArea() const;
    int VisibleRows() const;
    // Range and visibility of the scroll bar after a change of items, heights or size.
    void UpdateScrollBar();
    void ItemsChanged();
    // A selection by the user: selects Index (clamped into range) and fires OnClick when
    // it changed or EvenUnchanged (a mouse press on an item).
    void SelectByUser(int index, bool evenUnchanged);
    int FrameWidth() const { return FBorderStyle == TBorderStyle::bsSingle ? 2 : 0; }
    int ColumnCount() const { return std::max(1, FColumns); }
    int RowCount() const { return (Count() + ColumnCount() - 1) / ColumnCount(); }

    TStringList FItems;
    std::vector<int> FValues;
    TFont FFont;
    QScrollBar* FScrollBar;
    int FItemIndex = -1;
    int FItemHeight = 16;
    int FColumns = 0;
    TListBoxStyle FStyle = TListBoxStyle::lbStandard;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

class TListBox : public TCustomListBox {
    Q_OBJECT
    VCL_CLASS(TListBox, TCustomListBox)

    using TCustomListBox::TCustomListBox;
};

} // namespace vcl
