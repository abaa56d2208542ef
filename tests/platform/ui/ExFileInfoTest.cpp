#include "support/ApplicationFixture.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ExFileInfo.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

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
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return FromNativePath(file.fileName());
    };
    TExFileInfo info;
    const TFileTypeInfo png = info.GetFileInfo(make("a.png"));
    const TFileTypeInfo upper = info.GetFileInfo(make("B.PNG"));
    const TFileTypeInfo text = info.GetFileInfo(make("c.txt"));
    const TFileTypeInfo folderInfo = info.GetFileInfo(FromNativePath(folder.path()));
    EXPECT_FALSE(png.TypeName.isEmpty());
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
    EXPECT_EQ(view.SmallImages()->Count(), 3);
}

} // namespace
