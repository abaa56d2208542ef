#include "platform/ui/TreeViewFixture.h"

#include "platform/ui/SentInput.h"

using namespace vcl;

namespace {

// "a" (children "a1" with "a11", and "a2") and "b" (child "b1").
class TreeViewAutoExpandTest : public TreeViewTest {
protected:
    void SetUp() override
    {
        TreeViewTest::SetUp();
        AddSample();
        View->Items()->AddChild(Node("a1"), QStringLiteral("a11"));
        View->Items()->AddChild(Node("b"), QStringLiteral("b1"));
    }
    QStringList ExpandedNodes() const
    {
        QStringList expanded;
        for (TTreeNode* node = View->Items()->GetFirstNode(); node; node = node->GetNext())
            if (node->Expanded())
                expanded << node->Text();
        return expanded;
    }
};

TEST_F(TreeViewAutoExpandTest, SelectingExpandsTheNodeAndCollapsesThePathTheSelectionLeft)
{
    View->SetAutoExpand(true);
    struct Case {
        const char* select;
        QStringList expanded;
    };
    const Case cases[] = {{"a", {"a"}},
                          {"a1", {"a", "a1"}},
                          {"a2", {"a"}},
                          {"a11", {"a", "a1"}},
                          {"b1", {"b"}},
                          {"a", {"a"}}};
    for (const Case& c : cases) {
        View->SetSelected(Node(c.select));
        EXPECT_EQ(ExpandedNodes(), c.expanded) << c.select;
    }
    // The user's click goes the same way.
    // The rows move under the press: "b" stays selected.
    SendClick(Viewport(), OnText(Node("b")));
    EXPECT_EQ(View->Selected(), Node("b"));
    EXPECT_EQ(ExpandedNodes(), QStringList({"b"}));
}

TEST_F(TreeViewAutoExpandTest, WithoutAutoExpandSelectingLeavesTheExpansionAlone)
{
    Node("a")->SetExpanded(true);
    View->SetSelected(Node("a2"));
    View->SetSelected(Node("b"));
    EXPECT_EQ(ExpandedNodes(), QStringList({"a"}));
}

// The selection moves off a node whose row is leaving while the node still lives.
TEST_F(TreeViewAutoExpandTest, DeletingTheSelectedNodeLeavesAutoExpandWorking)
{
    View->SetAutoExpand(true);
    View->SetSelected(Node("a11"));
    Node("a1")->Delete();
    EXPECT_EQ(ExpandedNodes(), QStringList({"a"}));
    View->SetSelected(Node("b"));
    EXPECT_EQ(ExpandedNodes(), QStringList({"b"}));
}

} // namespace
