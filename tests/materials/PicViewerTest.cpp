#include "materials/MaterialFolderFixture.h"
#include "materials/PhotoCDFiles.h"

#include "materials/FPicViewer.h"
#include "materials/UPhotoCD.h"

#include "controls/UImagePanel.h"

#include "platform/ui/ComboBox.h"
#include "platform/ui/ScrollBox.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QLineEdit>

namespace {

class PicViewerTest : public MaterialFolderFixture {
protected:
    // A PNG picture of Width x Height in the scratch folder.
    QString WritePicture(const QString& name, int width, int height) const
    {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = Folder.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes) const
    {
        const QString path = Folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // The user types Text into the zoom box.
    static void TypeZoom(TfrmPicViewer& viewer, const QString& text)
    {
        auto* edit = viewer.cbSize->findChild<QLineEdit*>();
        edit->setText(text);
        edit->textEdited(text);
    }
    static QSize ImageSize(const TfrmPicViewer& viewer) { return viewer.ipImage->size(); }
};

TEST_F(PicViewerTest, APictureOpensCaptionedWithItsSizeInAWindowShowingItWholeOnTheWorkArea)
{
    TfrmPicViewer viewer(nullptr);
    viewer.AfterConstruction();
    ASSERT_TRUE(viewer.LoadPicture(WritePicture(QStringLiteral("small.png"), 100, 50)));
    EXPECT_EQ(viewer.Caption(), QStringLiteral("small.png (100x50)"));
    EXPECT_EQ(viewer.scbBase->size(), QSize(100, 50));
    EXPECT_EQ(ImageSize(viewer), QSize(100, 50));
    const QRect work = viewer.WorkArea();
    // centred: the margins differ by the odd pixel at most
    EXPECT_NEAR(viewer.x() - work.left(), work.right() - (viewer.x() + viewer.width() - 1), 1);
    EXPECT_NEAR(viewer.y() - work.top(), work.bottom() - (viewer.y() + viewer.height() - 1), 1);
}

TEST_F(PicViewerTest, OnlyZoomsFrom10To800PercentAreTaken)
{
    struct TCase {
        const char* Typed;
        QSize Image;
    };
    const TCase cases[] = {
        {" 25", {25, 13}},  // multiplied, then divided and rounded
        {"5", {25, 13}},    // below 10: ignored
        {"900", {25, 13}},  // above 800: ignored
        {"abc", {25, 13}},  // no number
        {"10", {10, 5}},
        {"200", {200, 100}},
        {"800", {800, 400}},
    };
    TfrmPicViewer viewer(nullptr);
    viewer.AfterConstruction();
    ASSERT_TRUE(viewer.LoadPicture(WritePicture(QStringLiteral("small.png"), 100, 50)));
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Typed);
        TypeZoom(viewer, QString::fromLatin1(c.Typed));
        EXPECT_EQ(ImageSize(viewer), c.Image);
    }
    EXPECT_EQ(viewer.Zoom(), 800);
}

TEST_F(PicViewerTest, APictureLargerThanTheWorkAreaShrinksTheWindowToItAndScrolls)
{
    TfrmPicViewer viewer(nullptr);
    viewer.AfterConstruction();
    const QRect work = viewer.WorkArea();
    ASSERT_TRUE(viewer.LoadPicture(WritePicture(QStringLiteral("wide.png"), work.width() * 2, work.height() / 4)));
    EXPECT_EQ(viewer.width(), work.width());
    EXPECT_EQ(viewer.x(), work.left());
    EXPECT_LT(viewer.height(), work.height());
    EXPECT_EQ(ImageSize(viewer), QSize(work.width() * 2, work.height() / 4));
    viewer.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(viewer.scbBase->HorzScrollBar()->IsScrollBarVisible());
}

TEST_F(PicViewerTest, APhotoCDOpensAt768x512AndADamagedFileOpensNoViewer)
{
    RegisterPhotoCDFormat();
    TfrmPicViewer viewer(nullptr);
    viewer.AfterConstruction();
    ASSERT_TRUE(viewer.LoadPicture(WriteBytes(QStringLiteral("grey.pcd"), PhotoCDFile(3, 128, 156, 137))));
    EXPECT_EQ(ImageSize(viewer), QSize(768, 512));
    EXPECT_EQ(viewer.Caption(), QStringLiteral("grey.pcd (768x512)"));

    const QString damaged[] = {
        WriteBytes(QStringLiteral("broken.png"), QByteArray("\x89PNG broken", 11)),
        WriteBytes(QStringLiteral("small.pcd"), PhotoCDFile(2, 128, 156, 137)), // lacks 768 x 512
        WriteBytes(QStringLiteral("junk.pcd"), QByteArray(100, 'x')),
        Folder.filePath(QStringLiteral("missing.bmp")),
    };
    for (const QString& file : damaged) {
        SCOPED_TRACE(file.toStdString());
        TfrmPicViewer other(nullptr);
        other.AfterConstruction();
        EXPECT_FALSE(other.LoadPicture(file));
        EXPECT_FALSE(other.isVisible());
    }
}

} // namespace
