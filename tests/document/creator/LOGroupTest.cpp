/*
 * Checks TDOGroup, a draw object that holds copies of other draw objects and answers for them as
 * one: bounds, moving, scaling, hit tests, painting, outline, streaming and copying. Objects go in
 * as a list with the topmost first and come out of GetMembers with the bottommost first, an order
 * that streaming and Assign have to keep. One test groups and ungroups on the fixture's Site and
 * counts entries in its ActionHistory; the others use MakeGroup, whose groups belong to no site,
 * and compare MemberRects with the expected frames.
 */
#include "document/draw/TestDrawObjects.h"
#include "document/text/TestJANObjects.h"

#include "document/draw/UAction.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/objects/ULOGroup.h"
#include "document/creator/ULOCreator.h"

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using streamtest::Written;

class LOGroupTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first. The registered classes are needed when a group is read
        // back from a stream by its class name.
        DrawSiteFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
    // A group off any site holding a rectangle for each of Rects, in order.
    static std::unique_ptr<TDOGroup> MakeGroup(const std::vector<vcl::TRect>& rects)
    {
        auto group = std::make_unique<TDOGroup>(nullptr);
        // These originals live only until the function returns, so the group must hold copies of
        // its own. The list stores bare pointers to them and is done with before they go.
        std::vector<std::unique_ptr<TTestRect>> sources;
        TDOList list;
        for (const vcl::TRect& r : rects) {
            sources.push_back(std::make_unique<TTestRect>(nullptr));
            sources.back()->SetRect(r);
            sources.back()->SetColor(vcl::clBlue);
            list.Add(sources.back().get());
        }
        // Listed topmost first, as the site lists its selection.
        ReverseObjectList(list);
        group->AddObjects(list);
        return group;
    }
    static std::vector<vcl::TRect> MemberRects(const TDOGroup& group)
    {
        TDOList members;
        group.GetMembers(members);
        std::vector<vcl::TRect> rects;
        for (TDrawObject* member : members)
            rects.push_back(dynamic_cast<TTestRect&>(*member).Rect());
        // The order is that of GetMembers, bottommost first, which for MakeGroup is the order of
        // the rectangles passed in. The cast is to a reference, so a member of another type throws
        // instead of being skipped.
        return rects;
    }
};

TEST_F(LOGroupTest, BoundsAreTheUnionOfTheMembers)
{
    // The union is {0, 0, 300, 150}: the first rectangle gives the left and top edges, the second
    // the right and bottom ones.
    const auto group = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}});
    const vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(group.get());
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->GetLeft(), 0);
    EXPECT_EQ(bounds->GetTop(), 0);
    EXPECT_EQ(bounds->GetWidth(), 300);
    EXPECT_EQ(bounds->GetHeight(), 150);
    EXPECT_FALSE(bounds->KeepAspect());
    // Neither blended nor turned as a whole.
    EXPECT_FALSE(GetCapability<IDOBlend>(group.get()));
    EXPECT_FALSE(GetCapability<IDORotate>(group.get()));
    // Without members the caller's rectangle stays.
    TDOGroup empty(nullptr);
    // Filled with recognisable values, since an empty group has no union to give and must leave
    // its argument as it was.
    vcl::TRect r{1, 2, 3, 4};
    empty.GetEncloseBounds(r);
    EXPECT_EQ(r, (vcl::TRect{1, 2, 3, 4}));
}

