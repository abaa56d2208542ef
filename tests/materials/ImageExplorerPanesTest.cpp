// The material explorer's panes: each tab hosts its own, a tab opened on a tree node that is no
// folder shows its warning, the label-document tab's selected entry is the explorer's, a tab
// shown again keeps its selectors working, and the first pane's thumbnails fit the window shown.
#include "materials/BackGroundCatalogue.h"
#include "materials/MaterialFolderFixture.h"
#include "materials/TemplateCatalogue.h"

#include "materials/FIEBackImageBrowser.h"
#include "materials/FIEFolderImageBrowser.h"
#include "materials/FIEIllustBrowser.h"
#include "materials/FIELabelDataBrowser.h"
#include "materials/FIETemplateBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageExplorer.h"

#include "controls/UFormPanel.h"

#include "platform/core/NativePath.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"

#include <QDir>

namespace {

class ImageExplorerPanesTest : public MaterialFolderFixture {
protected:
    void SetUp() override
    {
        MaterialFolderFixture::SetUp();
        // The explorer reads these globals when it is constructed, so they are set here, before a
        // test creates one.
        ExplorerTabKind = etIllust;
        ExplorerViewStyle = 0;
        ExplorerThumbnailSize = 80;
        IllustGenreIndex = 0;
    }
    void TearDown() override
    {
        // A test may leave another tab kind behind, and the next explorer would then open on that
        // tab.
        ExplorerTabKind = etIllust;
        MaterialFolderFixture::TearDown();
    }
    template <class TPane>
    static TPane* Hosted(const TfrmImageExplorer& explorer)
    {
        // The cast gives null when the hosted pane is of another type, so one non-null check tells
        // both that a pane is there and that it is the right one. ShowPane replaces the pane, so
        // the tests ask again after each change of tab.
        return dynamic_cast<TPane*>(explorer.fpnlListView->HostedForm());
    }
};

TEST_F(ImageExplorerPanesTest, EveryTabHostsItsPaneAndATreeTabOpenedOnNoFolderShowsItsWarning)
{
    TfrmImageExplorer explorer(nullptr);
    // No ShowPane call is needed for the first pane: the constructor opens the tab named by
    // ExplorerTabKind.
    EXPECT_NE(Hosted<TfrmIEIllustBrowser>(explorer), nullptr);
    explorer.ShowPane(etBackImage);
    EXPECT_NE(Hosted<TfrmIEBackImageBrowser>(explorer), nullptr);
    explorer.ShowPane(etTemplate);
    EXPECT_NE(Hosted<TfrmIETemplateBrowser>(explorer), nullptr);

    explorer.ShowPane(etFolder);
    auto* folder = Hosted<TfrmIEFolderImageBrowser>(explorer);
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->Folder().isEmpty());
    EXPECT_FALSE(folder->pnlWarning->isHidden());
    // Only the label-document tab has an entry to give; on the folder tab the explorer returns
    // null.
    EXPECT_EQ(explorer.GetSelectedTemplateInfo(), nullptr);

    explorer.ShowPane(etLabelData);
    auto* documents = Hosted<TfrmIELabelDataBrowser>(explorer);
    ASSERT_NE(documents, nullptr);
    EXPECT_TRUE(documents->Folder().isEmpty());
    EXPECT_FALSE(documents->pnlWarning->isHidden());
    // the view style kept for the run reaches the new pane
    EXPECT_EQ(documents->GetViewStyle(), ExplorerViewStyle);
}

TEST_F(ImageExplorerPanesTest, TheLabelDocumentTabsSelectedEntryIsTheExplorers)
{
    WriteTemplateDocument(QDir(Folder.path()).filePath(QStringLiteral("Labels/two.vxt")),
                          {{{"CD", 1200, 1200, 100}, {"CD", 1200, 1200, 110}}});
    // Set before the constructor, so that the explorer opens straight on the label-document tab.
    ExplorerTabKind = etLabelData;
    TfrmImageExplorer explorer(nullptr);
    auto* documents = Hosted<TfrmIELabelDataBrowser>(explorer);
    ASSERT_NE(documents, nullptr);
    // The scratch path is a native one, and the pane expects folders in the program's own form.
    documents->SetFolder(vcl::FromNativePath(QDir(Folder.path()).filePath(QStringLiteral("Labels"))));
    EXPECT_EQ(explorer.GetSelectedTemplateInfo(), nullptr);
    documents->Browser->SetSelectedIndex(1);
    ASSERT_NE(explorer.GetSelectedTemplateInfo(), nullptr);
    // Compares addresses: the explorer passes on the pane's own entry, so the pointer is good only
    // as long as the pane keeps its list.
    EXPECT_EQ(explorer.GetSelectedTemplateInfo(), documents->GetSelectedTemplateInfo());
    EXPECT_EQ(explorer.GetSelectedTemplateInfo()->FaceNo, 1);
    EXPECT_EQ(GetExplorerSendType(), 1);
}

TEST_F(ImageExplorerPanesTest, ATabShownAgainKeepsItsSelectorsWorking)
{
    TfrmImageExplorer explorer(nullptr);
    // the outgoing pane lets go of the host's controls before the new one takes them
    const std::pair<int, vcl::TListBox*> tabs[] = {
        {etIllust, explorer.lstIllustGenre}, {etBackImage, explorer.lstBackMain}, {etTemplate, explorer.lstTemplate}};
    for (const auto& [kind, list] : tabs) {
        SCOPED_TRACE(kind);
        explorer.ShowPane(kind);
        // Showing the same tab twice makes the old and the new pane compete for one list box. If
        // the old one let go after the new one had attached itself, it would clear the new
        // handler. Drain() runs the pending events first, so that late clean-up is covered too.
        explorer.ShowPane(kind);
        Drain();
        EXPECT_TRUE(list->OnClick);
        ASSERT_NE(explorer.Pane(), nullptr);
    }
    // The last tab of the loop was etTemplate, so the illustration pane has been replaced and must
    // have taken its draw handler off the list.
    EXPECT_TRUE(explorer.lstIllustGenre->OnDrawItem == nullptr);
    explorer.ShowPane(etIllust);
    EXPECT_TRUE(explorer.lstIllustGenre->OnDrawItem);
}

TEST_F(ImageExplorerPanesTest, ThePaneFilledBeforeTheExplorerShowsLaysItsThumbnailsOutForTheShownWindow)
{
    Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".png"));
    WriteBackGroundCatalogue(Folder.path());
    ExplorerTabKind = etBackImage;
    TfrmImageExplorer explorer(nullptr);
    auto* pane = Hosted<TfrmIEBackImageBrowser>(explorer);
    ASSERT_NE(pane, nullptr);
    vcl::TListView& list = *pane->Browser->ListView1;
    // The two pictures are already listed before show() is called, so their first layout was made
    // for a window not yet on the screen.
    ASSERT_EQ(list.Items()->Count(), 2);
    explorer.show();
    Drain();
    // The second item is measured because its place depends on the spacing and on the width
    // available, while the first would sit at the start in either case.
    const vcl::TPoint shown = list.ItemPosition(list.Items()->Item(1));
    // as a fill in the shown window places them
    pane->Browser->FillItems();
    const vcl::TPoint filled = list.ItemPosition(list.Items()->Item(1));
    EXPECT_EQ(shown.X, filled.X);
    EXPECT_EQ(shown.Y, filled.Y);
}

} // namespace
