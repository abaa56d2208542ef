/*
 * Checks the rectangle object that stores its position in logical units: its setters, change
 * notices, hit test, capabilities, streaming and assignment. Many tests use an object without
 * owner or site, since the logical rectangle needs neither; those about pixel bounds and scale put
 * the object on Site. Change notices are counted through one shared helper, which listens only
 * while a given edit runs.
 */
#include "document/draw/TestDrawObjects.h"
#include "document/objects/TestLabelObjects.h"

#include "document/objects/ULORectBase.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

class LORectBaseTest : public DrawSiteFixture {
protected:
    void SetUp() override
    {
        DrawSiteFixture::SetUp();
        // Reading a stream creates objects by class name, so the class must be registered before
        // ReadComponent. TearDown takes it out again because the registry is not part of the
        // fixture.
        vcl::RegisterClass(TTestLORect::StaticClassInfo());
    }
    void TearDown() override
    {
        vcl::UnRegisterClass(TTestLORect::StaticClassInfo());
        DrawSiteFixture::TearDown();
    }
    // The number of changes Obj announces while Edit runs.
    static int ChangesDuring(TDrawObject* obj, const std::function<void()>& edit)
    {
        int changes = 0;
        // The comparison adds 1 for a change notice and 0 for other notices. The listener is a
        // local, so it hears nothing after the edit.
        TListener listener([&](vcl::TObject*, const vcl::TGUID& id) { changes += id == NID_Changed; });
        listener.Attach(&obj->ChangeNotify());
        edit();
        return changes;
    }
};

// One row of the geometry table: an edit applied to a fresh object at {100, 100, 300, 200} and the
// rectangle it must leave.
struct TGeometryCase {
    const char* Name;
    std::function<void(TLORectBase&)> Edit;
    vcl::TRect Expected;
};

TEST_F(LORectBaseTest, PublishesTheLogicalGeometryInPlaceOfThePixelBounds)
{
    // The same names in the same order as the label object's, the geometry stored now.
    const auto& own = TLORectBase::StaticClassInfo().Properties();
    const auto& inherited = TLabelObject::StaticClassInfo().Properties();
    ASSERT_EQ(own.size(), inherited.size());
    for (size_t i = 0; i < own.size(); ++i)
        EXPECT_EQ(own[i]->Name, inherited[i]->Name) << i;
    TTestLORect obj(nullptr);
    for (const char* name : {"Left", "Top", "Width", "Height"})
        EXPECT_TRUE(TLORectBase::StaticClassInfo().FindProperty(QString::fromLatin1(name))->IsStored(obj)) << name;
}

TEST_F(LORectBaseTest, GeometrySettersKeepTheRectangleNormalised)
{
    // The start is 200 wide and 100 high. A negative size goes to the other side of the fixed
    // edge: SetWidth(-50) puts the right edge at 100 - 50 = 50, and the edges are swapped to
    // 50..100. SetLeft and SetTop move the object and keep its size: SetTop(-30) gives a bottom of
    // -30 + 100 = 70.
    const TGeometryCase cases[] = {
        {"SetWidth(-50)", [](TLORectBase& o) { o.SetWidth(-50); }, {50, 100, 100, 200}},
        {"SetHeight(-20)", [](TLORectBase& o) { o.SetHeight(-20); }, {100, 80, 300, 100}},
        {"SetWidth(10)", [](TLORectBase& o) { o.SetWidth(10); }, {100, 100, 110, 200}},
        {"SetLeft(0)", [](TLORectBase& o) { o.SetLeft(0); }, {0, 100, 200, 200}},
        {"SetTop(-30)", [](TLORectBase& o) { o.SetTop(-30); }, {100, -30, 300, 70}},
        {"MoveBy(5, -5)", [](TLORectBase& o) { o.MoveBy(5, -5); }, {105, 95, 305, 195}},
        {"SetLogRect reversed", [](TLORectBase& o) { o.SetLogRect({20, 40, 10, 30}); }, {10, 30, 20, 40}},
        {"SetEncloseSize", [](TLORectBase& o) { o.SetEncloseSize(7, 9); }, {100, 100, 107, 109}},
    };
    for (const TGeometryCase& c : cases) {
        TTestLORect obj(nullptr);
        obj.SetLogRect({100, 100, 300, 200});
        c.Edit(obj);
        EXPECT_EQ(obj.LogRect(), c.Expected) << c.Name;
        // The size is the plain difference of the edges, with no extra unit for the last one.
        EXPECT_EQ(obj.GetWidth(), c.Expected.Right - c.Expected.Left) << c.Name;
        EXPECT_EQ(obj.GetHeight(), c.Expected.Bottom - c.Expected.Top) << c.Name;
    }
    TTestLORect fresh(nullptr);
    EXPECT_EQ(fresh.LogRect(), (vcl::TRect{0, 0, 0, 0}));
}

