#pragma once
// TCustomComboBox: a combo box, a host widget whose QComboBox fills it. Items is a string
// list that the box shows; ItemIndex is the chosen item (-1 for none). Style csDropDown
// and csSimple let the user type (the text operations of TEditText then work on the edit
// field); csDropDownList only chooses. OnChange follows what the user does: typing into
// the field or choosing an item; changes from code do not fire it. OnDropDown fires as the
// list is about to open, so that it may refill the items; DropDownCount rows show at most.

#include "platform/core/StringList.h"
#include "platform/ui/Control.h"
#include "platform/ui/EditText.h"

class QComboBox;
class QLineEdit;

namespace vcl {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };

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

    TNotifyEvent OnChange;
    TNotifyEvent OnDropDown;

protected:
    QLineEdit* LineEdit() const override;
    // Fires OnChange.
    virtual void Change();
    // Fires OnDropDown.
    virtual void DropDown();

    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the lines again, keeping the chosen index while it is in range.
    void ItemsChanged();
    // The field of an editable style, with its limit and its change report.
    void PrepareLineEdit();

    TStringList FItems;
    QComboBox* FCombo;
    TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
};

class TComboBox : public TCustomComboBox {
    Q_OBJECT
    VCL_CLASS(TComboBox, TCustomComboBox)

    using TCustomComboBox::TCustomComboBox;
};

} // namespace vcl
