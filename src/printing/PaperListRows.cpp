/*
 * Turns papers into list rows and back. AddPaperRow stores the database index in the row itself,
 * so PaperIndexOfRow still finds the paper after sorting or narrowing has changed its position.
 */
#include "printing/PaperListRows.h"

#include "printing/FPaperSelect.h"

#include "document/papers/UPaperCaptions.h"
#include "document/papers/UPaperInfo.h"

#include "platform/ui/ListView.h"

QString FaceCountText(const TPaperInfo& paper)
{
    if (const auto* matrix = dynamic_cast<const TMatrixPaperInfo*>(&paper))
        return QStringLiteral("%1x%2").arg(matrix->FaceCountX()).arg(matrix->FaceCountY());
    return QString::number(paper.GetFaceCount());
}

QString PaperFormCaptionOrSize(ImPrinterForm* forms, const TPaperInfo& paper)
{
    if (forms)
        return GetPaperFormCaption(*forms, paper);
    return PaperSizeCaption(paper.GetWidth(), paper.GetHeight());
}

int PaperIndexOfRow(const vcl::TListItem* item)
{
    return static_cast<int>(reinterpret_cast<intptr_t>(item->Data()));
}

void AddPaperRow(vcl::TListView& list, const TPaperRow& row)
{
    vcl::TListItem* item = list.Items()->Add();
    // The index is carried in the pointer's value; it points to nothing and must not be
    // dereferenced or freed.
    item->SetData(reinterpret_cast<void*>(static_cast<intptr_t>(row.PaperIndex)));
    item->SetCaption(row.Caption);
    for (const QString& column : row.Columns)
        item->SubItems()->Add(column);
}

std::vector<TPaperRow> PaperRowsOf(vcl::TListView& list)
{
    std::vector<TPaperRow> rows;
    for (int i = 0; i < list.Items()->Count(); ++i) {
        vcl::TListItem* item = list.Items()->Item(i);
        QStringList columns;
        for (int c = 0; c < item->SubItems()->Count(); ++c)
            columns << item->SubItems()->Strings(c);
        rows.push_back({PaperIndexOfRow(item), item->Caption(), columns});
    }
    return rows;
}

void SortPaperRows(vcl::TListView& list, int column, int& sortColumn)
{
    const bool descending = column == sortColumn;
    // From -1, a click on column 2 sorts ascending and stores 2; the next sorts descending and
    // stores -1, so a third sorts ascending again.
    sortColumn = descending ? -1 : column;
    const auto text = [column](vcl::TListItem* item) {
        // Column 0 is the caption, so column 1 is SubItems entry 0.
        return column == 0 ? item->Caption() : item->SubItems()->Strings(column - 1);
    };
    list.CustomSort([&](vcl::TListItem* a, vcl::TListItem* b) {
        // Numbers compare as text too: "10" comes before "9".
        const int order = text(a).compare(text(b), Qt::CaseSensitive);
        return descending ? -order : order;
    });
}

void ShowMatchingPaperRows(vcl::TListView& list, const std::vector<TPaperRow>& rows, const QString& key,
                           const vcl::TStrings& extKeys)
{
    // The list is emptied first, so the rows must come from a snapshot taken while it was full.
    list.Items()->Clear();
    for (const TPaperRow& row : rows)
        if (key.isEmpty() || MatchesSearchKey(row.Caption, key, extKeys))
            AddPaperRow(list, row);
}
