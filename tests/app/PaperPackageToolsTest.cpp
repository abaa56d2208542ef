// The update server's tools: make_paper_database writes the edition it is given, and
// make_paper_package turns the database into a packed or plain package and the version-up
// file naming it; a database that is no package is refused and nothing is written.
#include "printing/PaperPackageFiles.h"
#include "printing/VersionUpFile.h"

#include "document/papers/PaperPackages.h"

#include "foundation/UZLIB.h"

#include "platform/core/Cp932.h"
#include "platform/core/NativePath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Drives the two paper tools as separate processes, the way a server would run them, and reads
// their output back with the program's own package and version-up functions. The shipped paper
// sources go into make_paper_database, its database goes into make_paper_package once packed and
// once plain, and each package must hold as many papers as the database did. RunTool gives the
// exit code, or -1 for a crash or a run that does not finish within a minute, so neither can be
// taken for an expected result.
int RunTool(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + u'/' + tool, arguments);
    if (!process.waitForFinished(60000))
        return -1;
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QStringList PaperSources()
{
    QStringList sources;
    const QDir folder(QStringLiteral(LD_TEST_SOURCE_DIR "/../../data/papers"));
    // Sorting by name hands the sources to the tool in the same order on each run.
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        sources << folder.filePath(name);
    return sources;
}

TEST(PaperPackageToolsTest, TheShippedPapersBecomeAPackageOfTheirEdition)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("papers.ppr"));
    ASSERT_EQ(RunTool(QStringLiteral("make_paper_database"),
                      QStringList{QStringLiteral("--pattern"), QStringLiteral("2"), database} + PaperSources()),
              0);
    // The tools register classes only in their own processes, so this process needs its own
    // registration before it opens a package.
    RegisterPaperClasses();
    int count = 0;
    {
        // The block ends the life of the opened package before the next tool reads the same
        // database file.
        const auto papers = OpenPaperPackage(vcl::FromNativePath(database));
        EXPECT_EQ(papers->GetUpdateInfo().PPRNo(), 2);
        count = papers->GetCount();
    }
    EXPECT_GT(count, 0);

    // Both rounds write to the same folder: the packages have different names, but the version-up
    // file is the same one, so it is read again after each run.
    for (const bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        QStringList arguments{database, folder.path()};
        if (plain)
            arguments << QStringLiteral("--plain");
        ASSERT_EQ(RunTool(QStringLiteral("make_paper_package"), arguments), 0);
        QFile versionUp(folder.filePath(VersionUpFileName));
        ASSERT_TRUE(versionUp.open(QIODevice::ReadOnly));
        const auto file = ParseVersionUpFile(vcl::FromCp932(versionUp.readAll()));
        ASSERT_TRUE(file);
        EXPECT_EQ(file->Version, 2);
        EXPECT_GT(file->Date, 0);
        EXPECT_EQ(file->PackageName, PaperPackageName(2, plain));
        EXPECT_EQ(IsCompressedPackageName(file->PackageName), !plain);
        QString package = vcl::FromNativePath(folder.filePath(file->PackageName));
        EXPECT_EQ(IsCompressedFile(package), !plain);
        // A packed package is first unpacked to a file of its own, and the path is switched to
        // that copy, so the count below is checked the same way for both forms.
        if (!plain) {
            const QString unpacked = vcl::FromNativePath(folder.filePath(QStringLiteral("unpacked.ppr")));
            DecompressFile(package, unpacked);
            package = unpacked;
        }
        EXPECT_EQ(OpenPaperPackage(package)->GetCount(), count);
    }

    // An edition of 0 is refused, and so is a database that is no package.
    const QString empty = folder.filePath(QStringLiteral("empty"));
    // The folder starts out empty and is used only for the refused run, so anything found in it
    // afterwards would have come from that run.
    QDir().mkpath(empty);
    EXPECT_EQ(RunTool(QStringLiteral("make_paper_database"),
                      {QStringLiteral("--pattern"), QStringLiteral("0"), database, PaperSources().first()}),
              2);
    // none.ppr is never created, so the path leads to no file. The exit code is 1 here, against 2
    // for the edition number refused above.
    EXPECT_EQ(RunTool(QStringLiteral("make_paper_package"), {folder.filePath(QStringLiteral("none.ppr")), empty}), 1);
    EXPECT_TRUE(QDir(empty).isEmpty());
}

} // namespace
