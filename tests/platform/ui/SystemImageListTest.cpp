#include "support/ApplicationFixture.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/SystemImageList.h"

#include <QApplication>

using namespace vcl;

namespace {

using SystemImageListTest = ApplicationFixture;

TEST_F(SystemImageListTest, EachIconIsAddedOnceToBothListsAndUnknownNamesGetTheFallback)
{
    const int count = SystemSmallImages()->Count();
    const int folder = SystemIconIndex(QStringLiteral("folder"), QStyle::SP_DirIcon);
    EXPECT_EQ(SystemIconIndex(QStringLiteral("folder"), QStyle::SP_FileIcon), folder);
    const int unknown = SystemIconIndex(QStringLiteral("no-such-icon-anywhere"), QStyle::SP_TrashIcon);
    EXPECT_NE(unknown, folder);
    EXPECT_LE(SystemSmallImages()->Count(), count + 2);
    EXPECT_EQ(SystemSmallImages()->Count(), SystemLargeImages()->Count());
    EXPECT_EQ(SystemLargeImages()->Image(unknown).width(), 32);
    const QImage expected = QApplication::style()->standardIcon(QStyle::SP_TrashIcon).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(SystemSmallImages()->Image(unknown).convertToFormat(QImage::Format_ARGB32), expected);
    EXPECT_EQ(SystemLinkOverlayIndex(), SystemLinkOverlayIndex());
    EXPECT_FALSE(SystemSmallImages()->Image(SystemLinkOverlayIndex()).isNull());
}

TEST_F(SystemImageListTest, FilesOfOneMimeTypeShareAnIconAndTypeNamesAreJapanese)
{
    const TSystemFileInfo jpeg = SystemFileInfo(QStringLiteral("a.jpg"), false);
    EXPECT_EQ(SystemFileInfo(QStringLiteral("b.JPEG"), false).IconIndex, jpeg.IconIndex);
    EXPECT_EQ(jpeg.TypeName, QStringLiteral("JPEG 画像"));
    EXPECT_EQ(SystemFileInfo(QStringLiteral("c.txt"), false).TypeName, QStringLiteral("平文テキストドキュメント"));
    const TSystemFileInfo folder = SystemFileInfo(QStringLiteral("x.jpg"), true);
    EXPECT_NE(folder.IconIndex, jpeg.IconIndex);
    EXPECT_NE(folder.OpenIconIndex, folder.IconIndex);
}

} // namespace
