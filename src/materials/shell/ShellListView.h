#pragma once
// TShellListView: the objects of one shell folder as a list view with owner data: large
// icons at creation, or details in five columns ("名前", "サイズ", "ファイルの種類",
// "更新日時", "属性"; a folder outside the file system, such as "コンピュータ", shows the
// name alone and the five come back with their widths on a folder of the file system).
// A click on a column header flips that column's direction and sorts by it, keeping the
// selection and the focused row. The list is kept current by its folder's watchers, and
// reports the total size of the selected objects (OnShSelChange, 64 bits).
//
// Opening a row (double click, Enter): a folder is listed and the linked tree moved to it; any
// other object goes to the desktop's handler unless OnShExecute says otherwise. Typing
// selects the next row whose name starts with the text typed.
//
// The context menu (with a ShellPopupMenu) is the selected objects': after a paste (17) the
// folder is read anew, after a delete (18) the rows of the objects that went are removed,
// a rename (19) edits the focused row's name in place.
//
// Pulling selected rows with either button drags their objects out (as file URLs) with the
// effects they all allow, unless OnShBeginDrag says otherwise. While a button is held on a
// row or a drag lasts, the watchers' changes are dropped; a drag near the edges scrolls. Files dragged over the list go to the folder
// row under the mouse, which is drawn as the drop target (in the icon view a point just
// below a row counts as the row's), or else to the listed folder (the desktop's folder for
// the desktop); OnShDragEnter may refuse the drag, OnShDragOver hears of each move and
// OnShDragDrop may cancel the drop. Dropped files are copied, moved or linked on a thread
// of their own (DropShellFiles), never over an existing name; the effect is the one the
// keys and the file systems give.
//
// Drawing: with an AttributesImage list the attribute column shows the attributes'
// pictures instead of their letters, and in the icon view the pictures of a row's
// attributes stand at the right edge of its icon. OnCustomDrawItem is asked once for each
// row painted and may paint it itself; OnCustomDrawSubItem then for each sub-item.
//
// The order and widths of the five columns are kept while a folder outside the file
// system shows the name alone.
//
// The list knows the tree view linked to it only as a TShellTreeLink, which the tree sets.

#include "materials/shell/AttributesImage.h"
#include "materials/shell/ShellFileList.h"
#include "materials/shell/ShellTreeLink.h"
#include "materials/shell/ShellVirtualItems.h"

#include "platform/ui/ListView.h"

#include <QPoint>

#include <functional>
#include <memory>
#include <optional>

class QDragEnterEvent;
class QDragMoveEvent;
class QDropEvent;
class TShellDragObject;
class TShellFileItem;
class TShellIDList;
class TShellPopupMenu;

// CanDrag starts True; List holds the selected objects.
using TShellListBeginDragEvent = std::function<void(vcl::TObject* sender, TShellIDList* list, bool& canDrag)>;
using TShellListSelChangeEvent = std::function<void(vcl::TObject* sender, qint64 selSize)>;
using TShellListChangeEvent = std::function<void(vcl::TObject* sender, TShellFileList* fileList)>;
using TShellListFilterEvent = std::function<void(vcl::TObject* sender, const TShellFileItem& item, bool& accept)>;
// DefaultAction starts True: the object is opened.
using TShellListExecuteEvent = std::function<void(vcl::TObject* sender, TShellFileItem* item, bool& defaultAction)>;
// Canvas paints the viewport (DisplayRect's coordinates). DefaultDraw cleared: the row is
// painted by the handler alone; SubItemDraw cleared: its sub-items are not asked of
// OnCustomDrawSubItem. Both start True.
using TShellListDrawItemEvent = std::function<void(vcl::TObject* sender, vcl::TCanvas& canvas, vcl::TListItem* item,
                                                   vcl::TCustomDrawState state, bool& defaultDraw, bool& subItemDraw)>;