TEST_F(LOGroupTest, BoundsSettersMoveAndScaleTheMembers)
{
    struct Case {
        const char* what;
        void (*apply)(IDOBounds&);
        // Setting a size scales about the group's top left corner. Width 300 to 600 doubles every
        // x, so 200 to 300 becomes 400 to 600; height 150 to 300 doubles every y, so 50 to 150
        // becomes 100 to 300. Setting left or top shifts all members by the same amount and keeps
        // their sizes.
        std::vector<vcl::TRect> members;
    };
    const Case cases[] = {
        {"width 600", [](IDOBounds& b) { b.SetWidth(600); }, {{0, 0, 200, 100}, {400, 50, 600, 150}}},
        {"height 300", [](IDOBounds& b) { b.SetHeight(300); }, {{0, 0, 100, 200}, {200, 100, 300, 300}}},
        {"left 50", [](IDOBounds& b) { b.SetLeft(50); }, {{50, 0, 150, 100}, {250, 50, 350, 150}}},
        {"top -20", [](IDOBounds& b) { b.SetTop(-20); }, {{0, -20, 100, 80}, {200, 30, 300, 130}}},
    };
    for (const Case& c : cases) {
        // A new group for each case, as otherwise the changes would add up.
        const auto group = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}});
        c.apply(*GetCapability<IDOBounds>(group.get()));
        EXPECT_EQ(MemberRects(*group), c.members) << c.what;
    }
}

TEST_F(LOGroupTest, OnlyTheMembersAreHit)
{
    // The points (150, 75) and (250, 20) lie inside the group's bounds but in no member, so a test
    // against the bounds alone would wrongly hit them.
    const auto group = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}});
    struct Case {
        vcl::TPoint p;
        bool hit;
    };
    for (const Case& c : {Case{{50, 50}, true}, Case{{250, 140}, true}, Case{{150, 75}, false},
                          Case{{250, 20}, false}, Case{{301, 100}, false}})
        EXPECT_EQ(group->HitTest(c.p), c.hit) << c.p.X << "," << c.p.Y;
}

TEST_F(LOGroupTest, GroupingAndUngroupingKeepStackingAndPositions)
{
    // The rectangles overlap and differ in colour, so a change in stacking can be told from a
    // change in position.
    const std::vector<vcl::TRect> rects{{10, 10, 60, 60}, {30, 30, 80, 80}, {50, 50, 100, 100}};
    const std::vector<vcl::TColor> colours{vcl::clRed, vcl::clLime, vcl::clBlue};
    for (size_t i = 0; i < rects.size(); ++i)
        AddRect(rects[i], colours[i]);
    TDOList selection;
    // The site lists its objects from the bottom up; walking it backwards gives the order with the
    // topmost first that AddObjects takes.
    for (auto it = Site->DrawObjects().rbegin(); it != Site->DrawObjects().rend(); ++it)
        selection.Add(*it);
    auto* group = new TDOGroup(Site);
    group->AddObjects(selection);
    // Frees the originals, which must wait until AddObjects has copied them. Afterwards the group
    // is the only object on the site.
    selection.FreeObjects();
    Site->AddObject(group);
    EXPECT_EQ(MemberRects(*group), rects);
    ASSERT_EQ(Site->DrawObjects().size(), 1u);

    const int actionsBefore = ActionHistory->Count();
    group->Ungroup();
    const std::vector<TDrawObject*> objects = Site->DrawObjects();
    // The group itself stays at the bottom and its three copies are added above it, hence the
    // offset of 1 in the loop.
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], group);
    for (size_t i = 0; i < rects.size(); ++i) {
        auto* copy = dynamic_cast<TTestRect*>(objects[i + 1]);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Rect(), rects[i]);
        EXPECT_EQ(copy->Color(), colours[i]);
        EXPECT_TRUE(copy->Selected());
        EXPECT_EQ(copy->Owner(), Site);
    }
    // Each copy is recorded as an action of its own, so one undo takes back one copy and leaves 4
    // - 1 = 3 objects.
    EXPECT_EQ(ActionHistory->Count(), actionsBefore + 3);
    // The group keeps its members until the editor deletes it.
    EXPECT_EQ(MemberRects(*group), rects);
    // Undoing the last addition takes the topmost copy off the site.
    ActionHistory->Undo();
    EXPECT_EQ(Site->DrawObjects().size(), 3u);
}

TEST_F(LOGroupTest, MembersTravelInsideTheGroupThroughStreams)
{
    // The third rectangle lies within the first, so the members are not sorted by position and a
    // lost order would show.
    const auto group = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}, {20, 30, 40, 50}});
    const auto stream = streamtest::StreamOf(Written(*group));
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(*stream);
    auto* copy = dynamic_cast<TDOGroup*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(MemberRects(*copy), MemberRects(*group));
    TDOList members;
    copy->GetMembers(members);
    for (TDrawObject* member : members) {
        // The members belong to the group that was read, so they are freed with it, and they have
        // no parent of their own.
        EXPECT_EQ(member->Owner(), copy);
        EXPECT_EQ(member->Parent(), nullptr);
    }
}

