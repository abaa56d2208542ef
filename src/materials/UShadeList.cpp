/*
 * Reads a catalogue completely when the list is constructed, turning each section into a genre
 * with its folder and file entries. After that, lookups by index use the stored entries, while the
 * search for a picture file locates the genre folders anew through the material folder functions.
 */
#include "materials/UShadeList.h"

#include "materials/UMaterialFolder.h"

#include "platform/core/Exceptions.h"

namespace {

const QString FilePrefix = QStringLiteral("File");
constexpr int FieldCount = 3;

// Whether a catalogue field names a file of the genre folder itself (or nothing).
bool IsPlainFileName(const QString& field)
{
    // The colon rules out drive prefixes. An empty field passes, because the second and third
    // images are optional.
    return !field.contains(QLatin1Char('\\')) && !field.contains(QLatin1Char('/')) && !field.contains(QLatin1Char(':'))
        && field != QLatin1String("..") && field != QLatin1String(".");
}

} // namespace

TShadeInfo::TShadeInfo(const vcl::TMemIniFile& file, const QString& section)
    : Folder(file.ReadString(section, QStringLiteral("Folder"), QString()))
{
    for (const QString& key : file.ReadSection(section))
        if (key.startsWith(FilePrefix, Qt::CaseSensitive))
            AddFileEntry(file.ReadString(section, key, QString()));
}

void TShadeInfo::AddFileEntry(const QString& value)
{
    if (value.isEmpty())
        return;
    QStringList fields = value.split(QLatin1Char(','));
    // Brings each entry to exactly three fields, so the indexes below exist: "a,b" becomes "a",
    // "b" and an empty field, and a fourth field is dropped.
    fields.resize(FieldCount);
    for (QString& field : fields) {
        field = field.trimmed();
        if (!IsPlainFileName(field))
            return;
    }
    if (fields[0].isEmpty())
        return;
    FFiles.push_back(TShadeFile{fields[0], fields[1], fields[2]});
}

TShadeFile TShadeInfo::GetFile(int index) const
{
    if (index < 0 || index >= GetFileCount())
        throw vcl::ERangeError(QStringLiteral("範囲チェック エラー"));
    return FFiles[static_cast<size_t>(index)];
}

bool TShadeInfo::ContainsFile(const QString& fileName) const
{
    return MaterialFolderHoldsFile(Folder, fileName);
}

TShadeList::TShadeList(const QString& fileName) : TShadeList(std::make_unique<vcl::TIniFile>(fileName))
{
}

TShadeList::TShadeList(std::unique_ptr<vcl::TMemIniFile> file) : FFile(std::move(file))
{
    // Names and genres are filled from the same section list in the same order, which keeps their
    // indexes aligned.
    FGenreNames = FFile->ReadSections();
    for (const QString& section : FGenreNames)
        FGenres.push_back(std::make_unique<TShadeInfo>(*FFile, section));
}

TShadeList::~TShadeList() = default;

const TShadeInfo* TShadeList::GetGenre(int index) const
{
    return index >= 0 && index < GetGenreCount() ? FGenres[static_cast<size_t>(index)].get() : nullptr;
}

bool TShadeList::FindFile(const QString& fileName, int& genre) const
{
    // A genre given by the caller limits the search to it; an index past the end finds nothing.
    // Callers wanting a search of all genres must pass a negative value.
    if (genre >= 0) {
        const TShadeInfo* asked = GetGenre(genre);
        return asked && asked->ContainsFile(fileName);
    }
    for (int i = 0; i < GetGenreCount(); ++i)
        if (FGenres[static_cast<size_t>(i)]->ContainsFile(fileName)) {
            genre = i;
            return true;
        }
    return false;
}
