#include "platform/ui/ListView.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/internal/ListViewDataModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTreeView>

#include <algorithm>

namespace vcl {

// The icon view, which lets items be placed.
class TIconListView : public QListView {
public:
    using QListView::QListView;
    using QListView::setPositionForIndex;
    using QListView::executeDelayedItemsLayout;
};

// Lets OnCustomDrawItem paint an item before, or instead of, the default drawing.
class TListViewDelegate : public QStyledItemDelegate {
public:
    explicit TListViewDelegate(TListView& listView) : QStyledItemDelegate(&listView), FListView(listView) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem shown(option);
        if (index.row() == FListView.FDropRow)
            shown.state |= QStyle::State_Selected;
        TListItem* item = index.row() < FListView.Items()->Count() ? FListView.Items()->Item(index.row()) : nullptr;
        TCustomDrawState state;
        if (shown.state & QStyle::State_Selected)
            state.Include(TCustomDrawStateItem::cdsSelected);
        if (FListView.Selection()->currentIndex().row() == index.row())
            state.Include(TCustomDrawStateItem::cdsFocused);
        bool defaultDraw = true;
        if (item) {
            painter->save();
            defaultDraw = FListView.CustomDrawCell(*painter, item, index.column(), option.rect, state);
            painter->restore();
        }
        if (defaultDraw) {
            QStyledItemDelegate::paint(painter, shown, index);
            if (item) {
                painter->save();
                FListView.CellDrawn(*painter, item, index.column(), option.rect, state);
                painter->restore();
            }
        }
        if (FListView.GridLines() && FListView.ViewStyle() == TViewStyle::vsReport) {
            painter->save();
            painter->setPen(option.palette.color(QPalette::Mid));
            painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
            painter->restore();
        }
    }

    // The caption typed goes through the list view, never straight into the model.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        if (const auto* edit = qobject_cast<QLineEdit*>(editor))
            FListView.CaptionEdited(index.row(), edit->text());
    }

private:
    TListView& FListView;
};

TListItem::TListItem(TListItems& owner) : FOwner(owner)
{
    FSubItems.OnChange = [this](TObject*) { UpdateRow(); };
}

TListItem::~TListItem() = default;

TListView* TListItem::ListView() const
{
    return FOwner.Owner();
}

int TListItem::Index() const
{
    return FDataIndex >= 0 ? FDataIndex : FOwner.IndexOf(this);
}

void TListItem::ResetForRow(int index)
{
    FDataIndex = index;
    FCaption.clear();
    FSubItems.Clear();
    FImageIndex = -1;
    FOverlayIndex = -1;
    FData = nullptr;
}

void TListItem::SetCaption(const QString& caption)
{
    if (caption == FCaption)
        return;
    FCaption = caption;
    UpdateRow();
}

bool TListItem::Selected() const
{
    const TListView* view = ListView();
    return view->Selection()->isRowSelected(Index(), QModelIndex());
}

void TListItem::SetSelected(bool selected)
{
    TListView* view = ListView();
    QItemSelectionModel* selection = view->Selection();
    const QModelIndex index = view->ViewModel()->index(Index(), 0);
    if (!selected)
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    else
        selection->setCurrentIndex(index, (view->MultiSelect() ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect)
                                              | QItemSelectionModel::Rows);
}

