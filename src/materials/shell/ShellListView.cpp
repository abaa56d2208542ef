#include "materials/shell/ShellListView.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellVerbs.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <set>

namespace {

constexpr int SizeColumn = 1;
constexpr int AttributeColumn = 4;

} // namespace

VCL_DEFINE_CLASS(TShellListView, "TShellListView")

TShellListView::TShellListView(vcl::TComponent* owner, std::chrono::milliseconds settleTime)
    : vcl::TListView(owner), FFiles([this] { NamesChanged(); }, [this] { AttributesChanged(); }, settleTime)
{
    SetOwnerData(true);
    SetMultiSelect(true);
    SetViewStyle(vcl::TViewStyle::vsIcon);
    for (int column = 0; column < ShellColumnCount; ++column)
        FSavedWidths.push_back(Width() / ShellColumnCount);
    ShowColumns(true);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!OnShClipboard)
            return;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        OnShClipboard(this, data && data->hasUrls());
    });
    SetFolderIDList(TItemIDList::Desktop());
}

TShellListView::~TShellListView() = default;

void TShellListView::SetIncludeHidden(bool includeHidden)
{
    if (includeHidden == FIncludeHidden)
        return;
    FIncludeHidden = includeHidden;
    Refresh();
}

void TShellListView::SetShVirtuaItems(TShVirtuaItems items)
{
    if (items == FShVirtuaItems)
        return;
    FShVirtuaItems = items;
    Refresh();
}

void TShellListView::SetFolderIDList(const TItemIDList& list)
{
    if (FFolderRead && list == FFiles.FolderIDList())
        return;
    if (ColumnCount() > 1)
        for (int column = 0; column < ColumnCount(); ++column)
            FSavedWidths[static_cast<size_t>(column)] = Columns(column)->Width();
    if (!FFiles.SetFolderIDList(list))
        return;
    ShowColumns(!FFiles.FolderPath().isEmpty());
    ReadFolder();
    if (!FFiles.FolderPath().isEmpty())
        QDir::setCurrent(FFiles.FolderPath());
}

void TShellListView::Refresh()
{
    ReadFolder();
}

void TShellListView::ReadFolder()
{
    FFolderRead = true;
    FSelSize = 0;
    FFiles.Read(FIncludeHidden, [this](const TShellFileItem& item) {
        bool accept = ShowsShellItem(FFiles.FolderIDList(), item.RelativeIDList(), FShVirtuaItems);
        if (accept && OnShFilter)
            OnShFilter(this, item, accept);
        return accept;
    });
    Items()->SetCount(FFiles.Count());
    if (FFiles.Count() > 0) {
        SetItemFocused(Items()->Item(0));
        Items()->Item(0)->MakeVisible();
    }
    if (OnShListChange)
        OnShListChange(this, &FFiles);
}

void TShellListView::ShowColumns(bool details)
{
    if (!details) {
        while (ColumnCount() > 1)
            DeleteColumn(ColumnCount() - 1);
        if (ColumnCount() == 0)
            AddColumn();
        Columns(0)->SetCaption(ShellColumnTitle(0));
        Columns(0)->SetWidth(Width() / 2);
        return;
    }
    if (ColumnCount() > 1)
        return;
    while (ColumnCount() < ShellColumnCount)
        AddColumn();
    for (int column = 0; column < ShellColumnCount; ++column) {
        vcl::TListColumn* shown = Columns(column);
        shown->SetCaption(ShellColumnTitle(column));
        shown->SetWidth(FSavedWidths[static_cast<size_t>(column)]);
        const bool right = column == SizeColumn || column == AttributeColumn;
        shown->SetAlignment(right ? vcl::TAlignment::taRightJustify : vcl::TAlignment::taLeftJustify);
    }
}

