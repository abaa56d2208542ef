#pragma once
// TShellTreeView: the shell namespace from the desktop down as a tree of folders with the
// system's icons. Each node's data is a TShellFolderItem, freed with the node. A node's
// children are read when it expands and merged into the nodes it has whenever they are
// read again, so that unchanged folders keep their nodes (and their expansion).
//
// It keeps itself current: its TShDirWatcher watches the folders of the expanded nodes
// (inotify watches single folders, and those are all it shows) and the tree is refreshed
// when they changed; device reports (volumes and network mounts that came or went) reach
// it through the same watcher.
//
// Mouse: a left press on a node only marks it; the selection follows on the release over
// the same node, so that a drag out of the tree leaves the selection alone. Moving past
// the drag threshold with the button held asks OnShBeginDrag and drags the folder out as
// a file URL. Objects dropped onto a folder are copied, moved or linked there by a
// TShellDropJob; CanClose is False while one runs.
//
// Finding a node by path reads each parent's children again once when they do not hold
// the wanted folder and then stops at the deepest node reached, so that a folder that is
// hidden from the tree or just deleted leads to its nearest shown ancestor.
//
// With AutoExpand a click on a node expands it also when it was selected already. Turning
// the check boxes off builds the nodes anew from the desktop, and the folder selected
// before is selected again. A change of the system's settings (ThemeChange, StyleChange)
// has the system's icons read again from the theme.
//
// A linked TShellComboBox and TShellListView follow the selection and take the tree's
// IncludeHidden and ShVirtuaItems; they reach the tree back as its TShellTreeLink: a folder
// opened in the list or an entry chosen in the combo box selects its node. Either side
// going unlinks them.

#include "materials/shell/ShDirWatcher.h"
#include "materials/shell/ShellCtrlList.h"
#include "materials/shell/ShellFolderItem.h"
#include "materials/shell/ShellTreeLink.h"
#include "materials/shell/ShellVirtualItems.h"

#include "platform/ui/TreeView.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TShellComboBox;
class TShellDragObject;
class TShellDropJob;
class TShellListView;
class TShellPopupMenu;
struct TShellDropResult;

using TShellBeginDragEvent =
    std::function<void(vcl::TObject* sender, vcl::TTreeNode* node, QPoint pt, int x, int y, bool& canDrag)>;
using TShellTreeDragEnterEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject,
                                                    vcl::TShiftState shift, QPoint pt, bool& accept)>;
using TShellTreeDragEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject, vcl::TTreeNode* node,
                                               vcl::TShiftState shift, int x, int y)>;
using TShellTreeDropEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject, vcl::TTreeNode* node,
                                               vcl::TShiftState shift, int x, int y, bool& defaultAction)>;

class TShellTreeView : public vcl::TCustomTreeView, public TShellCtrl, public TShellTreeLink {
    Q_OBJECT
    VCL_CLASS(TShellTreeView, vcl::TCustomTreeView)

    // The desktop's node, expanded with its first child and selected.
    explicit TShellTreeView(vcl::TComponent* owner);
    ~TShellTreeView() override;

    // The settle times of the watchers of trees made from now on (tests shorten them).
    static void SetWatcherSettleTimes(TShDirSettleTimes times);

    bool IncludeHidden() const { return FIncludeHidden; }
    // Refreshes the tree.
    void SetIncludeHidden(bool includeHidden);
    TShVirtuaItems ShVirtuaItems() const { return FShVirtuaItems; }
    void SetShVirtuaItems(TShVirtuaItems items);
    // The context menu of a node below the desktop (not owned; forgotten when freed); it
    // no longer pops up by itself.
    TShellPopupMenu* ShellPopupMenu() const { return FShellPopupMenu; }
    void SetShellPopupMenu(TShellPopupMenu* menu);
    // The linked controls (not owned; forgotten when freed, and unlinked when the tree
    // goes). Linking one hands it the tree's settings and selection.
    TShellComboBox* ShellComboBox() const { return FShellComboBox; }
    void SetShellComboBox(TShellComboBox* combo);
    TShellListView* ShellListView() const { return FShellListView; }
    void SetShellListView(TShellListView* list);

    // The file-system path of the selected node; empty when none is selected or it lies
    // outside the file system.
    QString GetSelectedPath() const;
    // Selects the node of Path, or of its deepest ancestor the tree shows; nothing when
    // the namespace does not know Path.
    void SetSelectedPath(const QString& path);
    // The absolute list of the selected node, else of the first node.
    TItemIDList GetSelectedIDList() const override;
    void SelectIDList(const TItemIDList& list) override;
    // The node of an absolute list, or of its deepest ancestor the tree shows (the
    // desktop's when nothing matches); expands the nodes on the way.
    vcl::TTreeNode* FindNode(const TItemIDList& list);
    // Reads the children of every expanded node, or node with children, again; refreshes
    // the has-children mark and overlay of the others.
    void RefreshTree() override;
    // False while objects dropped onto the tree are still being copied or moved.
    bool CanClose();
    // Turning them off builds the nodes anew, keeping the selected folder.
    void SetCheckboxes(bool checkboxes) override;

