/*
 * Keeps a set of radio buttons in step with a string list. A change of the list rebuilds the
 * buttons through ItemsChanged; a user's click reaches ButtonClicked through the button's OnClick,
 * while code goes through SetItemIndex. Both store FItemIndex before calling Click, so a handler
 * reads the new index. FUpdating mutes ButtonClicked while code checks buttons.
 */
#include "platform/ui/RadioGroup.h"

#include "platform/ui/RadioButton.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace vcl {

VCL_DEFINE_CLASS(TRadioGroup, "TRadioGroup")

TRadioGroup::TRadioGroup(TComponent* owner) : TGroupBox(owner)
{
    FItems.OnChange = [this](TObject*) { ItemsChanged(); };
}

TRadioGroup::~TRadioGroup()
{
    // Detached before the members go, so a late list change cannot rebuild buttons on a
    // half-destroyed group.
    FItems.OnChange = nullptr;
    DestroyComponents();
}

void TRadioGroup::SetItemIndex(int index)
{
    if (index < 0 || index >= static_cast<int>(FButtons.size()))
        index = -1;
    if (index == FItemIndex)
        return;
    {
        // Checking a button fires its OnClick; with that muted, the change is reported once, by
        // the Click below.
        const QScopedValueRollback updating(FUpdating, true);
        if (index >= 0)
            FButtons[static_cast<size_t>(index)]->SetChecked(true);
        else if (FItemIndex >= 0)
            FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(false);
    }
    FItemIndex = index;
    Click();
}

void TRadioGroup::SetColumns(int columns)
{
    FColumns = std::max(1, columns);
    ArrangeButtons();
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    TGroupBox::resizeEvent(event);
    ArrangeButtons();
}

void TRadioGroup::ItemsChanged()
{
    const QScopedValueRollback updating(FUpdating, true);
    for (TRadioButton* button : FButtons)
        delete button;
    FButtons.clear();
    for (int i = 0; i < FItems.Count(); ++i) {
        auto* button = new TRadioButton(nullptr);
        button->setParent(this);
        button->SetCaption(FItems.Strings(i));
        button->OnClick = [this, button](TObject*) { ButtonClicked(button); };
        button->show();
        FButtons.push_back(button);
    }
    // The index is kept by number, not by caption, and dropping it to -1 fires no Click.
    if (FItemIndex >= static_cast<int>(FButtons.size()))
        FItemIndex = -1;
    if (FItemIndex >= 0)
        FButtons[static_cast<size_t>(FItemIndex)]->SetChecked(true);
    ArrangeButtons();
}

void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    TRect area = ClientRect();
    AdjustClientRect(area);
    const int count = static_cast<int>(FButtons.size());
    // Rounded up, and at least 1 as there are buttons: 5 of them in 2 columns take 3 rows, so
    // button 4 lands in column 1, row 1.
    const int rows = (count + FColumns - 1) / FColumns;
    const int cellWidth = std::max(1, (area.Right - area.Left - 4) / FColumns);
    const int cellHeight = std::max(1, (area.Bottom - area.Top) / rows);
    for (int i = 0; i < count; ++i) {
        const int column = i / rows;
        const int row = i % rows;
        FButtons[static_cast<size_t>(i)]->setGeometry(area.Left + 6 + column * cellWidth, area.Top + row * cellHeight,
                                                      cellWidth - 6, std::min(cellHeight, 20));
    }
}

void TRadioGroup::ButtonClicked(TRadioButton* button)
{
    if (FUpdating)
        return;
    const auto it = std::find(FButtons.begin(), FButtons.end(), button);
    FItemIndex = static_cast<int>(it - FButtons.begin());
    Click();
}

} // namespace vcl
