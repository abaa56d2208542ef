/*
 * Ties a namespace folder to its tree node and keeps the node's marks and text in step with it.
 * For marks worked out on another thread the order is PrepareMarks, MarkAttributes, ApplyMarks;
 * AttachNode does the last two in one go. Rename changes the object on disk first, then the item's
 * lists, then the tree.
 */
#include "materials/shell/ShellFolderItem.h"

#include "materials/shell/ShellTreeView.h"

#include "platform/ui/TreeView.h"

std::unique_ptr<TShellFolderItem> TShellFolderItem::Desktop()
{
    // The default constructor is private, so make_unique cannot reach it.
    std::unique_ptr<TShellFolderItem> item(new TShellFolderItem());
    item->FDesktop = true;
    item->FRelativeIDList = GetSpecialFolderIDList(sfDesktopDirectory);
    item->FAbsoluteIDList = TItemIDList::Desktop();
    return item;
}

TShellFolderItem::TShellFolderItem(TItemIDList parent, TItemIDList relative) : TShellDataItem(std::move(relative))
{
    FParentIDList = std::move(parent);
    FAbsoluteIDList = ConcatIDLists(FParentIDList, FRelativeIDList);
}

void TShellFolderItem::AttachNode(vcl::TTreeNode* node)
{
    FNode = node;
    ApplyMarks(node, MarkAttributes());
}

void TShellFolderItem::PrepareMarks()
{
    // The results are dropped; the calls are made so that MarkAttributes finds both already built.
    GetParentFolder();
    GetAbsoluteIDList();
}

uint32_t TShellFolderItem::MarkAttributes()
{
    // Both marks from one look at the folder.
    const TShellFolder* parent = GetParentFolder();
    return parent ? parent->GetAttributesOf(AskedIDList(), SFGAO_HASSUBFOLDER | SFGAO_LINK) : 0;
}

void TShellFolderItem::ApplyMarks(vcl::TTreeNode* node, uint32_t attributes)
{
    node->SetHasChildren((attributes & SFGAO_HASSUBFOLDER) != 0);
    node->SetOverlayIndex(attributes & SFGAO_LINK ? 1 : -1);
}

int TShellFolderItem::GetIndex() const
{
    return FNode ? FNode->AbsoluteIndex() : -1;
}

int TShellFolderItem::GetLevel()
{
    return FDesktop ? 0 : GetAbsoluteIDList().Count();
}

const TItemIDList& TShellFolderItem::GetParentIDList()
{
    return FParentIDList;
}

const TItemIDList& TShellFolderItem::GetAbsoluteIDList()
{
    // A null list is joined again on demand, except for the desktop, whose absolute list is not
    // parent plus relative.
    if (FAbsoluteIDList.IsNull() && !FDesktop)
        FAbsoluteIDList = ConcatIDLists(FParentIDList, FRelativeIDList);
    return FAbsoluteIDList;
}

bool TShellFolderItem::IsValid() const
{
    return !FRelativeIDList.IsNull() && !FAbsoluteIDList.IsNull();
}

bool TShellFolderItem::Rename(const QString& newName)
{
    bool renamed = false;
    const TShellFolder* parent = GetParentFolder();
    if (GetLevel() > 0 && parent && HasAttribute(saCanRename)) {
        TItemIDList item = parent->SetNameOf(FRelativeIDList, newName);
        if (!item.IsNull()) {
            SetRelativeIDList(std::move(item));
            renamed = true;
        }
    }
    if (FNode == nullptr)
        return renamed;
    // The tree hears of a rename before the text is set; the text is set after a refusal too,
    // which takes a rejected name off the node.
    if (auto* tree = dynamic_cast<TShellTreeView*>(FNode->TreeView()); tree && renamed)
        tree->NodeRenamed(FNode);
    FNode->SetText(GetDisplayName());
    return renamed;
}
