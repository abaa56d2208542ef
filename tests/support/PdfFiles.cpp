#include "PdfFiles.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString PdfInfoField(const QString& nativePath, const QString& field)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {nativePath});
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QString();
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    return QString();
}

} // namespace

QSizeF PdfPageSize(const QString& nativePath)
{
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^([0-9.]+) x ([0-9.]+) pts"))
                                              .match(PdfInfoField(nativePath, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

QString PdfTitle(const QString& nativePath)
{
    return PdfInfoField(nativePath, QStringLiteral("Title"));
}

int PdfPageCount(const QString& nativePath)
{
    return PdfInfoField(nativePath, QStringLiteral("Pages")).toInt();
}

QImage RenderPdfPage(const QString& nativePath, int dpi)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                               QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                               nativePath, stem});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}
