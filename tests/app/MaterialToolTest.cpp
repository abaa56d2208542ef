// The material tool on sources of its own: what it writes, and how a source line it
// cannot read fails the run, naming the file and the line.

#include "platform/core/Cp932.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the make_materials program found beside the test program on a temporary folder of sources,
// with a second temporary folder as its output, and judges it by exit code, error text and the
// files it leaves. A test lays down its sources with Write, then calls Run, which keeps the tool's
// error output in Errors for the checks that follow. SetUp puts down a designs source first, so a
// test only adds the sources it is about. Both folders belong to the fixture and go away with it.
class MaterialToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Sources.isValid() && Program.isValid());
        WriteNoDesigns();
    }

    // The designs source every run reads.
    void WriteNoDesigns() { Write(QStringLiteral("designs.txt"), "# no designs\n"); }

    void Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(Sources.path()).filePath(name);
        // QFile creates no folders, so the parents of a name such as
        // "catalogues/Data/Illust/Illust.dat" have to exist before the open.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    // The tool's exit code; its error output in Errors.
    int Run()
    {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The offscreen platform lets a Qt program start on a machine without a display; the rest
        // of the environment is passed on unchanged.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        tool.setProcessEnvironment(environment);
        tool.start(QCoreApplication::applicationDirPath() + QStringLiteral("/make_materials"),
                   {Sources.path(), Program.path()});
        EXPECT_TRUE(tool.waitForFinished(60000));
        Errors = QString::fromUtf8(tool.readAllStandardError());
        // A crash becomes -1, which matches neither the 0 nor the 1 the tests expect, so it cannot
        // pass for a refusal.
        return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    }

    QTemporaryDir Sources;
    QTemporaryDir Program;
    QString Errors;
};

TEST_F(MaterialToolTest, WritesCataloguesAsCp932WithCrLfAndPicturesOfTheirSizeAndGround)
{
    Write(QStringLiteral("catalogues/Data/Illust/Illust.dat"), "[a]\nName=イラスト\n");
    Write(QStringLiteral("pictures/p.txt"), "# a comment\n\nData/Illust/A/Star.bmp 40x30 figure star fill=FF0000\n"
                                            "Data/BackGrnd/B.jpg 64x64 background checks colors=FFFFFF,000000 period=8\n");
    ASSERT_EQ(Run(), 0) << Errors.toStdString();
    QFile catalogue(QDir(Program.path()).filePath(QStringLiteral("Data/Illust/Illust.dat")));
    ASSERT_TRUE(catalogue.open(QIODevice::ReadOnly));
    EXPECT_EQ(catalogue.readAll(), "[a]\r\nName=" + vcl::ToCp932(u"イラスト") + "\r\n");
    const QImage star(QDir(Program.path()).filePath(QStringLiteral("Data/Illust/A/Star.bmp")));
    ASSERT_EQ(star.size(), QSize(40, 30));
    // The corner lies outside the star and shows the ground, while (20, 15) is the middle of the
    // 40x30 picture and shows the fill. Exact colours can be compared because this picture is a
    // bitmap; of the JPEG, whose compression may shift colours, only the size is checked.
    EXPECT_EQ(star.pixel(0, 0), qRgb(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(star.pixel(20, 15), qRgb(0xFF, 0, 0));
    const QImage checks(QDir(Program.path()).filePath(QStringLiteral("Data/BackGrnd/B.jpg")));
    EXPECT_EQ(checks.size(), QSize(64, 64));
}

TEST_F(MaterialToolTest, AnUnreadableSourceLineFailsNamingItsFileAndLine)
{
    struct TCase {
        const char* File;
        QByteArray Bytes;
        const char* Where;
        const char* Why;
    };
    const TCase cases[] = {
        {"catalogues/Effect.dat", "[a]\nTitle=\xF0\x9F\x98\x80\n", "catalogues/Effect.dat:2:", "not CP932 text"},
        {"catalogues/Effect.dat", "[a]\nb\nTitle=\xFF\n", "catalogues/Effect.dat:3:", "not UTF-8 text"},
        {"pictures/p.txt", "a.bmp 10x10 figure nosuch\n", "pictures/p.txt:1:", "is no shape"},
        {"pictures/p.txt", "\na.bmp 10x10 figure star colour=FF0000\n", "pictures/p.txt:2:", "is no setting"},
        {"pictures/p.txt", "a.bmp 10x10 figure star fill=red\n", "pictures/p.txt:1:", "is no RRGGBB colour"},
        {"pictures/p.txt", "a.bmp 10 figure star\n", "pictures/p.txt:1:", "is no size"},
        {"pictures/p.txt", "a.png 10x10 figure star\n", "pictures/p.txt:1:", ".bmp or .jpg"},
        {"designs.txt", "design A.vxt 1\nlayout rect\ntext T 500 500 400 600\n", "designs.txt:3:", "make no box"},
        {"designs.txt", "design A.vxt 1\nshape rect 0 0 10 10\n", "designs.txt:2:", "before its layout"},
        {"designs.txt", "design A.vxt 1\nlayout disc\nlayout rect\n\nback Data/B.jpg\n", "designs.txt:5:",
         "Data/B.jpg is no picture of the material"},
    };
    for (const TCase& c : cases) {
        // Written anew for each case, because the designs cases replace this file and the end of
        // the loop then removes it.
        WriteNoDesigns();
        Write(QString::fromUtf8(c.File), c.Bytes);
        EXPECT_EQ(Run(), 1) << c.Where;
        EXPECT_TRUE(Errors.contains(QString::fromUtf8(c.Where)) && Errors.contains(QString::fromUtf8(c.Why)))
            << c.Where << " " << Errors.toStdString();
        // Without this the bad source would stay and could fail the following cases in place of
        // their own.
        QFile::remove(QDir(Sources.path()).filePath(QString::fromUtf8(c.File)));
    }
}

} // namespace
