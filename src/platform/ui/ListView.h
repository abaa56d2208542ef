#pragma once
// TListView: a list of items, each with a caption and sub-items, shown as icons
// (vsIcon, vsSmallIcon), as a list (vsList) or as a report with columns (vsReport, the
// sub-items in the columns after the first). The host widget holds one Qt view per kind
// over one item model and one selection; the items are the list view's own objects.
//
// Selection: one item, or several with MultiSelect; every item that becomes selected or
// unselected, by the user or by code, fires OnSelectItem. Dragging: with DragMode
// dmAutomatic, pulling an item further than the drag threshold begins a control drag of
// the list view, which carries the selected items.
//
// Pictures: the items show cell ImageIndex of LargeImages in the icon view and of
// SmallImages in the others; the icon view's cells are the large list's size. Items can be
// placed at positions of their own in the icon view (SetItemPosition). OnCustomDrawItem
// paints an item itself, or lets the default drawing follow (a descendant paints each
// cell itself through CustomDrawCell and CellDrawn); OnInfoTip gives the tip of the item
// under the mouse. The drop target is drawn as selected while a drag is over it.
//
// Owner data: with OwnerData the list view keeps no items, only their count
// (Items()->SetCount); each item is asked of OnData when it is shown or asked for, in one
// item object that Items()->Item fills for the row it was last asked for (UpdateItems
// shows rows anew after their data changed). Type-ahead finds the first row from the
// current one whose caption starts with the typed text.
//
// Renaming: EditCaption opens the caption's editor; the text typed goes to OnEdited, which
// may change it, and then becomes the caption (with owner data the owner takes it).

#include "platform/core/StringList.h"
#include "platform/ui/Control.h"
#include "platform/ui/ControlTypes.h"
#include "platform/ui/ImageList.h"

#include <QRect>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemModel;
class QAbstractItemView;
class QItemSelectionModel;
class QItemSelection;
class QListView;
class QPainter;
class QStandardItemModel;
class QTreeView;

namespace vcl {

class TListItems;
class TListView;
class TListViewDataModel;

class TListItem {
public:
    TListItem(const TListItem&) = delete;
    TListItem& operator=(const TListItem&) = delete;
    ~TListItem();

    TListView* ListView() const;
    // The position among the items.
    int Index() const;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    // The texts of the report columns after the first.
    TStrings* SubItems() { return &FSubItems; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int imageIndex);
    // An overlay of the image list (TImageList::Overlay) drawn over the picture, -1 for none.
    int OverlayIndex() const { return FOverlayIndex; }
    void SetOverlayIndex(int index);
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    bool Selected() const;
    void SetSelected(bool selected);
    // The item's check box, while the list view shows check boxes.
    bool Checked() const;
    void SetChecked(bool checked);
    // Scrolls the item into view.
    void MakeVisible() const;
    // Opens the editor of the caption (the focused item's, with owner data).
    void EditCaption();

    // Frees the item.
    void Delete();

private:
    friend class TListItems;
    friend class TListView;

    explicit TListItem(TListItems& owner);
    // Empties the item of owner data for row Index.
    void ResetForRow(int index);
    // Shows caption and sub-items in the item's row.
    void UpdateRow() const;

    TListItems& FOwner;
    QString FCaption;
    TStringList FSubItems;
    int FImageIndex = -1;
    int FOverlayIndex = -1;
    void* FData = nullptr;
    // The row of the item of owner data; -1 for an item of the list.
    int FDataIndex = -1;
};

class TListItems {
public:
    explicit TListItems(TListView& listView);
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;
    ~TListItems();

    TListView* Owner() const { return &FListView; }
    int Count() const;
    // With owner data, the one item object filled by OnData for row Index.
    TListItem* Item(int index) const;
    // With owner data: the number of rows, all of them new (nothing stays selected).
    void SetCount(int count);
    int IndexOf(const TListItem* item) const;
    // A new, empty item at the end or at Index (items of the list, not with owner data).
    TListItem* Add() { return Insert(Count()); }
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();

private:
    friend class TListView;

    // The item of owner data must be filled again when it is next asked for.
    void ForgetDataItem() const { FDataRow = -1; }

    TListView& FListView;
    std::vector<std::unique_ptr<TListItem>> FItems;
    std::unique_ptr<TListItem> FDataItem;
    // The row FDataItem was filled for; -1 for none.
    mutable int FDataRow = -1;
};

class TListColumn {
public:
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int Width() const { return FWidth; }
    void SetWidth(int width);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);
    // Alignment as Qt's, vertically centred.
    Qt::Alignment QtAlignment() const;

private:
    friend class TListView;

