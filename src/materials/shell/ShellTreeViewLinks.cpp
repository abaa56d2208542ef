// TShellTreeView: the linked combo box and list view, which follow the tree's selection,
// and the forgetting of the linked components that are freed.
#include "materials/shell/ShellTreeView.h"

#include "materials/shell/ShellComboBox.h"
#include "materials/shell/ShellListView.h"
#include "materials/shell/ShellPopupMenu.h"

using namespace vcl;

void TShellTreeView::SetShellComboBox(TShellComboBox* combo)
{
    if (combo == FShellComboBox)
        return;
    if (FShellComboBox) {
        FShellComboBox->RemoveFreeNotification(this);
        FShellComboBox->SetShellTreeLink(nullptr);
    }
    FShellComboBox = combo;
    if (combo) {
        combo->FreeNotification(this);
        combo->SetShellTreeLink(this);
        PassSettingsOn();
    }
}

void TShellTreeView::SetShellListView(TShellListView* list)
{
    if (list == FShellListView)
        return;
    if (FShellListView) {
        FShellListView->RemoveFreeNotification(this);
        FShellListView->SetShellTreeLink(nullptr);
    }
    FShellListView = list;
    if (list) {
        list->FreeNotification(this);
        list->SetShellTreeLink(this);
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
