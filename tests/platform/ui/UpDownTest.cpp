#include "platform/ui/UpDown.h"

#include "platform/ui/Edit.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class UpDownTest : public ::testing::Test {
protected:
    UpDownTest()
    {
        Host.resize(200, 100);
        Edit = new TEdit(nullptr);
        Edit->setParent(&Host);
        Edit->setGeometry(10, 10, 60, 21);
        Arrows = new TUpDown(nullptr);
        Arrows->SetMax(10);
        Arrows->SetAssociate(Edit);
        Host.show();
    }
    ~UpDownTest() override
    {
        delete Arrows;
        delete Edit;
    }
    void Click(const QPoint& at) const
    {
        QTest::mousePress(Arrows, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(Arrows, Qt::LeftButton, Qt::NoModifier, at);
    }
    QPoint Up() const { return {Arrows->width() / 2, 2}; }
    QPoint Down() const { return {Arrows->width() / 2, Arrows->height() - 2}; }

    QWidget Host;
    TEdit* Edit = nullptr;
    TUpDown* Arrows = nullptr;
};

} // namespace

TEST_F(UpDownTest, SitsRightOfItsEditAndShowsThePosition)
{
    EXPECT_EQ(Arrows->parentWidget(), &Host);
    EXPECT_EQ(Arrows->x(), 70);
    EXPECT_EQ(Arrows->height(), 21);
    EXPECT_EQ(Edit->Text(), QStringLiteral("0"));
}

TEST_F(UpDownTest, TheArrowsStepWithinTheRange)
{
    Arrows->SetIncrement(4);
    std::vector<TUDBtnType> clicks;
    Arrows->OnClick = [&clicks](TObject*, TUDBtnType button) { clicks.push_back(button); };
    for (int i = 0; i < 3; ++i)
        Click(Up());
    EXPECT_EQ(Arrows->Position(), 10);
    EXPECT_EQ(Edit->Text(), QStringLiteral("10"));
    Click(Down());
    EXPECT_EQ(Arrows->Position(), 6);
    EXPECT_EQ(clicks.size(), 4u);
    EXPECT_EQ(clicks.back(), TUDBtnType::btPrev);

    Arrows->OnChanging = [](TObject*, bool& allow) { allow = false; };
    Click(Down());
    EXPECT_EQ(Arrows->Position(), 6);
}

TEST_F(UpDownTest, ANumberTypedIntoTheEditBecomesThePosition)
{
    struct Case {
        const char* Typed;
        int Position;
    };
    for (const Case& c : {Case{"7", 7}, Case{"  3 ", 3}, Case{"25", 10}, Case{"-4", 0}, Case{"abc", 0}, Case{"", 0}}) {
        Edit->SetText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(Arrows->Position(), c.Position) << c.Typed;
    }
    // the text typed stays as typed
    EXPECT_EQ(Edit->Text(), QString());
}