// SubItem is the column (1 the size, ...), Rect its cell; DefaultDraw starts True.
using TShellListDrawSubItemEvent =
    std::function<void(vcl::TObject* sender, vcl::TCanvas& canvas, vcl::TListItem* item, int subItem, const vcl::TRect& rect,
                       vcl::TCustomDrawState state, bool& defaultDraw)>;
// Pt and X, Y are the list's client coordinates; Item is the row under the point, null
// over the folder's background. Accept and DefaultAction start True.
using TShellListDragEnterEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject,
                                                    vcl::TShiftState shift, QPoint pt, bool& accept)>;
using TShellListDragEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject, vcl::TListItem* item,
                                               vcl::TShiftState shift, int x, int y)>;
using TShellListDropEvent = std::function<void(vcl::TObject* sender, TShellDragObject* dragObject, vcl::TListItem* item,
                                               vcl::TShiftState shift, int x, int y, bool& defaultAction)>;
// Contented: the clipboard holds shell objects.
using TShellClipboardEvent = std::function<void(vcl::TObject* sender, bool contented)>;

class TShellListView : public vcl::TListView {
    Q_OBJECT
    VCL_CLASS(TShellListView, vcl::TListView)

    // Shows the desktop; SettleTime is the watchers' quiet time.
    explicit TShellListView(vcl::TComponent* owner,
                            std::chrono::milliseconds settleTime = std::chrono::milliseconds(2000));
    ~TShellListView() override;

    bool IncludeHidden() const { return FIncludeHidden; }
    void SetIncludeHidden(bool includeHidden);
    TShVirtuaItems ShVirtuaItems() const { return FShVirtuaItems; }
    void SetShVirtuaItems(TShVirtuaItems items);
    // Null for none.
    void SetShellTreeLink(TShellTreeLink* tree) { FTreeLink = tree; }
    // A copy; its image list is not owned and forgotten when freed. With a list, the
    // attribute column shows no letters.
    const TAttributesImage& AttributesImage() const { return FAttributesImage; }
    void SetAttributesImage(const TAttributesImage& image);
    // A reference, cleared when the menu is freed; the list pops up no other menu meanwhile.
    TShellPopupMenu* ShellPopupMenu() const { return FShellPopupMenu; }
    void SetShellPopupMenu(TShellPopupMenu* menu);

    // Lists the folder of an absolute list unless it is the one listed.
    void SetFolderIDList(const TItemIDList& list);
    const TItemIDList& GetFolderIDList() const { return FFiles.FolderIDList(); }
    // Empty outside the file system.
    QString GetFolderPath() const { return FFiles.FolderPath(); }
    // Reads the folder anew.
    void Refresh();
    void PauseWatching() { FFiles.PauseWatching(); }
    void ResumeWatching() { FFiles.ResumeWatching(); }

    TShellFileList* FileList() { return &FFiles; }
    // The row's object.
    TShellFileItem* FileItem(int row) const { return FFiles.Item(row); }
    // The total size in bytes of the selected objects.
    qint64 SelSize() const { return FSelSize; }

    TShellListBeginDragEvent OnShBeginDrag;
    TShellListSelChangeEvent OnShSelChange;
    TShellListChangeEvent OnShListChange;
    TShellListFilterEvent OnShFilter;
    TShellListExecuteEvent OnShExecute;
    TShellClipboardEvent OnShClipboard;
    TShellListDragEnterEvent OnShDragEnter;
    TShellListDragEvent OnShDragOver;
    TShellListDropEvent OnShDragDrop;
    vcl::TNotifyEvent OnShDragLeave;
    // These take the place of the list view's own.
    TShellListDrawItemEvent OnCustomDrawItem;
    TShellListDrawSubItemEvent OnCustomDrawSubItem;

protected:
    void OwnerDataFetch(vcl::TListItem* item) override;
    // Adds or subtracts the row's size (not while the rows are re-sorted).
    void SelectItem(vcl::TListItem* item, bool selected) override;
    void ColClick(vcl::TListColumn* column) override;
    // Renames the object in its folder.
    void Edited(vcl::TListItem* item, QString& text) override;
    // The list drags its objects out itself (MouseEvent): no control drag.
    void ItemDragStarted() override {}
    // Opens the row: a folder is listed, anything else opened.
    void ItemActivated(vcl::TListItem* item) override;
    // The selection's size is reported once the list shows.
    void showEvent(QShowEvent* event) override;
    // The shell's context menu for the selected objects.
    void contextMenuEvent(QContextMenuEvent* event) override;
    void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
    // Drags over the views and drops onto them.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The drawing events first, then the attributes' pictures.
    bool CustomDrawCell(QPainter& painter, vcl::TListItem* item, int column, const QRect& rect,
                        vcl::TCustomDrawState state) override;
    void CellDrawn(QPainter& painter, vcl::TListItem* item, int column, const QRect& rect,
                   vcl::TCustomDrawState state) override;
    // A change of the system's settings makes the list anew (ShellListViewSettings.cpp).
    bool event(QEvent* event) override;

private:
    enum class TMouseState { Idle, LeftPressed, RightPressed, Dragging };

