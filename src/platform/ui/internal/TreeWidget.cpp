#include "platform/ui/internal/TreeWidget.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>

namespace vcl {

TTreeNodeItem::TTreeNodeItem(TCustomTreeView& treeView, std::unique_ptr<TTreeNode> node)
    : FTreeView(treeView), FNode(std::move(node))
{
    FNode->FItem = this;
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (treeView.Checkboxes())
        ShowCheckBox(true);
}

void TTreeNodeItem::ShowCheckBox(bool show)
{
    setFlags(flags().setFlag(Qt::ItemIsUserCheckable, show));
    // A row without check-state data draws no box.
    setData(0, Qt::CheckStateRole, show ? QVariant(Qt::Unchecked) : QVariant());
}

TTreeNodeItem::~TTreeNodeItem()
{
    // The children go first, each while its parent is whole. Every row leaves the widget
    // while it is still a whole node row: the view lays out and repaints as rows go.
    qDeleteAll(takeChildren());
    if (QTreeWidgetItem* parentItem = parent())
        parentItem->removeChild(this);
    else if (QTreeWidget* tree = treeWidget())
        tree->takeTopLevelItem(tree->indexOfTopLevelItem(this));
    FTreeView.NodeDeleting(FNode.get());
    FNode.reset();
}

// ---------------------------------------------------------------------------------------

TTreeWidget::TTreeWidget(TCustomTreeView& treeView) : QTreeWidget(&treeView), FTreeView(treeView)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setDragEnabled(false);
    setAcceptDrops(false);
}

bool TTreeWidget::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only a trigger that opens the editor now asks; a click on the selected node waits
    // for the double-click time and then opens it with AllEditTriggers.
    const bool opens = trigger == AllEditTriggers || (trigger != SelectedClicked && (editTriggers() & trigger));
    if (opens && index.isValid() && !isPersistentEditorOpen(index) && state() != EditingState) {
        TTreeNode* node = FTreeView.NodeOf(itemFromIndex(index));
        if (node == nullptr || !FTreeView.CanEdit(node))
            return false;
    }
    return QTreeWidget::edit(index, trigger, event);
}

// ---------------------------------------------------------------------------------------

TTreeSelectionGate::TTreeSelectionGate(TCustomTreeView& treeView, QAbstractItemModel* model)
    : QItemSelectionModel(model, &treeView), FTreeView(treeView)
{
}

void TTreeSelectionGate::setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    if (index != currentIndex() && !FTreeView.AllowSelection(index.isValid() ? FTreeView.FTree->itemFromIndex(index) : nullptr))
        return;
    FMoving = true;
    QItemSelectionModel::setCurrentIndex(index, command);
    FMoving = false;
}

bool TTreeSelectionGate::OnlyCurrent(const QItemSelection& selection) const
{
    const QModelIndex current = currentIndex();
    return std::all_of(selection.begin(), selection.end(), [&current](const QItemSelectionRange& range) {
        return range.parent() == current.parent() && range.top() == current.row() && range.bottom() == current.row();
    });
}

void TTreeSelectionGate::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    if (!FMoving && !OnlyCurrent(selection))
        return;
    QItemSelectionModel::select(selection, command);
}

// ---------------------------------------------------------------------------------------

TTreeViewDelegate::TTreeViewDelegate(TCustomTreeView& treeView) : QStyledItemDelegate(&treeView), FTreeView(treeView) {}

void TTreeViewDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const TTreeNode* node = FTreeView.NodeOf(FTreeView.FTree->itemFromIndex(index));
    if (node == nullptr)
        return;
    // While a drop target is marked, it alone looks selected.
    if (const TTreeNode* target = FTreeView.DropTarget()) {
        option->state.setFlag(QStyle::State_Selected, target == node);
        if (target == node)
            option->state |= QStyle::State_Active;
    }
    const bool selected = node->Selected();
    const int picture = selected && node->SelectedIndex() >= 0 ? node->SelectedIndex() : node->ImageIndex();
    const QPixmap pixmap = FTreeView.Picture(picture, node->Cut());
    if (!pixmap.isNull()) {
        option->icon = QIcon(pixmap);
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = pixmap.size();
    }
}

void TTreeViewDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    const TTreeNode* node = FTreeView.NodeOf(FTreeView.FTree->itemFromIndex(index));
    const TImageList* images = FTreeView.Images();
    if (node == nullptr || images == nullptr || node->OverlayIndex() < 0)
        return;
    const QPixmap overlay = FTreeView.Picture(images->OverlayImage(node->OverlayIndex()), node->Cut());
    if (overlay.isNull())
        return;
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    // Over the picture, which the style centres in its place.
    const QRect place = style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
    painter->drawPixmap(QStyle::alignedRect(opt.direction, opt.decorationAlignment, overlay.size(), place).topLeft(), overlay);
}

void TTreeViewDelegate::setModelData(QWidget* editor, QAbstractItemModel* /*model*/, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    TTreeNode* node = FTreeView.NodeOf(FTreeView.FTree->itemFromIndex(index));
    if (line == nullptr || node == nullptr)
        return;
    QString text = line->text();
    FTreeView.Edit(node, text);
    node->SetText(text);
}

} // namespace vcl
