/*
 * Answers a file's icon index and type name, and gives list views the image lists which that index
 * refers to.
 */
#include "platform/ui/ExFileInfo.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SystemImageList.h"

#include <QFileInfo>

namespace vcl {

TFileTypeInfo TExFileInfo::GetFileInfo(const QString& fileName)
{
    const QFileInfo file(ToNativePath(fileName));
    // The lookup gets the bare name; whether it is a folder is read from the disk, so a missing
    // path counts as a file.
    const TSystemFileInfo info = SystemFileInfo(file.fileName(), file.isDir());
    return TFileTypeInfo{info.IconIndex, info.TypeName};
}

void TExFileInfo::AttachSmallIcons(TListView& listView) const
{
    listView.SetSmallImages(SystemSmallImages());
}

void TExFileInfo::AttachLargeIcons(TListView& listView) const
{
    listView.SetLargeImages(SystemLargeImages());
}

} // namespace vcl
