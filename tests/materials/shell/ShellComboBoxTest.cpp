#include "support/ApplicationFixture.h"

#include "materials/shell/RecordingTreeLink.h"
#include "materials/shell/ShellNamespaceFixture.h"
#include "materials/shell/ShellWorkWaits.h"

#include "materials/shell/ShellComboBox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

#include <memory>

namespace {

// A combo box over a temporary namespace whose first volume holds x/y/z.
class ShellComboBoxTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Namespace.MakeFolder("vol1/x/y/z");
        Namespace.MakeFolder("home/music");
        Box = std::make_unique<TShellComboBox>(nullptr);
        Box->SetShellTreeLink(&Tree);
        Box->resize(300, 24);
    }
    void TearDown() override
    {
        Box.reset();
        ApplicationFixture::TearDown();
    }
    // Each entry as its name, indented by two spaces per level, with "*" when temporary.
    QStringList Entries() const
    {
        QStringList entries;
        for (int i = 0; i < Box->EntryCount(); ++i) {
            TShellComboItem* entry = Box->Entry(i);
            entries << QString(2 * entry->GetLevel(), u' ') + entry->GetDisplayName() + (entry->Temporary() ? "*" : "");
        }
        return entries;
    }
    // As the user does: chooses entry Index in the list.
    void Choose(int index)
    {
        QComboBox* combo = Box->findChild<QComboBox*>();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

    TShellNamespaceFixture Namespace;
    TRecordingTree Tree;
    std::unique_ptr<TShellComboBox> Box;
};

TEST_F(ShellComboBoxTest, TheBaseListHoldsTheDesktopItsChildrenAndTheChildrenOfItsFirstChild)
{
    EXPECT_EQ(Entries(), QStringList({"デスクトップ", "  ホーム", "    Desktop", "    Documents", "    music", "  コンピュータ",
                                      "  ネットワーク", "  ごみ箱"}));
    EXPECT_EQ(Box->ItemIndex(), 0);
    EXPECT_EQ(Box->GetSelectedIDList(), TItemIDList::Desktop());
}

TEST_F(ShellComboBoxTest, FollowingAPathAddsTemporaryEntriesThatChoosingTheDesktopRemoves)
{
    const TItemIDList z = GetIDListFromPath(Namespace.Path("vol1/x/y/z"));
    Box->SelectIDList(z);
    const QStringList entries = Entries();
    const int computer = static_cast<int>(entries.indexOf("  コンピュータ"));
    ASSERT_GE(computer, 0);
    EXPECT_EQ(entries.mid(computer + 2, 3), QStringList({"      x*", "        y*", "          z*"}));
    EXPECT_TRUE(entries[computer + 1].endsWith("*"));
    EXPECT_EQ(Box->GetSelectedIDList(), z);
    EXPECT_EQ(Box->ItemIndex(), computer + 4);

    // Choosing y keeps the path down to it; choosing the desktop removes every temporary.
    Choose(computer + 3);
    EXPECT_EQ(Entries().mid(computer + 2), QStringList({"      x*", "        y*", "  ネットワーク", "  ごみ箱"}));
    EXPECT_EQ(Tree.Selected, GetIDListFromPath(Namespace.Path("vol1/x/y")));
    Choose(0);
    EXPECT_EQ(Entries(), QStringList({"デスクトップ", "  ホーム", "    Desktop", "    Documents", "    music", "  コンピュータ",
                                      "  ネットワーク", "  ごみ箱"}));
    EXPECT_EQ(Tree.Selected, TItemIDList::Desktop());
}

TEST_F(ShellComboBoxTest, APathUnderAListedFolderUsesItsEntryAndANewFolderJoinsOnRebuild)
{
    Namespace.MakeFolder("home/music/live");
    Box->SelectIDList(GetIDListFromPath(Namespace.Path("home/music/live")));
    EXPECT_EQ(Entries().mid(4, 2), QStringList({"    music", "      live*"}));
    Namespace.MakeFolder("home/books");
    Box->Rebuild();
    EXPECT_EQ(Entries().mid(1, 5), QStringList({"  ホーム", "    books", "    Desktop", "    Documents", "    music"}));
}

TEST_F(ShellComboBoxTest, EntriesAreIndentedByLevelAndAtLeast18PixelsHigh)
{
    Box->SelectIDList(GetIDListFromPath(Namespace.Path("home/music")));
    Box->show();
    QComboBox* combo = Box->findChild<QComboBox*>();
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    for (int row = 0; row < Box->EntryCount(); ++row)
        EXPECT_GE(view->visualRect(view->model()->index(row, 0)).height(), 18) << row;
    combo->hidePopup();
}

TEST_F(ShellComboBoxTest, DroppedFilesGoIntoTheChosenEntrysFolder)
{
    const QString outside = Namespace.MakeFile("outside.txt", "x");
    Box->SelectIDList(GetIDListFromPath(Namespace.Path("home/music")));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(outside)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Box.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(Box.get(), &drop);
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_TRUE(WaitFor([this] { return QFileInfo::exists(Namespace.Path("home/music/outside.txt")); }));
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The computer takes no files.
    Box->SelectIDList(GetSpecialFolderIDList(sfMyComputer));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Box.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());
}

} // namespace
