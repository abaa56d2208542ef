#include "materials/shell/ShellFileItem.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFileList.h"
#include "materials/shell/ShellTypeName.h"

#include <QLocale>

TShellFileItem::TShellFileItem(const TShellFileList& list, TItemIDList relative) : FList(list), FRelative(std::move(relative)) {}

int TShellFileItem::GetIndex() const
{
    return FList.IndexOf(this);
}

int TShellFileItem::GetLevel() const
{
    return FList.FolderIDList().Count() + 1;
}

const TItemIDList& TShellFileItem::GetParentIDList() const
{
    return FList.FolderIDList();
}

const TItemIDList& TShellFileItem::GetAbsoluteIDList() const
{
    if (FAbsolute.IsNull())
        FAbsolute = ConcatIDLists(FList.FolderIDList(), FRelative);
    return FAbsolute;
}

const QString& TShellFileItem::GetDisplayName() const
{
    if (!FDisplayName)
        FDisplayName = FList.Folder().GetDisplayNameOf(FRelative);
    return *FDisplayName;
}

QString TShellFileItem::GetPath() const
{
    return FList.Folder().GetPathOf(FRelative);
}

bool TShellFileItem::HasAttribute(int index) const
{
    const uint32_t mask = ShellAttributeMasks.at(static_cast<size_t>(index));
    return (FList.Folder().GetAttributesOf(FRelative, mask) & mask) == mask;
}

const TShellFindData& TShellFileItem::FindData() const
{
    if (!FFindData)
        FFindData = FList.Folder().GetDataOf(FRelative);
    return *FFindData;
}

qint64 TShellFileItem::Size() const
{
    const TShellFindData& data = FindData();
    return data.Valid && !data.Folder ? data.Size : 0;
}

QString TShellFileItem::SizeText() const
{
    const TShellFindData& data = FindData();
    if (!data.Valid || data.Folder)
        return QString();
    const qint64 kilobytes = (data.Size + 1023) / 1024;
    return QLocale(QLocale::English).toString(kilobytes) + QStringLiteral("KB");
}

QString TShellFileItem::TypeName() const
{
    const TShellFindData& data = FindData();
    return data.Valid ? ShellTypeName(data.FileName, data.Folder) : QString();
}

QString TShellFileItem::DateText() const
{
    const TShellFindData& data = FindData();
    if (!data.Valid || !data.LastWriteTime.isValid())
        return QString();
    return data.LastWriteTime.toLocalTime().toString(QStringLiteral("yyyy/MM/dd H:mm"));
}

QString TShellFileItem::AttributesText() const
{
    const TShellFindData& data = FindData();
    return data.Valid ? data.AttributeText() : QString();
}
