#pragma once
// TImageIDList: a material-ID list (an ini file, extension "ids") that maps the short IDs of
// the material manuals to image files and template faces, and back. Each section is a
// folder below the material root and lists image keys (a file name without extension, or
// "name,sheet,face" for a template face) with their IDs; keys and IDs compare in upper case.
// A key beginning with "ShortStyleDefine" stands for a range of keys and IDs:
// "key pattern, digits, first, last, ID pattern, digits, first ID[, sheet, face]", each
// pattern with one "%s" for its zero-padded number.
//
// Sections are read when a lookup first reaches them, in file order. A range line with too
// few fields or a field that is no number raises EConvertError then; so does one of more
// than MaxRangeEntries entries.

#include "platform/core/Object.h"
#include "platform/core/StringList.h"
#include "platform/text/IniFiles.h"

#include <memory>
#include <vector>

struct TTemplateInfo;

// One section of an ID list: its folder and, entry by entry, upper-case keys and IDs.
class TIDHolder : public vcl::TObject {
public:
    QString Folder;
    vcl::TStringList Names;
    vcl::TStringList IDs;
};

class TImageIDList : public vcl::TObject {
public:
    static constexpr int MaxRangeEntries = 100000;

    // Over the ini file of that name (a system path).
    explicit TImageIDList(const QString& fileName);
    // Over File; the fuzz program and tests give their own.
    explicit TImageIDList(std::unique_ptr<vcl::TMemIniFile> file);
    ~TImageIDList() override;

    // The file (section folder joined with the key) of the first section that knows ID;
    // empty when none does.
    QString FindFileByID(const QString& id);
    // The ID of an image file, from the section whose folder the file's folder ends with;
    // empty when none.
    QString FindIDByFile(const QString& fileName);
    // The ID of a template face, likewise by the key "name,sheet,face".
    QString FindIDByTemplate(const TTemplateInfo& info);
    // The template face of ID: the file (folder joined with the key's name, no extension),
    // sheet and face (0 when missing or no number). False when no section knows ID.
    bool FindTemplateByID(const QString& id, TTemplateInfo& info);

private:
    // Holder N, reading it and those before it first; null past the last section.
    TIDHolder* Holder(int n);
    void ReadHolder(TIDHolder& holder);
    static void AddRange(TIDHolder& holder, const QString& definition);
    // The ID of Key in the section whose folder FileName's folder ends with.
    QString FindIDByKey(const QString& fileName, const QString& key);
    // The first holder that knows ID, with the entry's index.
    TIDHolder* HolderOfID(const QString& id, int& entry);

    std::unique_ptr<vcl::TMemIniFile> FFile;
    QStringList FSections;
    std::vector<std::unique_ptr<TIDHolder>> FHolders;
};
