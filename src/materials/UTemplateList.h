#pragma once
// The templates' entries and catalogue. Templates are label documents in template folders
// (extensions vxf, vxt and vxg, in any case), used face by face.
// TTemplateInfo: a face of a stored document chosen as a template or as a document to open:
// the file, its sheet and its face, or the whole file when none of its faces was matched.
// TTemplateList: the entries of a folder (or a file mask) that fit a filter face: its purpose
// ("*" for any) and, when its rectangle is not empty, its orientation (square, landscape or
// portrait); with FilesOnly one entry per file, unopened.
// TTemplateGroup: the catalogue of template folders by purpose (an ini file: per purpose ID
// the comma lists "Name" and "Dir", folders relative to the catalogue's folder).

#include "platform/core/Object.h"
#include "platform/text/IniFiles.h"

#include <QString>

#include <memory>
#include <vector>

class TDOList;
class TFaceInfo;
class TPaperInfo;

namespace vcl {
class TStrings;
struct TRect;
}

struct TTemplateInfo {
    QString FileName;
    int SheetNo = 0;
    int FaceNo = 0;
    // The entry stands for a whole file whose faces were not matched; it has no preview.
    bool WholeFile = false;

    void Assign(const TTemplateInfo& other) { *this = other; }
};

// Whether the file's extension is one of the template documents'.
bool IsTemplateFileName(const QString& fileName);

// Whether face N of Paper fits Filter; no filter fits every face. A paper face of zero
// height with a rectangle filter raises an exception (its ratio is no number).
bool FaceFitsFilter(const TPaperInfo& paper, int n, const TFaceInfo* filter);

class TTemplateList : public vcl::TObject {
public:
    TTemplateList();
    ~TTemplateList() override;

    void Clear();
    int GetCount() const { return static_cast<int>(FItems.size()); }
    TTemplateInfo* GetItem(int index) const { return FItems.at(static_cast<size_t>(index)).get(); }

    // Rebuilds the list from a folder or a file mask (a system path); a file that cannot be
    // read as a document is passed over. An empty path lists nothing.
    void Scan(const QString& path, const TFaceInfo* filter);
    // Appends the fitting faces of one document, sheet by sheet; when none fits and the
    // filter accepts every purpose, one whole-file entry. Raises when the file is unreadable.
    void AddFaces(const QString& fileName, const TFaceInfo* filter);
    // Appends an entry for the file (sheet 0, face 0) without opening it.
    void AddFile(const QString& fileName);

    bool FilesOnly = false;

private:
    void Add(const QString& fileName, int sheetNo, int faceNo, bool wholeFile);

    std::vector<std::unique_ptr<TTemplateInfo>> FItems;
};

class TTemplateGroup : public vcl::TObject {
public:
    TTemplateGroup();
    ~TTemplateGroup() override;

    // Locates the catalogue through the material-file locator, without asking for the disc,
    // and opens it; NotFound when it is nowhere.
    void Open(const QString& fileName);
    // Clears Strings and fills it with the group names of Section.
    void GetNames(vcl::TStrings& strings) const;
    // The located folder of group Index with its trailing backslash; empty when the
    // catalogue or the folder is not found, or Index is no group of Section.
    QString GetFolder(int index) const;

    const QString& FileName() const { return FFileName; }
    bool NotFound() const { return FNotFound; }

    // The group section in use: a purpose ID.
    QString Section;

private:
    QStringList ListOf(const QString& key) const;

    QString FFileName;
    std::unique_ptr<vcl::TMemIniFile> FFile;
    bool FNotFound = true;
};

// Appends the objects of the entry's face, topmost first (as a face is written), and gives
// that face's rectangle on its own paper; the caller owns the objects. Raises when the file
// cannot be read or no longer has the face (its sheet or face is gone, or a face listed with
// objects now has none: the file was replaced since it was listed), adding nothing then.
void ReadTemplateFace(const TTemplateInfo& entry, TDOList& objects, vcl::TRect& faceRect);
// Appends the objects of the entry's face, topmost first (as a face is written), scaled from
// that face's rectangle to a rectangle of Target's size; the caller owns them. Raises when
// the file cannot be read.
void ReadTemplateObjects(const TTemplateInfo& entry, const vcl::TRect& target, TDOList& objects);
