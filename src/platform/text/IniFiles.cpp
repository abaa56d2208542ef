/*
 * Keeps the sections and keys of an INI text in memory, in their order of appearance. Loading
 * splits the decoded file into lines and sorts them into sections; reads, writes and deletions
 * then work on those lists. Beside each list stands an index from case-folded name to position, so
 * every step that adds or removes an entry has to keep list and index in agreement.
 */
#include "platform/text/IniFiles.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"
#include "platform/core/Strings.h"
#include "platform/text/StrUtil.h"

#include <QFile>

namespace vcl {

namespace {

// The form in which names enter the indexes and are looked up, so case makes no difference while
// the lists keep the spelling first given.
QString Folded(const QString& name)
{
    return name.toCaseFolded();
}

// The lines of a text ended by CR LF, LF or CR.
QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        // CR LF counts as one ending; without this skip it would yield an extra empty line.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no ending. A text that does end with a line break gets no empty
    // line after it.
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

} // namespace

VCL_DEFINE_CLASS(TMemIniFile, "TMemIniFile")
VCL_DEFINE_CLASS(TIniFile, "TIniFile")

TMemIniFile::TMemIniFile(const QString& fileName) : FFileName(fileName)
{
    QFile file(ToNativePath(fileName));
    // A file that cannot be opened leaves the object without sections, and no error is raised
    // here.
    if (file.open(QIODevice::ReadOnly))
        SetStrings(SplitLines(FromCp932Replacing(file.readAll())));
}

void TMemIniFile::SetStrings(const TStrings& lines)
{
    QStringList list;
    list.reserve(lines.Count());
    for (int i = 0; i < lines.Count(); ++i)
        list.append(lines.Strings(i));
    SetStrings(list);
}

// Replaces all current content. Blank lines, lines starting with ";", lines without "=" and keys
// before the first section header are dropped, so GetStrings does not give them back.
void TMemIniFile::SetStrings(const QStringList& lines)
{
    Clear();
    TSection* current = nullptr;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() >= 2) {
            // A header that repeats an earlier name continues that section. The pointer is renewed
            // at each header, as adding a section may move the stored ones.
            current = &AddSection(line.mid(1, line.size() - 2).trimmed());
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (current == nullptr || equals < 0)
            continue;
        const QString name = line.left(equals).trimmed();
        const QString folded = Folded(name);
        // The first of several equal keys in a section wins; later ones are ignored.
        if (current->Index.contains(folded))
            continue;
        // The size before the append is the new entry's position, so the index must be filled
        // first.
        current->Index.insert(folded, static_cast<int>(current->Values.size()));
        // Only the first "=" separates: "a=b=c" gives the name "a" and the value "b=c".
        current->Values.emplace_back(name, line.mid(equals + 1).trimmed());
    }
}

// Writes an empty line after each section, the last one included.
void TMemIniFile::GetStrings(TStrings& lines) const
{
    lines.Clear();
    for (const TSection& section : FSections) {
        lines.Add(QStringLiteral("[%1]").arg(section.Name));
        for (const auto& [name, value] : section.Values)
            lines.Add(name + u'=' + value);
        lines.Add(QString());
    }
}

void TMemIniFile::Clear()
{
    FSections.clear();
    FSectionIndex.clear();
}

// The result points into FSections and must not be kept across a call that adds or removes
// sections.
const TMemIniFile::TSection* TMemIniFile::FindSection(const QString& name) const
{
    const auto found = FSectionIndex.constFind(Folded(name));
    return found == FSectionIndex.cend() ? nullptr : &FSections[static_cast<size_t>(found.value())];
}

// Returns the existing section, with its old spelling, if the name differs only in case. The
// reference holds only until sections are next added or removed.
TMemIniFile::TSection& TMemIniFile::AddSection(const QString& name)
{
    const QString folded = Folded(name);
    const auto found = FSectionIndex.constFind(folded);
    if (found != FSectionIndex.cend())
        return FSections[static_cast<size_t>(found.value())];
    FSectionIndex.insert(folded, static_cast<int>(FSections.size()));
    FSections.push_back(TSection{name, {}, {}});
    return FSections.back();
}

