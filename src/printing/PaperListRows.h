#pragma once
// The rows of the paper lists (the paper select dialog's and the wizard's paper page's): one
// report row per paper, its Data the paper's index in the database; the texts of its
// columns, the sort by a column and the narrowing by a search text over a snapshot of rows.

#include "foundation/UPrinterInterfaces.h"

#include <QString>
#include <QStringList>

#include <vector>

class TPaperInfo;

namespace vcl {
class TListItem;
class TListView;
class TStrings;
} // namespace vcl

struct TPaperRow {
    int PaperIndex = -1;
    QString Caption;
    QStringList Columns;
};

// "across x down" for a matrix paper ("2x5"), else the number of faces.
QString FaceCountText(const TPaperInfo& paper);
// The name of the printer form of the paper's size, else the size in millimetres
// ("128 x 182mm"); always the latter without forms.
QString PaperFormCaptionOrSize(ImPrinterForm* forms, const TPaperInfo& paper);

int PaperIndexOfRow(const vcl::TListItem* item);
void AddPaperRow(vcl::TListView& list, const TPaperRow& row);
// Every row of the list.
std::vector<TPaperRow> PaperRowsOf(vcl::TListView& list);
// Sorts by Column with an exact text compare: ascending, or descending when Column is
// SortColumn, which then becomes -1 (else Column).
void SortPaperRows(vcl::TListView& list, int column, int& sortColumn);
// Refills the list with the rows whose caption matches Key (MatchesSearchKey), all of them
// for an empty key.
void ShowMatchingPaperRows(vcl::TListView& list, const std::vector<TPaperRow>& rows, const QString& key,
                           const vcl::TStrings& extKeys);
