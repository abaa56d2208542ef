/*
 * Keeps settings in an XML tree and offers them in the manner of an ini file: elements are
 * sections, attributes are values, and paths with backslashes lead from one section to another.
 * The section objects hold no data of their own; they are handles on nodes of one shared document,
 * so a change through one shows in the others on the same node. Reading falls back to the caller's
 * default, while failures in changing or saving come back as E_FAIL instead of an exception. Files
 * are written in Shift_JIS, and read in that or in an encoding the parser knows.
 */
#include "albums/UmXMLIniFile.h"

#include "foundation/UInterfacedObject.h"

#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/OleError.h"
#include "platform/text/StrUtil.h"

#include <QDate>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextStream>
#include <QTime>

#include <exception>
#include <optional>

namespace {

const QString RootName = QStringLiteral("root");
// These are patterns for FormatDateTime, where nn stands for minutes. The parsing functions below
// use Qt's patterns, where M is the month and m the minute, so the two sets can't be exchanged.
const QString DateFormat = QStringLiteral("yyyy/mm/dd");
const QString TimeFormat = QStringLiteral("hh:nn:ss");

// The steps of one operation: a failure inside answers E_FAIL.
template <class TSteps>
vcl::HRESULT Guarded(TSteps&& steps)
{
    // Nothing is rolled back: what the steps changed before the failure stays changed. Results are
    // therefore cleared by the callers before they enter.
    try {
        steps();
        return vcl::S_OK;
    } catch (const std::exception&) {
        return vcl::E_FAIL;
    }
}

// Takes months and days with one or two digits, so "2024/1/5" reads like the "2024/01/05" that
// WriteDate produces. An impossible date such as 2024/2/30 gives no value.
std::optional<vcl::TDateTime> ParseDate(const QString& text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("yyyy/M/d"));
    if (!date.isValid())
        return std::nullopt;
    return vcl::EncodeDate(date.year(), date.month(), date.day());
}

std::optional<vcl::TDateTime> ParseTime(const QString& text)
{
    // Seconds may be missing: "9:05" fails the first pattern and is read by the second as 9:05:00.
    QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:m:s"));
    if (!time.isValid())
        time = QTime::fromString(text.trimmed(), QStringLiteral("H:m"));
    if (!time.isValid())
        return std::nullopt;
    return vcl::EncodeTime(time.hour(), time.minute(), time.second(), 0);
}

std::optional<vcl::TDateTime> ParseDateTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const std::optional<vcl::TDateTime> date = ParseDate(blank < 0 ? trimmed : trimmed.left(blank));
    // A date alone is a full answer, with midnight as its time. If a time follows but does not
    // parse, the whole value is dropped.
    if (!date || blank < 0)
        return date;
    const std::optional<vcl::TDateTime> time = ParseTime(trimmed.mid(blank + 1));
    if (!time)
        return std::nullopt;
    // Before the zero day, 1899/12/30, the fraction of a TDateTime counts away from zero.
    // "1899/12/29 06:00" is day -1 with a quarter day, so the result is -1.25; adding the time
    // would give -0.75, which is another moment.
    return *date + (*date < 0 ? -*time : *time);
}

// The first child element of Node named Name.
QDomElement ChildElement(const QDomNode& node, const QString& name)
{
    // Names are compared with their case, so "Disc" and "disc" are different sections.
    for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        if (child.isElement() && child.nodeName() == name)
            return child.toElement();
    return {};
}

// A line feed and a new element Name appended to Parent.
QDomElement AppendElement(QDomNode& parent, const QString& name)
{
    QDomDocument document = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    // The file is saved without indentation, so this line feed is what puts a new element on a
    // line of its own.
    parent.appendChild(document.createTextNode(QStringLiteral("\n")));
    return parent.appendChild(document.createElement(name)).toElement();
}

// The node at Path below Node (from the document for a leading "\"); null when a part is
// missing and Create is false.
QDomNode FindSection(const QDomNode& node, QString path, bool create)
{
    // With create, existing parts are reused and only missing ones are added: "a\b" below a node
    // that has "a" adds just "b". An empty path means the node itself, and doubled backslashes
    // count as one. After a leading backslash the first part names the document element, as in
    // "\root\a".
    QDomNode current = node;
    if (path.startsWith(u'\\')) {
        current = node.isDocument() ? node : node.ownerDocument();
        path.remove(0, 1);
    }
    if (path.isEmpty())
        return current;
    for (const QString& part : path.split(u'\\')) {
        if (part.isEmpty())
            continue;
        QDomNode next = ChildElement(current, part);
        if (next.isNull()) {
            if (!create)
                return {};
            next = AppendElement(current, part);
        }
        current = next;
    }
    return current;
}

