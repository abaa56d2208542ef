#pragma once
// TCustomComboBox: a combo box, a host widget whose QComboBox fills it. Items is a string
// list that the box shows; ItemIndex is the chosen item (-1 for none). Style csDropDown
// and csSimple let the user type (the text operations of TEditText then work on the edit
// field); csDropDownList only chooses. OnChange follows what the user does: typing into
// the field or choosing an item; changes from code do not fire it. OnDropDown fires as the
// list is about to open, so that it may refill the items; DropDownCount rows show at most.
//
// csOwnerDrawFixed and csOwnerDrawVariable only choose, as csDropDownList, and leave the
// painting of the items, in the list and in the field, to OnDrawItem on the combo box's
// canvas (DrawItem draws the text when no handler is set). Items are ItemHeight pixels
// high; with csOwnerDrawVariable OnMeasureItem gives each list item its own height.

#include "platform/core/StringList.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"
#include "platform/ui/OwnerDraw.h"

class QComboBox;
class QLineEdit;
class QPainter;
class QRect;

namespace vcl {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox : public TCustomControl, public TEditText {
    Q_OBJECT
    VCL_CLASS(TCustomComboBox, TCustomControl)

    explicit TCustomComboBox(TComponent* owner);
    ~TCustomComboBox() override;

    TStrings* Items() { return &FItems; }
    // Assigns the lines.
    void SetItems(const TStrings* items) { FItems.Assign(items); }
    // -1 also while the field shows a text other than the chosen item's.
    int ItemIndex() const;
    // Shows item Index (-1: none, and an empty field).
    void SetItemIndex(int index);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle style);
    // The field's text; in a drop-down list the chosen item's. Setting it in a drop-down
    // list chooses the item of that text, or none.
    QString Text() const;
    void SetText(const QString& text);
    int DropDownCount() const;
    void SetDropDownCount(int count);
    // The height of the owner-drawn items (of the field's too); values below 1 are ignored.
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;
    TDrawItemEvent OnDrawItem;
    TMeasureItemEvent OnMeasureItem;

protected:
    QLineEdit* LineEdit() const override;
    // Fires OnChange.
    virtual void Change();
    // Fires OnDropDown.
    virtual void DropDown();
    // Paints item Index in Rect: fills it with the selection or the window colour, then
    // calls OnDrawItem, or draws the text when no handler is set.
    virtual void DrawItem(int index, const TRect& rect, TOwnerDrawState state);
    // The height of list item Index: ItemHeight, changed by OnMeasureItem with csOwnerDrawVariable.
    virtual void MeasureItem(int index, int& height);

    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TComboBoxWidget;
    friend class TComboItemDelegate;

    bool OwnerDrawn() const;
    // Draws item Index in Rect with the canvas on Painter.
    void PaintItem(QPainter& painter, const QRect& rect, int index, TOwnerDrawState state);
    // Shows the lines again, keeping the chosen index while it is in range.
    void ItemsChanged();
    // The field of an editable style, with its limit and its change report.
    void PrepareLineEdit();

    TStringList FItems;
    QComboBox* FCombo;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
    int FItemHeight = 16;
};

class TComboBox : public TCustomComboBox {
    Q_OBJECT
    VCL_CLASS(TComboBox, TCustomComboBox)

    using TCustomComboBox::TCustomComboBox;
};

} // namespace vcl
