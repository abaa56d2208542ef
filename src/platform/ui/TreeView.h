#pragma once
// TCustomTreeView: a tree of nodes (TTreeNode), each with a text, pictures of an image list
// (ImageIndex, SelectedIndex while selected, an overlay drawn over either) and data of its
// owner. The host widget holds one QTreeWidget; the nodes are the tree view's own objects,
// each with one row of the widget.
//
// Children on demand: a node with HasChildren shows its expand button before it has any
// child; expanding asks CanExpand (OnExpanding) first, which may add the children or refuse
// (the node then stays collapsed), then reports Expand (OnExpanded); collapsing asks
// CanCollapse (OnCollapsing), then reports Collapse (OnCollapsed). The user's and the
// code's expansions go the same way.
//
// Selection: one node. Every change, by the user or by code, asks CanChange (OnChanging)
// first; a refused change leaves the selection where it was. Change (OnChange) follows each
// change that happened.
//
// Editing in place (not with ReadOnly): a click on the selected node's text, F2 or EditText
// asks CanEdit (OnEditing); the text typed goes through Edit (OnEdited, which may change it)
// and becomes the node's text.
//
// AutoExpand: selecting a node expands it with the nodes above it and collapses the nodes
// the selection leaves, from the node selected before up to the first that holds the new
// one, so that one path of the tree stands open.
//
// Check boxes (Checkboxes): each node shows one before its picture (TTreeNode::Checked),
// which a click toggles; turning them off takes them from every node.
//
// Marks: the drop target is drawn as the selection is, and the selected node plainly, while
// it lasts; a cut node's picture is drawn faded. The mouse reaches MouseDown, MouseMove and
// MouseUp (host coordinates) before the widget acts on it.

#include "platform/core/Set.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageList.h"

#include <QPixmap>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

class QTreeWidgetItem;

namespace vcl {

class TCustomTreeView;
class TTreeNode;
class TTreeNodes;
class TTreeWidget;
class TTreeNodeItem;

// Negative when Node1 goes before Node2, positive when after, 0 when they are equal.
using TTVCompare = std::function<int(TTreeNode* node1, TTreeNode* node2)>;

class TTreeNode {
public:
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;
    ~TTreeNode();

    TTreeNodes* Owner() const { return &FOwner; }
    TCustomTreeView* TreeView() const;

    QString Text() const;
    void SetText(const QString& text);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    int SelectedIndex() const { return FSelectedIndex; }
    void SetSelectedIndex(int index);
    // An overlay of the image list (TImageList::Overlay), -1 for none.
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int index);
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }

    // Whether the node shows its expand button; a child added sets it.
    bool HasChildren() const { return FHasChildren; }
    void SetHasChildren(bool hasChildren);
    bool Expanded() const;
    // Asks CanExpand or CanCollapse first.
    void SetExpanded(bool expanded);
    bool Selected() const;
    void SetSelected(bool selected);
    bool DropTarget() const;
    void SetDropTarget(bool dropTarget);
    bool Cut() const { return FCut; }
    void SetCut(bool cut);
    // Whether the node's check box is checked; nothing to set while the tree shows none.
    bool Checked() const;
    void SetChecked(bool checked);

    TTreeNode* Parent() const { return FParent; }
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstChild() const { return Count() > 0 ? Item(0) : nullptr; }
    TTreeNode* GetLastChild() const { return Count() > 0 ? Item(Count() - 1) : nullptr; }
    TTreeNode* GetNextSibling() const;
    TTreeNode* GetPrevSibling() const;
    // The next node in the order the tree lists them all (children before siblings).
    TTreeNode* GetNext() const;
    // Whether Node lies above this node (its parent, or one of its parent's ancestors).
    bool HasAsParent(const TTreeNode* node) const;
    // 0 for a top-level node.
    int Level() const;
    // The position among the siblings.
    int Index() const;
    // The position among all nodes of the tree, in GetNext order.
    int AbsoluteIndex() const;

    // Frees the node with its children.
    void Delete();
    void DeleteChildren();
    // Puts the children in the order of Compare (equal ones keep theirs); expansions and
    // the selection stay with their nodes and report nothing.
    void CustomSort(const TTVCompare& compare);
    // Begins editing the text in place; false when CanEdit refused or the tree is read-only.
    bool EditText();
    void MakeVisible() const;
    // The node's row, or its text alone, in client coordinates; empty while not laid out.
    TRect DisplayRect(bool textOnly) const;

