/*
 * Keeps a QComboBox in step with a string list: FItems is the source, and a change of it refills
 * the Qt box. What the user does arrives through two Qt signals, activated and textEdited, and
 * both end in Change; the setters of index, text and style block the box's signals while they
 * work. For the owner-drawn styles the widget paints the field and the delegate the list rows.
 * Both go through PaintItem, which lends the control's canvas a device context on Qt's painter for
 * one DrawItem.
 */
#include "platform/ui/ComboBox.h"

#include "platform/graphics/DeviceContext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QStylePainter>

namespace vcl {

// The box's Qt combo box: tells its owner before its list opens, and lets an owner-drawn
// box paint the chosen item in the field.
class TComboBoxWidget : public QComboBox {
public:
    explicit TComboBoxWidget(TCustomComboBox& owner) : QComboBox(&owner), FOwner(owner) {}

    void showPopup() override
    {
        FOwner.DropDown();
        QComboBox::showPopup();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (!FOwner.OwnerDrawn()) {
            QComboBox::paintEvent(event);
            return;
        }
        QStylePainter painter(this);
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText.clear();
        option.currentIcon = QIcon();
        // This draws only the frame and the arrow; the label is a separate element in Qt's styles
        // and is left out, because PaintItem fills the field.
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        if (currentIndex() < 0)
            return;
        // odComboBoxEdit lets a handler tell the field from a list row, which comes without it.
        TOwnerDrawState state{TOwnerDrawStateFlag::odComboBoxEdit};
        if (hasFocus())
            state.Include(TOwnerDrawStateFlag::odSelected).Include(TOwnerDrawStateFlag::odFocused);
        if (!isEnabled())
            state.Include(TOwnerDrawStateFlag::odDisabled);
        const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
        FOwner.PaintItem(painter, field, currentIndex(), state);
    }

private:
    TCustomComboBox& FOwner;
};

// The list of an owner-drawn box: its rows are measured and painted by the box.
class TComboItemDelegate : public QStyledItemDelegate {
public:
    explicit TComboItemDelegate(TCustomComboBox& owner) : QStyledItemDelegate(&owner), FOwner(owner) {}