    // Reads the folder into the rows; the view shows its first row.
    void ReadFolder();
    // The five columns, or the name alone; the widths of the five are kept meanwhile.
    void ShowColumns(bool details);
    void SortBy(int column);
    void ReportSelSize();
    // The row under client point P (in the icon view also 2 pixels higher); -1 for none.
    int DropRowAt(QPoint p) const;
    // Whether Row (-1 none) is a folder that takes drops.
    bool TakesDrops(int row) const;
    // The folder a drop onto Row (-1 none) goes into: the row's when it takes drops, else
    // the listed folder; empty when neither takes them.
    QString DropFolderOf(int row) const;
    // A press on a row of a view's viewport, the move past the threshold with its button
    // held that drags the selected objects out, the release; whether the event is done with.
    bool MouseEvent(QWidget* viewport, QEvent* event);
    void BeginDragOut();
    // A drag over a view's viewport; whether the event was a drag's.
    bool DragEvent(QWidget* viewport, QEvent* event);
    // Near the edges of the viewport (P in its coordinates) the view scrolls by one line.
    void ScrollAtEdges(const QWidget* viewport, QPoint p);
    void DragEntered(QDragEnterEvent* event, QPoint p);
    void DraggedOver(QDragMoveEvent* event, QPoint p);
    void DragLeft();
    void Dropped(QDropEvent* event, QPoint p);
    // The pictures of the row's attributes, in the order read-only, hidden, system, archive.
    std::vector<int> AttributePictures(int row) const;
    // The selected objects.
    TShellIDList SelectedIDList() const;
    // Acts on what the context menu did.
    void MenuDone(int result, const QString& firstPath, bool firstWasFolder);
    // The listed folder went: the rows go and the linked tree's folder is listed; whether it went.
    bool ListFolderGone();
    void NamesChanged();
    void AttributesChanged();

    TShellFileList FFiles;
    bool FIncludeHidden = true;
    TShVirtuaItems FShVirtuaItems = DefaultShVirtuaItems();
    TShellTreeLink* FTreeLink = nullptr;
    TShellPopupMenu* FShellPopupMenu = nullptr;
    // The folder was listed since it was set.
    bool FFolderRead = false;
    qint64 FSelSize = 0;
    // Counts the re-sorts under way, during which the selection reports nothing.
    int FSortNesting = 0;
    std::vector<int> FSavedWidths;
    std::vector<int> FSavedOrder;
    TAttributesImage FAttributesImage;
    std::unique_ptr<TShellDragObject> FDragObject;
    // While a state other than Idle lasts, the watchers' changes are dropped.
    TMouseState FMouseState = TMouseState::Idle;
    // The press on a row from which a drag may still begin.
    std::optional<QPoint> FPressPoint;
    // The row OnCustomDrawItem was last asked for in this painting (-1: none yet), and its answers.
    int FDrawnRow = -1;
    bool FRowDefaultDraw = true;
    bool FRowSubItemDraw = true;
};
