#pragma once
// TShellFileItem: one row of the shell list view, an object of the list's folder. Besides
// what every shell data item caches it reads the object's file-system facts once
// (ForgetFindData reads them again); the texts of the detail columns come from them.

#include "materials/shell/ShellDataItem.h"

#include <QString>

#include <optional>

class TShellFileList;

class TShellFileItem : public TShellDataItem {
public:
    TShellFileItem(const TShellFileList& list, TItemIDList relative);

    // Position in the file list.
    int GetIndex() const override;
    // The folder's level + 1.
    int GetLevel() override;
    // The list's folder.
    const TItemIDList& GetParentIDList() override;
    // The folder's list + the relative one, built once.
    const TItemIDList& GetAbsoluteIDList() override;
    bool IsValid() const override { return !FRelativeIDList.IsNull(); }

    // The object's facts, read once.
    const TShellFindData& FindData();
    void ForgetFindData() { FFindData.reset(); }
    // The size in bytes; 0 for folders and objects outside the file system.
    qint64 Size();

    // The texts of columns 1 to 4: the size in kilobytes rounded up ("1,234KB"; empty for
    // folders and objects outside the file system), the type name, the last write time
    // ("2026/12/28 5:04") and the attribute letters.
    QString SizeText();
    QString TypeName();
    QString DateText();
    QString AttributesText();

private:
    const TShellFileList& FList;
    std::optional<TShellFindData> FFindData;
};
