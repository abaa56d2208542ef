#pragma once
// The Qt parts of TCustomTreeView: the widget, whose edits ask the tree first; the rows,
// each owning its node; the selection model, which asks the tree before the current row
// moves; the delegate, which draws the pictures and marks and hands edits to the tree.

#include "platform/ui/TreeView.h"

#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTreeWidget>

namespace vcl {

class TTreeNodeItem : public QTreeWidgetItem {
public:
    TTreeNodeItem(TCustomTreeView& treeView, std::unique_ptr<TTreeNode> node);
    // Frees the children, leaves the widget, reports the node's end to the tree and frees it.
    ~TTreeNodeItem() override;

    TTreeNode* Node() const { return FNode.get(); }
    // Shows an unchecked check box, or none.
    void ShowCheckBox(bool show);

private:
    TCustomTreeView& FTreeView;
    std::unique_ptr<TTreeNode> FNode;
};

class TTreeWidget : public QTreeWidget {
public:
    explicit TTreeWidget(TCustomTreeView& treeView);

    using QTreeWidget::indexFromItem;
    using QTreeWidget::itemFromIndex;
    bool Editing() const { return state() == EditingState; }

protected:
    // Asks CanEdit before an edit begins.
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    TCustomTreeView& FTreeView;
};

class TTreeSelectionGate : public QItemSelectionModel {
public:
    TTreeSelectionGate(TCustomTreeView& treeView, QAbstractItemModel* model);

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    // Selects nothing but the current row, so that a refused move selects nothing either.
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    using QItemSelectionModel::select;
    // Clears nothing: a press whose row moved away as the selection it made collapsed
    // nodes would clear the selection; SetSelected(nullptr) clears it.
    void clear() override {}

private:
    // Whether Selection holds the current row alone (or nothing).
    bool OnlyCurrent(const QItemSelection& selection) const;

    TCustomTreeView& FTreeView;
    bool FMoving = false;
};

class TTreeViewDelegate : public QStyledItemDelegate {
public:
    explicit TTreeViewDelegate(TCustomTreeView& treeView);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The typed text goes through TCustomTreeView::Edit.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // The node's picture and marks; public for the tree's hit test.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TCustomTreeView& FTreeView;
};

} // namespace vcl