bool TListItem::Checked() const
{
    const TListView* view = ListView();
    return view->FModel->index(Index(), 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void TListItem::SetChecked(bool checked)
{
    TListView* view = ListView();
    if (view->Checkboxes())
        view->FModel->setData(view->FModel->index(Index(), 0), checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

void TListItem::MakeVisible() const
{
    const TListView* view = ListView();
    view->CurrentView()->scrollTo(view->ViewModel()->index(Index(), 0));
}

void TListItem::EditCaption()
{
    const TListView* view = ListView();
    view->CurrentView()->edit(view->ViewModel()->index(Index(), 0));
}

void TListItem::Delete()
{
    FOwner.Delete(Index());
}

void TListItem::SetImageIndex(int imageIndex)
{
    if (imageIndex == FImageIndex)
        return;
    FImageIndex = imageIndex;
    UpdateRow();
}

void TListItem::SetOverlayIndex(int index)
{
    if (index == FOverlayIndex)
        return;
    FOverlayIndex = index;
    UpdateRow();
}

void TListItem::UpdateRow() const
{
    // An item of owner data is shown through the data model.
    if (FDataIndex >= 0)
        return;
    TListView* view = ListView();
    QStandardItemModel* model = view->FModel;
    const int row = Index();
    if (row < 0)
        return;
    model->setData(model->index(row, 0), FCaption);
    const QImage picture = view->ItemPicture(*this);
    model->setData(model->index(row, 0), picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture)),
                   Qt::DecorationRole);
    for (int column = 1; column < model->columnCount(); ++column)
        model->setData(model->index(row, column), column - 1 < FSubItems.Count() ? FSubItems.Strings(column - 1) : QString());
    for (int column = 0; column < view->ColumnCount(); ++column)
        model->setData(model->index(row, column), QVariant(view->Columns(column)->QtAlignment()), Qt::TextAlignmentRole);
}

// ---------------------------------------------------------------------------------------

TListItems::TListItems(TListView& listView) : FListView(listView), FDataItem(new TListItem(*this)) {}

int TListItems::Count() const
{
    return FListView.FDataModel ? FListView.FDataModel->Count() : static_cast<int>(FItems.size());
}

TListItem* TListItems::Item(int index) const
{
    if (!FListView.FDataModel)
        return FItems.at(static_cast<size_t>(index)).get();
    // A fetch may lead to another (a picture added to the image list shows every row
    // anew); the item is then filled again for this row.
    while (FDataRow != index) {
        FDataRow = index;
        FDataItem->ResetForRow(index);
        FListView.OwnerDataFetch(FDataItem.get());
    }
    return FDataItem.get();
}

void TListItems::SetCount(int count)
{
    if (!FListView.FDataModel)
        return;
    ForgetDataItem();
    FListView.FDropRow = -1;
    FListView.FDataModel->SetCount(count);
}

TListItems::~TListItems() = default;

int TListItems::IndexOf(const TListItem* item) const
{
    const auto it = std::find_if(FItems.begin(), FItems.end(), [item](const auto& p) { return p.get() == item; });
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

TListItem* TListItems::Insert(int index)
{
    index = std::clamp(index, 0, Count());
    FItems.insert(FItems.begin() + index, std::unique_ptr<TListItem>(new TListItem(*this)));
    FListView.FModel->insertRow(index);
    if (FListView.Checkboxes()) {
        QStandardItem* row = FListView.FModel->item(index, 0);
        if (row == nullptr)
            FListView.FModel->setItem(index, 0, row = new QStandardItem);
        row->setCheckable(true);
        row->setCheckState(Qt::Unchecked);
    }
    return Item(index);
}

void TListItems::Delete(int index)
{
    // The row goes first, so that the selection reports the item while it exists.
    FListView.FDropRow = -1;
    FListView.FModel->removeRow(index);
    FItems.erase(FItems.begin() + index);
}

void TListItems::Clear()
{
    while (Count() > 0)
        Delete(Count() - 1);
}

// ---------------------------------------------------------------------------------------

void TListColumn::SetCaption(const QString& caption)
{
    FCaption = caption;
    FListView.ColumnsChanged();
}

void TListColumn::SetWidth(int width)
{
    FWidth = width;
    FListView.ColumnsChanged();
}

void TListColumn::SetAlignment(TAlignment alignment)
{
    FAlignment = alignment;
    FListView.ColumnsChanged();
}

Qt::Alignment TListColumn::QtAlignment() const
{
    switch (FAlignment) {
    case TAlignment::taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case TAlignment::taCenter:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// ---------------------------------------------------------------------------------------

VCL_DEFINE_CLASS(TListView, "TListView")

TListView::TListView(TComponent* owner)
    : TCustomControl(owner), FModel(new QStandardItemModel(0, 1, this)), FReport(new QTreeView(this)),
      FIcons(new TIconListView(this)), FItems(std::make_unique<TListItems>(*this))
{
    resize(250, 150);
    FReport->setModel(FModel);
    FReport->setRootIsDecorated(false);
    FReport->setItemsExpandable(false);
    FReport->setUniformRowHeights(true);
    FReport->setSelectionBehavior(QAbstractItemView::SelectRows);
    FIcons->setModel(FModel);
    FIcons->setSelectionModel(FReport->selectionModel());
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FIcons)}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        // Items are dragged as control drags of the list view, never by Qt's item drag.
        view->setDragEnabled(false);
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this] { Click(); });
        connect(view, &QAbstractItemView::doubleClicked, this, [this] { DblClick(); });
        connect(view, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
            if (index.row() < FItems->Count())
                ItemActivated(FItems->Item(index.row()));
        });
    }
    connect(FReport->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TListView::SelectionChanged);
    connect(FModel, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
                if (!OnItemChecked || !roles.contains(Qt::CheckStateRole))
                    return;
                for (int row = topLeft.row(); row <= bottomRight.row() && row < FItems->Count(); ++row)
                    OnItemChecked(this, FItems->Item(row));
            });
    FReport->header()->setSectionsClickable(true);
    connect(FReport->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        if (section < ColumnCount())
            ColClick(Columns(section));
    });
    // The user's widths are the columns' own.
    connect(FReport->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (!FColumnsChanging && section < ColumnCount())
            Columns(section)->FWidth = size;
    });
    FReport->hide();
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FIcons)})
        view->setItemDelegate(new TListViewDelegate(*this));
    FLargeLink.OnChange = [this](TObject*) { ImagesChanged(); };
    FSmallLink.OnChange = [this](TObject*) { ImagesChanged(); };
    SetViewStyle(TViewStyle::vsIcon);
    setFocusProxy(FIcons);
}

