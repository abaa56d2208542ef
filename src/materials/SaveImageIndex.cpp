/*
 * Builds the HTML index of saved pictures in two steps: each output becomes an escaped line, then
 * the lines are encoded to bytes. Escaping runs first and leaves only characters CP932 can hold,
 * so the later encoding of such lines loses nothing.
 */
#include "materials/SaveImageIndex.h"

#include "platform/core/Cp932.h"

namespace {

const QString IndexLinePattern = QStringLiteral("%1<IMG SRC=\"%2\">");

// Tests by a round trip: a character CP932 lacks does not come back the same.
bool FitsCp932(char32_t code)
{
    const QString text = QString::fromUcs4(&code, 1);
    return vcl::FromCp932(vcl::ToCp932(text)) == text;
}

QString HtmlEscaped(char32_t code)
{
    switch (code) {
    case U'&': return QStringLiteral("&amp;");
    case U'<': return QStringLiteral("&lt;");
    case U'>': return QStringLiteral("&gt;");
    case U'"': return QStringLiteral("&quot;");
    default: return QString::fromUcs4(&code, 1);
    }
}

QString EscapedText(const QString& text)
{
    QString escaped;
    for (char32_t code : text.toUcs4())
        escaped += FitsCp932(code) ? HtmlEscaped(code) : QStringLiteral("&#%1;").arg(uint(code));
    return escaped;
}

QString EscapedAddress(const QString& path)
{
    QString escaped;
    for (char32_t code : path.toUcs4()) {
        if (FitsCp932(code) && code != U'%' && code != U'#' && code != U'?') {
            escaped += HtmlEscaped(code);
            continue;
        }
        // One escape per UTF-8 byte, two hexadecimal digits each: "#" gives "%23", a three-byte
        // character three escapes.
        for (const char byte : QString::fromUcs4(&code, 1).toUtf8())
            escaped += QStringLiteral("%%1").arg(uint(static_cast<unsigned char>(byte)), 2, 16, QLatin1Char('0')).toUpper();
    }
    return escaped;
}

} // namespace

QString ImageIndexLine(const QString& name, const QString& systemPath)
{
    // Both arguments go in at once, so a "%2" inside a name is not taken for a placeholder.
    return IndexLinePattern.arg(EscapedText(name), EscapedAddress(systemPath));
}

QByteArray ImageIndexFile(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += vcl::ToCp932(line) + "\r\n";
    return bytes;
}
