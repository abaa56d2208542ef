#pragma once
// The item model of a list view with owner data: it holds no items, only their count,
// and asks the list view for each row's item (filled by OnData) as the views need it.

#include <QAbstractTableModel>

namespace vcl {

class TListView;

class TListViewDataModel : public QAbstractTableModel {
public:
    explicit TListViewDataModel(TListView& listView);

    int Count() const { return FCount; }
    // A new count: every row is new, nothing stays selected.
    void SetCount(int count);
    // The rows First to Last (both included) show their items anew.
    void RowsChanged(int first, int last);
    // The columns changed: everything is shown anew.
    void ColumnsChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    TListView& FListView;
    int FCount = 0;
};

} // namespace vcl
