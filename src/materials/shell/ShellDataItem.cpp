#include "materials/shell/ShellDataItem.h"

#include "platform/ui/SystemImageList.h"

TShellDataItem::TShellDataItem(TItemIDList relative) : FRelativeIDList(std::move(relative)) {}

TShellDataItem::~TShellDataItem() = default;

int TShellDataItem::GetIconIndex()
{
    if (FIconIndex < 0)
        FIconIndex = GetIconIndexOfIDList(GetAbsoluteIDList(), false);
    return FIconIndex;
}

int TShellDataItem::GetOpenIconIndex()
{
    if (FOpenIconIndex < 0)
        FOpenIconIndex = GetIconIndexOfIDList(GetAbsoluteIDList(), true);
    return FOpenIconIndex;
}

const TShellFolder* TShellDataItem::GetParentFolder()
{
    if (!FParentFolder)
        FParentFolder = GetLevel() <= 1 ? std::optional<TShellFolder>(TShellFolder()) : TShellFolder::Bind(GetParentIDList());
    return FParentFolder ? &*FParentFolder : nullptr;
}

const TItemIDList& TShellDataItem::AskedIDList()
{
    return GetLevel() == 0 ? GetAbsoluteIDList() : FRelativeIDList;
}

QString TShellDataItem::GetDisplayName()
{
    if (FDisplayName.isEmpty()) {
        if (const TShellFolder* parent = GetParentFolder())
            FDisplayName = parent->GetDisplayNameOf(AskedIDList());
    }
    return FDisplayName;
}

QString TShellDataItem::GetPath()
{
    return GetPathFromIDList(GetLevel() == 0 ? FRelativeIDList : GetAbsoluteIDList());
}

bool TShellDataItem::HasAttribute(int index)
{
    if (index < 0 || index >= ShellAttributeCount)
        return false;
    const TShellFolder* parent = GetParentFolder();
    const uint32_t mask = ShellAttributeMasks[static_cast<size_t>(index)];
    return parent && parent->GetAttributesOf(AskedIDList(), mask) == mask;
}

TShItemIDType TShellDataItem::GetItemType()
{
    const int level = GetLevel();
    if (level == 0)
        return itDeskTop;
    if (level == 1) {
        const TShellFolder desktop;
        const TItemIDList& absolute = GetAbsoluteIDList();
        if (CompareIDLists(desktop, absolute, GetSpecialFolderIDList(sfMyComputer)) == 0)
            return itMyComputer;
        if (CompareIDLists(desktop, absolute, GetSpecialFolderIDList(sfNetwork)) == 0)
            return itNetWork;
        if (CompareIDLists(desktop, absolute, GetSpecialFolderIDList(sfBitBucket)) == 0)
            return itBitBucket;
    }
    if (!HasAttribute(saFileSystem))
        return itVirtual;
    if (level == 2 && HasAttribute(saFileSysAncestor))
        return itRootDrive;
    return HasAttribute(saFolder) ? itFolder : itFile;
}

int TShellDataItem::GetOverlayIndex()
{
    return HasAttribute(saLink) ? vcl::SystemLinkOverlay : -1;
}

void TShellDataItem::SetRelativeIDList(TItemIDList relative)
{
    FRelativeIDList = std::move(relative);
    FAbsoluteIDList = TItemIDList();
    FDisplayName.clear();
    FIconIndex = -1;
    FOpenIconIndex = -1;
}
