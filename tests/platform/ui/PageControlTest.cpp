#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/PageControl.h"

using namespace vcl;

namespace {

class PageControlTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Owner = std::make_unique<TComponent>(nullptr);
        Pages = new TPageControl(Owner.get());
        Pages->resize(320, 160);
        for (const char* caption : {"イラスト集", "背景集", "フォルダ", "テンプレート"}) {
            auto* sheet = new TTabSheet(Owner.get());
            sheet->SetCaption(QString::fromUtf8(caption));
            sheet->SetPageControl(Pages);
            Sheets.push_back(sheet);
        }
        Pages->OnChanging = [this](TObject*, bool& allowChange) {
            Events << QStringLiteral("changing %1").arg(Pages->ActivePageIndex());
            allowChange = Allow;
        };
        Pages->OnChange = [this](TObject*) { Events << QStringLiteral("change %1").arg(Pages->ActivePageIndex()); };
        Pages->show();
    }
    void TearDown() override
    {
        Owner.reset();
        ApplicationFixture::TearDown();
    }
    QPoint CentreOfTab(int index) const
    {
        const TRect r = Pages->TabRect(index);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    }
    QStringList Tabs() const
    {
        QStringList tabs;
        for (int i = 0; i < Pages->Tabs()->Count(); ++i)
            tabs << Pages->Tabs()->Strings(i);
        return tabs;
    }
    // The sheets shown, by page index.
    QList<int> Shown() const
    {
        QList<int> shown;
        for (int i = 0; i < Pages->PageCount(); ++i)
            if (Pages->Pages(i)->isVisibleTo(Pages))
                shown << i;
        return shown;
    }

    std::unique_ptr<TComponent> Owner;
    TPageControl* Pages = nullptr;
    std::vector<TTabSheet*> Sheets;
    QStringList Events;
    bool Allow = true;
};

} // namespace

TEST_F(PageControlTest, TheFirstSheetShowsFillingTheAreaBelowTheTabs)
{
    EXPECT_EQ(Tabs(), (QStringList{"イラスト集", "背景集", "フォルダ", "テンプレート"}));
    EXPECT_EQ(Pages->ActivePage(), Sheets[0]);
    EXPECT_EQ(Pages->TabIndex(), 0);
    EXPECT_EQ(Shown(), QList<int>{0});
    const TRect area = Pages->DisplayRect();
    EXPECT_EQ(Sheets[0]->geometry(), QRect(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top));
}

TEST_F(PageControlTest, AClickedTabShowsItsSheetUnlessOnChangingRefuses)
{
    SendClick(Pages, CentreOfTab(2));
    EXPECT_EQ(Events, (QStringList{"changing 0", "change 2"}));
    EXPECT_EQ(Shown(), QList<int>{2});

    Events.clear();
    Allow = false;
    SendClick(Pages, CentreOfTab(1));
    EXPECT_EQ(Events, QStringList{"changing 2"});
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]);
    EXPECT_EQ(Pages->TabIndex(), 2);

    // In code: no events; an index outside the pages or another control's sheet is ignored.
    Events.clear();
    Pages->SetActivePageIndex(3);
    Pages->SetActivePageIndex(4);
    TTabSheet stranger(nullptr);
    Pages->SetActivePage(&stranger);
    EXPECT_EQ(Pages->ActivePage(), Sheets[3]);
    EXPECT_EQ(Shown(), QList<int>{3});
    EXPECT_TRUE(Events.isEmpty());
}

TEST_F(PageControlTest, HiddenTabsMovedAndRenamedSheetsKeepTabsAndSheetsApart)
{
    Sheets[1]->SetTabVisible(false);
    Sheets[3]->SetPageIndex(0);
    Sheets[2]->SetCaption(QStringLiteral("フォルダ2"));
    EXPECT_EQ(Tabs(), (QStringList{"テンプレート", "イラスト集", "フォルダ2"}));
    EXPECT_EQ(Sheets[1]->TabIndex(), -1);
    EXPECT_EQ(Sheets[1]->PageIndex(), 2);
    EXPECT_EQ(Pages->TabIndex(), 1) << "the active sheet's tab stays selected";

    SendClick(Pages, CentreOfTab(2));
    EXPECT_EQ(Pages->ActivePage(), Sheets[2]) << "the tab after a hidden one";
    EXPECT_EQ(Pages->ActivePageIndex(), 3);
}

TEST_F(PageControlTest, WhenTheActiveSheetGoesTheNextWithATabShows)
{
    Pages->SetActivePage(Sheets[3]);
    Sheets[0]->SetTabVisible(false);
    delete Sheets[3];
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]) << "wrapping round, past the hidden tab";
    EXPECT_EQ(Shown(), QList<int>{1});

    Sheets[2]->SetPageControl(nullptr);
    EXPECT_EQ(Pages->PageCount(), 2);
    EXPECT_EQ(Pages->ActivePage(), Sheets[1]);
    EXPECT_EQ(Sheets[2]->PageControl(), nullptr);
    EXPECT_EQ(Sheets[2]->PageIndex(), -1);
    EXPECT_EQ(Tabs(), QStringList{"背景集"});

    Sheets[1]->SetPageControl(nullptr);
    EXPECT_EQ(Pages->ActivePage(), nullptr) << "no sheet with a tab is left";
    EXPECT_EQ(Pages->TabIndex(), -1);
    delete Sheets[2];
}

TEST_F(PageControlTest, ThePageControlGoingFirstTakesItsSheets)
{
    QPointer<TTabSheet> sheet = Sheets[1];
    delete Pages;
    EXPECT_TRUE(sheet.isNull());
    EXPECT_EQ(Owner->ComponentCount(), 0);
}
