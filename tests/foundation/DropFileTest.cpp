/*
 * Sends Qt drag and drop events to a window and checks which paths the drop component collects
 * from them. The component is attached either to its owner's window, by Loaded, or to a window
 * handle set directly. Each accepted drop replaces the file list, and the tests compare it in the
 * system path form although the links are built from native paths.
 */
#include "foundation/UDropFile.h"

#include "platform/core/NativePath.h"
#include "platform/ui/Form.h"

#include "support/ApplicationFixture.h"

#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// A folder "tree" holding a.txt and sub/b.txt, and a file c.txt beside it.
class DropFileTest : public ApplicationFixture {
protected:
    // The files stay empty, since just their names matter, and each is closed at the end of its
    // round.
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        ASSERT_TRUE(QDir(Folder.path()).mkpath(QStringLiteral("tree/sub")));
        for (const char* name : {"tree/a.txt", "tree/sub/b.txt", "c.txt"}) {
            QFile file(Folder.filePath(QString::fromUtf8(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    QString Native(const char* name) const { return Folder.filePath(QString::fromUtf8(name)); }
    QString System(const char* name) const { return vcl::FromNativePath(Native(name)); }
    // Drags the links over Target and drops them; whether the drag was taken.
    static bool DragAndDrop(QWidget& target, const QList<QUrl>& urls)
    {
        // The mime data can live on the stack because sendEvent delivers both events before it
        // returns.
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        // A refused drag gets no drop event, just as Qt itself would hold it back.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &drop);
        return drop.isAccepted();
    }

    QTemporaryDir Folder;
};

} // namespace

TEST_F(DropFileTest, TheOwnersWindowTakesLocalFilesAsSystemPaths)
{
    vcl::TForm form(nullptr);
    auto* drop = new TDropFile(&form);
    int drops = 0;
    drop->OnDrop = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, drop);
        ++drops;
    };
    // Called by hand, as no form file is being loaded here; by then the component has hooked
    // itself to its owner.
    drop->Loaded();
    EXPECT_TRUE(form.acceptDrops());

    // A long name is kept whole; a web link is no file.
    const QString longName = Native("c.txt") + QStringLiteral("/") + QString(300, u'x');
    EXPECT_TRUE(DragAndDrop(form, {QUrl::fromLocalFile(Native("tree")), QUrl(QStringLiteral("https://example.com/a.png")),
                                   QUrl::fromLocalFile(longName)}));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(drop->Files(), (QStringList{System("tree"), vcl::FromNativePath(longName)}));
    EXPECT_EQ(drop->FileCount(), 2);

    // Links without a local file are not taken at all.
    EXPECT_FALSE(DragAndDrop(form, {QUrl(QStringLiteral("https://example.com/a.png"))}));
    EXPECT_EQ(drops, 1);
}

TEST_F(DropFileTest, FoldersExpandToTheirFilesAndOneFileOnlyTakesTheFirst)
{
    QWidget target;
    TDropFile drop(nullptr);
    drop.SetTargetWnd(vcl::WindowHandle(&target));
    const QList<QUrl> urls{QUrl::fromLocalFile(Native("tree")), QUrl::fromLocalFile(Native("c.txt"))};

    drop.SetExpandFolder(true);
    ASSERT_TRUE(DragAndDrop(target, urls));
    EXPECT_EQ(drop.Files(), (QStringList{System("tree/a.txt"), System("tree/sub/b.txt"), System("c.txt")}));
    // The count is of the items dropped, not of the files listed: two items expand to three paths.
    EXPECT_EQ(drop.FileCount(), 2);

    // The limit applies to dropped items before expansion. The folder comes first and still yields
    // both its files, and the count stays at 2.
    drop.SetOneFileOnly(true);
    ASSERT_TRUE(DragAndDrop(target, urls));
    EXPECT_EQ(drop.Files(), (QStringList{System("tree/a.txt"), System("tree/sub/b.txt")}));
    EXPECT_EQ(drop.FileCount(), 2);

    // Another target: the old window takes no drops any more.
    QWidget other;
    // Moving to another window must also undo the registration with the old one.
    drop.SetTargetWnd(vcl::WindowHandle(&other));
    EXPECT_FALSE(target.acceptDrops());
    EXPECT_FALSE(DragAndDrop(target, urls));
    EXPECT_TRUE(DragAndDrop(other, urls));
}
