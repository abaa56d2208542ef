#include "imaging/UFileImagePack.h"

#include "platform/core/Exceptions.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Files in a scratch folder, named by their paths below it ("sub/b.png").
class FolderImagePack : public ::testing::Test {
protected:
    void Make(const QString& relativePath, const QByteArray& text = {}) const
    {
        const QString path = Scratch.filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // The scratch folder in the system's form, with a trailing backslash.
    QString Root() const { return vcl::FromNativePath(Scratch.path()) + QLatin1Char('\\'); }
    QStringList Files() const
    {
        QStringList files;
        for (int i = 0; i < Pack.FileList()->Count(); ++i)
            files << Pack.FileList()->Strings(i).mid(Root().size());
        return files;
    }

    QTemporaryDir Scratch;
    TFolderImagePack Pack{nullptr};
};

} // namespace

TEST_F(FolderImagePack, AFolderMaskListsItsFilesInNameOrder)
{
    for (const char* name : {"b.PNG", "A.bmp", "noext", ".hidden", "c.txt", "sub/inner.bmp"})
        Make(QString::fromUtf8(name));
    struct TCase {
        const char* Mask;
        QStringList Files;
    };
    for (const TCase& c : {TCase{"*.*", {"A.bmp", "b.PNG", "c.txt", "noext"}}, TCase{"*.png", {"b.PNG"}},
                           TCase{"?.bmp", {"A.bmp"}}, TCase{"", {}}}) {
        Pack.SetFileMask(c.Mask[0] ? Root() + QString::fromUtf8(c.Mask) : QString());
        EXPECT_EQ(Files(), c.Files) << c.Mask;
    }
}

TEST_F(FolderImagePack, AListFileKeepsItsOrderAndItsFolderLines)
{
    Make(QStringLiteral("list.txt"), "z.bmp\r\n\r\n  ; a comment\r\n[group]\r\n a.bmp \r\nFOLDER = sub\r\nc.bmp\r\n"
                                     "folder=deeper\\more\r\nd.bmp\r\n");
    Pack.SetFileMask(Root() + QStringLiteral("list.txt"));
    QStringList files;
    for (int i = 0; i < Pack.FileList()->Count(); ++i)
        files << Pack.FileList()->Strings(i);
    EXPECT_EQ(files, (QStringList{Root() + "z.bmp", "[group]", Root() + "a.bmp", Root() + "sub\\c.bmp",
                                  Root() + "deeper\\more\\d.bmp"}));
    EXPECT_THROW(Pack.SetFileMask(Root() + QStringLiteral("missing.txt")), vcl::EFOpenError);
}

TEST(FileImagePackFilter, OnlyTheListedExtensionsStay)
{
    struct TCase {
        const char* Extensions;
        QStringList Kept;
    };
    for (const TCase& c : {TCase{".bmp;.png", {"C:\\m\\A.PNG", "C:\\m\\b.bmp"}},
                           TCase{".BMP;.", {"C:\\m\\b.bmp", "C:\\m\\noext"}}, TCase{"", {}}}) {
        TFileImagePack pack(nullptr);
        for (const char* file : {"C:\\m\\A.PNG", "C:\\m\\b.bmp", "C:\\m\\c.txt", "C:\\m\\noext", "C:\\m.d\\x.bmpx"})
            pack.FileList()->Add(QString::fromUtf8(file));
        pack.FilterByExtensions(QString::fromUtf8(c.Extensions));
        QStringList kept;
        for (int i = 0; i < pack.FileList()->Count(); ++i)
            kept << pack.FileList()->Strings(i);
        EXPECT_EQ(kept, c.Kept) << c.Extensions;
    }
}