// The CP932 characters that strict Shift_JIS readers lack (the NEC and IBM rows) or read as
// other characters (backslash and tilde among the single bytes, the seven double-byte
// signs CP932 maps elsewhere).
bool PlainShiftJis(QStringView character, const QByteArray& encoded)
{
    static const QString differing = QStringLiteral("\\~\uFF3C\uFF5E\u2225\uFF0D\uFFE0\uFFE1\uFFE2");
    // Surrogate pairs are refused by their size. The way there and back catches characters that
    // CP932 lacks, since what comes back differs from what went in.
    if (character.size() != 1 || differing.contains(character[0]) || vcl::FromCp932(encoded) != character)
        return false;
    // There is a first byte here, because an empty encoding would already have failed the
    // comparison above.
    const auto lead = static_cast<unsigned char>(encoded[0]);
    return encoded.size() == 1 || !(lead == 0x87 || lead == 0xED || lead == 0xEE || lead >= 0xFA);
}

// The text in Shift_JIS; a character outside it becomes a character reference.
QByteArray ShiftJisWithReferences(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair counts as one character, so U+1F600 becomes the single reference
        // "&#128512;" and not two halves. A tilde becomes "&#126;".
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        const QByteArray encoded = vcl::ToCp932(character);
        if (PlainShiftJis(character, encoded))
            bytes += encoded;
        else
            bytes += "&#" + QByteArray::number(character.toUcs4().value(0)) + ';';
        i += length;
    }
    return bytes;
}

// The text of a file whose declaration names Shift_JIS (or CP932 by another of its
// names); null for any other, which the parser decodes from the bytes (UTF-8 or UTF-16).
QString DecodeShiftJis(const QByteArray& bytes)
{
    // Only a declaration at the very start counts. In UTF-16 the zero bytes, and in UTF-8 a byte
    // order mark, keep the pattern from matching, and such files go on to the parser.
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml[^>]*encoding\\s*=\\s*[\"']([^\"']*)[\"']"));
    // Latin-1 turns each byte into one character, so the ASCII declaration can be read before the
    // encoding of the rest is known.
    const QRegularExpressionMatch match = declaration.match(QString::fromLatin1(bytes.left(200)));
    const QString encoding = match.hasMatch() ? match.captured(1).toLower() : QString();
    for (const char* name : {"shift_jis", "shift-jis", "sjis", "x-sjis", "windows-31j", "cp932", "ms_kanji"})
        if (encoding == QLatin1String(name))
            return vcl::FromCp932(bytes);
    // The null string, as opposed to an empty one, is the signal that LoadFromFile tests for.
    return QString();
}

class TXMLIniSectionList;