TListView::~TListView()
{
    // The items go first; the selection reports nothing from here on.
    // The views ask the data model nothing more: it reads the columns and items.
    SetOwnerData(false);
    disconnect(FReport->selectionModel(), nullptr, this, nullptr);
    disconnect(FReport->header(), nullptr, this, nullptr);
    FItems.reset();
    DestroyComponents();
}

TListColumn* TListView::AddColumn()
{
    FColumns.push_back(std::unique_ptr<TListColumn>(new TListColumn(*this)));
    ColumnsChanged();
    return FColumns.back().get();
}

void TListView::DeleteColumn(int index)
{
    FColumns.erase(FColumns.begin() + index);
    ColumnsChanged();
}

void TListView::SetOwnerData(bool ownerData)
{
    if (ownerData == OwnerData() || !FItems->FItems.empty())
        return;
    if (ownerData) {
        FDataModel = new TListViewDataModel(*this);
        ShowModel(FDataModel);
    } else {
        ShowModel(FModel);
        delete FDataModel;
        FDataModel = nullptr;
    }
    FItems->ForgetDataItem();
}

void TListView::UpdateItems(int first, int last)
{
    if (!FDataModel) {
        CurrentView()->viewport()->update();
        return;
    }
    FItems->ForgetDataItem();
    FDataModel->RowsChanged(first, last);
}

QAbstractItemModel* TListView::ViewModel() const
{
    return FDataModel ? static_cast<QAbstractItemModel*>(FDataModel) : FModel;
}

QItemSelectionModel* TListView::Selection() const
{
    return FReport->selectionModel();
}

