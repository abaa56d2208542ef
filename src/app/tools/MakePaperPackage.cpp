// Writes the files an update server offers for a paper database: the package (compressed
// unless --plain) and the version-up file naming it, into the folder.
// Usage: make_paper_package <database> <folder> [--plain]

#include "printing/PaperPackageFiles.h"

#include "document/papers/UPapers.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    const bool plain = arguments.removeAll(QStringLiteral("--plain")) > 0;
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: make_paper_package <database> <folder> [--plain]\n");
        return 2;
    }
    try {
        RegisterPaperClasses();
        const QString package =
            WritePaperPackage(vcl::FromNativePath(arguments[1]), vcl::FromNativePath(arguments[2]), plain);
        std::printf("%s\n", qPrintable(vcl::ToNativePath(package)));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_paper_package: %s\n", e.what());
        return 1;
    }
    return 0;
}
