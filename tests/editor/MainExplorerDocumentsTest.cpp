// The explorer's label-document tab beside the main window: the document selected there opens
// at the selected face.
#include "EditorFixture.h"

#include "materials/ScratchProgramFolder.h"
#include "materials/TemplateCatalogue.h"

#include "materials/FIELabelDataBrowser.h"
#include "materials/FImageBrowser.h"
#include "materials/FImageExplorer.h"

#include "controls/UFormPanel.h"

#include "document/label/ULabelData.h"

#include "platform/core/NativePath.h"
#include "platform/text/StrUtil.h"

#include <gtest/gtest.h>

namespace {

// Follows a selection from the explorer's pane to the main window. The fixture points the program
// at a scratch folder and sets the run-wide tab kind before the explorer is created, so that it
// comes up hosting the label-document pane. The test then fills that pane from a folder, and
// ApplyExplorerSelection carries its selection over to the main window.
class MainExplorerDocuments : public EditorFixture {
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        UseScratchProgramFolder(*Frame, Folder.path());
        ExplorerTabKind = etLabelData;
        ExplorerViewStyle = 0;
    }
    void TearDown() override
    {
        // The tab kind outlives the window, so a later test would otherwise start on the
        // label-document tab.
        ExplorerTabKind = etIllust;
        UseLocalVolumes();
        EditorFixture::TearDown();
    }
};

TEST_F(MainExplorerDocuments, TheSelectedDocumentOpensAtItsFace)
{
    const QString document = File(QStringLiteral("two.vxf"));
    WriteTemplateDocument(vcl::ToNativePath(document), {{{"CD", 1200, 1200, 100}, {"CDCover", 1300, 1000, 110}}});
    TfrmMain& main = CreateMainWindow();
    main.ShowImageExplorer(true);
    ASSERT_NE(main.Explorer(), nullptr);
    auto* pane = dynamic_cast<TfrmIELabelDataBrowser*>(main.Explorer()->fpnlListView->HostedForm());
    ASSERT_NE(pane, nullptr);
    pane->SetFolder(vcl::ExtractFilePath(document));
    // nothing selected: nothing opens
    main.ApplyExplorerSelection();
    EXPECT_NE(main.FileName(), document);

    // Entry 1 is the second face written above, CDCover. Opening the file alone is not enough:
    // CurrentLabelNo must be 1 as well.
    pane->Browser->SetSelectedIndex(1);
    main.ApplyExplorerSelection();
    EXPECT_EQ(main.FileName(), document);
    EXPECT_EQ(main.Document()->CurrentLabelNo(), 1);
}

} // namespace
