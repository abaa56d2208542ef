/*
 * Implements list behaviour over a handful of storage operations that descendants supply, so
 * editing, lookup and text conversion here reach lines only through virtual calls. Bulk changes
 * such as loading, assigning and parsing open an UpdateScope, clear the list and then append line
 * by line through Add or AddObject, which lets a descendant decide where each line goes. File
 * loading passes through the stream, CP932 decoding and SetText in turn; saving takes the reverse
 * path from Text. Nested scopes share one counter, so an outer operation and the inner ones it
 * calls produce a single pair of SetUpdateState calls.
 */
#include "platform/core/Strings.h"

#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileStream.h"
#include "platform/core/Reader.h"
#include "platform/core/Writer.h"

#include <limits>

namespace vcl {

namespace {

constexpr QChar NameValueSeparator = QLatin1Char('=');

// The text up to its first zero character: the whole text reads as a C string.
QStringView UpToZero(const QString& text)
{
    // The result is a view into the caller's string, so that string must outlive it and stay
    // unmodified while it is being parsed.
    const qsizetype zero = text.indexOf(QChar(0));
    return zero < 0 ? QStringView(text) : QStringView(text).left(zero);
}

bool IsBlank(QChar c)
{
    // Covers the space and every code below it, so tab, CR and LF count too, while the ideographic
    // space U+3000 does not. Quoting and parsing share this test; if they differed, a written item
    // could be split when read back.
    return c.unicode() <= ' ';
}

// The line's text after its first "=", empty without one.
QString ValuePart(const QString& line)
{
    // Only the first "=" separates, so "a=b=c" gives "b=c".
    const qsizetype separator = line.indexOf(NameValueSeparator);
    return separator < 0 ? QString() : line.mid(separator + 1);
}

// An item needs quotes when it holds a blank, a control character, the quote
// character or the delimiter before any zero character.
bool NeedsQuotes(const QString& s, QChar delimiter, QChar quoteChar)
{
    for (QChar c : s) {
        if (c.unicode() == 0)
            return false;
        if (IsBlank(c) || c == quoteChar || c == delimiter)
            return true;
    }
    return false;
}

QString Quoted(QString s, QChar quoteChar)
{
    // Doubling inner quotes is what ExtractQuoted undoes: a"b becomes "a""b".
    s.replace(quoteChar, QString(2, quoteChar));
    return quoteChar + s + quoteChar;
}

// The quoted item that starts at Pos (on the opening quote), with doubled quotes
// made single; Pos moves past the closing quote. An item that is never closed
// runs to the end of the text.
QString ExtractQuoted(QStringView text, qsizetype& pos, QChar quoteChar)
{
    QString result;
    ++pos;
    while (pos < text.size()) {
        const qsizetype quote = text.indexOf(quoteChar, pos);
        if (quote < 0)
            break;
        result += text.mid(pos, quote - pos);
        // Two quotes in a row stand for one literal quote and the item goes on; a single one
        // closes it. For "a""b" the pair at 2 and 3 yields a" and the scan resumes at 4, then the
        // quote at 5 closes the item with Pos at 6.
        if (quote + 1 < text.size() && text[quote + 1] == quoteChar) {
            result += quoteChar;
            pos = quote + 2;
            continue;
        }
        pos = quote + 1;
        return result;
    }
    result += text.mid(pos);
    pos = text.size();
    return result;
}

} // namespace

VCL_DEFINE_CLASS(TStrings, "TStrings")

void TStrings::Put(int index, const QString& s)
{
    // The object must be fetched before Delete takes the line away, or replacing a string would
    // lose its object.
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

// By default the object is dropped, matching GetObject, which answers null; a descendant that
// keeps objects overrides both.
void TStrings::PutObject(int, TObject*)
{
}

void TStrings::DefineProperties(TFiler& filer)
{
    filer.DefineProperty(
        QStringLiteral("Strings"), [this](TReader& reader) { ReadData(reader); },
        [this](TWriter& writer) { WriteData(writer); }, Count() > 0);
}

void TStrings::ReadData(TReader& reader)
{
    // The list start is read before Clear, so a stream that fails at this point leaves the present
    // lines alone. The inner block ends the update before the list end is read.
    reader.ReadListBegin();
    {
        const auto scope = UpdateScope(*this);
        Clear();
        while (!reader.EndOfList())
            Add(reader.ReadString());
    }
    reader.ReadListEnd();
}

void TStrings::WriteData(TWriter& writer) const
{
    // Only the strings are written; associated objects do not survive a round trip through the
    // stream.
    writer.WriteListBegin();
    for (int i = 0; i < Count(); ++i)
        writer.WriteString(Get(i));
    writer.WriteListEnd();
}

TObject* TStrings::GetObject(int) const
{
    return nullptr;
}

int TStrings::Capacity() const
{
    return GetCount();
}

void TStrings::SetCapacity(int)
{
}

int TStrings::Add(const QString& s)
{
    const int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const QString& s, TObject* object)
{
    // Uses the index Add returns instead of the old count, because an override of Add may place
    // the line somewhere other than the end.
    const int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings& strings)
{
    const auto scope = UpdateScope(*this);
    // The count is taken once, so the loop stays bounded even if the source grows while lines are
    // added.
    const int count = strings.Count();
    for (int i = 0; i < count; ++i)
        AddObject(strings.Strings(i), strings.Objects(i));
}

void TStrings::Assign(const TPersistent* source)
{
    if (const auto* strings = dynamic_cast<const TStrings*>(source)) {
        // Without this test, assigning a list to itself would clear the source before it was
        // copied.
        if (strings == this)
            return;
        const auto scope = UpdateScope(*this);
        Clear();
        FDelimiter = strings->FDelimiter;
        FQuoteChar = strings->FQuoteChar;
        AddStrings(*strings);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::InsertObject(int index, const QString& s, TObject* object)
{
    Insert(index, s);
    PutObject(index, object);
}

void TStrings::Exchange(int index1, int index2)
{
    const auto scope = UpdateScope(*this);
    // Both parts of the first line are saved before anything is overwritten; the second line can
    // be read directly because it is replaced last.
    TObject* object1 = GetObject(index1);
    const QString string1 = Get(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, string1);
    PutObject(index2, object1);
}

void TStrings::Move(int curIndex, int newIndex)
{
    if (curIndex == newIndex)
        return;
    const int count = GetCount();
    if (curIndex < 0 || curIndex >= count)
        ListIndexError(curIndex);
    if (newIndex < 0 || newIndex >= count)
        ListIndexError(newIndex);
    const auto scope = UpdateScope(*this);
    TObject* object = GetObject(curIndex);
    const QString s = Get(curIndex);
    Delete(curIndex);
    InsertObject(newIndex, s, object);
}

bool TStrings::Equals(const TStrings& strings) const
{
    const int count = GetCount();
    if (count != strings.GetCount())
        return false;
    for (int i = 0; i < count; ++i)
        if (Get(i) != strings.Get(i))
            return false;
    return true;
}

int TStrings::IndexOf(const QString& s) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (CompareStrings(Get(i), s) == 0)
            return i;
    return -1;
}

int TStrings::IndexOfName(const QString& name) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        const QString line = Get(i);
        const qsizetype separator = line.indexOf(NameValueSeparator);
        // A line without "=" is skipped even if its whole text equals Name, whereas "=x" counts as
        // a line with an empty name.
        if (separator >= 0 && CompareStrings(line.left(separator), name) == 0)
            return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

QString TStrings::Names(int index) const
{
    const QString line = Get(index);
    const qsizetype separator = line.indexOf(NameValueSeparator);
    return separator < 0 ? QString() : line.left(separator);
}

QString TStrings::Values(const QString& name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValuePart(Get(index));
}

void TStrings::SetValues(const QString& name, const QString& value)
{
    const int index = IndexOfName(name);
    // An empty value removes the line, so "Name=" is not produced here; with no such line nothing
    // happens.
    if (value.isEmpty()) {
        if (index >= 0)
            Delete(index);
        return;
    }
    const QString line = name + NameValueSeparator + value;
    if (index < 0)
        Add(line);
    else
        Put(index, line);
}

QString TStrings::ValueFromIndex(int index) const
{
    // A negative index yields an empty string without reaching Get, so a -1 from IndexOfName can
    // be passed straight in.
    return index < 0 ? QString() : ValuePart(Get(index));
}

QString TStrings::Text() const
{
    QString result;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        result += Get(i);
        result += QLatin1String("\r\n");
    }
    return result;
}

void TStrings::SetText(const QString& text)
{
    const auto scope = UpdateScope(*this);
    Clear();
    const QStringView rest = UpToZero(text);
    qsizetype pos = 0;
    while (pos < rest.size()) {
        const qsizetype start = pos;
        while (pos < rest.size() && rest[pos] != QLatin1Char('\r') && rest[pos] != QLatin1Char('\n'))
            ++pos;
        Add(rest.mid(start, pos - start).toString());
        // Taking CR and then LF consumes CR LF as one line end, while LF CR counts as two.
        // "a\r\n\r\nb" gives "a", "" and "b"; a final line end adds no empty line, so the output
        // of Text reads back with the same count.
        if (pos < rest.size() && rest[pos] == QLatin1Char('\r'))
            ++pos;
        if (pos < rest.size() && rest[pos] == QLatin1Char('\n'))
            ++pos;
    }
}

QString TStrings::DelimitedText() const
{
    return DelimitedTextWith(FDelimiter, FQuoteChar);
}

void TStrings::SetDelimitedText(const QString& text)
{
    SetDelimitedTextWith(text, FDelimiter, FQuoteChar);
}

QString TStrings::CommaText() const
{
    return DelimitedTextWith(QLatin1Char(','), QLatin1Char('"'));
}

void TStrings::SetCommaText(const QString& text)
{
    SetDelimitedTextWith(text, QLatin1Char(','), QLatin1Char('"'));
}

QString TStrings::DelimitedTextWith(QChar delimiter, QChar quoteChar) const
{
    const int count = GetCount();
    // An empty result would read back as no lines at all, so a single empty line is written as a
    // quoted empty item.
    if (count == 1 && Get(0).isEmpty())
        return QString(2, quoteChar);
    QString result;
    for (int i = 0; i < count; ++i) {
        const QString s = Get(i);
        if (i > 0)
            result += delimiter;
        result += NeedsQuotes(s, delimiter, quoteChar) ? Quoted(s, quoteChar) : s;
    }
    return result;
}

void TStrings::SetDelimitedTextWith(const QString& text, QChar delimiter, QChar quoteChar)
{
    const auto scope = UpdateScope(*this);
    Clear();
    const QStringView rest = UpToZero(text);
    const qsizetype end = rest.size();
    qsizetype pos = 0;
    auto skipBlanks = [&] {
        while (pos < end && IsBlank(rest[pos]))
            ++pos;
    };
    skipBlanks();
    while (pos < end) {
        if (rest[pos] == quoteChar) {
            Add(ExtractQuoted(rest, pos, quoteChar));
        } else {
            const qsizetype start = pos;
            // Blanks end an unquoted item just as the delimiter does, so with "," the text "a b,c"
            // gives three items.
            while (pos < end && !IsBlank(rest[pos]) && rest[pos] != delimiter)
                ++pos;
            Add(rest.mid(start, pos - start).toString());
        }
        skipBlanks();
        // A delimiter at the very end still announces one more item: "a," gives "a" and "". In
        // "a,,b" the second comma is met at the top of the loop, where the unquoted branch adds
        // the empty item between them.
        if (pos < end && rest[pos] == delimiter) {
            if (pos + 1 == end)
                Add(QString());
            ++pos;
            skipBlanks();
        }
    }
}

void TStrings::BeginUpdate()
{
    // The state call comes before the increment here and after the decrement in EndUpdate, so
    // UpdateCount() is 0 during both. An override may thus send its notification from
    // SetUpdateState(false) and see no update in progress.
    if (FUpdateCount == 0)
        SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate()
{
    // A surplus EndUpdate is ignored, keeping the counter from going negative.
    if (FUpdateCount == 0)
        return;
    if (--FUpdateCount == 0)
        SetUpdateState(false);
}

void TStrings::LoadFromStream(TStream& stream)
{
    const auto scope = UpdateScope(*this);
    const int64_t rest = stream.Size() - stream.Position();
    // Read takes a 32-bit count, so a larger remainder is refused, before SetText has cleared the
    // old lines.
    if (rest > std::numeric_limits<int32_t>::max())
        throw EReadError(QStringLiteral("ストリームからの読み込みエラー"));
    QByteArray bytes(rest > 0 ? rest : 0, Qt::Uninitialized);
    // The buffer starts uninitialized; cutting it to the count actually read keeps stray bytes out
    // of the text after a short read.
    bytes.truncate(stream.Read(bytes.data(), static_cast<int32_t>(bytes.size())));
    SetText(FromCp932(bytes));
}

void TStrings::SaveToStream(TStream& stream)
{
    const QByteArray bytes = ToCp932(Text());
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
}

void TStrings::LoadFromFile(const QString& fileName)
{
    TFileStream file(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}

void TStrings::SaveToFile(const QString& fileName)
{
    TFileStream file(fileName, fmCreate);
    SaveToStream(file);
}

void TStrings::SetUpdateState(bool)
{
}

int TStrings::CompareStrings(const QString& s1, const QString& s2) const
{
    return QString::compare(s1, s2, Qt::CaseInsensitive);
}

void TStrings::ListIndexError(int index)
{
    throw EStringListError(QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
}

} // namespace vcl