void TListView::ShowModel(QAbstractItemModel* model)
{
    QItemSelectionModel* old = Selection();
    disconnect(old, nullptr, this, nullptr);
    FReport->setModel(model);
    FIcons->setModel(model);
    QItemSelectionModel* iconsOwn = FIcons->selectionModel();
    FIcons->setSelectionModel(Selection());
    delete iconsOwn;
    delete old;
    connect(Selection(), &QItemSelectionModel::selectionChanged, this, &TListView::SelectionChanged);
    ColumnsChanged();
}

QImage TListView::ItemPicture(const TListItem& item) const
{
    const TImageList* images = CurrentImages();
    if (!images || item.ImageIndex() < 0)
        return QImage();
    QImage picture = images->Image(item.ImageIndex());
    const int overlay = item.OverlayIndex() >= 0 ? images->OverlayImage(item.OverlayIndex()) : -1;
    if (overlay >= 0 && !picture.isNull()) {
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&picture);
        painter.drawImage(0, 0, images->Image(overlay));
    }
    return picture;
}

void TListView::CaptionEdited(int row, QString text)
{
    if (row < 0 || row >= FItems->Count())
        return;
    TListItem* item = FItems->Item(row);
    Edited(item, text);
    if (FDataModel)
        UpdateItems(row, row);
    else
        item->SetCaption(text);
}

void TListView::SetViewStyle(TViewStyle style)
{
    FViewStyle = style;
    const bool report = style == TViewStyle::vsReport;
    if (!report) {
        // Qt's icon view takes drops by its movement; whoever let it take them keeps that.
        const bool drops = FIcons->viewport()->acceptDrops();
        FIcons->setViewMode(style == TViewStyle::vsIcon ? QListView::IconMode : QListView::ListMode);
        FIcons->setFlow(style == TViewStyle::vsList ? QListView::TopToBottom : QListView::LeftToRight);
        FIcons->setWrapping(true);
        FIcons->setResizeMode(QListView::Adjust);
        FIcons->setMovement(QListView::Static);
        FIcons->viewport()->setAcceptDrops(drops);
    }
    FReport->setVisible(report);
    FIcons->setVisible(!report);
    setFocusProxy(CurrentView());
    ImagesChanged();
}

void TListView::SetLargeImages(TImageList* images)
{
    LinkImages(FLargeLink, images);
}

void TListView::SetSmallImages(TImageList* images)
{
    LinkImages(FSmallLink, images);
}

void TListView::LinkImages(TChangeLink& link, TImageList* images)
{
    if (link.Sender())
        link.Sender()->UnRegisterChanges(&link);
    if (images)
        images->RegisterChanges(&link);
    ImagesChanged();
}

void TListView::SetColor(TColor color)
{
    TCustomControl::SetColor(color);
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FIcons)}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, ColorToQColor(color));
        view->setPalette(palette);
    }
}

void TListView::SetWrapCaptions(bool wrap)
{
    FIcons->setWordWrap(wrap);
    FIcons->setTextElideMode(wrap ? Qt::ElideRight : Qt::ElideNone);
}

void TListView::SetCheckboxes(bool checkboxes)
{
    FCheckboxes = checkboxes;
    for (int row = 0; row < FItems->Count(); ++row) {
        QStandardItem* item = FModel->item(row, 0);
        if (item == nullptr)
            FModel->setItem(row, 0, item = new QStandardItem);
        item->setCheckable(checkboxes);
        if (checkboxes)
            item->setCheckState(Qt::Unchecked);
        else
            item->setData(QVariant(), Qt::CheckStateRole);
    }
}

void TListView::SetGridLines(bool gridLines)
{
    FGridLines = gridLines;
    FReport->viewport()->update();
}

void TListView::SetShowColumnHeaders(bool show)
{
    FReport->setHeaderHidden(!show);
}

TImageList* TListView::CurrentImages() const
{
    return FViewStyle == TViewStyle::vsIcon ? LargeImages() : SmallImages();
}

