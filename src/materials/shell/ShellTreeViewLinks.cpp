// TShellTreeView: the linked combo box and list view, which follow the tree's selection,
// and the forgetting of the linked components that are freed.
#include "materials/shell/ShellTreeView.h"

#include "materials/shell/ShellComboBox.h"
#include "materials/shell/ShellListView.h"
#include "materials/shell/ShellPopupMenu.h"

using namespace vcl;

namespace {

// Links Control to Tree in place of the one in Linked (unlinked); whether a new one was linked.
template <class TControl>
bool Relink(TShellTreeView& tree, TControl*& linked, TControl* control)
{
    if (control == linked)
        return false;
    if (linked) {
        linked->RemoveFreeNotification(&tree);
        linked->SetShellTreeLink(nullptr);
    }
    linked = control;
    if (!control)
        return false;
    control->FreeNotification(&tree);
    control->SetShellTreeLink(&tree);
    return true;
}

} // namespace

void TShellTreeView::SetShellComboBox(TShellComboBox* combo)
{
    if (Relink(*this, FShellComboBox, combo))
        PassSettingsOn();
}

void TShellTreeView::SetShellListView(TShellListView* list)
{
    if (Relink(*this, FShellListView, list)) {
        PassSettingsOn();
        MoveLinkedControls();
    }
}

void TShellTreeView::PassSettingsOn()
{
    if (FShellListView) {
        FShellListView->SetIncludeHidden(FIncludeHidden);
        FShellListView->SetShVirtuaItems(FShVirtuaItems);
    }
    if (FShellComboBox) {
        FShellComboBox->SetIncludeHidden(FIncludeHidden);
        FShellComboBox->SetShVirtuaItems(FShVirtuaItems);
        RebuildLinkedCombo();
    }
}

void TShellTreeView::MoveLinkedControls()
{
    if (!FShellComboBox && !FShellListView)
        return;
    const TItemIDList selected = GetSelectedIDList();
    if (FShellComboBox)
        FShellComboBox->SelectIDList(selected);
    if (FShellListView)
        FShellListView->SetFolderIDList(selected);
}

void TShellTreeView::RebuildLinkedCombo()
{
    if (!FShellComboBox)
        return;
    FShellComboBox->Rebuild();
    FShellComboBox->SelectIDList(GetSelectedIDList());
}

void TShellTreeView::Notification(TComponent* component, TOperation operation)
{
    TCustomTreeView::Notification(component, operation);
    if (operation != TOperation::opRemove)
        return;
    if (component == FShellPopupMenu)
        FShellPopupMenu = nullptr;
    if (component == FShellComboBox)
        FShellComboBox = nullptr;
    if (component == FShellListView)
        FShellListView = nullptr;
}
