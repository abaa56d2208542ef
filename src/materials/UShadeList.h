#pragma once
// The frame and shade catalogues: ini files whose sections are genres of material pictures,
// in file order. A section's key "Folder" is the genre's material folder (located without
// asking for the disc); every key whose name begins with "File" (in that case), in file
// order, is one entry "listed image[,frame image[,soft-edged frame image]]", plain file
// names of that folder, empty fields kept, fields after the third ignored. A value without
// a listed image, or with a field that is not a plain file name, is passed over.

#include "platform/core/Object.h"
#include "platform/text/IniFiles.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

struct TShadeFile {
    QString ListImage;
    QString FrameImage;
    QString SoftFrameImage;
};

class TShadeInfo : public vcl::TObject {
public:
    // Folder and the entries of Section.
    TShadeInfo(const vcl::TMemIniFile& file, const QString& section);

    int GetFileCount() const { return static_cast<int>(FFiles.size()); }
    // A copy of entry Index; an index outside raises ERangeError.
    TShadeFile GetFile(int index) const;
    // Whether the located genre folder holds the picture file as one of its data files.
    bool ContainsFile(const QString& fileName) const;

    QString Folder;

private:
    void AddFileEntry(const QString& value);

    std::vector<TShadeFile> FFiles;
};

class TShadeList : public vcl::TObject {
public:
    // Over the ini file of that name (a system path).
    explicit TShadeList(const QString& fileName);
    // Over File; the fuzz program and tests give their own.
    explicit TShadeList(std::unique_ptr<vcl::TMemIniFile> file);
    ~TShadeList() override;

    int GetGenreCount() const { return static_cast<int>(FGenres.size()); }
    // Genre Index; null outside the list.
    const TShadeInfo* GetGenre(int index) const;
    // The genre names, index-aligned with GetGenre.
    const QStringList& Genres() const { return FGenreNames; }
    // Which genre holds the picture file: only Genre when it is 0 or more, else every genre
    // in order (Genre receives the first that holds it). False, Genre left alone, when none
    // holds it.
    bool FindFile(const QString& fileName, int& genre) const;

private:
    std::unique_ptr<vcl::TMemIniFile> FFile;
    QStringList FGenreNames;
    std::vector<std::unique_ptr<TShadeInfo>> FGenres;
};