// One implementation of the section methods serves plain sections and the file object, which is
// the section of its document element. FNode is a shared handle, not a copy of the node, so
// writing here changes the document itself.
template <class TInterface>
class TXMLIniSectionOf : public TInterfacedObjectEx, public TInterface {
public:
    explicit TXMLIniSectionOf(const QDomNode& node) : FNode(node) { SetAutoFree(true); }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImXMLIniSection>(this, iid, out) || TInterfacedObjectEx::GetInterface(iid, out);
    }

    // These two are defined further down, because they create section and list objects whose
    // classes need this template first.
    vcl::HRESULT OpenSection(const QString& path, vcl::TIntf<ImXMLIniSection>& section) override;
    vcl::HRESULT Sections(const QString& name, vcl::TIntf<ImXMLIniSectionList>& list) override;
    vcl::HRESULT GetName(QString& name) override
    {
        name = FNode.nodeName();
        return vcl::S_OK;
    }
    vcl::HRESULT GetNode(QDomNode& node) override
    {
        node = FNode;
        return vcl::S_OK;
    }
    // The text of nested elements is included. A document node has no text of its own to give, so
    // its document element answers for it.
    vcl::HRESULT GetText(QString& text) override
    {
        text = FNode.isDocument() ? FNode.toDocument().documentElement().text() : FNode.toElement().text();
        return vcl::S_OK;
    }
    // All children go, nested sections included; the attributes stay.
    vcl::HRESULT SetText(const QString& value) override
    {
        return Guarded([&] {
            RemoveChildren();
            FNode.appendChild(Document().createTextNode(value));
        });
    }
    // A value that is present but empty is returned as empty; the default is only for a missing
    // one. The converting readers below differ in this and take the default for both.
    vcl::HRESULT ReadString(const QString& name, const QString& defaultValue, QString& value) override
    {
        const QDomElement element = FNode.toElement();
        value = !element.isNull() && element.hasAttribute(name) ? element.attribute(name) : defaultValue;
        return vcl::S_OK;
    }
    // Replaces an existing value of that name. On a node that is not an element, Element throws
    // and the answer is E_FAIL.
    vcl::HRESULT WriteString(const QString& name, const QString& value) override
    {
        return Guarded([&] { Element().setAttribute(name, value); });
    }
    vcl::HRESULT ReadInteger(const QString& name, int32_t defaultValue, int32_t& value) override
    {
        return ReadConverted(name, defaultValue, value, [](const QString& text) -> std::optional<int32_t> {
            try {
                return vcl::StrToInt(text);
            } catch (const vcl::EConvertError&) {
                return std::nullopt;
            }
        });
    }
    vcl::HRESULT WriteInteger(const QString& name, int32_t value) override
    {
        return WriteString(name, QString::number(value));
    }
    // Goes through the integer, so "2" is true and "0" is false, while a word such as "yes" does
    // not convert and gives the default.
    vcl::HRESULT ReadBool(const QString& name, bool defaultValue, bool& value) override
    {
        int32_t number = 0;
        const vcl::HRESULT result = ReadInteger(name, defaultValue ? 1 : 0, number);
        value = number != 0;
        return result;
    }
    vcl::HRESULT WriteBool(const QString& name, bool value) override
    {
        return WriteString(name, value ? QStringLiteral("1") : QStringLiteral("0"));
    }
    vcl::HRESULT ReadDate(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) override
    {
        return ReadConverted(name, defaultValue, value, ParseDate);
    }
    vcl::HRESULT WriteDate(const QString& name, vcl::TDateTime value) override
    {
        return Guarded([&] { Element().setAttribute(name, vcl::FormatDateTime(DateFormat, value)); });
    }
    // Also accepts a date without a time, so a value written by WriteDate can be read here.
    vcl::HRESULT ReadDateTime(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) override
    {
        return ReadConverted(name, defaultValue, value, ParseDateTime);
    }
    vcl::HRESULT WriteDateTime(const QString& name, vcl::TDateTime value) override
    {
        return Guarded([&] {
            Element().setAttribute(name, vcl::FormatDateTime(DateFormat + u' ' + TimeFormat, value));
        });
    }
    vcl::HRESULT ReadFloat(const QString& name, double defaultValue, double& value) override
    {
        return ReadConverted(name, defaultValue, value, [](const QString& text) -> std::optional<double> {
            try {
                return vcl::StrToFloat(text);
            } catch (const vcl::EConvertError&) {
                return std::nullopt;
            }
        });
    }
    vcl::HRESULT WriteFloat(const QString& name, double value) override
    {
        return Guarded([&] { Element().setAttribute(name, vcl::FloatToStr(value)); });
    }
    vcl::HRESULT ReadTime(const QString& name, vcl::TDateTime defaultValue, vcl::TDateTime& value) override
    {
        return ReadConverted(name, defaultValue, value, ParseTime);
    }
    vcl::HRESULT WriteTime(const QString& name, vcl::TDateTime value) override
    {
        return Guarded([&] { Element().setAttribute(name, vcl::FormatDateTime(TimeFormat, value)); });
    }
    // Text, comments and bare line feeds are children too, so a section whose last subsection was
    // erased may still count as not empty.
    vcl::HRESULT IsEmpty(bool& empty) override
    {
        empty = !FNode.hasChildNodes() && !FNode.hasAttributes();
        return vcl::S_OK;
    }
    vcl::HRESULT Clear() override
    {
        return Guarded([&] {
            RemoveChildren();
            if (FNode.isElement()) {
                QDomElement element = FNode.toElement();
                // The attribute map shrinks with each removal, so the first one is taken until
                // none are left; counting an index upwards would skip some.
                while (element.attributes().count() > 0)
                    element.removeAttributeNode(element.attributes().item(0).toAttr());
            }
        });
    }
    // Tells a missing value from an empty one, which ReadString with an empty default can't do.
    vcl::HRESULT ValueExists(const QString& name, bool& exists) override
    {
        exists = FNode.isElement() && FNode.toElement().hasAttribute(name);
        return vcl::S_OK;
    }
    // Deleting a value that does not exist is no failure.
    vcl::HRESULT DeleteValue(const QString& name) override
    {
        return Guarded([&] {
            if (FNode.isElement())
                FNode.toElement().removeAttribute(name);
        });
    }
    // Each name ends with a line break, the last one too. The order is that of Qt's attribute map,
    // so callers can't count on the order of writing.
    vcl::HRESULT GetValueNames(QString& names) override
    {
        names.clear();
        const QDomNamedNodeMap attributes = FNode.attributes();
        for (int i = 0; i < attributes.count(); ++i)
            names += attributes.item(i).nodeName() + QStringLiteral("\r\n");
        return vcl::S_OK;
    }
    // Looks without creating, in contrast to OpenSection, which would make the answer true by
    // asking.
    vcl::HRESULT SectionExists(const QString& path, bool& exists) override
    {
        exists = false;
        return Guarded([&] { exists = !FindSection(FNode, path, false).isNull(); });
    }
    // An empty path means this section itself, which is then taken out of its parent. A path that
    // leads nowhere is no failure.
    vcl::HRESULT EraseSection(const QString& path) override
    {
        return Guarded([&] {
            QDomNode section = FindSection(FNode, path, false);
            if (!section.isNull() && !section.parentNode().isNull())
                section.parentNode().removeChild(section);
        });
    }
    // This merges: children are added behind the existing ones, and attributes of the same name
    // are overwritten. A caller who wants a replacement has to call Clear first.
    vcl::HRESULT Assign(const QDomNode& node) override
    {
        return Guarded([&] {
            QDomDocument document = Document();
            // Nodes belong to their document, so a deep copy made for this one is appended and the
            // source keeps its own.
            for (QDomNode child = node.firstChild(); !child.isNull(); child = child.nextSibling())
                FNode.appendChild(document.importNode(child, true));
            const QDomNamedNodeMap attributes = node.attributes();
            for (int i = 0; i < attributes.count(); ++i)
                Element().setAttribute(attributes.item(i).nodeName(), attributes.item(i).nodeValue());
        });
    }

