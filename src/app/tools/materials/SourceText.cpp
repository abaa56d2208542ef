/*
 * Reads a whole file and cuts it into numbered UTF-8 lines when the object is constructed, so a
 * TSourceText that exists has been read and decoded completely. The constructor and Fail both
 * report through FailAt, which gives their messages one form.
 */
#include "app/tools/materials/SourceText.h"

#include <QFile>
#include <QStringDecoder>

namespace {

[[noreturn]] void FailAt(const QString& path, int lineNo, const QString& why)
{
    throw ESourceError(QStringLiteral("%1:%2: %3").arg(path).arg(lineNo).arg(why).toStdString());
}

} // namespace

TSourceText::TSourceText(const QString& path) : FPath(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ESourceError(QStringLiteral("%1: cannot be read").arg(path).toStdString());
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray bytes = lines[i];
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // The piece after a final newline is no line: "a\n" splits into "a" and an empty rest,
        // which is dropped.
        if (i + 1 == lines.size() && bytes.isEmpty())
            break;
        // Decoding without state makes a sequence cut off at the line's end an error of this line.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(bytes);
        if (decoder.hasError())
            FailAt(path, int(i + 1), QStringLiteral("not UTF-8 text"));
        FLines.push_back({int(i + 1), std::move(text)});
    }
}

void TSourceText::Fail(const TSourceLine& line, const QString& why) const
{
    FailAt(FPath, line.Number, why);
}