TEST_F(LORectBaseTest, EveryRealChangeNotifiesOnceAndMovesTheBounds)
{
    auto* obj = new TTestLORect(Site);
    Site->AddObject(obj);
    // Four edges move, yet setting the rectangle as a whole announces a single change.
    EXPECT_EQ(ChangesDuring(obj, [&] { obj->SetLogRect({10, 20, 60, 50}); }), 1);
    vcl::TRect expected = Site->LogRectToDev({10, 20, 60, 50});
    // The pixel bounds reach one pixel further right and down than the converted logical
    // rectangle.
    expected.Right += 1;
    expected.Bottom += 1;
    EXPECT_EQ(obj->BoundsRect(), expected);
    // These three edits ask for what is already there: left is 10, the width is 60 - 10 = 50, and
    // the move is zero. None may announce a change.
    EXPECT_EQ(ChangesDuring(obj, [&] { obj->SetLeft(10); }), 0);
    EXPECT_EQ(ChangesDuring(obj, [&] { obj->SetWidth(50); }), 0);
    EXPECT_EQ(ChangesDuring(obj, [&] { obj->MoveBy(0, 0); }), 0);
    // A move along both axes announces two changes, unlike SetLogRect. The corner goes from (10,
    // 20) to (13, 24).
    EXPECT_EQ(ChangesDuring(obj, [&] { obj->MoveBy(3, 4); }), 2);
    EXPECT_EQ(obj->Left(), Site->LogToDev({13, 24}).X);
    EXPECT_EQ(obj->Top(), Site->LogToDev({13, 24}).Y);
}

TEST_F(LORectBaseTest, HitTestExcludesTheRightAndBottomEdges)
{
    TTestLORect obj(nullptr);
    // Columns 10 to 19 and rows 10 to 29 count as inside; 20 and 30 are the first values outside.
    obj.SetLogRect({10, 10, 20, 30});
    EXPECT_TRUE(obj.HitTest({10, 10}));
    EXPECT_TRUE(obj.HitTest({19, 29}));
    EXPECT_FALSE(obj.HitTest({20, 15}));
    EXPECT_FALSE(obj.HitTest({15, 30}));
    EXPECT_FALSE(obj.HitTest({9, 15}));
}