void TShellListView::OwnerDataFetch(vcl::TListItem* item)
{
    if (item->Index() >= FFiles.Count())
        return;
    TShellFileItem* file = FFiles.Item(item->Index());
    item->SetCaption(file->GetDisplayName());
    item->SetData(file);
    if (ColumnCount() > 1) {
        vcl::TStrings* texts = item->SubItems();
        texts->Add(file->SizeText());
        texts->Add(file->TypeName());
        texts->Add(file->DateText());
        texts->Add(file->AttributesText());
    }
    vcl::TListView::OwnerDataFetch(item);
}

void TShellListView::SelectItem(vcl::TListItem* item, bool selected)
{
    if (FSortNesting > 0 || item->Index() >= FFiles.Count())
        return;
    const qint64 size = FFiles.Item(item->Index())->Size();
    FSelSize += selected ? size : -size;
    vcl::TListView::SelectItem(item, selected);
    ReportSelSize();
}

void TShellListView::ReportSelSize()
{
    if (OnShSelChange && FSortNesting == 0)
        OnShSelChange(this, FSelSize);
}

void TShellListView::ColClick(vcl::TListColumn* column)
{
    for (int index = 0; index < ColumnCount(); ++index)
        if (Columns(index) == column)
            SortBy(index);
    vcl::TListView::ColClick(column);
}

void TShellListView::SortBy(int column)
{
    FFiles.FlipDirection(column);
    FFiles.SetSortColumn(column);
    std::set<const TShellFileItem*> selected;
    for (const int row : SelectedIndexes())
        selected.insert(FFiles.Item(row));
    const vcl::TListItem* focusedRow = ItemFocused();
    const TShellFileItem* focused = focusedRow ? FFiles.Item(focusedRow->Index()) : nullptr;
    ++FSortNesting;
    SetSelected(nullptr);
    FFiles.Sort();
    UpdateItems(0, FFiles.Count() - 1);
    for (int row = 0; row < FFiles.Count(); ++row)
        if (selected.count(FFiles.Item(row)))
            Items()->Item(row)->SetSelected(true);
    if (focused)
        SetItemFocused(Items()->Item(FFiles.IndexOf(focused)));
    --FSortNesting;
}

void TShellListView::Edited(vcl::TListItem* item, QString& text)
{
    vcl::TListView::Edited(item, text);
    const int row = item->Index();
    if (row >= FFiles.Count() || !FFiles.Item(row)->HasAttribute(saCanRename))
        return;
    PauseWatching();
    TItemIDList renamed = FFiles.Folder().SetNameOf(FFiles.Item(row)->RelativeIDList(), text);
    if (!renamed.IsNull())
        FFiles.Replace(row, std::move(renamed));
    ResumeWatching();
}

void TShellListView::DblClick()
{
    vcl::TListView::DblClick();
    const vcl::TListItem* row = ItemFocused();
    if (!row || row->Index() >= FFiles.Count())
        return;
    TShellFileItem* file = FFiles.Item(row->Index());
    if (file->HasAttribute(saFolder)) {
        const TItemIDList folder = file->GetAbsoluteIDList();
        SetFolderIDList(folder);
        if (FTreeLink)
            FTreeLink->SelectIDList(folder);
        return;
    }
    bool defaultAction = true;
    if (OnShExecute)
        OnShExecute(this, file, defaultAction);
    if (defaultAction)
        InvokeShellVerb(ShellVerbOpen, {file->GetPath()});
}

void TShellListView::showEvent(QShowEvent* event)
{
    vcl::TListView::showEvent(event);
    ReportSelSize();
}

void TShellListView::NamesChanged()
{
    if (!FFiles.FolderPath().isEmpty() && !QFileInfo(FFiles.FolderPath()).isDir()) {
        // The folder went: what the tree shows instead is listed.
        FFiles.SetFolderIDList(FFiles.FolderIDList());
        Items()->SetCount(0);
        if (FTreeLink)
            SetFolderIDList(FTreeLink->GetSelectedIDList());
        return;
    }
    ReadFolder();
}

void TShellListView::AttributesChanged()
{
    for (int row = 0; row < FFiles.Count(); ++row)
        FFiles.Item(row)->ForgetFindData();
    UpdateItems(0, FFiles.Count() - 1);
}