private:
    friend class TTreeNodes;
    friend class TCustomTreeView;
    friend class TTreeNodeItem;

    TTreeNode(TTreeNodes& owner, TTreeNode* parent);
    void Repaint() const;
    // The next sibling of the node or of its nearest ancestor that has one.
    TTreeNode* NextAfterSubtree() const;

    TTreeNodes& FOwner;
    TTreeNode* FParent;
    // Owned by the widget; it owns this node in turn.
    TTreeNodeItem* FItem = nullptr;
    int FImageIndex = -1;
    int FSelectedIndex = -1;
    int FOverlayIndex = -1;
    bool FHasChildren = false;
    bool FCut = false;
    void* FData = nullptr;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView& treeView) : FTreeView(treeView) {}
    TTreeNodes(const TTreeNodes&) = delete;
    TTreeNodes& operator=(const TTreeNodes&) = delete;

    TCustomTreeView* Owner() const { return &FTreeView; }
    // All nodes of the tree.
    int Count() const { return FCount; }
    TTreeNode* GetFirstNode() const;
    // A new last sibling of Sibling (a top-level node when null).
    TTreeNode* Add(TTreeNode* sibling, const QString& text);
    // A new node before Sibling (the last top-level node when null).
    TTreeNode* Insert(TTreeNode* sibling, const QString& text);
    // A new last (first) child of Parent (a top-level node when null).
    TTreeNode* AddChild(TTreeNode* parent, const QString& text);
    TTreeNode* AddChildFirst(TTreeNode* parent, const QString& text);
    void Delete(TTreeNode* node) { node->Delete(); }
    void Clear();
    // Brackets changes of many nodes: the tree repaints once, at the end.
    void BeginUpdate();
    void EndUpdate();

private:
    friend class TTreeNode;

    // A new child of Parent (top level when null) at Index.
    TTreeNode* InsertNode(TTreeNode* parent, int index, const QString& text);

    TCustomTreeView& FTreeView;
    int FCount = 0;
    int FUpdateCount = 0;
};

// Where a point lies on a node.
enum class THitTest { htAbove, htBelow, htNowhere, htOnItem, htOnButton, htOnIcon, htOnIndent, htOnLabel, htOnRight, htOnStateIcon, htToLeft, htToRight };
using THitTests = TSet<THitTest>;

using TTVChangingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowChange)>;
using TTVChangedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVExpandingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* sender, TTreeNode* node)>;
using TTVEditingEvent = std::function<void(TObject* sender, TTreeNode* node, bool& allowEdit)>;
using TTVEditedEvent = std::function<void(TObject* sender, TTreeNode* node, QString& text)>;

