#include "platform/ui/internal/ListViewDataModel.h"

#include "platform/ui/ListView.h"

#include <QPixmap>

#include <algorithm>

namespace vcl {

TListViewDataModel::TListViewDataModel(TListView& listView) : QAbstractTableModel(&listView), FListView(listView) {}

void TListViewDataModel::SetCount(int count)
{
    beginResetModel();
    FCount = std::max(0, count);
    endResetModel();
}

void TListViewDataModel::RowsChanged(int first, int last)
{
    first = std::max(0, first);
    last = std::min(FCount - 1, last);
    if (first <= last)
        emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void TListViewDataModel::ColumnsChanged()
{
    beginResetModel();
    endResetModel();
}

int TListViewDataModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : FCount;
}

int TListViewDataModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : std::max(1, FListView.ColumnCount());
}

QVariant TListViewDataModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= FCount)
        return {};
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        TListItem* item = FListView.Items()->Item(index.row());
        if (column == 0)
            return item->Caption();
        return column - 1 < item->SubItems()->Count() ? item->SubItems()->Strings(column - 1) : QString();
    }
    case Qt::DecorationRole: {
        const QImage picture = column == 0 ? FListView.ItemPicture(*FListView.Items()->Item(index.row())) : QImage();
        return picture.isNull() ? QVariant() : QVariant(QPixmap::fromImage(picture));
    }
    case Qt::TextAlignmentRole:
        return column < FListView.ColumnCount() ? QVariant(FListView.Columns(column)->QtAlignment()) : QVariant();
    default:
        return {};
    }
}

QVariant TListViewDataModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section >= FListView.ColumnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FListView.Columns(section)->Caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant(FListView.Columns(section)->QtAlignment());
    return {};
}

Qt::ItemFlags TListViewDataModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && index.column() == 0)
        flags |= Qt::ItemIsEditable;
    return flags;
}

} // namespace vcl
