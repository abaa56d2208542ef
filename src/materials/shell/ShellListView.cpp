#include "materials/shell/ShellListView.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellDragObject.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellPopupMenu.h"
#include "materials/shell/ShellVerbs.h"

#include "platform/ui/SystemImageList.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QContextMenuEvent>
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
    vcl::UseSystemLinkOverlay();
    SetLargeImages(vcl::SystemLargeImages());
    SetSmallImages(vcl::SystemSmallImages());
    for (int column = 0; column < ShellColumnCount; ++column)
        FSavedWidths.push_back(Width() / ShellColumnCount);
    ShowColumns(true);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        if (!OnShClipboard)
            return;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        OnShClipboard(this, data && data->hasUrls());
    });
    // The list view watches its views' viewports already; eventFilter takes the drops.
    for (QAbstractItemView* view : findChildren<QAbstractItemView*>())
        view->viewport()->setAcceptDrops(true);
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
    if (ColumnCount() > 1) {
        for (int column = 0; column < ColumnCount(); ++column)
            FSavedWidths[static_cast<size_t>(column)] = Columns(column)->Width();
        FSavedOrder = ColumnOrder();
    }
    if (!FFiles.SetFolderIDList(list))
        return;
    ShowColumns(!FFiles.FolderPath().isEmpty());
    ReadFolder();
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
    SetColumnOrder(FSavedOrder);
}

void TShellListView::OwnerDataFetch(vcl::TListItem* item)
{
    if (item->Index() >= FFiles.Count())
        return;
    TShellFileItem* file = FFiles.Item(item->Index());
    item->SetCaption(file->GetDisplayName());
    item->SetImageIndex(file->GetIconIndex());
    item->SetOverlayIndex(file->GetOverlayIndex());
    item->SetData(file);
    if (ColumnCount() > 1) {
        vcl::TStrings* texts = item->SubItems();
        texts->Add(file->SizeText());
        texts->Add(file->TypeName());
        texts->Add(file->DateText());
        texts->Add(FAttributesImage.Images ? QString() : file->AttributesText());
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

void TShellListView::ItemActivated(vcl::TListItem* item)
{
    vcl::TListView::ItemActivated(item);
    if (item->Index() >= FFiles.Count())
        return;
    TShellFileItem* file = FFiles.Item(item->Index());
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

void TShellListView::SetShellPopupMenu(TShellPopupMenu* menu)
{
    if (FShellPopupMenu)
        FShellPopupMenu->RemoveFreeNotification(this);
    FShellPopupMenu = menu;
    if (menu) {
        menu->FreeNotification(this);
        menu->SetAutoPopup(false);
    }
}

void TShellListView::Notification(vcl::TComponent* component, vcl::TOperation operation)
{
    vcl::TListView::Notification(component, operation);
    if (operation == vcl::TOperation::opRemove && component == FShellPopupMenu)
        FShellPopupMenu = nullptr;
    if (operation == vcl::TOperation::opRemove && component == FAttributesImage.Images) {
        FAttributesImage.Images = nullptr;
        UpdateItems(0, FFiles.Count() - 1);
    }
}

void TShellListView::contextMenuEvent(QContextMenuEvent* event)
{
    const std::vector<int> rows = SelectedIndexes();
    const QPoint p = mapFromGlobal(event->globalPos());
    if (!FShellPopupMenu || rows.empty() || !GetItemAt(p.x(), p.y())) {
        vcl::TListView::contextMenuEvent(event);
        return;
    }
    event->accept();
    PauseWatching();
    TShellIDList list = SelectedIDList();
    const QString firstPath = FFiles.Item(rows.front())->GetPath();
    const bool firstWasFolder = QFileInfo(firstPath).isDir();
    const int result = FShellPopupMenu->ShowContextMenu(&list, vcl::TPoint{event->globalPos().x(), event->globalPos().y()});
    // The menu took the release.
    FMouseState = TMouseState::Idle;
    FPressPoint.reset();
    MenuDone(result, firstPath, firstWasFolder);
    ResumeWatching();
}

TShellIDList TShellListView::SelectedIDList() const
{
    TShellIDList list(FFiles.FolderIDList());
    for (const int row : SelectedIndexes())
        list.Add(FFiles.Item(row)->RelativeIDList());
    return list;
}

void TShellListView::MenuDone(int result, const QString& firstPath, bool firstWasFolder)
{
    switch (result) {
    case ShellVerbPaste:
        if (!FFiles.FolderPath().isEmpty())
            ReadFolder();
        break;
    case ShellVerbDelete: {
        const QFileInfo first(firstPath);
        if (firstWasFolder ? first.isDir() : first.exists())
            break;
        std::vector<int> gone;
        for (const int row : SelectedIndexes())
            if (!QFileInfo::exists(FFiles.Item(row)->GetPath()))
                gone.push_back(row);
        SetSelected(nullptr);
        FFiles.Remove(gone);
        Items()->SetCount(FFiles.Count());
        if (OnShListChange)
            OnShListChange(this, &FFiles);
        if (FTreeLink)
            FTreeLink->RefreshTree();
        break;
    }
    case ShellVerbRename:
        if (vcl::TListItem* focused = ItemFocused())
            focused->EditCaption();
        break;
    default:
        break;
    }
}

bool TShellListView::ListFolderGone()
{
    if (FFiles.FolderPath().isEmpty() || QFileInfo(FFiles.FolderPath()).isDir())
        return false;
    // What the tree shows instead is listed.
    SetSelected(nullptr);
    FFiles.Clear();
    Items()->SetCount(0);
    if (FTreeLink)
        SetFolderIDList(FTreeLink->GetSelectedIDList());
    return true;
}

void TShellListView::NamesChanged()
{
    if (FMouseState != TMouseState::Idle)
        return;
    if (!ListFolderGone())
        ReadFolder();
}

void TShellListView::AttributesChanged()
{
    if (FMouseState != TMouseState::Idle)
        return;
    for (int row = 0; row < FFiles.Count(); ++row)
        FFiles.Item(row)->ForgetFindData();
    UpdateItems(0, FFiles.Count() - 1);
}
