// Draws the material the program ships from the sources of data/materials/ (described in
// its README.md) and writes it into the program folder: every catalogue source below
// "catalogues/" goes, as CP932 with CR LF, to the same place below the program folder.
// Any fault names the source file and line and fails the build.
// Usage: make_materials <source folder> <program folder>

#include "app/tools/materials/CatalogueWriter.h"
#include "app/tools/materials/SourceText.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>

#include <cstdio>
#include <stdexcept>

namespace {

void WriteCatalogues(const QDir& sources, const QDir& program)
{
    const QDir catalogues(sources.filePath(QStringLiteral("catalogues")));
    QDirIterator files(catalogues.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        WriteCatalogue(TSourceText(path), program.filePath(catalogues.relativeFilePath(path)));
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_materials <source folder> <program folder>\n");
        return 2;
    }
    try {
        const QDir sources(arguments[1]);
        const QDir program(arguments[2]);
        WriteCatalogues(sources, program);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_materials: %s\n", e.what());
        return 1;
    }
    return 0;
}