const QString* TMemIniFile::FindValue(const TSection& section, const QString& ident)
{
    const auto found = section.Index.constFind(Folded(ident));
    return found == section.Index.cend() ? nullptr : &section.Values[static_cast<size_t>(found.value())].second;
}

// Needed after a removal, which shifts the position of each later section down by one.
void TMemIniFile::ReindexSections()
{
    FSectionIndex.clear();
    for (size_t i = 0; i < FSections.size(); ++i)
        FSectionIndex.insert(Folded(FSections[i].Name), static_cast<int>(i));
}

// A key that is present with an empty value gives the empty text, not the default.
QString TMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    const TSection* found = FindSection(section);
    const QString* value = found ? FindValue(*found, ident) : nullptr;
    return value ? *value : defaultValue;
}

int32_t TMemIniFile::ReadInteger(const QString& section, const QString& ident, int32_t defaultValue) const
{
    const TSection* found = FindSection(section);
    const QString* value = found ? FindValue(*found, ident) : nullptr;
    // The default serves both for a missing key and for a value that StrToIntDef cannot convert.
    return value ? StrToIntDef(*value, defaultValue) : defaultValue;
}

bool TMemIniFile::ReadBool(const QString& section, const QString& ident, bool defaultValue) const
{
    // Any integer other than 0 counts as true. The default travels as 1 or 0 and so comes back
    // unchanged when no number can be read.
    return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

// Creates the section if needed. An existing key keeps its place and spelling and only its value
// changes; a new key goes to the end. The value is stored as given, without the trimming done on
// loading.
void TMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    TSection& target = AddSection(section);
    const QString folded = Folded(ident);
    const auto found = target.Index.constFind(folded);
    if (found != target.Index.cend()) {
        target.Values[static_cast<size_t>(found.value())].second = value;
        return;
    }
    target.Index.insert(folded, static_cast<int>(target.Values.size()));
    target.Values.emplace_back(ident, value);
}

void TMemIniFile::WriteInteger(const QString& section, const QString& ident, int32_t value)
{
    WriteString(section, ident, QString::number(value));
}

void TMemIniFile::WriteBool(const QString& section, const QString& ident, bool value)
{
    WriteString(section, ident, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TMemIniFile::SectionExists(const QString& section) const
{
    return FindSection(section) != nullptr;
}

bool TMemIniFile::ValueExists(const QString& section, const QString& ident) const
{
    const TSection* found = FindSection(section);
    return found != nullptr && FindValue(*found, ident) != nullptr;
}

QStringList TMemIniFile::ReadSections() const
{
    QStringList names;
    for (const TSection& section : FSections)
        names.append(section.Name);
    return names;
}

// An unknown section gives an empty list, the same as a section without keys.
QStringList TMemIniFile::ReadSection(const QString& section) const
{
    QStringList names;
    if (const TSection* found = FindSection(section))
        for (const auto& entry : found->Values)
            names.append(entry.first);
    return names;
}

QStringList TMemIniFile::ReadSectionValues(const QString& section) const
{
    QStringList lines;
    if (const TSection* found = FindSection(section))
        for (const auto& [name, value] : found->Values)
            lines.append(name + u'=' + value);
    return lines;
}

void TMemIniFile::EraseSection(const QString& section)
{
    const auto found = FSectionIndex.constFind(Folded(section));
    if (found == FSectionIndex.cend())
        return;
    // The position must be used before ReindexSections clears the index that found refers to.
    FSections.erase(FSections.begin() + found.value());
    ReindexSections();
}

void TMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    const auto found = FSectionIndex.constFind(Folded(section));
    if (found == FSectionIndex.cend())
        return;
    TSection& target = FSections[static_cast<size_t>(found.value())];
    const auto key = target.Index.constFind(Folded(ident));
    if (key == target.Index.cend())
        return;
    // Erase before clearing the index, since key points into it. Later keys move down by one, so
    // the index is rebuilt: after removing the first of three, positions 1 and 2 become 0 and 1.
    // The section stays even when its last key is gone.
    target.Values.erase(target.Values.begin() + key.value());
    target.Index.clear();
    for (size_t i = 0; i < target.Values.size(); ++i)
        target.Index.insert(Folded(target.Values[i].first), static_cast<int>(i));
}

} // namespace vcl
