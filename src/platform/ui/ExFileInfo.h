#pragma once
// TExFileInfo: the icon and type name of files, asked of the desktop once per extension
// (any case): every file with one extension shares the answer for the first one asked.
// The icons go into two image lists of its own, small (16) and large (32), which list
// views show through AttachSmallIcons and AttachLargeIcons.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace vcl {

class TImageList;
class TListView;

struct TFileTypeInfo {
    int IconIndex = -1; // in both image lists
    QString TypeName;
};

class TExFileInfo {
public:
    TExFileInfo();
    ~TExFileInfo();
    TExFileInfo(const TExFileInfo&) = delete;
    TExFileInfo& operator=(const TExFileInfo&) = delete;

    // FileName is a path of the program's form.
    TFileTypeInfo GetFileInfo(const QString& fileName);
    void AttachSmallIcons(TListView& listView) const;
    void AttachLargeIcons(TListView& listView) const;

private:
    QStringList FExtensions;
    std::vector<TFileTypeInfo> FInfos; // the one of each extension, in its place
    std::unique_ptr<TImageList> FSmallIcons;
    std::unique_ptr<TImageList> FLargeIcons;
};

} // namespace vcl
