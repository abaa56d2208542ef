// The explorer's two folder trees: how they are set up, the folders they start on and keep,
// the panes they steer, and a close refused while a drop onto them is still being copied.
#include "materials/MaterialFolderFixture.h"
#include "materials/shell/ShellNamespaceFixture.h"

#include "materials/FIEFolderImageBrowser.h"
#include "materials/FIELabelDataBrowser.h"
#include "materials/FImageExplorer.h"
#include "materials/shell/ShellTreeView.h"

#include "controls/UFormPanel.h"

#include "platform/core/NativePath.h"
#include "platform/ui/PageControl.h"

#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

namespace {

class ImageExplorerTreesTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg;.png"));
        // The hidden folder is the only child of home/images, so a child count of 0 there proves
        // that it is left out.
        Namespace.MakeFolder(QStringLiteral("home/images/.hidden"));
        Namespace.MakeFolder(QStringLiteral("home/labels"));
        ExplorerTabKind = etIllust;
    }
    void TearDown() override
    {
        // The explorer writes its folders to the settings when it goes away. They are emptied here
        // so that the next test does not start on folders of this scratch namespace.
        WriteSettingString(QStringLiteral("DataFolder"), QString());
        WriteSettingString(QStringLiteral("ImageFolder"), QString());
        ExplorerTabKind = etIllust;
        MaterialFolderFixture::TearDown();
    }
    static QStringList ChildTexts(const vcl::TTreeNode* node)
    {
        QStringList texts;
        for (int i = 0; i < node->Count(); ++i)
            texts << node->Item(i)->Text();
        return texts;
    }
    template <class TPane>
    static TPane* Hosted(const TfrmImageExplorer& explorer)
    {
        return dynamic_cast<TPane*>(explorer.fpnlListView->HostedForm());
    }

    TShellNamespaceFixture Namespace;
};

TEST_F(ImageExplorerTreesTest, BothTreesAreReadOnlyWithoutHiddenFoldersAndWithTheNetworkAlone)
{
    TfrmImageExplorer explorer(nullptr);
    // The two trees are set up alike, so one loop checks both.
    for (TShellTreeView* tree : {explorer.tvexFolder, explorer.tvexLabelData}) {
        ASSERT_NE(tree, nullptr);
        EXPECT_TRUE(tree->ReadOnly());
        EXPECT_FALSE(tree->IncludeHidden());
        EXPECT_FALSE(tree->HideSelection());
        EXPECT_EQ(tree->Indent(), 19);
        const QStringList top = ChildTexts(tree->Items()->GetFirstNode());
        EXPECT_TRUE(top.contains(QStringLiteral("ネットワーク")));
        EXPECT_FALSE(top.contains(QStringLiteral("ごみ箱")));
    }
    EXPECT_EQ(explorer.tvexFolder->parentWidget(), explorer.tsFolder);
    EXPECT_EQ(explorer.tvexLabelData->parentWidget(), explorer.tsLabelData);
    explorer.tvexFolder->SetSelectedPath(Namespace.Path("home/images"));
    // Selecting by path opens the way down to home/images; its node then has no children, although
    // the folder has one on disk.
    EXPECT_EQ(explorer.tvexFolder->Selected()->Count(), 0) << "the hidden folder is not shown";
}

