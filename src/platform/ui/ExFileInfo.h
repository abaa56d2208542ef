#pragma once
// TExFileInfo: the icon and type name of files from the system image lists
// (SystemImageList.h), which hold one icon per MIME type: every file whose name gives
// one type shares its answer. List views show the icons through AttachSmallIcons and
// AttachLargeIcons.

#include <QString>

namespace vcl {

class TListView;

struct TFileTypeInfo {
    int IconIndex = -1; // in both system image lists
    QString TypeName;
};

class TExFileInfo {
public:
    // FileName is a path of the program's form.
    TFileTypeInfo GetFileInfo(const QString& fileName);
    void AttachSmallIcons(TListView& listView) const;
    void AttachLargeIcons(TListView& listView) const;
};

} // namespace vcl
