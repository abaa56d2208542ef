/*
 * Creates small files in a temporary folder and compares the type names and icon indexes that
 * TExFileInfo gives for them and for the folder itself. The attached icon lists are then checked
 * against the system image lists, which is what makes an index obtained from one object valid for
 * another.
 */
#include "support/ApplicationFixture.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ExFileInfo.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"
#include "platform/ui/SystemImageList.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vcl;

namespace {

using ExFileInfoTest = ApplicationFixture;

TEST_F(ExFileInfoTest, FilesOfOneExtensionShareTheAnswerOfTheFirstInAnyCase)
{
    QTemporaryDir folder;
    const auto make = [&](const char* name) {
        // The QFile is local to the lambda, so its content is flushed and the file closed before
        // GetFileInfo looks at the path.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return FromNativePath(file.fileName());
    };
    TExFileInfo info;
    const TFileTypeInfo png = info.GetFileInfo(make("a.png"));
    // Differs from a.png in name and case, so the equal answers below rest on the extension alone.
    const TFileTypeInfo upper = info.GetFileInfo(make("B.PNG"));
    const TFileTypeInfo text = info.GetFileInfo(make("c.txt"));
    const TFileTypeInfo folderInfo = info.GetFileInfo(FromNativePath(folder.path()));
    EXPECT_EQ(png.TypeName, QStringLiteral("PNG 画像"));
    EXPECT_EQ(folderInfo.TypeName, QStringLiteral("フォルダー"));
    EXPECT_NE(png.TypeName, text.TypeName);
    EXPECT_EQ(upper.IconIndex, png.IconIndex);
    EXPECT_EQ(upper.TypeName, png.TypeName);
    EXPECT_NE(text.IconIndex, png.IconIndex);
    EXPECT_NE(folderInfo.IconIndex, text.IconIndex);

    TListView view(nullptr);
    info.AttachLargeIcons(view);
    info.AttachSmallIcons(view);
    ASSERT_NE(view.LargeImages(), nullptr);
    EXPECT_EQ(view.LargeImages()->Width(), 32);
    EXPECT_EQ(view.SmallImages()->Width(), 16);
    // The lists are the process's: another file-info object gives the same answers.
    EXPECT_EQ(view.SmallImages(), SystemSmallImages());
    EXPECT_EQ(view.LargeImages(), SystemLargeImages());
    EXPECT_EQ(TExFileInfo().GetFileInfo(make("d.png")).IconIndex, png.IconIndex);
    // An index can be drawn only while it is below the list's count.
    EXPECT_LT(png.IconIndex, SystemSmallImages()->Count());
}

} // namespace
