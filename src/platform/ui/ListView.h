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
// paints an item itself, or lets the default drawing follow; OnInfoTip gives the tip of
// the item under the mouse.

#include "platform/core/StringList.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageList.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemView;
class QItemSelection;
class QListView;
class QStandardItemModel;
class QTreeView;

namespace vcl {

class TListItems;
class TListView;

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
    void* Data() const { return FData; }
    void SetData(void* data) { FData = data; }
    bool Selected() const;
    void SetSelected(bool selected);
    // The item's check box, while the list view shows check boxes.
    bool Checked() const;
    void SetChecked(bool checked);
    // Scrolls the item into view.
    void MakeVisible() const;

    // Frees the item.
    void Delete();

private:
    friend class TListItems;
    friend class TListView;

    explicit TListItem(TListItems& owner);
    // Shows caption and sub-items in the item's row.
    void UpdateRow() const;

    TListItems& FOwner;
    QString FCaption;
    TStringList FSubItems;
    int FImageIndex = -1;
    void* FData = nullptr;
};

class TListItems {
public:
    explicit TListItems(TListView& listView);
    TListItems(const TListItems&) = delete;
    TListItems& operator=(const TListItems&) = delete;
    ~TListItems();

    TListView* Owner() const { return &FListView; }
    int Count() const { return static_cast<int>(FItems.size()); }
    TListItem* Item(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }
    int IndexOf(const TListItem* item) const;
    // A new, empty item at the end or at Index.
    TListItem* Add() { return Insert(Count()); }
    TListItem* Insert(int index);
    void Delete(int index);
    void Clear();

private:
    friend class TListView;

    TListView& FListView;
    std::vector<std::unique_ptr<TListItem>> FItems;
};

class TListColumn {
public:
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int Width() const { return FWidth; }
    void SetWidth(int width);

private:
    friend class TListView;

    explicit TListColumn(TListView& listView) : FListView(listView) {}

    TListView& FListView;
    QString FCaption;
    int FWidth = 50;
};

enum class TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };
// The parts of an item's rectangle: all of it, its picture, its caption.
enum class TDisplayCode { drBounds, drIcon, drLabel };

class TCanvas;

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

class TListView : public TCustomControl {
    Q_OBJECT
    VCL_CLASS(TListView, TCustomControl)

    explicit TListView(TComponent* owner);
    ~TListView() override;

    TListItems* Items() { return FItems.get(); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    TListColumn* Columns(int index) const { return FColumns.at(static_cast<size_t>(index)).get(); }
    TListColumn* AddColumn();

    TViewStyle ViewStyle() const { return FViewStyle; }
    void SetViewStyle(TViewStyle style);
    bool MultiSelect() const { return FMultiSelect; }
    // Turning it off keeps the first selected item only.
    void SetMultiSelect(bool multiSelect);

    // The first selected item; null for none.
    TListItem* Selected() const;
    // Selects Item alone (null: nothing).
    void SetSelected(TListItem* item);
    int SelCount() const;
    // The item at a client point, null where there is none.
    TListItem* GetItemAt(int x, int y) const;
    // Puts the items in the order of Compare (equal ones keep theirs); the selection stays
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

protected:
    // Fires OnSelectItem.
    virtual void SelectItem(TListItem* item, bool selected);
    // An item was pulled beyond the drag threshold: with dmAutomatic, the drag begins.
    virtual void ItemDragStarted();

    void resizeEvent(QResizeEvent* event) override;
    // Watches the views' mouse for item drags.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TListItem;
    friend class TListItems;
    friend class TListColumn;
    friend class TListViewDelegate;

    QAbstractItemView* CurrentView() const;
    void ColumnsChanged();
    void SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void LinkImages(TChangeLink& link, TImageList* images);
    // The pictures of the current view's list went into the rows.
    void ImagesChanged();
    TImageList* CurrentImages() const;
    // Shows the tip of the item at viewport point P; whether there was one.
    bool ShowInfoTip(QPoint p, QPoint global);

    QStandardItemModel* FModel;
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
    // Where the left button went down on an item, while it is held.
    std::optional<QPoint> FItemPress;
};

} // namespace vcl