void TListView::ImagesChanged()
{
    const TImageList* images = CurrentImages();
    const QSize size = images ? QSize(images->Width(), images->Height()) : QSize(16, 16);
    FIcons->setIconSize(size);
    FReport->setIconSize(size);
    if (FDataModel)
        UpdateItems(0, FItems->Count() - 1);
    else
        for (int i = 0; i < FItems->Count(); ++i)
            FItems->Item(i)->UpdateRow();
}

TRect TListView::DisplayRect(const TListItem* item, TDisplayCode code) const
{
    if (FViewStyle != TViewStyle::vsReport)
        static_cast<TIconListView*>(FIcons)->executeDelayedItemsLayout();
    const QAbstractItemView* view = CurrentView();
    const QModelIndex index = ViewModel()->index(item->Index(), 0);
    QRect r = view->visualRect(index);
    if (r.isEmpty())
        return TRect{};
    const bool pictured = index.data(Qt::DecorationRole).isValid();
    const QSize icon = pictured ? view->iconSize() : QSize(0, 0);
    const int gap = pictured ? 2 : 0;
    if (code == TDisplayCode::drIcon) {
        r = FViewStyle == TViewStyle::vsIcon ? QRect(r.left() + (r.width() - icon.width()) / 2, r.top() + gap, icon.width(), icon.height())
                                             : QRect(r.left() + gap, r.top() + (r.height() - icon.height()) / 2, icon.width(), icon.height());
    } else if (code == TDisplayCode::drLabel) {
        r = FViewStyle == TViewStyle::vsIcon ? QRect(r.left(), r.top() + 2 * gap + icon.height(), r.width(), r.height() - 2 * gap - icon.height())
                                             : QRect(r.left() + 2 * gap + icon.width(), r.top(), r.width() - 2 * gap - icon.width(), r.height());
    }
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

std::vector<int> TListView::ColumnOrder() const
{
    std::vector<int> order;
    for (int visual = 0; visual < ColumnCount(); ++visual)
        order.push_back(FReport->header()->logicalIndex(visual));
    return order;
}

void TListView::SetColumnOrder(const std::vector<int>& order)
{
    QHeaderView* header = FReport->header();
    if (static_cast<int>(order.size()) != ColumnCount() || header->count() != ColumnCount())
        return;
    std::vector<int> sorted(order);
    std::sort(sorted.begin(), sorted.end());
    for (size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i))
            return;
    for (int visual = 0; visual < ColumnCount(); ++visual)
        header->moveSection(header->visualIndex(order[static_cast<size_t>(visual)]), visual);
}

TListItem* TListView::DropTarget() const
{
    return FDropRow >= 0 && FDropRow < FItems->Count() ? FItems->Item(FDropRow) : nullptr;
}

void TListView::SetDropTarget(const TListItem* item)
{
    const int row = item ? item->Index() : -1;
    if (row == FDropRow)
        return;
    FDropRow = row;
    CurrentView()->viewport()->update();
}

void TListView::SetItemPosition(const TListItem* item, TPoint position)
{
    // Placed items stay where they are put: the view lays out no more on its own.
    if (FIcons->movement() != QListView::Free) {
        FIcons->setMovement(QListView::Free);
        FIcons->setResizeMode(QListView::Fixed);
    }
    static_cast<TIconListView*>(FIcons)->executeDelayedItemsLayout();
    static_cast<TIconListView*>(FIcons)->setPositionForIndex(QPoint(position.X, position.Y), ViewModel()->index(item->Index(), 0));
}

TPoint TListView::ItemPosition(const TListItem* item) const
{
    const QRect r = FIcons->visualRect(ViewModel()->index(item->Index(), 0));
    return TPoint{r.left() + FIcons->horizontalScrollBar()->value(), r.top() + FIcons->verticalScrollBar()->value()};
}