protected:
    QDomDocument Document() const { return FNode.isDocument() ? FNode.toDocument() : FNode.ownerDocument(); }
    // Throws for a node that is not an element, so it is called only inside Guarded, which turns
    // that into E_FAIL.
    QDomElement Element() const
    {
        if (!FNode.isElement())
            throw vcl::Exception(QStringLiteral("values belong to an element"));
        return FNode.toElement();
    }
    void RemoveChildren()
    {
        while (FNode.hasChildNodes())
            FNode.removeChild(FNode.firstChild());
    }
    // Missing, empty and unreadable values all give the default, and the answer is S_OK each time.
    // A caller can't tell from the result that a stored text failed to convert.
    template <class T, class TParse>
    vcl::HRESULT ReadConverted(const QString& name, T defaultValue, T& value, TParse parse)
    {
        value = defaultValue;
        QString text;
        ReadString(name, QString(), text);
        if (!text.isEmpty())
            value = parse(text).value_or(defaultValue);
        return vcl::S_OK;
    }

    QDomNode FNode;
};

class TXMLIniSection : public TXMLIniSectionOf<ImXMLIniSection> {
    VCL_CLASS(TXMLIniSection, TInterfacedObjectEx)

    using TXMLIniSectionOf::TXMLIniSectionOf;

protected:
    bool DeclaresOwnInterfaces() const override { return true; }
};
VCL_DEFINE_CLASS(TXMLIniSection, "TXMLIniSection")

vcl::TIntf<ImXMLIniSection> SectionOf(const QDomNode& node)
{
    return vcl::TIntf<ImXMLIniSection>(new TXMLIniSection(node));
}

// The matching children are collected once, on creation. Add and Delete keep the items and the
// document in step, but elements that are added or erased by other means don't show up in an
// existing list.
class TXMLIniSectionList : public TInterfacedObjectEx, public ImXMLIniSectionList {
    VCL_CLASS(TXMLIniSectionList, TInterfacedObjectEx)