TEST_F(ImageExplorerTreesTest, TheTreesStartOnTheFoldersOfTheSettingsAndKeepTheirSelection)
{
    // Both settings have to be in place before the explorer is constructed, as that is when the
    // trees take their starting folders.
    WriteSettingString(QStringLiteral("ImageFolder"), Namespace.Path("home/images"));
    WriteSettingString(QStringLiteral("DataFolder"), Namespace.Path("home/labels"));
    {
        // The inner block ends the explorer's life before the settings are read back at the end of
        // the test.
        ExplorerTabKind = etFolder;
        TfrmImageExplorer explorer(nullptr);
        EXPECT_EQ(explorer.tvexFolder->GetSelectedPath(), Namespace.Path("home/images"));
        EXPECT_EQ(explorer.tvexLabelData->GetSelectedPath(), Namespace.Path("home/labels"));
        auto* folder = Hosted<TfrmIEFolderImageBrowser>(explorer);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->Folder(), Namespace.Path("home/images")) << "the pane opens on the tree's folder";
        explorer.tvexFolder->SetSelectedPath(Namespace.Path("home/labels"));
        // No call is made to the pane in between: the change of the tree's selection alone has to
        // bring the new folder to it.
        EXPECT_EQ(folder->Folder(), Namespace.Path("home/labels")) << "and follows its selection";
        explorer.ShowPane(etLabelData);
        auto* documents = Hosted<TfrmIELabelDataBrowser>(explorer);
        ASSERT_NE(documents, nullptr);
        // The label-document pane keeps its folder with a trailing separator.
        EXPECT_EQ(vcl::ToNativePath(documents->Folder()), Namespace.Path("home/labels") + "/");
        explorer.tvexLabelData->SetSelectedPath(Namespace.Path("home/images"));
        EXPECT_EQ(vcl::ToNativePath(documents->Folder()), Namespace.Path("home/images") + "/");
    }
    // The two selections were swapped during the run: the picture tree began on images and ended
    // on labels, the document tree the other way round. Settings left unwritten or written to the
    // wrong name would therefore show.
    EXPECT_EQ(ReadSettingString(QStringLiteral("ImageFolder"), QString()), Namespace.Path("home/labels"));
    EXPECT_EQ(ReadSettingString(QStringLiteral("DataFolder"), QString()), Namespace.Path("home/images"));
}

TEST_F(ImageExplorerTreesTest, NothingIsDraggedOutOfTheTreesAndTheWindowStaysWhileADropIsCopied)
{
    ExplorerTabKind = etFolder;
    TfrmImageExplorer explorer(nullptr);
    // The tree needs to be laid out in a shown window, since the drop point is worked out from a
    // node's rectangle further down.
    explorer.show();
    // Starts as true, so that a false afterwards can only come from the handler.
    bool canDrag = true;
    explorer.tvexFolder->OnShBeginDrag(explorer.tvexFolder, nullptr, QPoint(), 0, 0, canDrag);
    EXPECT_FALSE(canDrag);

    TShellTreeView* tree = explorer.tvexFolder;
    tree->SetSelectedPath(Namespace.Path("home/images"));
    const QString file = Namespace.MakeFile(QStringLiteral("home/one.txt"), "1");
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    const vcl::TRect r = tree->Selected()->DisplayRect(true);
    const QPoint p((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    // Makes sure that the centre of the rectangle really hits the selected node; otherwise the
    // drop would go to another folder.
    ASSERT_EQ(tree->GetNodeAt(p.x(), p.y()), tree->Selected());
    // Qt delivers a drop as enter, move and drop, and the tree gets all three in that order. The
    // Control key asks for a copy, so the source file is meant to stay.
    QDragEnterEvent enter(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree, &enter);
    QDragMoveEvent move(p, Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree, &move);
    QDropEvent drop(QPointF(p), Qt::CopyAction, &data, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(tree, &drop);
    ASSERT_TRUE(drop.isAccepted());
    // No events have run since the drop, so the copy can't have been reported as finished, and the
    // window must refuse to close.
    EXPECT_FALSE(explorer.CloseQuery());
    QElapsedTimer waited;
    waited.start();
    // Events are run in short turns so that the copy can report its end. The limit of 10 seconds
    // keeps a copy that never ends from hanging the test; the check after the loop then fails.
    while (!explorer.CloseQuery() && waited.elapsed() < 10000)
        RunEventsFor(5);
    EXPECT_TRUE(explorer.CloseQuery());
    EXPECT_TRUE(QFileInfo::exists(Namespace.Path("home/images/one.txt")));
}

} // namespace
