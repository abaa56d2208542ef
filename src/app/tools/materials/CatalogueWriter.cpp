/*
 * Turns source lines into CP932 bytes in memory and writes them to a file in one go, failing on
 * the first line that the conversion would change.
 */
#include "app/tools/materials/CatalogueWriter.h"

#include "app/tools/materials/SourceText.h"

#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A round trip finds characters that CP932 lacks, since they do not come back the same.
bool FitsCp932(const QString& line)
{
    return vcl::FromCp932(vcl::ToCp932(line)) == line;
}

void WriteBytes(const QByteArray& bytes, const QString& destination)
{
    if (!QDir().mkpath(QFileInfo(destination).absolutePath()))
        throw ESourceError(QStringLiteral("cannot make the folder of %1").arg(destination).toStdString());
    QFile file(destination);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw ESourceError(QStringLiteral("cannot write %1").arg(destination).toStdString());
}

} // namespace

void WriteCatalogue(const TSourceText& source, const QString& destination)
{
    QByteArray bytes;
    for (const TSourceLine& line : source.Lines()) {
        if (!FitsCp932(line.Text))
            source.Fail(line, QStringLiteral("not CP932 text"));
        bytes += vcl::ToCp932(line.Text) + "\r\n";
    }
    // Writing starts only after the last line has passed, so a bad line leaves an existing file as
    // it was.
    WriteBytes(bytes, destination);
}
