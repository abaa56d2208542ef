#include "platform/ui/ListBox.h"

#include "platform/ui/DrawEdge.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TCustomListBox, "TCustomListBox")
VCL_DEFINE_CLASS(TListBox, "TListBox")

TCustomListBox::TCustomListBox(TComponent* owner) : TCustomControl(owner), FScrollBar(new QScrollBar(Qt::Vertical, this))
{
    setFocusPolicy(Qt::StrongFocus);
    SetColor(clWindow);
    resize(121, 97);
    FScrollBar->hide();
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    FFont.OnChange = [this](TObject*) { update(); };
    Canvas()->SetFont(&FFont);
    connect(FScrollBar, &QScrollBar::valueChanged, this, [this] { update(); });
}

TCustomListBox::~TCustomListBox()
{
    DestroyComponents();
}

void TCustomListBox::SetItemIndex(int index)
{
    if (index < 0 || index >= Count())
        index = -1;
    if (index >= 0) {
        const int row = index / ColumnCount();
        const int top = FScrollBar->value();
        if (row < top)
            FScrollBar->setValue(row);
        else if (row >= top + VisibleRows())
            FScrollBar->setValue(row - VisibleRows() + 1);
    }
    SetAndRepaint(FItemIndex, index);
}

int TCustomListBox::TopIndex() const
{
    return FScrollBar->value() * ColumnCount();
}

void TCustomListBox::SetTopIndex(int index)
{
    FScrollBar->setValue(index / ColumnCount());
}

void TCustomListBox::SetColumns(int columns)
{
    if (SetAndRepaint(FColumns, columns))
        UpdateScrollBar();
}

void TCustomListBox::SetItemHeight(int height)
{
    if (height < 1 || !SetAndRepaint(FItemHeight, height))
        return;
    UpdateScrollBar();
}

void TCustomListBox::SetStyle(TListBoxStyle style)
{
    SetAndRepaint(FStyle, style);
}

void TCustomListBox::SetBorderStyle(TBorderStyle style)
{
    if (SetAndRepaint(FBorderStyle, style))
        UpdateScrollBar();
}

TRect TCustomListBox::ItemRect(int index) const
{
    const TRect area = ItemArea();
    const int columns = ColumnCount();
    const int top = area.Top + (index / columns - FScrollBar->value()) * FItemHeight;
    const int width = (area.Right - area.Left) / columns;
    const int left = area.Left + index % columns * width;
    return TRect{left, top, columns == 1 ? area.Right : left + width, top + FItemHeight};
}

int TCustomListBox::ItemAtPos(const TPoint& pos, bool existing) const
{
    const TRect area = ItemArea();
    const bool inside = pos.X >= area.Left && pos.X < area.Right && pos.Y >= area.Top && pos.Y < area.Bottom;
    const int columns = ColumnCount();
    const int column = std::clamp((pos.X - area.Left) / std::max(1, (area.Right - area.Left) / columns), 0, columns - 1);
    const int index = pos.Y >= area.Top ? TopIndex() + (pos.Y - area.Top) / FItemHeight * columns + column : -1;
    if (inside && index >= 0 && index < Count())
        return index;
    return existing ? -1 : std::clamp(index, 0, Count());
}

void TCustomListBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    TCanvas& canvas = *Canvas();
    const bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? clHighlight : Color());
    canvas.Font()->SetColor(selected ? clHighlightText : FFont.Color());
    canvas.FillRect(rect);
    if (FStyle == TListBoxStyle::lbOwnerDrawFixed && OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas.TextRect(rect, rect.Left + 2, rect.Top, FItems.Strings(index));
}

