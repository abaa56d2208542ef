// Writes the product database the program ships: what loading leaves when there is no
// file (the two creator records and the reserved records), saved as the named file.
// Usage: make_product_database <file>

#include "document/papers/UProductDB.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make_product_database <file>\n");
        return 2;
    }
    const QString fileName = arguments[1];
    try {
        // A file left by an earlier build would be loaded instead of made anew.
        QFile::remove(fileName);
        TProductDB database(nullptr, vcl::FromNativePath(fileName));
        database.Load();
        database.Save();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_product_database: %s\n", e.what());
        return 1;
    }
    return 0;
}