    explicit TListColumn(TListView& listView) : FListView(listView) {}

    TListView& FListView;
    QString FCaption;
    int FWidth = 50;
    TAlignment FAlignment = TAlignment::taLeftJustify;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// The parts of an item's rectangle: all of it, its picture, its caption.
enum class TDisplayCode { drBounds, drIcon, drLabel };

class TCanvas;

// The states of an item being drawn.
enum class TCustomDrawStateItem { cdsSelected, cdsFocused };
using TCustomDrawState = TSet<TCustomDrawStateItem>;

using TLVSelectItemEvent = std::function<void(TObject* sender, TListItem* item, bool selected)>;
using TLVItemEvent = std::function<void(TObject* sender, TListItem* item)>;
using TLVColumnClickEvent = std::function<void(TObject* sender, TListColumn* column)>;
// Negative when Item1 goes before Item2, positive when after, 0 when they are equal.
using TLVCompare = std::function<int(TListItem* item1, TListItem* item2)>;
// Canvas paints the view's viewport (DisplayRect's coordinates); a handler that paints
// the item itself clears DefaultDraw.
using TLVCustomDrawItemEvent =
    std::function<void(TObject* sender, TCanvas& canvas, TListItem* item, bool selected, bool& defaultDraw)>;
// An empty tip shows none.
using TLVInfoTipEvent = std::function<void(TObject* sender, TListItem* item, QString& infoTip)>;
// Fills Item (its Index is the row) of a list view with owner data.
using TLVOwnerDataEvent = std::function<void(TObject* sender, TListItem* item)>;
// Text is the caption typed; the handler may change it.
using TLVEditedEvent = std::function<void(TObject* sender, TListItem* item, QString& text)>;

class TListView : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TListView, TCustomControl)

    explicit TListView(TComponent* owner);
    ~TListView() override;

    TListItems* Items() { return FItems.get(); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TListColumn* Columns(int index) const { return FColumns.at(static_cast<size_t>(index)).get(); }
    TListColumn* AddColumn();
    void DeleteColumn(int index);

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    bool MultiSelect() const { return FMultiSelect; }
    // Turning it off keeps the first selected item only.
    void SetMultiSelect(bool multiSelect);

    // Items of OnData instead of items of the list; only while the list has none.
    bool OwnerData() const { return FDataModel != nullptr; }
    void SetOwnerData(bool ownerData);
    // Rows First to Last (both included) show their items anew.
    void UpdateItems(int first, int last);

    // The first selected item; null for none.
    TListItem* Selected() const;
    // The rows selected, in order.
    std::vector<int> SelectedIndexes() const;
    // The item with the focus rectangle; null for none.
    TListItem* ItemFocused() const;
    // Moves the focus rectangle to Item, leaving the selection as it is.
    void SetItemFocused(TListItem* item);
    // Selects Item alone (null: nothing).
    void SetSelected(TListItem* item);
    int SelCount() const;
    // The item at a client point, null where there is none.
    TListItem* GetItemAt(int x, int y) const;
    // Puts the items in the order of Compare (equal ones keep theirs; with owner data the
    // owner sorts its data and calls UpdateItems); the selection stays
    // with its items and reports nothing.
    void CustomSort(const TLVCompare& compare);

    // Not owned; a freed list is dropped.
    TImageList* LargeImages() const { return FLargeLink.Sender(); }
    void SetLargeImages(TImageList* images);
    TImageList* SmallImages() const { return FSmallLink.Sender(); }
    void SetSmallImages(TImageList* images);
    // Also the views' background.
    void SetColor(TColor color);
    // Captions of the icon view on several lines (default) or one.
    void SetWrapCaptions(bool wrap);
    // A check box before each item; turning them on leaves every item unchecked.
    bool Checkboxes() const { return FCheckboxes; }
    void SetCheckboxes(bool checkboxes);
    // Lines between the report's rows and columns.
    bool GridLines() const { return FGridLines; }
    void SetGridLines(bool gridLines);
    // The report's column headers (shown by default).
    void SetShowColumnHeaders(bool show);

    // The columns' indexes in the order the report shows them (the user drags them about).
    std::vector<int> ColumnOrder() const;
    // Shows the columns in Order; an order that is no arrangement of all of them changes
    // nothing.
    void SetColumnOrder(const std::vector<int>& order);
    // The item drawn as the target of a drag over it; null for none. New rows of owner
    // data have none.
    TListItem* DropTarget() const;
    void SetDropTarget(const TListItem* item);

    // An item's rectangle, or part of it, in viewport coordinates; empty while the item is
    // not laid out.
    TRect DisplayRect(const TListItem* item, TDisplayCode code) const;
    // The icon view's item at a position of the content (0, 0 its top left); the other
    // items keep theirs.
    void SetItemPosition(const TListItem* item, TPoint position);
    TPoint ItemPosition(const TListItem* item) const;
    // The viewport's rectangle, and the content position at its top left.
    TRect ViewRect() const;
    TPoint ViewOrigin() const;
    // Scrolls the view by whole lines down (negative: up) and right (negative: left).
    void ScrollLines(int rows, int columns);
    // Repaints one item.
    void UpdateItem(const TListItem* item);
    // Brackets changes of many items: the views repaint once, at the end.
    void BeginUpdate();
    void EndUpdate();

    TLVSelectItemEvent OnSelectItem;
    // An item's check box changed, by the user or by code.
    TLVItemEvent OnItemChecked;
    // A click on a report column's header.
    TLVColumnClickEvent OnColumnClick;
    TLVCustomDrawItemEvent OnCustomDrawItem;
    TLVInfoTipEvent OnInfoTip;
    TNotifyEvent OnResize;
    TLVOwnerDataEvent OnData;
    TLVEditedEvent OnEdited;

protected:
    // Fires OnSelectItem.
    virtual void SelectItem(TListItem* item, bool selected);
    // Fills an item of owner data (its Index is the row): fires OnData.
    virtual void OwnerDataFetch(TListItem* item);
    // The user opened Item: a double click, or Enter on the focused item; nothing here.
    virtual void ItemActivated(TListItem* /*item*/) {}
    // A click on a column's header: fires OnColumnClick.
    virtual void ColClick(TListColumn* column);
    // The caption typed for Item: fires OnEdited.
    virtual void Edited(TListItem* item, QString& text);
    // An item was pulled beyond the drag threshold: with dmAutomatic, the drag begins.
    virtual void ItemDragStarted();
    // The painting of one cell in Rect (viewport coordinates): column 0 is the item's picture
    // and caption (in the icon views the whole item), 1 on its sub-items. CustomDrawCell
    // comes first and answers whether the default drawing follows (here OnCustomDrawItem
    // decides); CellDrawn paints over the default drawing (nothing here). The painter's
    // state is restored after each.
    virtual bool CustomDrawCell(QPainter& painter, TListItem* item, int column, const QRect& rect, TCustomDrawState state);
    virtual void CellDrawn(QPainter& /*painter*/, TListItem* /*item*/, int /*column*/, const QRect& /*rect*/,
                           TCustomDrawState /*state*/)
    {
    }

    void resizeEvent(QResizeEvent* event) override;
    // Watches the views' mouse for item drags.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListViewDelegate;
    friend class TListViewDataModel;

    QAbstractItemView* CurrentView() const;
    // The model the views show: the list's items, or the rows of owner data.
    QAbstractItemModel* ViewModel() const;
    QItemSelectionModel* Selection() const;
    // Both views show Model with one new selection.
    void ShowModel(QAbstractItemModel* model);
    // The picture of Item in the current view's list; null for none.
    QImage ItemPicture(const TListItem& item) const;
    // The caption typed for row Row: through OnEdited to the item.
    void CaptionEdited(int row, QString text);
    void ColumnsChanged();
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void LinkImages(TChangeLink& link, TImageList* images);
    // The pictures of the current view's list went into the rows.
    void ImagesChanged();
    TImageList* CurrentImages() const;
    // Shows the tip of the item at viewport point P; whether there was one.
    bool ShowInfoTip(QPoint p, QPoint global);

    QStandardItemModel* FModel;
    TListViewDataModel* FDataModel = nullptr;
    QTreeView* FReport;
    QListView* FIcons;
    std::unique_ptr<TListItems> FItems;
    std::vector<std::unique_ptr<TListColumn>> FColumns;
    TViewStyle FViewStyle = TViewStyle::vsIcon;
    bool FMultiSelect = false;
    bool FCheckboxes = false;
    bool FGridLines = false;
    TChangeLink FLargeLink;
    TChangeLink FSmallLink;
    int FUpdateCount = 0;
    // The columns are being shown anew: the header's sizes are not the user's.
    bool FColumnsChanging = false;
    // The row of DropTarget; -1 for none.
    int FDropRow = -1;
    // Where the left button went down on an item, while it is held.
    std::optional<QPoint> FItemPress;
};

} // namespace vcl
