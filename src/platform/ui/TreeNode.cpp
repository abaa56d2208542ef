// TTreeNode and TTreeNodes of TreeView.h.
#include "platform/ui/TreeView.h"

#include "platform/ui/internal/TreeWidget.h"

#include <algorithm>

namespace vcl {

TTreeNode::TTreeNode(TTreeNodes& owner, TTreeNode* parent) : FOwner(owner), FParent(parent)
{
    ++FOwner.FCount;
}

TTreeNode::~TTreeNode()
{
    --FOwner.FCount;
}

TCustomTreeView* TTreeNode::TreeView() const
{
    return FOwner.Owner();
}

QString TTreeNode::Text() const
{
    return FItem->text(0);
}

void TTreeNode::SetText(const QString& text)
{
    if (text != FItem->text(0))
        FItem->setText(0, text);
}

void TTreeNode::SetImageIndex(int index)
{
    if (index == FImageIndex)
        return;
    FImageIndex = index;
    Repaint();
}

void TTreeNode::SetSelectedIndex(int index)
{
    if (index == FSelectedIndex)
        return;
    FSelectedIndex = index;
    Repaint();
}

void TTreeNode::SetOverlayIndex(int index)
{
    if (index == FOverlayIndex)
        return;
    FOverlayIndex = index;
    Repaint();
}

void TTreeNode::SetHasChildren(bool hasChildren)
{
    if (hasChildren == FHasChildren)
        return;
    FHasChildren = hasChildren;
    FItem->setChildIndicatorPolicy(hasChildren ? QTreeWidgetItem::ShowIndicator : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

bool TTreeNode::Expanded() const
{
    return FItem->isExpanded() && FItem->childCount() > 0;
}

void TTreeNode::SetExpanded(bool expanded)
{
    TreeView()->SetNodeExpanded(this, expanded);
}

bool TTreeNode::Selected() const
{
    return TreeView()->Selected() == this;
}

void TTreeNode::SetSelected(bool selected)
{
    if (selected)
        TreeView()->SetSelected(this);
    else if (Selected())
        TreeView()->SetSelected(nullptr);
}

bool TTreeNode::DropTarget() const
{
    return TreeView()->DropTarget() == this;
}

void TTreeNode::SetDropTarget(bool dropTarget)
{
    if (dropTarget)
        TreeView()->SetDropTarget(this);
    else if (DropTarget())
        TreeView()->SetDropTarget(nullptr);
}

void TTreeNode::SetCut(bool cut)
{
    if (cut == FCut)
        return;
    FCut = cut;
    Repaint();
}

bool TTreeNode::Checked() const
{
    return FItem->checkState(0) == Qt::Checked;
}

void TTreeNode::SetChecked(bool checked)
{
    if (TreeView()->Checkboxes())
        FItem->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

int TTreeNode::Count() const
{
    return FItem->childCount();
}

TTreeNode* TTreeNode::Item(int index) const
{
    return static_cast<TTreeNodeItem*>(FItem->child(index))->Node();
}

TTreeNode* TTreeNode::GetNextSibling() const
{
    const TCustomTreeView* view = TreeView();
    if (FParent)
        return Index() + 1 < FParent->Count() ? FParent->Item(Index() + 1) : nullptr;
    return view->NodeOf(view->FTree->topLevelItem(Index() + 1));
}

TTreeNode* TTreeNode::GetPrevSibling() const
{
    const int index = Index();
    if (index == 0)
        return nullptr;
    if (FParent)
        return FParent->Item(index - 1);
    const TCustomTreeView* view = TreeView();
    return view->NodeOf(view->FTree->topLevelItem(index - 1));
}

TTreeNode* TTreeNode::GetNext() const
{
    return Count() > 0 ? Item(0) : NextAfterSubtree();
}

bool TTreeNode::HasAsParent(const TTreeNode* node) const
{
    for (const TTreeNode* above = FParent; above; above = above->FParent)
        if (above == node)
            return true;
    return false;
}

int TTreeNode::Level() const
{
    int level = 0;
    for (const TTreeNode* node = FParent; node; node = node->FParent)
        ++level;
    return level;
}

int TTreeNode::Index() const
{
    return FParent ? FParent->FItem->indexOfChild(FItem) : TreeView()->FTree->indexOfTopLevelItem(FItem);
}

int TTreeNode::AbsoluteIndex() const
{
    int index = 0;
    for (const TTreeNode* node = FOwner.GetFirstNode(); node && node != this; node = node->GetNext())
        ++index;
    return index;
}

void TTreeNode::Delete()
{
    delete FItem;
}

void TTreeNode::DeleteChildren()
{
    qDeleteAll(FItem->takeChildren());
}

void TTreeNode::CustomSort(const TTVCompare& compare)
{
    TCustomTreeView* view = TreeView();
    // Taking the rows out forgets their expansions and moves the selection: both come back.
    std::vector<TTreeNode*> expanded;
    const TTreeNode* end = NextAfterSubtree();
    for (TTreeNode* node = this; node && node != end; node = node->GetNext())
        if (node->FItem->isExpanded())
            expanded.push_back(node);
    TTreeNode* selected = view->Selected();
    ++view->FInternal;
    QList<QTreeWidgetItem*> items = FItem->takeChildren();
    std::stable_sort(items.begin(), items.end(), [&compare](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return compare(static_cast<TTreeNodeItem*>(a)->Node(), static_cast<TTreeNodeItem*>(b)->Node()) < 0;
    });
    FItem->addChildren(items);
    for (TTreeNode* node : expanded)
        node->FItem->setExpanded(true);
    if (selected && view->Selected() != selected)
        view->SetSelected(selected);
    --view->FInternal;
}

TTreeNode* TTreeNode::NextAfterSubtree() const
{
    for (const TTreeNode* node = this; node; node = node->FParent)
        if (TTreeNode* sibling = node->GetNextSibling())
            return sibling;
    return nullptr;
}

bool TTreeNode::EditText()
{
    TTreeWidget* tree = TreeView()->FTree;
    tree->setCurrentItem(FItem);
    if (tree->currentItem() != FItem)
        return false;
    tree->editItem(FItem, 0);
    return TreeView()->IsEditing();
}

void TTreeNode::MakeVisible() const
{
    TreeView()->FTree->scrollToItem(FItem);
}

TRect TTreeNode::DisplayRect(bool textOnly) const
{
    return TreeView()->NodeRect(this, textOnly);
}

void TTreeNode::Repaint() const
{
    TTreeWidget* tree = TreeView()->FTree;
    tree->viewport()->update(tree->visualItemRect(FItem));
}

// ---------------------------------------------------------------------------------------

TTreeNode* TTreeNodes::GetFirstNode() const
{
    return FTreeView.NodeOf(FTreeView.FTree->topLevelItem(0));
}

TTreeNode* TTreeNodes::Add(TTreeNode* sibling, const QString& text)
{
    TTreeNode* parent = sibling ? sibling->Parent() : nullptr;
    return InsertNode(parent, parent ? parent->Count() : FTreeView.FTree->topLevelItemCount(), text);
}

TTreeNode* TTreeNodes::Insert(TTreeNode* sibling, const QString& text)
{
    if (sibling == nullptr)
        return Add(nullptr, text);
    return InsertNode(sibling->Parent(), sibling->Index(), text);
}

TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, const QString& text)
{
    return InsertNode(parent, parent ? parent->Count() : FTreeView.FTree->topLevelItemCount(), text);
}

TTreeNode* TTreeNodes::AddChildFirst(TTreeNode* parent, const QString& text)
{
    return InsertNode(parent, 0, text);
}

TTreeNode* TTreeNodes::InsertNode(TTreeNode* parent, int index, const QString& text)
{
    auto* item = new TTreeNodeItem(FTreeView, std::unique_ptr<TTreeNode>(new TTreeNode(*this, parent)));
    item->setText(0, text);
    if (parent) {
        parent->FItem->insertChild(index, item);
        parent->SetHasChildren(true);
    } else {
        FTreeView.FTree->insertTopLevelItem(index, item);
    }
    return item->Node();
}

void TTreeNodes::Clear()
{
    FTreeView.FTree->clear();
}

void TTreeNodes::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        FTreeView.FTree->setUpdatesEnabled(false);
}

void TTreeNodes::EndUpdate()
{
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    FTreeView.FTree->setUpdatesEnabled(true);
}

} // namespace vcl
