#pragma once
// The background catalogue: an ini file whose sections are entries of background pictures.
// A section's name lists the face purposes it serves, comma separated ("*": every purpose no
// section lists); its keys are "Caption", "Genre" (the picture folder of an entry without
// sub-genres) and any number of keys beginning with "SubGenre", in file order, each
// "name,folder[,tile]" (tile, a number, counts only as the third of exactly three fields;
// a value of fewer than two fields is passed over). Folders are material folders, located
// without asking for the disc.

#include "platform/core/Object.h"
#include "platform/text/IniFiles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TBackGroundGenre {
    QString Name;
    QString Folder;
    bool Tile = false;
};

class TBackGroundInfo : public vcl::TObject {
public:
    // Caption, Genre and the sub-genres of Section.
    TBackGroundInfo(const vcl::TMemIniFile& file, const QString& section);

    int GetSubGenreCount() const { return static_cast<int>(FSubGenres.size()); }
    // A copy of sub-genre Index; an index outside raises ERangeError.
    TBackGroundGenre GetSubGenre(int index) const;

    QString Caption;
    QString Genre;

private:
    std::vector<TBackGroundGenre> FSubGenres;
};

class TBackGroundList : public vcl::TObject {
public:
    // Over the ini file of that name (a system path).
    explicit TBackGroundList(const QString& fileName);
    // Over File; the fuzz program and tests give their own.
    explicit TBackGroundList(std::unique_ptr<vcl::TMemIniFile> file);
    ~TBackGroundList() override;

    int GetCount() const { return static_cast<int>(FEntries.size()); }
    // Entry Index; null outside the list.
    const TBackGroundInfo* GetInfo(int index) const;
    // The first entry whose section lists PurposeID, else the first that lists "*", else -1.
    int IndexOfPurpose(const QString& purposeID) const;
    // Which entry and sub-genre folder hold the picture file: only EntryIndex when it is 0 or
    // more, else every entry in order (EntryIndex receives the first that holds it). SubIndex
    // is the sub-genre, -1 for the Genre folder of an entry without sub-genres. False, and
    // both left alone, when none holds it or EntryIndex is beyond the list.
    bool FindFile(const QString& fileName, int& entryIndex, int& subIndex) const;

private:
    void ReadIndex();
    // The entry's sub-genre (or -1 for its Genre folder) that holds the file; -2 for none.
    static int FolderHolding(const TBackGroundInfo& entry, const QString& fileName);

    std::unique_ptr<vcl::TMemIniFile> FFile;
    std::vector<std::unique_ptr<TBackGroundInfo>> FEntries;
    std::vector<QStringList> FPurposes;
};