TRect TListView::ViewRect() const
{
    const QRect r = CurrentView()->viewport()->rect();
    return TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

TPoint TListView::ViewOrigin() const
{
    const QAbstractItemView* view = CurrentView();
    return TPoint{view->horizontalScrollBar()->value(), view->verticalScrollBar()->value()};
}

void TListView::ScrollLines(int rows, int columns)
{
    const QAbstractItemView* view = CurrentView();
    QScrollBar* vertical = view->verticalScrollBar();
    vertical->setValue(vertical->value() + rows * vertical->singleStep());
    QScrollBar* horizontal = view->horizontalScrollBar();
    horizontal->setValue(horizontal->value() + columns * horizontal->singleStep());
}

void TListView::UpdateItem(const TListItem* item)
{
    CurrentView()->update(ViewModel()->index(item->Index(), 0));
}

void TListView::BeginUpdate()
{
    if (FUpdateCount++ == 0)
        for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FIcons)})
            view->setUpdatesEnabled(false);
}

void TListView::EndUpdate()
{
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return;
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(FReport), static_cast<QAbstractItemView*>(FIcons)})
        view->setUpdatesEnabled(true);
}

bool TListView::ShowInfoTip(QPoint p, QPoint global)
{
    const QModelIndex index = CurrentView()->indexAt(p);
    QString tip;
    if (index.isValid() && OnInfoTip)
        OnInfoTip(this, FItems->Item(index.row()), tip);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(global, tip, CurrentView()->viewport());
    return true;
}

void TListView::SetMultiSelect(bool multiSelect)
{
    if (multiSelect == FMultiSelect)
        return;
    FMultiSelect = multiSelect;
    const auto mode = multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    FReport->setSelectionMode(mode);
    FIcons->setSelectionMode(mode);
    if (!multiSelect)
        SetSelected(Selected());
}

TListItem* TListView::Selected() const
{
    const std::vector<int> rows = SelectedIndexes();
    return rows.empty() ? nullptr : FItems->Item(rows.front());
}