    TXMLIniSectionList(const QDomNode& parent, const QString& name) : FParent(parent), FName(name)
    {
        SetAutoFree(true);
        for (QDomNode child = parent.firstChild(); !child.isNull(); child = child.nextSibling())
            if (child.isElement() && child.nodeName() == name)
                FItems.push_back(child);
    }

    bool GetInterface(const vcl::TGUID& iid, void** out) override
    {
        return vcl::AnswerInterfaces<ImXMLIniSectionList>(this, iid, out) || inherited::GetInterface(iid, out);
    }

    vcl::HRESULT GetCount(int32_t& count) override
    {
        count = static_cast<int32_t>(FItems.size());
        return vcl::S_OK;
    }
    vcl::HRESULT GetItem(int32_t index, vcl::TIntf<ImXMLIniSection>& section) override
    {
        // Cleared first, so that a refused index does not leave the caller with an earlier
        // section.
        section = nullptr;
        if (index < 0 || size_t(index) >= FItems.size())
            return vcl::E_INVALIDARG;
        section = SectionOf(FItems[size_t(index)]);
        return vcl::S_OK;
    }
    // The element goes to the end of the parent, behind children of other names too, which keeps
    // the list in document order.
    vcl::HRESULT Add(vcl::TIntf<ImXMLIniSection>& section) override
    {
        section = nullptr;
        return Guarded([&] {
            FItems.push_back(AppendElement(FParent, FName));
            section = SectionOf(FItems.back());
        });
    }
    // Later items move down by one: after deleting item 0, the former item 1 is item 0. To delete
    // several, go from the last index to the first.
    vcl::HRESULT Delete(int32_t index) override
    {
        if (index < 0 || size_t(index) >= FItems.size())
            return vcl::E_INVALIDARG;
        FParent.removeChild(FItems[size_t(index)]);
        FItems.erase(FItems.begin() + index);
        return vcl::S_OK;
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    QDomNode FParent;
    QString FName;
    std::vector<QDomNode> FItems;
};
VCL_DEFINE_CLASS(TXMLIniSectionList, "TXMLIniSectionList")

template <class TInterface>
vcl::HRESULT TXMLIniSectionOf<TInterface>::OpenSection(const QString& path, vcl::TIntf<ImXMLIniSection>& section)
{
    section = nullptr;
    // Missing parts of the path are created, so merely opening a section can change the document.
    return Guarded([&] { section = SectionOf(FindSection(FNode, path, true)); });
}

template <class TInterface>
vcl::HRESULT TXMLIniSectionOf<TInterface>::Sections(const QString& name, vcl::TIntf<ImXMLIniSectionList>& list)
{
    list = nullptr;
    return Guarded([&] { list = vcl::TIntf<ImXMLIniSectionList>(new TXMLIniSectionList(FNode, name)); });
}

// FNode is the document element of FDocument, and both must change together. The base class is
// constructed before FDocument exists, so it starts with a null node and the constructor's body
// sets the real one.
class TXMLIniFile : public TXMLIniSectionOf<ImXMLIniFile> {
    VCL_CLASS(TXMLIniFile, TInterfacedObjectEx)

    TXMLIniFile() : TXMLIniSectionOf(QDomNode()) { FNode = EnsureRoot(); }

