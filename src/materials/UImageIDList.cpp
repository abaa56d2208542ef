/*
 * Translates between material IDs and files or template faces, using an ini file whose sections
 * are folders. Sections are parsed only as a search reaches them and then kept, each as two
 * parallel lists of names and IDs. Searches by ID walk all sections until a hit, while searches by
 * file settle on the first section matching the file's folder. Names and IDs are stored in upper
 * case and the searched text is raised to match, so letter case does not matter.
 */
#include "materials/UImageIDList.h"

#include "materials/UTemplateList.h"

#include "foundation/Pathutil.h"

#include "platform/core/Exceptions.h"
#include "platform/text/Format.h"
#include "platform/text/StrUtil.h"

namespace {

const QString RangeKeyPrefix = QStringLiteral("SHORTSTYLEDEFINE");

QString Padded(int number, int digits)
{
    return QString::number(number).rightJustified(digits, QLatin1Char('0'));
}

// The file name without folder and extension.
QString BaseName(const QString& fileName)
{
    return vcl::ChangeFileExt(vcl::ExtractFileName(fileName), QString());
}

} // namespace

TImageIDList::TImageIDList(const QString& fileName) : TImageIDList(std::make_unique<vcl::TIniFile>(fileName)) {}

// FSections is read through FFile, so FFile must be declared before it in the class.
TImageIDList::TImageIDList(std::unique_ptr<vcl::TMemIniFile> file) : FFile(std::move(file)), FSections(FFile->ReadSections())
{
}

TImageIDList::~TImageIDList() = default;

// The name comes back as the list stores it, in upper case.
QString TImageIDList::FindFileByID(const QString& id)
{
    int entry = -1;
    TIDHolder* holder = HolderOfID(id, entry);
    return holder ? CombinePath(holder->Folder, holder->Names.Strings(entry)) : QString();
}

QString TImageIDList::FindIDByFile(const QString& fileName)
{
    return FindIDByKey(fileName, BaseName(fileName).toUpper());
}

QString TImageIDList::FindIDByTemplate(const TTemplateInfo& info)
{
    // Forms the same "name,sheet,face" key the list holds: sheet 0, face 2 of "t01.dat" gives
    // "T01,0,2".
    const QString key =
        QStringLiteral("%1,%2,%3").arg(BaseName(info.FileName).toUpper()).arg(info.SheetNo).arg(info.FaceNo);
    return FindIDByKey(info.FileName, key);
}

bool TImageIDList::FindTemplateByID(const QString& id, TTemplateInfo& info)
{
    int entry = -1;
    TIDHolder* holder = HolderOfID(id, entry);
    if (!holder)
        return false;
    const QStringList fields = holder->Names.Strings(entry).split(QLatin1Char(','));
    info.FileName = fields[0].isEmpty() ? QString() : CombinePath(holder->Folder, fields[0]);
    // A missing or non-numeric sheet or face counts as 0, so a plain name without commas is
    // accepted too.
    info.SheetNo = fields.size() > 1 ? vcl::StrToIntDef(fields[1], 0) : 0;
    info.FaceNo = fields.size() > 2 ? vcl::StrToIntDef(fields[2], 0) : 0;
    return true;
}

TIDHolder* TImageIDList::Holder(int n)
{
    if (n < 0 || n >= FSections.size())
        return nullptr;
    // Reads every section up to n in order, so holder i always belongs to section i. A section
    // whose range definition throws is not stored and is read again at the next request. Holders
    // are allocated singly, so returned pointers survive the vector's growth.
    while (static_cast<int>(FHolders.size()) <= n) {
        auto holder = std::make_unique<TIDHolder>();
        holder->Folder = FSections[static_cast<int>(FHolders.size())];
        ReadHolder(*holder);
        FHolders.push_back(std::move(holder));
    }
    return FHolders[static_cast<size_t>(n)].get();
}

void TImageIDList::ReadHolder(TIDHolder& holder)
{
    for (const QString& key : FFile->ReadSection(holder.Folder)) {
        const QString value = FFile->ReadString(holder.Folder, key, QString());
        if (key.toUpper().startsWith(RangeKeyPrefix)) {
            AddRange(holder, value);
        } else {
            // Each name is added together with its ID, so one position serves both lists.
            holder.Names.Add(key.toUpper());
            holder.IDs.Add(value.toUpper());
        }
    }
}

// Expands a numbered range. The fields are key pattern, key digits, first, last, ID pattern, ID
// digits and first ID, then optionally sheet and face. "A%s,3,1,2,X%s,4,10" adds A001 with X0010
// and A002 with X0011; appending ",0,1" makes the first name "A001,0,1".
void TImageIDList::AddRange(TIDHolder& holder, const QString& definition)
{
    const QStringList fields = definition.split(QLatin1Char(','));
    if (fields.size() < 7)
        throw vcl::EConvertError(QStringLiteral("範囲の定義が正しくありません: %1").arg(definition));
    const QString keyPattern = fields.size() > 8 ? QStringLiteral("%1,%2,%3").arg(fields[0], fields[7], fields[8])
                                                 : fields[0];
    const int keyDigits = vcl::StrToInt(fields[1]);
    const int first = vcl::StrToInt(fields[2]);
    const int last = vcl::StrToInt(fields[3]);
    const int idDigits = vcl::StrToInt(fields[5]);
    const int firstID = vcl::StrToInt(fields[6]);
    // Subtracting in 64 bits avoids overflow for distant bounds. The check comes before anything
    // is added and allows at most MaxRangeEntries entries.
    if (static_cast<int64_t>(last) - first >= MaxRangeEntries)
        throw vcl::EConvertError(QStringLiteral("範囲が大きすぎます: %1").arg(definition));
    // The 64-bit counter can pass last even when last is the largest int, so the loop ends. A last
    // below first adds nothing.
    for (int64_t n = first, m = firstID; n <= last; ++n, ++m) {
        holder.Names.Add(vcl::Format(keyPattern, {Padded(static_cast<int>(n), keyDigits)}).toUpper());
        holder.IDs.Add(vcl::Format(fields[4], {Padded(static_cast<int>(m), idDigits)}).toUpper());
    }
}

QString TImageIDList::FindIDByKey(const QString& fileName, const QString& key)
{
    const QString folder = vcl::ExtractFileDir(fileName).toUpper();
    for (int n = 0; TIDHolder* holder = Holder(n); ++n) {
        const QString section = RemoveBackslash(holder->Folder).toUpper();
        // The section is compared with the end of the path, so "DATA\PHOTO" matches
        // "D:\DATA\PHOTO" on whatever drive. An empty section is skipped because every path ends
        // with an empty string.
        if (section.isEmpty() || !folder.endsWith(section))
            continue;
        const int entry = holder->Names.IndexOf(key);
        // The first matching folder decides: a key it lacks gives an empty ID, and later sections
        // are not tried.
        return entry >= 0 ? holder->IDs.Strings(entry) : QString();
    }
    return QString();
}

// On a hit entry is the position in the returned holder. The first section listing the ID wins,
// and an unknown ID causes all sections to be read.
TIDHolder* TImageIDList::HolderOfID(const QString& id, int& entry)
{
    const QString wanted = id.toUpper();
    for (int n = 0; TIDHolder* holder = Holder(n); ++n) {
        entry = holder->IDs.IndexOf(wanted);
        if (entry >= 0)
            return holder;
    }
    return nullptr;
}
