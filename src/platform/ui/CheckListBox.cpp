/*
 * Keeps one check state per list row in a vector beside the items and paints it as a box at the
 * row's left. Mouse and keyboard input both end in Toggle, which stores the new state through
 * SetChecked, where a repaint is requested, and then fires OnClickCheck. DrawItem reads the state
 * back through Checked. The vector grows only when a state is set, so an item beyond its end
 * counts as unchecked.
 */
#include "platform/ui/CheckListBox.h"

#include "platform/graphics/Canvas.h"

namespace vcl {

VCL_DEFINE_CLASS(TCheckListBox, "TCheckListBox")

TCheckListBox::TCheckListBox(TComponent* owner) : TCustomListBox(owner) {}

bool TCheckListBox::Checked(int index) const
{
    return index >= 0 && index < Count() && static_cast<size_t>(index) < FChecked.size() &&
           FChecked[static_cast<size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked)
{
    if (index < 0 || index >= Count())
        return;
    // Setting index 5 while the vector is empty makes six entries, the first five false.
    if (FChecked.size() <= static_cast<size_t>(index))
        FChecked.resize(static_cast<size_t>(index) + 1, false);
    FChecked[static_cast<size_t>(index)] = checked;
    update();
}

void TCheckListBox::Toggle(int index)
{
    SetChecked(index, !Checked(index));
    if (OnClickCheck)
        OnClickCheck(this);
}

void TCheckListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    TCanvas& canvas = *Canvas();
    const bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(Color());
    // The box column keeps the list's own colour even on a selected row; the highlight starts at
    // CheckWidth.
    canvas.FillRect(TRect{rect.Left, rect.Top, rect.Left + CheckWidth, rect.Bottom});
    const int side = 13;
    const int left = rect.Left + 2;
    const int top = rect.Top + (rect.Bottom - rect.Top - side) / 2;
    canvas.Pen()->SetColor(clBtnShadow);
    canvas.Brush()->SetColor(clWindow);
    canvas.Rectangle(left, top, left + side, top + side);
    if (Checked(index)) {
        canvas.Pen()->SetColor(clWindowText);
        // Two strokes one pixel apart give the tick its thickness.
        for (int shift = 0; shift < 2; ++shift) {
            canvas.MoveTo(left + 3, top + 6 + shift);
            canvas.LineTo(left + 5, top + 8 + shift);
            canvas.LineTo(left + 10, top + 3 + shift);
        }
    }
    const TRect text{rect.Left + CheckWidth, rect.Top, rect.Right, rect.Bottom};
    canvas.Brush()->SetColor(selected ? clHighlight : Color());
    canvas.Font()->SetColor(selected ? clHighlightText : Font()->Color());
    canvas.FillRect(text);
    // The handler gets only the area right of the box, already filled, with brush and font colours
    // set.
    if (Style() == TListBoxStyle::lbOwnerDrawFixed && OnDrawItem)
        OnDrawItem(this, index, text, state);
    else
        canvas.TextRect(text, text.Left + 2, text.Top, Items()->Strings(index));
}

void TCheckListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    TCustomListBox::MouseDown(button, shift, x, y);
    const int index = ItemAtPos(TPoint{x, y}, true);
    if (button == TMouseButton::mbLeft && index >= 0 && x < ItemRect(index).Left + CheckWidth)
        Toggle(index);
}

void TCheckListBox::KeyDown(int& key, TShiftState shift)
{
    if (key == Qt::Key_Space && ItemIndex() >= 0) {
        // The key is passed by reference, so zeroing it tells the caller that it has been used.
        key = 0;
        Toggle(ItemIndex());
        return;
    }
    TCustomListBox::KeyDown(key, shift);
}

} // namespace vcl
