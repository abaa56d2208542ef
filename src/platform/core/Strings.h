#pragma once
// TStrings: the class library's abstract list of strings, each with an associated
// object that the list does not own. Descendants supply the storage through the
// core operations (Get, GetCount, Put, PutObject, GetObject, Insert, Delete, Clear);
// everything else is built on them.

#include "platform/core/Persistent.h"
#include "platform/core/ScopeExit.h"

#include <QChar>
#include <QString>

namespace vcl {

class TReader;
class TStream;
class TWriter;

class TStrings : public TPersistent {
    VCL_CLASS(TStrings, TPersistent)

    TStrings() = default;

    int Count() const { return GetCount(); }
    QString Strings(int index) const { return Get(index); }
    TObject* Objects(int index) const { return GetObject(index); }
    // Replace the string or the object at Index.
    virtual void Put(int index, const QString& s);
    virtual void PutObject(int index, TObject* object);
    virtual int Capacity() const;
    virtual void SetCapacity(int capacity);

    // Appends S; its index.
    virtual int Add(const QString& s);
    virtual int AddObject(const QString& s, TObject* object);
    // Appends every string and object of Strings.
    virtual void AddStrings(const TStrings& strings);
    // From another TStrings: its strings, objects, delimiter and quote character.
    void Assign(const TPersistent* source) override;
    // The custom property "Strings": a list of one string value per line, stored
    // when there are lines.
    void DefineProperties(TFiler& filer) override;
    virtual void Clear() = 0;
    virtual void Delete(int index) = 0;
    virtual void Insert(int index, const QString& s) = 0;
    virtual void InsertObject(int index, const QString& s, TObject* object);
    virtual void Exchange(int index1, int index2);
    // Moves the line at CurIndex (and its object) to NewIndex; both must be valid
    // indices, checked before anything moves.
    virtual void Move(int curIndex, int newIndex);
    // The same strings in the same order, compared exactly (objects are not compared).
    bool Equals(const TStrings& strings) const;

    // The first match by CompareStrings, -1 when none.
    virtual int IndexOf(const QString& s) const;
    // The first line of the form Name=..., the names compared by CompareStrings.
    virtual int IndexOfName(const QString& name) const;
    virtual int IndexOfObject(const TObject* object) const;

    // Name=value lines: the part before the first "=" (empty without one) ...
    QString Names(int index) const;
    // ... the part after it of the first line named Name (empty when none) ...
    QString Values(const QString& name) const;
    // ... replaces that line, appends one, or with an empty value deletes it ...
    void SetValues(const QString& name, const QString& value);
    // ... and the part after the "=" of the line at Index (empty without one).
    QString ValueFromIndex(int index) const;

    // Every line followed by CR LF.
    virtual QString Text() const;
    // Lines end at CR, LF or CR LF; a zero character ends the text.
    virtual void SetText(const QString& text);
    // The lines joined by Delimiter, those with blanks, control characters, the
    // quote character or the delimiter quoted; one empty line reads as two quotes.
    QString DelimitedText() const;
    void SetDelimitedText(const QString& text);
    // DelimitedText with delimiter "," and quote character '"'.
    QString CommaText() const;
    void SetCommaText(const QString& text);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar delimiter) { FDelimiter = delimiter; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar quoteChar) { FQuoteChar = quoteChar; }

    // Nested brackets around a series of changes: the outermost pair calls
    // SetUpdateState(true) and SetUpdateState(false).
    void BeginUpdate();
    void EndUpdate();

    // The rest of Stream (from its position) as CP932 text.
    virtual void LoadFromStream(TStream& stream);
    // Text as CP932 bytes at the stream's position.
    virtual void SaveToStream(TStream& stream);
    virtual void LoadFromFile(const QString& fileName);
    virtual void SaveToFile(const QString& fileName);

protected:
    virtual QString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int index) const;
    virtual void SetUpdateState(bool updating);
    int UpdateCount() const { return FUpdateCount; }
    // Negative, zero or positive as S1 sorts before, equal to or after S2; ignores case.
    virtual int CompareStrings(const QString& s1, const QString& s2) const;
    // EStringListError "リストのインデックスが範囲を超えています (Index)".
    [[noreturn]] static void ListIndexError(int index);

private:
    void ReadData(TReader& reader);
    void WriteData(TWriter& writer) const;
    QString DelimitedTextWith(QChar delimiter, QChar quoteChar) const;
    void SetDelimitedTextWith(const QString& text, QChar delimiter, QChar quoteChar);

    int FUpdateCount = 0;
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
};

// Brackets a scope with BeginUpdate/EndUpdate of Strings:
//     const auto scope = UpdateScope(*this);
// When the scope is left by an exception, a failure of EndUpdate does not replace it.
inline auto UpdateScope(TStrings& strings)
{
    strings.BeginUpdate();
    return TScopeExit([&strings] { strings.EndUpdate(); });
}

} // namespace vcl