void TCustomListBox::Paint()
{
    TCanvas& canvas = *Canvas();
    canvas.SetFont(&FFont);
    const TRect area = ItemArea();
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(area);
    const int rowsMet = (area.Bottom - area.Top + FItemHeight - 1) / FItemHeight;
    const int last = std::min(Count(), TopIndex() + rowsMet * ColumnCount());
    for (int i = TopIndex(); i < last; ++i) {
        TOwnerDrawState state;
        if (i == FItemIndex)
            state.Include(TOwnerDrawStateFlag::odSelected);
        if (i == FItemIndex && hasFocus())
            state.Include(TOwnerDrawStateFlag::odFocused);
        if (!isEnabled())
            state.Include(TOwnerDrawStateFlag::odDisabled);
        DrawItem(i, ItemRect(i), state);
        canvas.SetFont(&FFont);
    }
    if (FBorderStyle == TBorderStyle::bsSingle)
        DrawEdge(canvas, ClientRect(), BDR_SUNKENOUTER | BDR_SUNKENINNER);
}

void TCustomListBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == TMouseButton::mbLeft) {
        const int index = ItemAtPos(TPoint{x, y}, true);
        if (index >= 0)
            SelectByUser(index, true);
    }
    TCustomControl::MouseDown(button, shift, x, y);
}

void TCustomListBox::KeyDown(int& key, TShiftState shift)
{
    TCustomControl::KeyDown(key, shift);
    const int columns = ColumnCount();
    const int page = std::max(1, VisibleRows() - 1) * columns;
    int index = FItemIndex;
    switch (key) {
    case Qt::Key_Up: index = index < 0 ? 0 : std::max(index % columns, index - columns); break;
    case Qt::Key_Down: index = index < 0 ? 0 : index + columns; break;
    case Qt::Key_Left:
        if (columns == 1)
            return;
        index = std::max(0, index - 1);
        break;
    case Qt::Key_Right:
        if (columns == 1)
            return;
        index = index + 1;
        break;
    case Qt::Key_PageUp: index = std::max(0, index - page); break;
    case Qt::Key_PageDown: index = std::max(0, index) + page; break;
    case Qt::Key_Home: index = 0; break;
    case Qt::Key_End: index = Count() - 1; break;
    default: return;
    }
    key = 0;
    if (Count() > 0)
        SelectByUser(std::min(index, Count() - 1), false);
}

void TCustomListBox::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    UpdateScrollBar();
}

void TCustomListBox::wheelEvent(QWheelEvent* event)
{
    const int steps = event->angleDelta().y() / 120;
    SetTopIndex(TopIndex() - 3 * steps);
    event->accept();
}

TRect TCustomListBox::ItemArea() const
{
    const int frame = FrameWidth();
    const int right = width() - frame - (FScrollBar->isVisibleTo(this) ? FScrollBar->width() : 0);
    return TRect{frame, frame, std::max(frame, right), std::max(frame, height() - frame)};
}

int TCustomListBox::VisibleRows() const
{
    const TRect area = ItemArea();
    return std::max(1, (area.Bottom - area.Top) / FItemHeight);
}

void TCustomListBox::UpdateScrollBar()
{
    const int frame = FrameWidth();
    const int rows = std::max(1, (height() - 2 * frame) / FItemHeight);
    const int width = FScrollBar->sizeHint().width();
    FScrollBar->setGeometry(this->width() - frame - width, frame, width, std::max(0, height() - 2 * frame));
    FScrollBar->setRange(0, std::max(0, RowCount() - rows));
    FScrollBar->setPageStep(rows);
    FScrollBar->setVisible(RowCount() > rows);
    update();
}

int TCustomListBox::ItemValue(int index) const
{
    return FValues.at(static_cast<size_t>(index));
}

void TCustomListBox::SetItemValue(int index, int value)
{
    FValues.at(static_cast<size_t>(index)) = value;
}

void TCustomListBox::Exchange(int index1, int index2)
{
    std::swap(FValues.at(static_cast<size_t>(index1)), FValues.at(static_cast<size_t>(index2)));
    FItems.Exchange(index1, index2);
}

void TCustomListBox::ItemsChanged()
{
    FValues.resize(static_cast<size_t>(Count()), 0);
    if (FItemIndex >= Count())
        FItemIndex = -1;
    UpdateScrollBar();
}

void TCustomListBox::SelectByUser(int index, bool evenUnchanged)
{
    const int before = FItemIndex;
    SetItemIndex(std::clamp(index, 0, Count() - 1));
    if ((evenUnchanged || FItemIndex != before) && OnClick)
        OnClick(this);
}

} // namespace vcl