TEST_F(LORectBaseTest, AnswersTheRectangleCapabilitiesAndOnlyBlendingDescendantsBlend)
{
    TPlainLORect plain(nullptr);
    plain.SetLogRect({1, 2, 31, 42});
    // These references are declared after plain, so they are released before it is destroyed.
    vcl::TIntf<IDOLogRect> logRect = GetCapability<IDOLogRect>(&plain);
    vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(&plain);
    vcl::TIntf<IDOBounds> bounds = GetCapability<IDOBounds>(&plain);
    vcl::TIntf<IDOOutline> outline = GetCapability<IDOOutline>(&plain);
    ASSERT_TRUE(logRect && enclose && bounds && outline);
    vcl::TRect r;
    logRect->GetLogRect(r);
    EXPECT_EQ(r, (vcl::TRect{1, 2, 31, 42}));
    enclose->GetEncloseBounds(r);
    EXPECT_EQ(r, (vcl::TRect{1, 2, 31, 42}));
    EXPECT_EQ(bounds->GetWidth(), 30);
    EXPECT_EQ(bounds->GetHeight(), 40);
    EXPECT_FALSE(bounds->KeepAspect());
    // Edits through an interface reach the object itself. SetLeft(5) shifts 1..31 to 5..35 with
    // the width kept at 30, and the MoveBy below adds 1 to all four edges.
    bounds->SetLeft(5);
    EXPECT_EQ(plain.LogRect(), (vcl::TRect{5, 2, 35, 42}));
    enclose->MoveBy(1, 1);
    EXPECT_EQ(plain.LogRect(), (vcl::TRect{6, 3, 36, 43}));
    EXPECT_FALSE(GetCapability<IDOBlend>(&plain));
    EXPECT_FALSE(GetCapability<IDORotate>(&plain));
    EXPECT_FALSE(GetCapability<IDOLine>(&plain));
    EXPECT_FALSE(plain.NeedsBlend());

    TTestLORect blending(nullptr);
    EXPECT_TRUE(GetCapability<IDOBlend>(&blending));
    EXPECT_TRUE(GetCapability<IDOBounds>(&blending));
}

TEST_F(LORectBaseTest, StreamKeepsTheLogicalGeometryWhateverTheScale)
{
    auto* obj = new TTestLORect(Site);
    obj->SetLogRect({12, 34, 112, 84});
    Site->AddObject(obj);
    // Scaling after the object is on the site parts its pixel size from its logical size of 100 by
    // 50. The assertion below makes sure they differ, as otherwise a stream that held pixels could
    // pass.
    Site->Scaler()->SetScale(250);
    ASSERT_NE(obj->Width(), 100); // the control bounds are pixels now

    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, *obj);
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* copy = dynamic_cast<TTestLORect*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->LogRect(), (vcl::TRect{12, 34, 112, 84}));
}

TEST_F(LORectBaseTest, AssignCopiesTheLabelSettingsThenTheRectangle)
{
    TTestLORect source(nullptr);
    source.SetLogRect({5, 6, 25, 36});
    source.SetDontPrint(true);
    // The blend ratio and shade differ from the 100 and false of a fresh object, so the copy
    // cannot match by default.
    source.SetBlendRatio(55);
    source.SetBlendShade(true);
    source.SetMovable(false);
    source.SetSelectable(false);
    source.SetTag(7);
    source.SetCursor(vcl::crSizeAll);
    source.SetEnabled(false);
    source.SetHint(QStringLiteral("ヒント"));
    vcl::TPopupMenu menu(nullptr);
    source.SetPopupMenu(&menu);

    TTestLORect target(nullptr);
    // Many settings change, but the whole assignment announces only one change.
    EXPECT_EQ(ChangesDuring(&target, [&] { target.Assign(&source); }), 1);
    EXPECT_EQ(target.LogRect(), source.LogRect());
    // The target notes its blend ratio when its rectangle is set; 55 instead of the initial 100
    // shows that the settings were already copied.
    EXPECT_EQ(target.BlendRatioAtSetLogRect, 55); // the rectangle came last
    EXPECT_TRUE(target.DontPrint());
    EXPECT_TRUE(target.BlendShade());
    EXPECT_FALSE(target.Movable());
    EXPECT_FALSE(target.Selectable());
    EXPECT_EQ(target.Tag(), 7);
    EXPECT_EQ(target.Cursor(), vcl::crSizeAll);
    EXPECT_FALSE(target.Enabled());
    EXPECT_EQ(target.Hint(), QStringLiteral("ヒント"));
    // Source and target share the one menu; the assignment copies the reference and not the menu.
    EXPECT_EQ(target.PopupMenu(), &menu);
}

} // namespace
