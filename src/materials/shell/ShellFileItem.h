#pragma once
// TShellFileItem: one row of the shell list view, an object of the list's folder. It keeps
// the object's relative list and reads its file-system facts once (ForgetFindData reads
// them again); the texts of the detail columns come from them.

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDFunc.h"

#include <QString>

#include <optional>

class TShellFileList;

class TShellFileItem {
public:
    TShellFileItem(const TShellFileList& list, TItemIDList relative);

    const TItemIDList& RelativeIDList() const { return FRelative; }
    // Position in the file list.
    int GetIndex() const;
    // Items in the absolute list: the folder's level + 1.
    int GetLevel() const;
    const TItemIDList& GetParentIDList() const;
    // The folder's list + the relative one, built once.
    const TItemIDList& GetAbsoluteIDList() const;
    bool IsValid() const { return !FRelative.IsNull(); }

    // Cached until the name changes.
    const QString& GetDisplayName() const;
    QString GetPath() const;
    bool HasAttribute(int index) const;

    // The object's facts, read once.
    const TShellFindData& FindData() const;
    void ForgetFindData() { FFindData.reset(); }
    // The size in bytes; 0 for folders and objects outside the file system.
    qint64 Size() const;

    // The texts of columns 1 to 4: the size in kilobytes rounded up ("1,234KB"; empty for
    // folders and objects outside the file system), the type name, the last write time
    // ("2026/12/28 5:04") and the attribute letters.
    QString SizeText() const;
    QString TypeName() const;
    QString DateText() const;
    QString AttributesText() const;

private:
    const TShellFileList& FList;
    TItemIDList FRelative;
    mutable TItemIDList FAbsolute;
    mutable std::optional<QString> FDisplayName;
    mutable std::optional<TShellFindData> FFindData;
};