TEST_F(LOGroupTest, AssignReplacesTheMembersWithCopiesInOrder)
{
    const auto source = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}});
    // The target already has a member, so appending instead of replacing would give three
    // rectangles where two are expected.
    const auto target = MakeGroup({{5, 5, 10, 10}});
    target->Assign(source.get());
    EXPECT_EQ(MemberRects(*target), MemberRects(*source));
    TDOList members;
    target->GetMembers(members);
    for (TDrawObject* member : members)
        EXPECT_EQ(member->Owner(), target.get());
    // The source keeps its own.
    EXPECT_EQ(MemberRects(*source).size(), 2u);
}

TEST_F(LOGroupTest, PaintsItsMembersAtEveryScale)
{
    const vcl::TColor paper = vcl::clYellow;
    for (int dpi : {254, 508}) {
        const auto group = MakeGroup({{0, 0, 100, 100}, {200, 50, 300, 150}});
        // The resolution doubles while the sample points and expected colours stay the same, so
        // the points are in page units and not in device pixels.
        TJANPage page(320, 170, dpi, paper);
        group->DrawTo(page.Canvas());
        const QString where = QStringLiteral("%1 dpi").arg(dpi);
        // Points 5 units inside opposite corners of each member. The mask drops the alpha bits and
        // leaves red, green and blue in that order, so blue reads 0x0000FF.
        for (const vcl::TPoint& p : {vcl::TPoint{5, 5}, vcl::TPoint{95, 95}, vcl::TPoint{205, 55}, vcl::TPoint{295, 145}})
            EXPECT_EQ(page.Pixel(p.X, p.Y) & 0xFFFFFF, 0x0000FFu) << where.toStdString();
        // Between the members, above the second and below the first, the yellow paper must show
        // through.
        for (const vcl::TPoint& p : {vcl::TPoint{150, 75}, vcl::TPoint{250, 20}, vcl::TPoint{50, 120}})
            EXPECT_EQ(page.Pixel(p.X, p.Y) & 0xFFFFFF, 0xFFFF00u) << where.toStdString();
    }
}

TEST_F(LOGroupTest, OutlineIsTheMembersOutlines)
{
    const auto group = MakeGroup({{10, 10, 100, 100}, {200, 50, 300, 150}});
    TJANPage page(320, 170);
    const vcl::TIntf<IDOOutline> outline = GetCapability<IDOOutline>(group.get());
    ASSERT_TRUE(outline);
    outline->DrawOutline(page.Canvas());
    // The first two points lie on the left edges of the members. The point (50, 50) is inside the
    // first one and must stay light, as an outline is not filled.
    EXPECT_TRUE(page.IsDark(10, 50));
    EXPECT_TRUE(page.IsDark(200, 100));
    EXPECT_FALSE(page.IsDark(50, 50));
    EXPECT_FALSE(page.IsDark(150, 75));
}

TEST_F(LOGroupTest, AComponentThatIsNoDrawObjectStopsResizingOnly)
{
    const auto group = MakeGroup({{0, 0, 100, 100}});
    // Owned by the group and freed with it, but not a draw object, so it cannot be scaled.
    new vcl::TComponent(group.get());
    EXPECT_THROW(group->SetEncloseSize(50, 50), vcl::EInvalidOperation);
    // The refusal comes before anything is changed: the rectangle was added ahead of the foreign
    // component and still has its old size. Moving and hit testing pass over that component.
    EXPECT_EQ(MemberRects(*group), (std::vector<vcl::TRect>{{0, 0, 100, 100}}));
    group->MoveBy(10, 0);
    EXPECT_EQ(MemberRects(*group), (std::vector<vcl::TRect>{{10, 0, 110, 100}}));
    EXPECT_TRUE(group->HitTest({50, 50}));
}

} // namespace
