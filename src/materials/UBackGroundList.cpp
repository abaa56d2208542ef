/*
 * Reads a background catalogue into memory and answers two questions about it: which entry serves
 * a face purpose, and which entry and folder hold a picture file. The constructor reads all
 * sections at once, so later lookups use the parsed entries, not the ini file. Entries and their
 * purpose lists sit in two vectors that share one index.
 */
#include "materials/UBackGroundList.h"

#include "materials/UMaterialFolder.h"

#include "platform/core/Exceptions.h"
#include "platform/text/StrUtil.h"

#include <algorithm>

namespace {

const QString AnyPurpose = QStringLiteral("*");
const QString SubGenrePrefix = QStringLiteral("SubGenre");
// Differs from -1 because that already stands for the Genre folder of an entry without sub-genres.
constexpr int NoFolder = -2;

// Name, folder and tile flag of a "SubGenre" value; false when it has fewer than two fields.
bool ParseSubGenre(const QString& value, TBackGroundGenre& genre)
{
    const QStringList fields = value.split(QLatin1Char(','));
    if (fields.size() < 2)
        return false;
    genre.Name = fields[0];
    genre.Folder = fields[1];
    // "Sky,Data\Sky,1" gives Tile true; "Sky,Data\Sky" or a third field that is no number gives
    // false.
    genre.Tile = fields.size() == 3 && vcl::StrToIntDef(fields[2], 0) != 0;
    return true;
}

} // namespace

// A malformed sub-genre is dropped without a gap, so sub-genre indexes count only the accepted
// values, not the keys of the section.
TBackGroundInfo::TBackGroundInfo(const vcl::TMemIniFile& file, const QString& section)
    : Caption(file.ReadString(section, QStringLiteral("Caption"), QString())),
      Genre(file.ReadString(section, QStringLiteral("Genre"), QString()))
{
    for (const QString& key : file.ReadSection(section)) {
        TBackGroundGenre genre;
        if (key.startsWith(SubGenrePrefix, Qt::CaseInsensitive)
            && ParseSubGenre(file.ReadString(section, key, QString()), genre))
            FSubGenres.push_back(genre);
    }
}

TBackGroundGenre TBackGroundInfo::GetSubGenre(int index) const
{
    if (index < 0 || index >= GetSubGenreCount())
        throw vcl::ERangeError(QStringLiteral("範囲チェック エラー"));
    return FSubGenres[static_cast<size_t>(index)];
}

TBackGroundList::TBackGroundList(const QString& fileName) : TBackGroundList(std::make_unique<vcl::TIniFile>(fileName))
{
}

TBackGroundList::TBackGroundList(std::unique_ptr<vcl::TMemIniFile> file) : FFile(std::move(file))
{
    ReadIndex();
}

TBackGroundList::~TBackGroundList() = default;

void TBackGroundList::ReadIndex()
{
    for (const QString& section : FFile->ReadSections()) {
        // Both vectors grow once per section, which keeps index i on the same entry. Purposes are
        // kept exactly as split, so spaces after a comma stay part of the name.
        FPurposes.push_back(section.split(QLatin1Char(',')));
        FEntries.push_back(std::make_unique<TBackGroundInfo>(*FFile, section));
    }
}

const TBackGroundInfo* TBackGroundList::GetInfo(int index) const
{
    return index >= 0 && index < GetCount() ? FEntries[static_cast<size_t>(index)].get() : nullptr;
}

// An exact match wins even after a "*" entry. With sections "*", "A,B" and "*", purpose "B" gives
// 1 and "C" gives 0, the first "*".
int TBackGroundList::IndexOfPurpose(const QString& purposeID) const
{
    int any = -1;
    for (int i = 0; i < GetCount(); ++i) {
        const QStringList& purposes = FPurposes[static_cast<size_t>(i)];
        if (purposes.contains(purposeID))
            return i;
        if (any < 0 && purposes.contains(AnyPurpose))
            any = i;
    }
    return any;
}

int TBackGroundList::FolderHolding(const TBackGroundInfo& entry, const QString& fileName)
{
    // Genre is consulted only when there are no sub-genres; otherwise the first sub-genre folder
    // holding the file wins.
    if (entry.GetSubGenreCount() == 0)
        return MaterialFolderHoldsFile(entry.Genre, fileName) ? -1 : NoFolder;
    for (int i = 0; i < entry.GetSubGenreCount(); ++i)
        if (MaterialFolderHoldsFile(entry.GetSubGenre(i).Folder, fileName))
            return i;
    return NoFolder;
}

bool TBackGroundList::FindFile(const QString& fileName, int& entryIndex, int& subIndex) const
{
    const int first = entryIndex >= 0 ? entryIndex : 0;
    // The bounds are taken before entryIndex is overwritten. With 3 entries, an entryIndex of 1
    // searches only 1, while 5 gives the bounds 5 and 3, so the loop does not run.
    const int last = entryIndex >= 0 ? std::min(entryIndex + 1, GetCount()) : GetCount();
    for (int i = first; i < last; ++i) {
        const int folder = FolderHolding(*FEntries[static_cast<size_t>(i)], fileName);
        if (folder != NoFolder) {
            entryIndex = i;
            subIndex = folder;
            return true;
        }
    }
    return false;
}
