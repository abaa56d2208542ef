// Draws the material the program ships from the sources of data/materials/ (described in
// its README.md) and writes it into the program folder: the pictures of every drawing
// source "pictures/*.txt"; every catalogue source below "catalogues/", as CP932 with
// CR LF, at the same place below the program folder; the templates of "designs.txt".
// Any fault names the source file and line and fails the build.
// Usage: make_materials <source folder> <program folder>

#include "app/tools/materials/CatalogueWriter.h"
#include "app/tools/materials/PictureWriter.h"
#include "app/tools/materials/SourceText.h"
#include "app/tools/materials/TemplateWriter.h"

#include "document/creator/ULOCreator.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"
#include "document/text/USimpleText.h"
#include "document/text/UTextUtil.h"

#include "imaging/USafetyBitmap.h"
#include "imaging/USafetyJPEGImage.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>

#include <cstdio>
#include <stdexcept>

namespace {

void WriteAllPictures(const QDir& sources, const QDir& program)
{
    const QDir pictures(sources.filePath(QStringLiteral("pictures")));
    for (const QString& name : pictures.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        WritePictures(TSourceText(pictures.filePath(name)), program);
}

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
        InitializeSafetyBitmap();
        InitializeSafetyJPEGImage();
        InitializeTextUtil();
        InitializeSimpleText();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
        RegisterLayoutObjectClasses();
        WriteAllPictures(sources, program);
        WriteTemplates(TSourceText(sources.filePath(QStringLiteral("designs.txt"))), program);
        WriteCatalogues(sources, program);
        FinalizeSimpleText();
        FinalizeTextUtil();
        FinalizeSafetyJPEGImage();
        FinalizeSafetyBitmap();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_materials: %s\n", e.what());
        return 1;
    }
    return 0;
}
