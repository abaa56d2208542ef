// The main window with the layout editor it hosts: edits made in the view reach the
// document and its file through the window's commands, and every new document starts the
// view afresh.
#include "EditorFixture.h"

#include "editor/EditorViewState.h"
#include "editor/FLayout.h"

#include "controls/UFormPanel.h"
#include "controls/UShrinkPanel.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/objects/ULORect.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"

#include "platform/ui/ActnList.h"
#include "platform/ui/TabControl.h"

#include <gtest/gtest.h>

namespace {

class MainView : public EditorFixture {
protected:
    TfrmLayout& Layout() const
    {
        auto* layout = dynamic_cast<TfrmLayout*>(Main->FormPanel1->HostedForm());
        if (!layout)
            throw std::runtime_error("no layout editor is hosted");
        return *layout;
    }
    // A rectangle added to the site as the user's edit.
    void AddRect(const vcl::TRect& rect) const
    {
        auto* box = new TLORect(Layout().DrawSite1);
        box->SetLogRect(rect);
        Layout().DrawSite1->AddObject(box);
        Layout().DrawSite1->SetModified(true);
    }
    static int ObjectCount(TLabelData& document, int sheet, int face)
    {
        document.SetCurrentSheetNo(sheet);
        TDOList list;
        document.ReadFace(face, list);
        const int count = list.Count();
        list.FreeObjects();
        return count;
    }
};

} // namespace

TEST_F(MainView, EditsInTheViewReachTheFileAcrossSheetAndFaceSwitches)
{
    TfrmMain& main = CreateMainWindow();
    const QString fileName = WriteDocument(QStringLiteral("edited.vxf"), 2);
    ASSERT_TRUE(main.LoadLabelFile(fileName, 0, 0));
    AddRect({300, 100, 400, 200});
    EXPECT_TRUE(main.IsDocumentModified());
    EXPECT_FALSE(main.Document()->Modified()); // still in the view only

    // a face switch, then a sheet switch, each storing the edit first
    TPaperSite& faces = *Layout().PaperSite1;
    faces.SelectFace(1);
    faces.OnFaceClick(&faces);
    AddRect({300, 100, 400, 200});
    vcl::TTabControl& tabs = *Layout().TabControl1;
    tabs.SetTabIndex(1);
    tabs.OnChange(&tabs);
    AddRect({300, 100, 400, 200});
    main.actSave->Execute();
    EXPECT_FALSE(main.IsDocumentModified());

    TLabelData saved(nullptr);
    saved.LoadFromFile(fileName);
    EXPECT_EQ(ObjectCount(saved, 0, 0), 2);
    EXPECT_EQ(ObjectCount(saved, 0, 1), 2);
    // the second sheet opens on the face it stores
    EXPECT_EQ(ObjectCount(saved, 1, 0), 2);
    EXPECT_EQ(ObjectCount(saved, 1, 1), 1);
}

TEST_F(MainView, EveryNewDocumentStartsTheViewAtTheFitWithAnEmptyHistory)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    Layout().act200->Execute();
    ASSERT_EQ(Layout().Scale(), 200);
    AddRect({10, 10, 100, 100});
    Layout().DSAClear1->Execute(); // something to undo
    Layout().DrawSite1->SetModified(false);

    const QString fileName = WriteDocument(QStringLiteral("fit.vxf"), 1);
    ASSERT_TRUE(main.OpenFile(fileName));
    EXPECT_TRUE(Layout().IsAutoScale());
    EXPECT_EQ(LayoutZoom, 0);
    Layout().ActionList1->UpdateActions();
    EXPECT_FALSE(Layout().DSAUndo1->Enabled());
    // the rebuilt view shows the opened document's face
    EXPECT_EQ(Layout().DrawSite1->DrawObjects().size(), 1U);
}

TEST_F(MainView, ChoosingTheLayoutViewAgainKeepsItsZoomAndPanels)
{
    TfrmMain& main = CreateMainWindow();
    ASSERT_TRUE(main.NewLabelData(true));
    TfrmLayout* outgoing = &Layout();
    outgoing->act200->Execute();
    outgoing->ShrinkPanelSheetImage->SetShrinked(true);

    main.actLayout->Execute();
    ASSERT_NE(&Layout(), outgoing);
    EXPECT_EQ(Layout().Scale(), 200);
    EXPECT_FALSE(Layout().IsAutoScale());
    EXPECT_TRUE(Layout().ShrinkPanelSheetImage->Shrinked());

    // a new document still starts from the fit
    ASSERT_TRUE(main.NewLabelData(true));
    EXPECT_TRUE(Layout().IsAutoScale());
    EXPECT_EQ(LayoutZoom, 0);
}