    // The height starts as ItemHeight and may be replaced for one row: with ItemHeight 16 and a
    // handler that sets 24 for row 2, row 2 is 24 pixels high and the others stay at 16.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FOwner.OwnerDrawn())
            return QStyledItemDelegate::sizeHint(option, index);
        int height = FOwner.ItemHeight();
        FOwner.MeasureItem(index.row(), height);
        return QSize(option.rect.width(), height);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The delegate stays installed in every style, so a style that is not owner-drawn has to
        // fall through to Qt here.
        if (!FOwner.OwnerDrawn()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        TOwnerDrawState state;
        if (option.state & QStyle::State_Selected)
            state.Include(TOwnerDrawStateFlag::odSelected);
        if (option.state & QStyle::State_HasFocus)
            state.Include(TOwnerDrawStateFlag::odFocused);
        if (!(option.state & QStyle::State_Enabled))
            state.Include(TOwnerDrawStateFlag::odDisabled);
        FOwner.PaintItem(*painter, option.rect, index.row(), state);
    }

private:
    TCustomComboBox& FOwner;
};

VCL_DEFINE_CLASS(TCustomComboBox, "TCustomComboBox")

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TCustomControl(owner), FCombo(new TComboBoxWidget(*this))
{
    setFocusProxy(FCombo);
    resize(145, 21);
    // Qt would add what the user types as a new item.
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    // Must agree with FStyle's initial csDropDown, since SetStyle returns early for the style
    // already set.
    FCombo->setEditable(true);
    FCombo->setItemDelegate(new TComboItemDelegate(*this));
    // Has to follow setEditable, which creates the line edit.
    PrepareLineEdit();
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
    // Qt emits activated only for a choice by the user, not for an index set from code.
    connect(FCombo, &QComboBox::activated, this, [this] { Change(); });
}

TCustomComboBox::~TCustomComboBox()
{
    DestroyComponents();
}

// Qt keeps its index while the user types. With "Red" chosen at 0, typing "Redd" gives -1, and
// deleting the last letter gives 0 again.
int TCustomComboBox::ItemIndex() const
{
    // Typing into the field leaves the list without a chosen item.
    const int index = FCombo->currentIndex();
    if (index >= 0 && FCombo->isEditable() && FCombo->currentText() != FCombo->itemText(index))
        return -1;
    return index;
}

void TCustomComboBox::SetItemIndex(int index)
{
    const QSignalBlocker blocker(FCombo);
    // An index past the end counts as none: with three items, 3 becomes -1.
    FCombo->setCurrentIndex(index >= 0 && index < FCombo->count() ? index : -1);
    if (FCombo->currentIndex() < 0 && FCombo->isEditable())
        FCombo->setEditText(QString());
}

void TCustomComboBox::SetStyle(TComboBoxStyle style)
{
    if (style == FStyle)
        return;
    FStyle = style;
    const QSignalBlocker blocker(FCombo);
    FCombo->setEditable(style == TComboBoxStyle::csDropDown || style == TComboBoxStyle::csSimple);
    FCombo->update();
    // Qt deletes the line edit when the box stops being editable and makes a new one when it
    // becomes so again, so the new one needs its connection and limit.
    PrepareLineEdit();
}

QString TCustomComboBox::Text() const
{
    return FCombo->currentText();
}

// The exact match respects case: with "Red" in a drop-down list, "red" finds nothing, and
// findText's -1 leaves no item chosen.
void TCustomComboBox::SetText(const QString& text)
{
    const QSignalBlocker blocker(FCombo);
    if (FCombo->isEditable())
        FCombo->setEditText(text);
    else
        FCombo->setCurrentIndex(FCombo->findText(text, Qt::MatchExactly));
}

int TCustomComboBox::DropDownCount() const
{
    return FCombo->maxVisibleItems();
}

void TCustomComboBox::SetDropDownCount(int count)
{
    FCombo->setMaxVisibleItems(count);
}

void TCustomComboBox::SetItemHeight(int height)
{
    if (height < 1 || height == FItemHeight)
        return;
    FItemHeight = height;
    FCombo->update();
}

bool TCustomComboBox::OwnerDrawn() const
{
    return FStyle == TComboBoxStyle::csOwnerDrawFixed || FStyle == TComboBoxStyle::csOwnerDrawVariable;
}

void TCustomComboBox::PaintItem(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state)
{
    // The device context draws through Qt's painter and may change its state. The inner block ends
    // the loan and then the context before restore puts that state back.
    painter.save();
    {
        const QPaintDevice* device = painter.device();
        auto dc = TDeviceContext::CreateOnPainter(painter, QSize(device->width(), device->height()), ScreenLogPixels(),
                                                  ScreenLogPixels(), DT_RASDISPLAY);
        // Canvas() is the control's own canvas, which takes the painter's device for the item.
        const TLentCanvasHandle lent(static_cast<TControlCanvas&>(*Canvas()), dc.get());
        // QRect's right and bottom lie inside the rectangle, TRect's just outside: left 2 and
        // width 100 give right() 101 and Right 102.
        DrawItem(index, TRect{rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1}, state);
    }
    painter.restore();
}

void TCustomComboBox::DrawItem(int index, const TRect& rect, TOwnerDrawState state)
{
    TCanvas& canvas = *Canvas();
    const bool selected = state.Contains(TOwnerDrawStateFlag::odSelected);
    // The colours are set before the handler runs, so one that only writes text gets the right
    // ones.
    canvas.Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(selected ? clHighlight : clWindow);
    canvas.Font()->SetColor(selected ? clHighlightText : clWindowText);
    canvas.FillRect(rect);
    if (OnDrawItem) {
        OnDrawItem(this, index, rect, state);
        return;
    }
    canvas.TextRect(rect, rect.Left + 2, rect.Top, FItems.Strings(index));
}

void TCustomComboBox::MeasureItem(int index, int& height)
{
    if (FStyle == TComboBoxStyle::csOwnerDrawVariable && OnMeasureItem)
        OnMeasureItem(this, index, height);
}

void TCustomComboBox::DropDown()
{
    if (OnDropDown)
        OnDropDown(this);
}

QLineEdit* TCustomComboBox::LineEdit() const
{
    return FCombo->lineEdit();
}

void TCustomComboBox::Change()
{
    if (OnChange)
        OnChange(this);
}

void TCustomComboBox::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FCombo->setGeometry(rect());
}

void TCustomComboBox::ItemsChanged()
{
    const QSignalBlocker blocker(FCombo);
    const int index = FCombo->currentIndex();
    // Clearing the Qt box loses index and text, so both are read first. The index is kept by
    // position, not by text: 4 becomes -1 when three items are left.
    const QString text = FCombo->currentText();
    FCombo->clear();
    for (int i = 0; i < FItems.Count(); ++i)
        FCombo->addItem(FItems.Strings(i));
    FCombo->setCurrentIndex(index < FCombo->count() ? index : -1);
    if (FCombo->isEditable())
        FCombo->setEditText(text);
}

void TCustomComboBox::PrepareLineEdit()
{
    QLineEdit* edit = FCombo->lineEdit();
    if (!edit)
        return;
    ApplyMaxLength();
    // A change between csDropDown and csSimple keeps the same line edit; without this, each typed
    // letter would then be reported twice.
    disconnect(edit, &QLineEdit::textEdited, this, nullptr);
    connect(edit, &QLineEdit::textEdited, this, [this] { Change(); });
}

VCL_DEFINE_CLASS(TComboBox, "TComboBox")

} // namespace vcl
