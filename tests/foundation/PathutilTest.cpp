#include "foundation/Pathutil.h"

#include "platform/core/Cp932.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString SystemForm(const QString& nativePath)
{
    return QString(nativePath).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

void WriteFile(const QString& nativePath)
{
    QFile file(nativePath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << nativePath.toStdString();
}

} // namespace

TEST(Pathutil, TrailingBackslashIsAWholeCharacter)
{
    // The CP932 form of this folder name ends with the backslash byte, as its last
    // character's second byte; the character is still no separator.
    const QString folder = QStringLiteral("写真\\一覧表");
    ASSERT_EQ(vcl::ToCp932(folder).back(), '\\');

    EXPECT_FALSE(EndsWithChar(folder, QLatin1Char('\\')));
    EXPECT_EQ(AddBackslash(folder), folder + QLatin1Char('\\'));
    EXPECT_EQ(RemoveBackslash(folder), folder);
    EXPECT_EQ(CombinePath(folder, QStringLiteral("a.bmp")), QStringLiteral("写真\\一覧表\\a.bmp"));

    EXPECT_FALSE(EndsWithChar(QString(), QLatin1Char('\\')));
    EXPECT_TRUE(EndsWithChar(QStringLiteral("abc"), QLatin1Char('c')));
    EXPECT_EQ(AddBackslash(QString()), QString());
    EXPECT_EQ(AddBackslash(QStringLiteral("a\\")), QStringLiteral("a\\"));
    EXPECT_EQ(RemoveBackslash(QStringLiteral("a\\\\")), QStringLiteral("a\\"));   // one only
    EXPECT_EQ(CombinePath(QStringLiteral("a\\"), QStringLiteral("b")), QStringLiteral("a\\b"));
    EXPECT_EQ(CombinePath(QString(), QStringLiteral("b")), QStringLiteral("b"));
}

TEST(Pathutil, SplitFirstComponent)
{
    const struct { const char16_t* path; const char16_t* head; const char16_t* rest; } cases[] = {
        {u"a\\b\\c", u"a", u"b\\c"},
        {u"\\b", u"", u"b"},
        {u"abc", u"abc", u""},
        {u"表\\x", u"表", u"x"},
    };
    for (const auto& c : cases) {
        QString path = QString::fromUtf16(c.path);
        QString head = QStringLiteral("old");
        SplitFirstComponent(path, head);
        EXPECT_EQ(head, QString::fromUtf16(c.head));
        EXPECT_EQ(path, QString::fromUtf16(c.rest));
    }
}

TEST(Pathutil, ResolvePathAppliesNameToBase)
{
    const struct { const char16_t* name; const char16_t* base; const char16_t* result; } cases[] = {
        {u"..\\b", u"a\\c", u"a\\b"},
        {u"..", u"a\\c", u"a"},
        {u"\\x", u"a\\c", u"x"},
        {u"\\x", u"\\a\\c", u"\\x"},
        {u".\\d\\", u"\\a\\c\\", u"\\a\\c\\d"},
        {u"..\\..", u"a\\c", u""},
        {u"b\\..\\..\\e", u"a\\c", u"a\\e"},
        {u"写真\\表", u"data", u"data\\写真\\表"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolvePath(QString::fromUtf16(c.name), QString::fromUtf16(c.base)), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.name).toStdString() << " against " << QString::fromUtf16(c.base).toStdString();
}

TEST(Pathutil, ClimbingAboveTheBaseRaises)
{
    try {
        ResolvePath(QStringLiteral("..\\..\\x"), QStringLiteral("a"));
        FAIL() << "no EPathUtil";
    } catch (const EPathUtil& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("too many \"..\""));
        EXPECT_EQ(e.ClassName(), QStringLiteral("EPathUtil"));
    }
    QStringList rooted{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_THROW(ApplyPath(rooted, QStringLiteral("\\..")), EPathUtil); // the root has no parent
}

TEST(Pathutil, ApplyPathDropsClimbedFoldersWhenTheNextNameComes)
{
    QStringList list{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    ApplyPath(list, QStringLiteral("..\\..\\x\\y"));
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("x"), QStringLiteral("y")}));
    ApplyPath(list, QStringLiteral(".."));
    EXPECT_EQ(list, (QStringList{QStringLiteral("a"), QStringLiteral("x")}));
    ApplyPath(list, QStringLiteral("\\z"));
    EXPECT_EQ(list, QStringList{QStringLiteral("z")});
}

TEST(Pathutil, MakeTempFileNameCreatesNewEmptyFiles)
{
    const QString first = MakeTempFileName(QStringLiteral("kzt"));
    const QString second = MakeTempFileName(QStringLiteral("kzt"));
    ASSERT_FALSE(first.isEmpty());
    EXPECT_NE(first, second);
    for (const QString& name : {first, second}) {
        EXPECT_FALSE(name.contains(QLatin1Char('/')));
        const QFileInfo info(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.size(), 0);
        EXPECT_EQ(info.absolutePath(), QDir(QDir::tempPath()).absolutePath());
        EXPECT_TRUE(info.fileName().startsWith(QLatin1String("kzt")));
        EXPECT_TRUE(info.fileName().endsWith(QLatin1String(".tmp")));
        QFile::remove(info.filePath());
    }
}

TEST(Pathutil, IsDirectory)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteFile(dir.filePath(QStringLiteral("f.txt")));
    EXPECT_TRUE(IsDirectory(SystemForm(dir.path())));
    EXPECT_TRUE(IsDirectory(SystemForm(dir.path()) + QLatin1Char('\\')));
    EXPECT_FALSE(IsDirectory(SystemForm(dir.filePath(QStringLiteral("f.txt")))));
    EXPECT_FALSE(IsDirectory(SystemForm(dir.filePath(QStringLiteral("missing")))));
    EXPECT_FALSE(IsDirectory(QString()));
}

TEST(Pathutil, ListFilesRecursiveGoesDepthFirstAndSkipsDotNames)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir root(dir.path());
    for (const char* folder : {"sub/deeper", ".hidden", "zeta"})
        ASSERT_TRUE(root.mkpath(QString::fromLatin1(folder)));
    for (const char* file : {"a.txt", ".dotfile", "sub/b.txt", "sub/deeper/d.txt", ".hidden/c.txt", "zeta/z.txt"})
        WriteFile(root.filePath(QString::fromLatin1(file)));
    // A link back to the top: its files are not listed a second time, and the walk ends.
    ASSERT_TRUE(QFile::link(dir.path(), root.filePath(QStringLiteral("sub/loop"))));

    const QString folder = SystemForm(dir.path());
    QStringList list{QStringLiteral("kept")};
    ListFilesRecursive(list, folder);
    EXPECT_EQ(list, (QStringList{
        QStringLiteral("kept"),
        folder + QStringLiteral("\\a.txt"),
        folder + QStringLiteral("\\sub\\b.txt"),
        folder + QStringLiteral("\\sub\\deeper\\d.txt"),
        folder + QStringLiteral("\\zeta\\z.txt"),
    }));

    QStringList none;
    ListFilesRecursive(none, folder + QStringLiteral("\\a.txt"));
    EXPECT_TRUE(none.isEmpty());
}
