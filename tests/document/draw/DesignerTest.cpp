/*
 * Checks how a designer list passes a request along its designers and how long it keeps them.
 * Requests go from the newest registration to the oldest until one handles them, and the shared
 * log records who was asked. For edits the answer also depends on the user, while the handles are
 * rebuilt as soon as a designer took the call. The last test follows the reference count through
 * the life of a list.
 */
#include "document/draw/TestDrawObjects.h"

#include <gtest/gtest.h>

using DesignerTest = DrawSiteFixture;

TEST_F(DesignerTest, TheNewestDesignerIsAskedFirstAndTheFirstThatHandlesEndsTheSearch)
{
    std::vector<QString> log;
    DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("older"), &log));
    DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("refuses"), &log, false));
    DesignerList->RegisterDesigner(new TTestDesigner(QStringLiteral("newest"), &log));

    TTestRect* rect = AddRect({10, 10, 20, 20});
    rect->SetSelected(true);
    // Drops whatever adding and selecting the object logged, so that only the next request counts.
    log.clear();
    EXPECT_TRUE(DesignerList->CreatePivots(rect));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("newest: pivots")}));

    log.clear();
    EXPECT_TRUE(DesignerList->CreateObject(Site, QStringLiteral("TTestRect")));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("newest: create TTestRect")}));
    log.clear();
    EXPECT_FALSE(DesignerList->CreateObject(Site, QStringLiteral("Unknown")));
    EXPECT_EQ(log, (std::vector<QString>{QStringLiteral("newest: create Unknown"), QStringLiteral("refuses: create Unknown"),
                                         QStringLiteral("older: create Unknown")}));
    EXPECT_EQ(DesignerList->NewObject(QStringLiteral("TTestRect")), nullptr);
}

TEST_F(DesignerTest, EditObjectAnswersWhetherADesignerTookItAndTheUserDidNotCancel)
{
    TTestRect* rect = AddRect({10, 10, 20, 20});
    rect->SetSelected(true);
    Site->UpdatePivots();
    // Starts from no handles at all, which makes a rebuild visible as a count going from 0 to 4.
    Site->FreePivots();
    ASSERT_TRUE(Site->PivotsDirty());
    ASSERT_EQ(PivotCount(), 0);

    // No designer edits: False, and the handles are left alone.
    TDODesignerList editors;
    editors.RegisterDesigner(new TTestDesigner(QStringLiteral("refuses"), nullptr, false));
    EXPECT_FALSE(editors.EditObject(rect));
    EXPECT_EQ(PivotCount(), 0);

    // One edits but the user cancels: False, and the handles are rebuilt.
    auto* editor = new TTestDesigner(QStringLiteral("editor"));
    editors.RegisterDesigner(editor);
    editor->CancelEdit = true;
    EXPECT_FALSE(editors.EditObject(rect));
    EXPECT_EQ(PivotCount(), 4);
    editor->CancelEdit = false;
    EXPECT_TRUE(editors.EditObject(rect));
}

TEST_F(DesignerTest, TheRegistryHoldsOneReferencePerDesignerAndReleasesThemAll)
{
    auto* designer = new TTestDesigner(QStringLiteral("held"));
    EXPECT_EQ(designer->RefCount(), 1);
    {
        TDODesignerList list;
        list.RegisterDesigner(designer);
        // The list takes over the reference the designer was created with. This second one keeps
        // the designer alive for the check after the list has gone: 1, then 2, then 1 again.
        designer->_AddRef();
    }
    EXPECT_EQ(designer->RefCount(), 1);
    designer->_Release();
}
