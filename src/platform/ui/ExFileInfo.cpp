#include "platform/ui/ExFileInfo.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>

namespace vcl {

TExFileInfo::TExFileInfo() : FSmallIcons(std::make_unique<TImageList>(nullptr)), FLargeIcons(std::make_unique<TImageList>(nullptr))
{
    FLargeIcons->SetSize(32, 32);
}

TExFileInfo::~TExFileInfo() = default;

TFileTypeInfo TExFileInfo::GetFileInfo(const QString& fileName)
{
    const QFileInfo file(ToNativePath(fileName));
    const QString key = file.isDir() ? QStringLiteral("/") : file.suffix().toUpper();
    const qsizetype known = FExtensions.indexOf(key);
    if (known >= 0)
        return FInfos[static_cast<size_t>(known)];
    const QFileIconProvider provider;
    QIcon icon = provider.icon(file);
    if (icon.isNull())
        icon = provider.icon(file.isDir() ? QFileIconProvider::Folder : QFileIconProvider::File);
    TFileTypeInfo info;
    info.IconIndex = FSmallIcons->AddImage(icon.pixmap(16, 16).toImage());
    FLargeIcons->AddImage(icon.pixmap(32, 32).toImage());
    info.TypeName = file.isDir() ? provider.type(file) : QMimeDatabase().mimeTypeForFile(file.fileName(), QMimeDatabase::MatchExtension).comment();
    FExtensions.append(key);
    FInfos.push_back(info);
    return info;
}

void TExFileInfo::AttachSmallIcons(TListView& listView) const
{
    listView.SetSmallImages(FSmallIcons.get());
}

void TExFileInfo::AttachLargeIcons(TListView& listView) const
{
    listView.SetLargeImages(FLargeIcons.get());
}

} // namespace vcl