std::vector<int> TListView::SelectedIndexes() const
{
    std::vector<int> rows;
    for (const QModelIndex& index : Selection()->selectedRows())
        rows.push_back(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

TListItem* TListView::ItemFocused() const
{
    const QModelIndex current = Selection()->currentIndex();
    return current.isValid() ? FItems->Item(current.row()) : nullptr;
}

void TListView::SetItemFocused(TListItem* item)
{
    Selection()->setCurrentIndex(item ? ViewModel()->index(item->Index(), 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

void TListView::SetSelected(TListItem* item)
{
    QItemSelectionModel* selection = Selection();
    if (item)
        selection->setCurrentIndex(ViewModel()->index(item->Index(), 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        selection->clearSelection();
}

int TListView::SelCount() const
{
    return static_cast<int>(Selection()->selectedRows().size());
}

TListItem* TListView::GetItemAt(int x, int y) const
{
    QAbstractItemView* view = CurrentView();
    const QPoint p = view->viewport()->mapFrom(this, QPoint(x, y));
    const QModelIndex index = view->indexAt(p);
    return index.isValid() ? FItems->Item(index.row()) : nullptr;
}

void TListView::CustomSort(const TLVCompare& compare)
{
    std::vector<TListItem*> selected;
    for (int i = 0; i < FItems->Count(); ++i)
        if (FItems->Item(i)->Selected())
            selected.push_back(FItems->Item(i));
    const QSignalBlocker blocker(FReport->selectionModel());
    auto& items = FItems->FItems;
    std::stable_sort(items.begin(), items.end(),
                     [&compare](const auto& a, const auto& b) { return compare(a.get(), b.get()) < 0; });
    QItemSelectionModel* selection = FReport->selectionModel();
    selection->clearSelection();
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Item(i)->UpdateRow();
    for (TListItem* item : selected)
        selection->select(FModel->index(item->Index(), 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!selected.empty())
        selection->setCurrentIndex(FModel->index(selected.front()->Index(), 0), QItemSelectionModel::NoUpdate);
    CurrentView()->viewport()->update();
}

bool TListView::CustomDrawCell(QPainter& painter, TListItem* item, int /*column*/, const QRect& rect, TCustomDrawState state)
{
    bool defaultDraw = true;
    if (OnCustomDrawItem) {
        TPainterCanvas canvas(painter, painter.device() ? QSize(painter.device()->width(), painter.device()->height()) : rect.size());
        OnCustomDrawItem(this, canvas, item, state.Contains(TCustomDrawStateItem::cdsSelected), defaultDraw);
    }
    return defaultDraw;
}

void TListView::SelectItem(TListItem* item, bool selected)
{
    if (OnSelectItem)
        OnSelectItem(this, item, selected);
}

void TListView::OwnerDataFetch(TListItem* item)
{
    if (OnData)
        OnData(this, item);
}

void TListView::ColClick(TListColumn* column)
{
    if (OnColumnClick)
        OnColumnClick(this, column);
}

void TListView::Edited(TListItem* item, QString& text)
{
    if (OnEdited)
        OnEdited(this, item, text);
}

void TListView::ItemDragStarted()
{
    if (DragMode() == TDragMode::dmAutomatic)
        BeginDrag(true);
}

bool TListView::eventFilter(QObject* watched, QEvent* event)
{
    const bool viewport = watched == FReport->viewport() || watched == FIcons->viewport();
    const auto type = event->type();
    if (viewport && type == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        ShowInfoTip(help->pos(), help->globalPos());
        return true;
    }
    if (!viewport || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return TCustomControl::eventFilter(watched, event);
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint p = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
        // The view selects the item first.
        const bool onItem = CurrentView()->indexAt(p).isValid();
        FItemPress = onItem ? std::optional<QPoint>(p) : std::nullopt;
    } else if (type == QEvent::MouseMove && FItemPress && (mouse->buttons() & Qt::LeftButton)) {
        const QPoint travel = p - *FItemPress;
        if (std::abs(travel.x()) > DefaultDragThreshold || std::abs(travel.y()) > DefaultDragThreshold) {
            FItemPress.reset();
            ItemDragStarted();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease) {
        FItemPress.reset();
    }
    return TCustomControl::eventFilter(watched, event);
}

void TListView::resizeEvent(QResizeEvent* event)
{
    TCustomControl::resizeEvent(event);
    FReport->setGeometry(rect());
    FIcons->setGeometry(rect());
    if (OnResize)
        OnResize(this);
}

QAbstractItemView* TListView::CurrentView() const
{
    if (FViewStyle == TViewStyle::vsReport)
        return FReport;
    return FIcons;
}

void TListView::ColumnsChanged()
{
    const QScopedValueRollback changing(FColumnsChanging, true);
    if (FDataModel) {
        FItems->ForgetDataItem();
        FDataModel->ColumnsChanged();
        for (int i = 0; i < ColumnCount(); ++i)
            FReport->header()->resizeSection(i, Columns(i)->Width());
        return;
    }
    const int columns = std::max(1, ColumnCount());
    FModel->setColumnCount(columns);
    for (int i = 0; i < ColumnCount(); ++i) {
        FModel->setHeaderData(i, Qt::Horizontal, Columns(i)->Caption());
        FModel->setHeaderData(i, Qt::Horizontal, QVariant(Columns(i)->QtAlignment()), Qt::TextAlignmentRole);
        FReport->header()->resizeSection(i, Columns(i)->Width());
    }
    for (int i = 0; i < FItems->Count(); ++i)
        FItems->Item(i)->UpdateRow();
}

void TListView::SelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    const auto report = [this](const QItemSelection& rows, bool state) {
        for (const QModelIndex& index : rows.indexes())
            if (index.isValid() && index.column() == 0 && index.row() < FItems->Count())
                SelectItem(FItems->Item(index.row()), state);
    };
    report(deselected, false);
    report(selected, true);
}

} // namespace vcl
