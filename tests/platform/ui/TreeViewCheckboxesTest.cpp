#include "platform/ui/TreeViewFixture.h"

#include "platform/ui/SentInput.h"

using namespace vcl;

namespace {

class TreeViewCheckboxesTest : public TreeViewTest {
protected:
    // A point of Node's check box in client coordinates; a null point when it has none.
    QPoint OnCheckBox(const TTreeNode* node) const
    {
        const TRect text = node->DisplayRect(true);
        const int y = (text.Top + text.Bottom) / 2;
        for (int x = 0; x < text.Left; ++x)
            if (View->GetHitTestInfoAt(x, y).Contains(THitTest::htOnStateIcon))
                return QPoint(x + 3, y);
        return QPoint();
    }
};

TEST_F(TreeViewCheckboxesTest, EveryNodeShowsABoxThatAClickTogglesUntilTheBoxesAreTurnedOff)
{
    AddSample();
    const int plainTextLeft = Node("b")->DisplayRect(true).Left;
    EXPECT_TRUE(OnCheckBox(Node("b")).isNull());
    View->SetCheckboxes(true);
    View->Items()->AddChild(nullptr, QStringLiteral("c"));
    for (const char* text : {"a", "b", "c"}) {
        EXPECT_FALSE(OnCheckBox(Node(text)).isNull()) << text;
        EXPECT_FALSE(Node(text)->Checked()) << text;
    }
    EXPECT_GT(Node("b")->DisplayRect(true).Left, plainTextLeft) << "the box stands before the text";

    const QPoint box = OnCheckBox(Node("b"));
    EXPECT_TRUE(View->GetHitTestInfoAt(box.x(), box.y()).Contains(THitTest::htOnItem));
    SendClick(Viewport(), Viewport()->mapFrom(View.get(), box));
    EXPECT_TRUE(Node("b")->Checked());
    SendClick(Viewport(), Viewport()->mapFrom(View.get(), box));
    EXPECT_FALSE(Node("b")->Checked());
    Node("c")->SetChecked(true);
    EXPECT_TRUE(Node("c")->Checked());

    View->SetCheckboxes(false);
    EXPECT_FALSE(Node("c")->Checked());
    EXPECT_TRUE(OnCheckBox(Node("c")).isNull());
    EXPECT_EQ(Node("b")->DisplayRect(true).Left, plainTextLeft);
    Node("b")->SetChecked(true);
    EXPECT_FALSE(Node("b")->Checked()) << "no box to check";
}

} // namespace
