#include "platform/ui/TreeViewFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/ImageList.h"

#include <QLineEdit>

using namespace vcl;

namespace {

TEST_F(TreeViewTest, NodesWalkInListingOrderWithTheirLevelsAndIndexes)
{
    AddSample();
    View->Items()->AddChildFirst(Node("a"), QStringLiteral("a0"));
    View->Items()->Insert(Node("b"), QStringLiteral("ab"));
    View->Items()->Add(Node("a1"), QStringLiteral("a3"));
    struct Case {
        const char* text;
        int level, index, absolute;
    };
    const Case cases[] = {{"a", 0, 0, 0}, {"a0", 1, 0, 1}, {"a1", 1, 1, 2}, {"a2", 1, 2, 3}, {"a3", 1, 3, 4}, {"ab", 0, 1, 5}, {"b", 0, 2, 6}};
    int count = 0;
    for (TTreeNode* node = View->Items()->GetFirstNode(); node; node = node->GetNext(), ++count) {
        ASSERT_LT(count, 7);
        const Case& c = cases[count];
        EXPECT_EQ(node->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(node->Level(), c.level) << c.text;
        EXPECT_EQ(node->Index(), c.index) << c.text;
        EXPECT_EQ(node->AbsoluteIndex(), c.absolute) << c.text;
    }
    EXPECT_EQ(count, 7);
    EXPECT_EQ(View->Items()->Count(), 7);
    EXPECT_EQ(Node("a2")->GetPrevSibling(), Node("a1"));
    EXPECT_EQ(Node("a3")->GetNextSibling(), nullptr);
    EXPECT_EQ(Node("a")->GetLastChild(), Node("a3"));
    EXPECT_TRUE(Node("a")->HasChildren());
}

TEST_F(TreeViewTest, ExpandingAsksFirstAndMayFillTheChildrenOrRefuse)
{
    TTreeNode* lazy = View->Items()->AddChild(nullptr, QStringLiteral("lazy"));
    TTreeNode* refused = View->Items()->AddChild(nullptr, QStringLiteral("refused"));
    TTreeNode* empty = View->Items()->AddChild(nullptr, QStringLiteral("empty"));
    for (TTreeNode* node : {lazy, refused, empty})
        node->SetHasChildren(true);
    EXPECT_EQ(lazy->Count(), 0);
    View->OnExpanding = [&](TObject*, TTreeNode* node, bool& allow) {
        Reports << "expanding " + node->Text();
        if (node == lazy && node->Count() == 0)
            View->Items()->AddChild(node, QStringLiteral("child"));
        allow = node != refused;
    };
    View->OnExpanded = [&](TObject*, TTreeNode* node) { Reports << "expanded " + node->Text(); };
    bool allowCollapse = true;
    View->OnCollapsing = [&](TObject*, TTreeNode* node, bool& allow) {
        Reports << "collapsing " + node->Text();
        allow = allowCollapse;
    };
    View->OnCollapsed = [&](TObject*, TTreeNode* node) { Reports << "collapsed " + node->Text(); };

    // The user's click on the button and the code's expansion go the same way.
    SendClick(Viewport(), OnButton(lazy));
    EXPECT_TRUE(lazy->Expanded());
    EXPECT_EQ(lazy->Count(), 1);
    SendClick(Viewport(), OnButton(refused));
    EXPECT_FALSE(refused->Expanded());
    empty->SetExpanded(true);
    EXPECT_FALSE(empty->Expanded()) << "nothing to show";
    allowCollapse = false;
    lazy->SetExpanded(false);
    SendClick(Viewport(), OnButton(lazy));
    EXPECT_TRUE(lazy->Expanded()) << "collapsing was refused";
    allowCollapse = true;
    SendClick(Viewport(), OnButton(lazy));
    EXPECT_FALSE(lazy->Expanded());
    EXPECT_EQ(Reports, QStringList({"expanding lazy", "expanded lazy", "expanding refused", "expanding empty",
                                    "collapsing lazy", "collapsing lazy", "collapsing lazy", "collapsed lazy"}));
}

TEST_F(TreeViewTest, ARefusedChangeLeavesTheSelectionWhereItWas)
{
    AddSample();
    bool allow = true;
    View->OnChanging = [&](TObject*, TTreeNode* node, bool& allowChange) {
        Reports << "changing " + node->Text();
        allowChange = allow;
    };
    View->OnChange = [&](TObject*, TTreeNode* node) { Reports << "change " + node->Text(); };
    View->SetSelected(Node("a"));
    EXPECT_EQ(View->Selected(), Node("a"));
    allow = false;
    SendClick(Viewport(), OnText(Node("b")));
    View->SetSelected(Node("b"));
    EXPECT_EQ(View->Selected(), Node("a"));
    EXPECT_EQ(SelectedRows(), QList<int>({0})) << "a refused press selects nothing";
    allow = true;
    SendClick(Viewport(), OnText(Node("b")));
    EXPECT_EQ(View->Selected(), Node("b"));
    EXPECT_TRUE(Node("b")->Selected());
    EXPECT_EQ(Reports, QStringList({"changing a", "change a", "changing b", "changing b", "changing b", "change b"}));
}

TEST_F(TreeViewTest, TheMouseReachesTheTreeBeforeTheWidgetSelects)
{
    AddSample();
    View->SetSelected(Node("a"));
    View->OnMouseDown = [&](TObject*, TMouseButton button, TShiftState, int x, int y) {
        EXPECT_EQ(button, TMouseButton::mbLeft);
        Reports << "down at " + View->GetNodeAt(x, y)->Text() + " with " + View->Selected()->Text() + " selected";
    };
    View->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) { Reports << "up at " + View->GetNodeAt(x, y)->Text(); };
    SendClick(Viewport(), OnText(Node("b")));
    EXPECT_EQ(Reports, QStringList({"down at b with a selected", "up at b"}));
}

TEST_F(TreeViewTest, EditingAsksFirstAndTheEditedTextBecomesTheNodes)
{
    AddSample();
    bool allow = true;
    View->OnEditing = [&](TObject*, TTreeNode*, bool& allowEdit) { allowEdit = allow; };
    View->OnEdited = [&](TObject*, TTreeNode* node, QString& text) {
        Reports << node->Text() + " -> " + text;
        text = text.toUpper();
    };
    TTreeNode* b = Node("b");
    ASSERT_TRUE(b->EditText());
    EXPECT_TRUE(View->IsEditing());
    auto* editor = View->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("renamed"));
    SendKey(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits by a queued call
    EXPECT_FALSE(View->IsEditing());
    EXPECT_EQ(b->Text(), QStringLiteral("RENAMED"));
    EXPECT_EQ(Reports, QStringList({"b -> renamed"}));

    allow = false;
    EXPECT_FALSE(Node("a")->EditText());
    allow = true;
    View->SetReadOnly(true);
    EXPECT_FALSE(Node("a")->EditText());
    EXPECT_FALSE(View->IsEditing());
}

TEST_F(TreeViewTest, DeletionReportsTheChildrenFirstAndForgetsTheMarks)
{
    AddSample();
    View->OnDeletion = [&](TObject*, TTreeNode* node) { Reports << node->Text() + " under " + (node->Parent() ? node->Parent()->Text() : "-"); };
    View->SetSelected(Node("a2"));
    View->SetDropTarget(Node("a1"));
    Node("a")->Delete();
    EXPECT_EQ(Reports, QStringList({"a1 under a", "a2 under a", "a under -"}));
    EXPECT_EQ(View->Items()->Count(), 1);
    EXPECT_EQ(View->DropTarget(), nullptr);
    EXPECT_NE(View->Selected(), Node("a2"));
    Reports.clear();
    View->Items()->Clear();
    EXPECT_EQ(Reports, QStringList({"b under -"}));
    EXPECT_EQ(View->Items()->Count(), 0);
}

TEST_F(TreeViewTest, SortingKeepsExpansionsAndTheSelectionAndReportsNothing)
{
    TTreeNode* root = View->Items()->AddChild(nullptr, QStringLiteral("root"));
    for (const char* text : {"c", "a", "b"})
        View->Items()->AddChild(root, QString::fromLatin1(text));
    View->Items()->AddChild(Node("c"), QStringLiteral("c1"));
    root->SetExpanded(true);
    Node("c")->SetExpanded(true);
    View->SetSelected(Node("c1"));
    View->OnChanging = [&](TObject*, TTreeNode*, bool&) { Reports << "changing"; };
    View->OnChange = [&](TObject*, TTreeNode*) { Reports << "change"; };
    View->OnExpanding = [&](TObject*, TTreeNode*, bool&) { Reports << "expanding"; };
    root->CustomSort([](TTreeNode* a, TTreeNode* b) { return QString::compare(a->Text(), b->Text()); });
    QStringList order;
    for (int i = 0; i < root->Count(); ++i)
        order << root->Item(i)->Text();
    EXPECT_EQ(order, QStringList({"a", "b", "c"}));
    EXPECT_TRUE(Node("c")->Expanded());
    EXPECT_TRUE(root->Expanded());
    EXPECT_EQ(View->Selected(), Node("c1"));
    EXPECT_TRUE(Reports.isEmpty()) << Reports.join(", ").toStdString();
}

TEST_F(TreeViewTest, HitTestsNameThePartsOfANode)
{
    TImageList images(nullptr);
    images.SetSize(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    images.AddImage(red);
    View->SetImages(&images);
    AddSample();
    Node("a")->SetImageIndex(0);
    const TRect label = Node("a")->DisplayRect(true);
    const int middle = (label.Top + label.Bottom) / 2;
    const QPoint button = Viewport()->mapTo(View.get(), OnButton(Node("a")));
    struct Case {
        QPoint p;
        THitTests expected;
    };
    const Case cases[] = {
        {QPoint(label.Left + 2, middle), THitTests{THitTest::htOnLabel, THitTest::htOnItem}},
        {QPoint(label.Left - 10, middle), THitTests{THitTest::htOnIcon, THitTest::htOnItem}},
        {QPoint(label.Right + 20, middle), THitTests{THitTest::htOnRight}},
        {button, THitTests{THitTest::htOnButton}},
        {QPoint(label.Left, 350), THitTests{THitTest::htNowhere}},
        {QPoint(label.Left, -5), THitTests{THitTest::htAbove}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(View->GetHitTestInfoAt(c.p.x(), c.p.y()) == c.expected) << c.p.x() << "," << c.p.y();
    EXPECT_EQ(View->GetNodeAt(label.Left + 2, middle), Node("a"));
}

TEST_F(TreeViewTest, PicturesOverlaysAndMarksAreDrawn)
{
    TImageList images(nullptr);
    images.SetSize(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage corner(16, 16, QImage::Format_ARGB32);
    corner.fill(Qt::transparent);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            corner.setPixel(x, 12 + y, qRgb(0, 0, 255));
    images.AddImage(red);
    images.AddImage(corner);
    ASSERT_TRUE(images.Overlay(1, 0));
    View->SetImages(&images);
    TTreeNode* plain = View->Items()->AddChild(nullptr, QStringLiteral("plain"));
    TTreeNode* linked = View->Items()->AddChild(nullptr, QStringLiteral("linked"));
    TTreeNode* cut = View->Items()->AddChild(nullptr, QStringLiteral("cut"));
    TTreeNode* target = View->Items()->AddChild(nullptr, QStringLiteral("target"));
    for (TTreeNode* node : {plain, linked, cut, target})
        node->SetImageIndex(0);
    linked->SetOverlayIndex(0);
    cut->SetCut(true);
    View->SetSelected(plain);
    View->SetHideSelection(false);
    target->SetDropTarget(true);
    const QImage shot = Viewport()->grab().toImage();
    // The picture's left edge is the first reddish pixel of the row's middle line.
    const auto iconColor = [&](const TTreeNode* node, int dx, int dy) {
        const TRect row = node->DisplayRect(false);
        const int middle = Viewport()->mapFrom(View.get(), QPoint(0, (row.Top + row.Bottom) / 2)).y();
        int left = 0;
        while (left < shot.width() && !(QColor(shot.pixel(left, middle)).red() > 200 && QColor(shot.pixel(left, middle)).blue() < 160))
            ++left;
        return QColor(shot.pixel(left + dx, middle - 8 + dy));
    };
    EXPECT_EQ(iconColor(plain, 8, 8), QColor(Qt::red));
    EXPECT_EQ(iconColor(linked, 8, 8), QColor(Qt::red));
    EXPECT_EQ(iconColor(linked, 1, 14), QColor(Qt::blue)) << "the overlay's corner";
    const QColor faded = iconColor(cut, 8, 8);
    EXPECT_GT(faded.green(), 60) << "a cut picture shows what lies below";
    EXPECT_GT(faded.red(), 200);
    // The drop target looks selected; the selected node looks plain meanwhile.
    const QColor highlight = View->findChild<QTreeWidget*>()->palette().color(QPalette::Active, QPalette::Highlight);
    const auto background = [&](const TTreeNode* node) {
        const TRect r = node->DisplayRect(false);
        const QPoint p = Viewport()->mapFrom(View.get(), QPoint(r.Right - 5, (r.Top + r.Bottom) / 2));
        return QColor(shot.pixel(p));
    };
    EXPECT_EQ(background(target), highlight);
    EXPECT_NE(background(plain), highlight);
}

TEST_F(TreeViewTest, KeptSelectionsShowWhileTheTreeHasNoFocus)
{
    const auto* tree = View->findChild<QTreeWidget*>();
    const auto inactive = [tree] { return tree->palette().color(QPalette::Inactive, QPalette::Highlight); };
    EXPECT_NE(inactive(), tree->palette().color(QPalette::Active, QPalette::Highlight));
    View->SetHideSelection(false);
    EXPECT_EQ(inactive(), tree->palette().color(QPalette::Active, QPalette::Highlight));
}

} // namespace
