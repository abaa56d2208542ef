#include "materials/shell/ShellFileItem.h"

#include "materials/shell/ShellFileList.h"
#include "materials/shell/ShellTypeName.h"

#include <QLocale>

TShellFileItem::TShellFileItem(const TShellFileList& list, TItemIDList relative)
    : TShellDataItem(std::move(relative)), FList(list)
{
}

int TShellFileItem::GetIndex() const
{
    return FList.IndexOf(this);
}

int TShellFileItem::GetLevel()
{
    return FList.FolderIDList().Count() + 1;
}

const TItemIDList& TShellFileItem::GetParentIDList()
{
    return FList.FolderIDList();
}

const TItemIDList& TShellFileItem::GetAbsoluteIDList()
{
    if (FAbsoluteIDList.IsNull())
        FAbsoluteIDList = ConcatIDLists(FList.FolderIDList(), FRelativeIDList);
    return FAbsoluteIDList;
}

const TShellFindData& TShellFileItem::FindData()
{
    if (!FFindData)
        FFindData = FList.Folder().GetDataOf(FRelativeIDList);
    return *FFindData;
}

qint64 TShellFileItem::Size()
{
    const TShellFindData& data = FindData();
    return data.Valid && !data.Folder ? data.Size : 0;
}

QString TShellFileItem::SizeText()
{
    const TShellFindData& data = FindData();
    if (!data.Valid || data.Folder)
        return QString();
    const qint64 kilobytes = (data.Size + 1023) / 1024;
    return QLocale(QLocale::English).toString(kilobytes) + QStringLiteral("KB");
}

QString TShellFileItem::TypeName()
{
    const TShellFindData& data = FindData();
    return data.Valid ? ShellTypeName(data.FileName, data.Folder) : QString();
}

QString TShellFileItem::DateText()
{
    const TShellFindData& data = FindData();
    if (!data.Valid || !data.LastWriteTime.isValid())
        return QString();
    return data.LastWriteTime.toLocalTime().toString(QStringLiteral("yyyy/MM/dd H:mm"));
}

QString TShellFileItem::AttributesText()
{
    const TShellFindData& data = FindData();
    return data.Valid ? data.AttributeText() : QString();
}
