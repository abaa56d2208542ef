// The report's column order and the drop target of a list view.
#include "support/ApplicationFixture.h"

#include "platform/ui/ListView.h"

#include <QHeaderView>
#include <QTreeView>

using namespace vcl;

namespace {

class ListViewReportTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        View = std::make_unique<TListView>(nullptr);
        View->resize(300, 200);
        View->SetViewStyle(TViewStyle::vsReport);
        for (const char* caption : {"a", "b", "c"}) {
            View->AddColumn()->SetCaption(caption);
            View->Items()->Add()->SetCaption(caption);
        }
        View->show();
    }
    void TearDown() override
    {
        View.reset();
        ApplicationFixture::TearDown();
    }
    QTreeView* Report() const { return View->findChild<QTreeView*>(); }

    std::unique_ptr<TListView> View;
};

TEST_F(ListViewReportTest, TheColumnOrderIsTheHeadersAndAnOrderOfOtherColumnsChangesNothing)
{
    EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{0, 1, 2}));
    Report()->header()->moveSection(2, 0);
    EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{2, 0, 1}));
    View->SetColumnOrder({1, 2, 0});
    EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(Report()->header()->logicalIndex(0), 1);
    for (const std::vector<int>& wrong : {std::vector<int>{0, 1}, std::vector<int>{0, 0, 1}, std::vector<int>{0, 1, 3}}) {
        View->SetColumnOrder(wrong);
        EXPECT_EQ(View->ColumnOrder(), (std::vector<int>{1, 2, 0}));
    }
}

// The drop target is drawn as a selected item is, and is no selected item.
TEST_F(ListViewReportTest, TheDropTargetIsDrawnAsSelected)
{
    const auto background = [this](int row) {
        const QRect r = Report()->visualRect(Report()->model()->index(row, 2));
        const QImage shot = Report()->viewport()->grab().toImage();
        return shot.pixelColor(r.right() - 2, r.center().y());
    };
    const QColor plain = background(0);
    View->Items()->Item(2)->SetSelected(true);
    const QColor selected = background(2);
    ASSERT_NE(plain, selected);
    View->SetDropTarget(View->Items()->Item(0));
    EXPECT_EQ(View->DropTarget(), View->Items()->Item(0));
    EXPECT_EQ(background(0), selected);
    EXPECT_FALSE(View->Items()->Item(0)->Selected());
    View->SetDropTarget(nullptr);
    EXPECT_EQ(View->DropTarget(), nullptr);
    EXPECT_EQ(background(0), plain);
}

} // namespace
