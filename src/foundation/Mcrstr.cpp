/*
 * Expand walks a text once, copying plain characters and handing the inside of each outermost
 * reference to ExpandMacro. That method calls Expand again, first on the reference's own text and
 * then on the value it looks up. Both rely on FExpanding to stop circular references, and an error
 * leaves that list as it was, so the object can be used again.
 */
#include "foundation/Mcrstr.h"

#include "platform/core/Cp932.h"

namespace {

// Positions reported to the user count CP932 bytes, as the texts were stored.
int BytePosition(const QString& text, qsizetype charPosition)
{
    return vcl::Cp932ByteOffset(text, static_cast<int>(charPosition - 1)) + 1;
}

// On this platform a path's short form is the path itself: there are no 8.3 aliases.
QString ShortPathOf(const QString& path)
{
    return path;
}

} // namespace

VCL_DEFINE_CLASS(TMacroString, "TMacroString")

TMacroString::TMacroString() : FExpanding(std::make_unique<vcl::TStringList>())
{
}

TMacroString::~TMacroString() = default;

QString TMacroString::Expand(const QString& text)
{
    QString result;
    int depth = 0;
    qsizetype start = 0; // 1-based position of the opening parenthesis, 0 when no reference is open
    const qsizetype length = text.size();
    for (qsizetype i = 1; i <= length; ++i) {
        const QChar c = text[i - 1];
        // Only "$(" opens a level, a bare "(" does not: "$(a(b))" ends at its first ")" and the
        // second is copied as plain text.
        if (i != length && c == u'$' && text[i] == u'(') {
            ++depth;
            if (start == 0)
                start = i + 1;
        }
        if (start == 0) {
            result += c;
        } else if (c == u')') {
            if (--depth == 0) {
                if (i - start - 1 <= 0)
                    throw EMacroString(QStringLiteral("%1の%2文字目から始まるマクロが間違っています")
                                           .arg(text, QString::number(BytePosition(text, start))));
                // In "$(A)" start is 2 and i is 4, so mid(2, 1) yields "A". Nested references stay
                // unexpanded in this text.
                result += ExpandMacro(text.mid(start, i - start - 1));
                start = 0;
            }
        }
    }
    if (start != 0)
        throw EMacroString(QStringLiteral("%1の%2文字目から始まるマクロが閉じていません")
                               .arg(text, QString::number(BytePosition(text, start))));
    return StripQuotes ? Unquote(result) : result;
}

QString TMacroString::ExpandMacro(const QString& macroText)
{
    // Inner references are resolved first: with N=1, "$(Dir$(N))" looks up Dir1.
    QString name = Expand(macroText);
    QString format;
    if (const qsizetype colon = name.indexOf(u':'); colon >= 0) {
        format = name.mid(colon + 1, 255);
        name.truncate(colon);
    }
    if (FExpanding->IndexOf(name) >= 0)
        throw EMacroString(QStringLiteral("%1 マクロが循環参照されています").arg(name));

    const bool optional = format.compare(u"unessential", Qt::CaseInsensitive) == 0
                          || format.compare(u"inessential", Qt::CaseInsensitive) == 0;
    // The name stays listed while its value expands. With A=$(B) and B=$(A), the second visit to A
    // finds it here and raises.
    FExpanding->Add(name);
    QString value;
    try {
        value = Values(name);
        // Tested before expansion, so a value that only becomes empty by expanding is accepted.
        if (value.isEmpty() && !optional)
            throw EMacroString(QStringLiteral("未定義の%1マクロが使用されています").arg(name));
        value = Expand(value);
    } catch (...) {
        FExpanding->Delete(FExpanding->IndexOf(name));
        throw;
    }
    FExpanding->Delete(FExpanding->IndexOf(name));

    if (StripQuotes)
        value = Unquote(value);
    if (format.isEmpty() || optional)
        return value;
    if (format.compare(u"Drive", Qt::CaseInsensitive) == 0)
        return value.left(1);
    if (format.compare(u"shortPath", Qt::CaseInsensitive) == 0)
        return ShortPathOf(value);
    throw EMacroString(QStringLiteral("未定義のフォーマット指定(%1)が使用されています").arg(format));
}

QString Unquote(const QString& text)
{
    // A lone quote is both first and last character, so the length test keeps it from being cut.
    if (text.size() > 1 && text.front() == u'"' && text.back() == u'"')
        return text.mid(1, text.size() - 2);
    return text;
}