    // The item of Node (null for null).
    static TShellFolderItem* ItemOf(const vcl::TTreeNode* node);
    // The earlier selections, oldest first (at most 9), and those gone back from.
    const std::vector<vcl::TTreeNode*>& BackList() const { return FBackList; }
    const std::vector<vcl::TTreeNode*>& ForwardList() const { return FForwardList; }
    // The folders the watcher watches now.
    QStringList WatchedFolders() const;

    // Called by TShellFolderItem::Rename after the folder of Node got its new name.
    void NodeRenamed(vcl::TTreeNode* node);
    // The shell control list hands the tree's device reports to its watcher.
    TShDirWatcher* DeviceWatcher() override { return FWatcher.get(); }

    TShellBeginDragEvent OnShBeginDrag;
    TShellTreeDragEnterEvent OnShDragEnter;
    TShellTreeDragEvent OnShDragOver;
    TShellTreeDropEvent OnShDragDrop;
    vcl::TNotifyEvent OnShDragLeave;

protected:
    // Refused while a button is held on a node.
    bool CanChange(vcl::TTreeNode* node) override;
    // Keeps the back and forward lists.
    void Change(vcl::TTreeNode* node) override;
    // Reads the children first; a node without any loses its expand button.
    bool CanExpand(vcl::TTreeNode* node) override;
    void Expand(vcl::TTreeNode* node) override;
    void Collapse(vcl::TTreeNode* node) override;
    bool CanEdit(vcl::TTreeNode* node) override;
    // Renames the node's folder; the text becomes its display name.
    void Edit(vcl::TTreeNode* node, QString& text) override;
    // Frees the node's item and forgets the node.
    void Delete(vcl::TTreeNode* node) override;

    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;

    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // With a shell popup menu, the menu of the node pressed (or selected): deleting reads
    // the tree again, renaming edits the node, cutting marks it.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // A change of the system's settings reads the system's icons again.
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class TMouseState { Idle, LeftPressed, RightPressed, Dragging };

    void CreateRoot();
    // Frees all nodes and builds the root again; the selected folder is selected again.
    void RecreateNodes();
    // Reads Node's children and merges them into its child nodes.
    void ReadChildren(vcl::TTreeNode* node);
    // Node's children, filtered and sorted as the tree shows them.
    std::vector<TItemIDList> ChildrenOf(TShellFolderItem& item, const TShellFolder& folder) const;
    // A node of Relative before Before (last without); its marks come from MarkNodes.
    vcl::TTreeNode* AddNode(vcl::TTreeNode* parent, vcl::TTreeNode* before, const TItemIDList& relative);
    // Gives the nodes their has-children marks and overlays.
    void MarkNodes(const std::vector<vcl::TTreeNode*>& nodes);
    // Reads the children of Node again, and so on down the nodes that show children; the
    // others get their marks again.
    void RefreshNode(vcl::TTreeNode* node);
    // The folder of Node's item (the desktop for the desktop).
    static std::optional<TShellFolder> FolderOf(vcl::TTreeNode* node);
    // Orders two children of Parent's folder by name.
    static std::optional<int> CompareChildren(const TShellFolder& folder, const TItemIDList& a, const TItemIDList& b);
    // The watcher takes the folders of the nodes shown (none while paused).
    void WatchShownFolders();
    void PauseWatching();
    void ResumeWatching();
    void FoldersChanged();
    // A volume that went takes the selection below it to its parent; then the tree is
    // read again (a volume that came appears, one that went leaves it).
    void DeviceChanged(const TDeviceChangeData& data);
    // The node of an absolute list among the nodes read so far, or null.
    vcl::TTreeNode* ShownNode(const TItemIDList& list) const;
    void ClearMouseState();
    void BeginDragOut(vcl::TTreeNode* node, int x, int y);
    // The node a drop at P would go to, and whether it takes drops.
    vcl::TTreeNode* DropNodeAt(QPoint p, bool& accepts) const;
    void DropDone(const TShellDropResult& result);
    void ForgetFinishedDrops();
    // The linked controls take the tree's settings (and read their objects again).
    void PassSettingsOn();
    // The linked controls show the selected node's folder.
    void MoveLinkedControls();
    // The linked combo box reads its entries again and shows the selection.
    void RebuildLinkedCombo();

    bool FIncludeHidden = true;
    TShVirtuaItems FShVirtuaItems = DefaultShVirtuaItems();
    TMouseState FMouseState = TMouseState::Idle;
    QPoint FPressPoint;
    vcl::TTreeNode* FPressedNode = nullptr;
    vcl::TTreeNode* FLastSelected = nullptr;
    std::vector<vcl::TTreeNode*> FBackList;
    std::vector<vcl::TTreeNode*> FForwardList;
    std::unique_ptr<TShDirWatcher> FWatcher;
    int FWatchPaused = 0;
    std::unique_ptr<TShellDragObject> FDragObject;
    vcl::TTreeNode* FHoverNode = nullptr;
    int FHoverCount = 0;
    std::vector<std::unique_ptr<TShellDropJob>> FDropJobs;
    TShellPopupMenu* FShellPopupMenu = nullptr;
    TShellComboBox* FShellComboBox = nullptr;
    TShellListView* FShellListView = nullptr;
};