class TCustomTreeView : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TCustomTreeView, TCustomControl)

    explicit TCustomTreeView(TComponent* owner);
    // Frees the nodes, each through Delete; a descendant that frees node data clears the
    // nodes in its own destructor.
    ~TCustomTreeView() override;

    TTreeNodes* Items() { return &FItems; }
    const TTreeNodes* Items() const { return &FItems; }
    TTreeNode* Selected() const;
    // Asks CanChange first; null clears the selection.
    void SetSelected(TTreeNode* node);
    TTreeNode* DropTarget() const { return FDropTarget; }
    // One drop target at most; null clears it.
    void SetDropTarget(TTreeNode* node);
    // The node at a client point, null where there is none.
    TTreeNode* GetNodeAt(int x, int y) const;
    THitTests GetHitTestInfoAt(int x, int y) const;
    bool IsEditing() const;

    // Not owned; a freed list is dropped.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly);
    // Whether the selection disappears while the tree has no focus (default).
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool hideSelection);
    // How far each level is indented, in pixels.
    int Indent() const;
    void SetIndent(int indent);
    bool AutoExpand() const { return FAutoExpand; }
    void SetAutoExpand(bool autoExpand) { FAutoExpand = autoExpand; }
    bool Checkboxes() const { return FCheckboxes; }
    virtual void SetCheckboxes(bool checkboxes);
    // The height of one row, in pixels.
    int RowHeight() const;
    // Scrolls by whole rows down (negative: up) and columns right (negative: left).
    void ScrollLines(int rows, int columns);

    TTVChangingEvent OnChanging;
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVEditingEvent OnEditing;
    TTVEditedEvent OnEdited;
    // A node is about to be freed.
    TTVExpandedEvent OnDeletion;

protected:
    // Each fires its event; the Can... ones answer whether the step may happen.
    virtual bool CanChange(TTreeNode* node);
    // With AutoExpand, collapses the nodes the selection left and expands Node's path.
    virtual void Change(TTreeNode* node);
    virtual bool CanExpand(TTreeNode* node);
    virtual void Expand(TTreeNode* node);
    virtual bool CanCollapse(TTreeNode* node);
    virtual void Collapse(TTreeNode* node);
    virtual bool CanEdit(TTreeNode* node);
    // Text is what was typed; what it holds afterwards becomes the node's text.
    virtual void Edit(TTreeNode* node, QString& text);
    virtual void Delete(TTreeNode* node);
    // Whether the tree is being freed: nothing asks or reports any more.
    bool Destroying() const { return FDestroying; }

    // Hands the widget's mouse to MouseDown, MouseMove and MouseUp first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    friend class TTreeNodeItem;
    friend class TTreeWidget;
    friend class TTreeSelectionGate;
    friend class TTreeViewDelegate;

    TTreeNode* NodeOf(QTreeWidgetItem* item) const;
    // The widget expanded or collapsed Item (user or code).
    void ItemExpanded(QTreeWidgetItem* item);
    void ItemCollapsed(QTreeWidgetItem* item);
    // Asks CanExpand (CanCollapse) and expands (collapses) Node.
    void SetNodeExpanded(TTreeNode* node, bool expanded);
    TRect NodeRect(const TTreeNode* node, bool textOnly) const;
    // Where a node's row shows its parts, in viewport coordinates (empty when it has none).
    struct TNodeParts {
        QRect CheckBox;
        QRect Picture;
        QRect Text;
    };
    TNodeParts ItemParts(const TTreeNode* node) const;
    // Collapses the nodes from the one changed to before up to the first above Node.
    void CollapseLeftNodes(const TTreeNode* node);
    // Expands Node and the nodes above it.
    void ExpandPath(TTreeNode* node);
    void CurrentChanged(QTreeWidgetItem* current);
    // Whether the selection may move to Item (through CanChange, unless it is internal).
    bool AllowSelection(QTreeWidgetItem* item);
    void NodeDeleting(TTreeNode* node);
    // The picture Index of the image list, faded for a cut node; a cached pixmap.
    QPixmap Picture(int index, bool faded) const;
    void ImagesChanged();
    void ApplySelectionColors();

    TTreeNodes FItems;
    TTreeWidget* FTree;
    TImageList* FImages = nullptr;
    TChangeLink FImageLink;
    TTreeNode* FDropTarget = nullptr;
    TTreeNode* FReported = nullptr;
    // The node Change was last called for.
    TTreeNode* FChanged = nullptr;
    bool FReadOnly = false;
    bool FHideSelection = true;
    bool FAutoExpand = false;
    bool FCheckboxes = false;
    bool FDestroying = false;
    // Expansions and selections that the tree makes itself ask and report nothing.
    int FInternal = 0;
    mutable std::unordered_map<int, QPixmap> FPictures;
};

} // namespace vcl