    vcl::HRESULT LoadFromFile(const QString& fileName) override
    {
        return Guarded([&] {
            QFile file(vcl::ToNativePath(fileName));
            // A missing file is no failure: the answer is S_OK and the present content stays,
            // which for a new object is the empty root.
            if (!file.exists())
                return;
            if (!file.open(QIODevice::ReadOnly))
                throw vcl::Exception(file.errorString());
            const QByteArray bytes = file.readAll();
            // Shift_JIS is decoded here and handed to the parser as text; other files go in as
            // bytes, so that the parser can follow their own declaration.
            const QString text = DecodeShiftJis(bytes);
            QDomDocument document;
            // Whether the text parsed is not asked: a damaged file gives an empty document.
            if (text.isNull())
                document.setContent(bytes);
            else
                document.setContent(text);
            // Replaced only after reading succeeded, so a file that can't be opened leaves the old
            // content. Sections opened earlier still point into the old document and don't see the
            // new one.
            FDocument = document;
            FNode = EnsureRoot();
        });
    }
    vcl::HRESULT SaveToFile(const QString& fileName) override
    {
        return Guarded([&] {
            // The content is complete before the file is opened. The references are put in after
            // the XML was written out as text, so their ampersands are not escaped again.
            const QByteArray bytes = "<?xml " + ShiftJisDeclaration().toLatin1() + "?>\n" + ShiftJisWithReferences(BodyText());
            // QSaveFile writes beside the target and replaces it only in commit, so a failure on
            // the way leaves the previous file as it was.
            QSaveFile file(vcl::ToNativePath(fileName));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
                throw vcl::Exception(file.errorString());
        });
    }

protected:
    bool DeclaresOwnInterfaces() const override { return true; }

private:
    // An existing document element is taken whatever its name; "root" is only the name for one
    // made here.
    QDomElement EnsureRoot()
    {
        QDomElement root = FDocument.documentElement();
        if (root.isNull())
            root = FDocument.appendChild(FDocument.createElement(RootName)).toElement();
        return root;
    }
    QDomProcessingInstruction Declaration() const
    {
        for (QDomNode node = FDocument.firstChild(); !node.isNull(); node = node.nextSibling())
            if (node.isProcessingInstruction() && node.nodeName() == QStringLiteral("xml"))
                return node.toProcessingInstruction();
        return {};
    }
    // The declaration's text with Shift_JIS as its encoding; a document without one gets it.
    QString ShiftJisDeclaration()
    {
        QDomProcessingInstruction declaration = Declaration();
        if (declaration.isNull()) {
            declaration = FDocument.createProcessingInstruction(QStringLiteral("xml"),
                                                                QStringLiteral("version=\"1.0\" encoding=\"Shift_JIS\""));
            // The declaration has to be the first node of the document.
            FDocument.insertBefore(declaration, FDocument.firstChild());
            return declaration.data();
        }
        static const QRegularExpression encoding(QStringLiteral("encoding\\s*=\\s*(\"[^\"]*\"|'[^']*')"));
        QString data = declaration.data();
        // An encoding already named is exchanged in place. Otherwise it is put right behind the
        // version, where XML wants it: version="1.0" standalone="yes" becomes version="1.0"
        // encoding="Shift_JIS" standalone="yes".
        if (data.contains(encoding))
            data.replace(encoding, QStringLiteral("encoding=\"Shift_JIS\""));
        else
            data.replace(QRegularExpression(QStringLiteral("^(\\s*version\\s*=\\s*(\"[^\"]*\"|'[^']*'))")),
                         QStringLiteral("\\1 encoding=\"Shift_JIS\""));
        // Saving thus changes the document in memory too, so that it names the encoding of the
        // file.
        declaration.setData(data);
        return data;
    }
    // The document after its declaration, which Qt would check against the encodings it knows.
    QString BodyText() const
    {
        QString text;
        for (QDomNode node = FDocument.firstChild(); !node.isNull(); node = node.nextSibling()) {
            if (node.isProcessingInstruction() && node.nodeName() == QStringLiteral("xml"))
                continue;
            // A stream for each node hands its text over when it goes out of scope, before the
            // next node is added.
            QTextStream stream(&text);
            // With -1 Qt adds no white space, so text content is not altered by repeated loading
            // and saving.
            node.save(stream, -1);
        }
        return text;
    }

    QDomDocument FDocument;
};
VCL_DEFINE_CLASS(TXMLIniFile, "TXMLIniFile")

} // namespace

vcl::TIntf<ImXMLIniFile> CreateXMLIniFile()
{
    return vcl::TIntf<ImXMLIniFile>(new TXMLIniFile);
}

// A missing value gives an empty string; only a failing call raises.
QString ReadXMLString(ImXMLIniSection& section, const QString& name)
{
    QString value;
    vcl::OleCheck(section.ReadString(name, QString(), value));
    return value;
}

std::vector<vcl::TIntf<ImXMLIniSection>> ChildSections(ImXMLIniSection& section, const QString& name)
{
    vcl::TIntf<ImXMLIniSectionList> list;
    vcl::OleCheck(section.Sections(name, list));
    int32_t count = 0;
    vcl::OleCheck(list->GetCount(count));
    std::vector<vcl::TIntf<ImXMLIniSection>> sections;
    // An empty pointer is added first and GetItem fills it. If a call fails, the exception
    // discards the vector, so callers don't receive a list with gaps.
    for (int32_t i = 0; i < count; ++i)
        vcl::OleCheck(list->GetItem(i, sections.emplace_back()));
    return sections;
}
