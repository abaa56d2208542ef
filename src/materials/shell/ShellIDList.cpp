#include "materials/shell/ShellIDList.h"

#include "materials/shell/ShellCst.h"

TShellIDList::TShellIDList(TItemIDList parentIDList) : FParentIDList(std::move(parentIDList)) {}

void TShellIDList::SetParentIDList(TItemIDList parentIDList)
{
    FParentIDList = std::move(parentIDList);
    FParentFolder.reset();
}

uint32_t TShellIDList::GetAllowedEffects()
{
    const TShellFolder* parent = GetParentFolder();
    return parent ? parent->GetAttributesOf(FItems, SFGAO_CAPABILITYMASK) : 0;
}

QString TShellIDList::GetPath(int index) const
{
    if (index < 0 || index >= Count())
        return QString();
    return GetPathFromIDList(ConcatIDLists(FParentIDList, Items(index)));
}

QStringList TShellIDList::GetPaths() const
{
    QStringList paths;
    for (int i = 0; i < Count(); ++i)
        paths << GetPath(i);
    return paths;
}

const TShellFolder* TShellIDList::GetParentFolder()
{
    if (!FParentFolder)
        FParentFolder = TShellFolder::Bind(FParentIDList);
    return FParentFolder ? &*FParentFolder : nullptr;
}

bool TShellIDList::HasAttribute(int index)
{
    if (index < 0 || index >= ShellAttributeCount)
        return false;
    const TShellFolder* parent = GetParentFolder();
    const uint32_t mask = ShellAttributeMasks[static_cast<size_t>(index)];
    return parent && parent->GetAttributesOf(FItems, mask) == mask;
}
