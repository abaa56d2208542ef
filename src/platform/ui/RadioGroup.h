#pragma once
// TRadioGroup: a group box of radio buttons made from its Items, laid out in Columns
// (one or more) column by column, each button an equal cell of the area inside the
// frame. ItemIndex is the checked button (-1 for none); the control's OnClick fires when
// the checked button changes, by the user or by code.

#include "platform/core/StringList.h"
#include "platform/ui/GroupBox.h"

#include <vector>

namespace vcl {

class TRadioButton;

class TRadioGroup : public TGroupBox {
    Q_OBJECT
    VCL_CLASS(TRadioGroup, TGroupBox)

    explicit TRadioGroup(TComponent* owner);
    ~TRadioGroup() override;

    TStrings* Items() { return &FItems; }
    void SetItems(const TStrings* items) { FItems.Assign(items); }
    int ItemIndex() const { return FItemIndex; }
    // An index out of range checks none.
    void SetItemIndex(int index);
    int Columns() const { return FColumns; }
    // At least 1.
    void SetColumns(int columns);
    // The button of item Index.
    TRadioButton* Buttons(int index) const { return FButtons.at(static_cast<size_t>(index)); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // One button per item, the checked one kept while it is in range.
    void ItemsChanged();
    void ArrangeButtons();
    void ButtonClicked(TRadioButton* button);

    TStringList FItems;
    std::vector<TRadioButton*> FButtons;
    int FItemIndex = -1;
    int FColumns = 1;
    // Set while the buttons are made or checked from code.
    bool FUpdating = false;
};

} // namespace vcl
