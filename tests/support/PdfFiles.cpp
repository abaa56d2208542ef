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

namespace {

QImage RenderWithPdfToPpm(const QString& nativePath, int dpi, int page, const QStringList& extra)
{
    QTemporaryDir dir;
    const QString stem = dir.filePath(QStringLiteral("page"));
    QProcess process;
    QStringList arguments{QStringLiteral("-r"),  QString::number(dpi), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
                          QStringLiteral("-l"),  QString::number(page)};
    arguments << extra << nativePath << stem;
    process.start(QStringLiteral("pdftoppm"), arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QImage();
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace

QImage RenderPdfPage(const QString& nativePath, int dpi)
{
    return RenderWithPdfToPpm(nativePath, dpi, 1, {});
}

QImage RenderPdfArea(const QString& nativePath, int dpi, const QRect& area, int page)
{
    return RenderWithPdfToPpm(nativePath, dpi, page,
                              {QStringLiteral("-x"), QString::number(area.x()), QStringLiteral("-y"),
                               QString::number(area.y()), QStringLiteral("-W"), QString::number(area.width()),
                               QStringLiteral("-H"), QString::number(area.height())});
}
