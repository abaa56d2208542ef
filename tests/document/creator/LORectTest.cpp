/*
 * Checks rectangles and circles: their properties and capabilities, streaming, bounds and
 * resizing, outline, hit testing and change notification. The recurring theme is that bounds,
 * outline and hits follow from rectangle, frame width, angle and rounding, and have to follow
 * changes of these. Several tests therefore ask, change something, and ask again. Most objects
 * have no site; the zoomed-out case places its rectangles on one, because there the painted frame
 * width differs from the stored one.
 */
#include "document/creator/TestShapeObjects.h"

#include "document/draw/UDOUtil.h"
#include "document/objects/ULORect.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

using LORectTest = ShapeObjectFixture;

// The defaults, a frame of 10 and no fill, are the values a new rectangle starts with, so a test
// that passes only the rectangle leaves the rest at its initial state.
std::unique_ptr<TLORect> MakeRect(const vcl::TRect& r, int frame = 10, bool fill = false)
{
    auto rect = std::make_unique<TLORect>(nullptr);
    rect->SetLogRect(r);
    rect->SetFrameWidth(frame);
    rect->SetFillInside(fill);
    return rect;
}

} // namespace

TEST_F(LORectTest, StartsFramedUnfilledUnturnedAndAnswersItsCapabilities)
{
    TLORect rect(nullptr);
    EXPECT_EQ(rect.FrameWidth(), 10);
    EXPECT_FALSE(rect.FillInside());
    EXPECT_EQ(rect.Angle(), 0);
    EXPECT_FALSE(rect.RoundRect());
    EXPECT_FALSE(rect.KeepAspect());
    EXPECT_TRUE(GetCapability<IDOBlend>(&rect));
    EXPECT_TRUE(GetCapability<IDORotate>(&rect));
    EXPECT_TRUE(GetCapability<IDOLogRect>(&rect));
    const vcl::TIntf<IDOFillColor> fill = GetCapability<IDOFillColor>(&rect);
    ASSERT_TRUE(fill);
    EXPECT_EQ(fill->GetFillColor(), rect.FillColor());
    // The interface speaks of "no fill" and the object of "fill inside": the two are opposites, so
    // clearing one sets the other.
    EXPECT_TRUE(fill->GetNoFill());
    fill->SetNoFill(false);
    EXPECT_TRUE(rect.FillInside());
    const vcl::TIntf<IDOLineColor> line = GetCapability<IDOLineColor>(&rect);
    ASSERT_TRUE(line);
    // The pointers are compared, so the interface must hand out the frame's own colour object and
    // not a copy. A change made through it then reaches the rectangle.
    EXPECT_EQ(line->GetColor(), rect.FrameColor());
}

TEST_F(LORectTest, RectanglesAndCirclesReadBackWithEqualProperties)
{
    for (const bool circle : {false, true}) {
        std::unique_ptr<TLORect> rect = circle ? std::make_unique<TLOCircle>(nullptr) : std::make_unique<TLORect>(nullptr);
        rect->SetLogRect({100, 50, 400, 250});
        rect->SetFrameWidth(7);
        rect->FrameColor()->SetColor(0x123456);
        rect->FillColor()->SetKind(TColorSpecKind::cskGradation);
        rect->SetFillInside(true);
        rect->SetAngle(30);
        rect->SetRoundRect(true);
        rect->SetBlendRatio(40);
        const auto read = ReadBack<TLORect>(Written(*rect));
        ASSERT_NE(read, nullptr) << circle;
        // The circle is also read through the base type, so this cast shows that the stream, not
        // the requested type, decides which class is created.
        EXPECT_EQ(dynamic_cast<TLOCircle*>(read.get()) != nullptr, circle);
        EXPECT_EQ(read->LogRect(), rect->LogRect()) << circle;
        EXPECT_EQ(read->FrameWidth(), 7) << circle;
        EXPECT_EQ(read->FrameColor()->Color(), 0x123456) << circle;
        EXPECT_EQ(read->FillColor()->Kind(), TColorSpecKind::cskGradation) << circle;
        EXPECT_TRUE(read->FillInside()) << circle;
        EXPECT_EQ(read->Angle(), 30) << circle;
        EXPECT_TRUE(read->RoundRect()) << circle;
        EXPECT_EQ(read->BlendRatio(), 40) << circle;
        // The centre is the middle of the rectangle, (100 + 400) / 2 and (50 + 250) / 2. It has to
        // be right after reading, because a turned shape is laid out around it.
        EXPECT_EQ(read->Rotator().Center, (vcl::TPoint{250, 150})) << circle;
        // A copy takes the same.
        TLORect copy(nullptr);
        // The target is a plain rectangle even when the source is a circle, so assigning works
        // across the two classes.
        copy.Assign(rect.get());
        EXPECT_EQ(copy.FrameWidth(), 7);
        EXPECT_EQ(copy.Angle(), 30);
        EXPECT_TRUE(copy.RoundRect());
        EXPECT_EQ(copy.LogRect(), rect->LogRect());
    }
}

TEST_F(LORectTest, TheOlderRoundFlagLoadsAsRoundRectAndIsNotWrittenAgain)
{
    auto rect = MakeRect({0, 0, 300, 120});
    rect->SetRoundRect(true);
    QByteArray old = Written(*rect);
    const QByteArray current = Short("RoundRect");
    // Replacing a name that isn't there would change nothing, and the test would then pass without
    // having tried the older form.
    ASSERT_TRUE(old.contains(current));
    // The whole encoded name is exchanged and its value left in place, which turns a current
    // stream into one that uses the older property.
    old.replace(current, Short("Round"));
    const auto read = ReadBack<TLORect>(old);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->RoundRect());
    const QByteArray again = Written(*read);
    EXPECT_TRUE(again.contains(current));
    EXPECT_FALSE(again.contains(Short("Round") + '\x09'));
}

TEST_F(LORectTest, EnclosingBoundsAndResizingFollowTheFrameAndTheAngle)
{
    const struct {
        int angle;
        int frame;
        vcl::TRect bounds;
    } cases[] = {
        {0, 10, {-5, -5, 305, 205}},
        {0, 0, {0, 0, 300, 200}},
        {90, 10, {45, -55, 255, 255}},
    };
    for (const auto& c : cases) {
        auto rect = MakeRect({0, 0, 300, 200}, c.frame);
        rect->SetAngle(c.angle);
        vcl::TRect r;
        // The bounds reach half the frame beyond the rectangle: 5 for a frame of 10, none without
        // a frame. At 90 degrees the 300 x 200 sides swap about the centre (150, 100), giving 50
        // to 250 by -50 to 250, and the 5 is then added outside that.
        rect->GetEncloseBounds(r);
        EXPECT_NEAR(r.Left, c.bounds.Left, 1) << c.angle << "/" << c.frame;
        EXPECT_NEAR(r.Top, c.bounds.Top, 1) << c.angle << "/" << c.frame;
        EXPECT_NEAR(r.Right, c.bounds.Right, 1) << c.angle << "/" << c.frame;
        EXPECT_NEAR(r.Bottom, c.bounds.Bottom, 1) << c.angle << "/" << c.frame;
    }
    auto rect = MakeRect({0, 0, 100, 100});
    // Unturned, the frame is taken off the requested size: 300 - 10 = 290 and 200 - 10 = 190. The
    // rectangle's own left and top stay, not those of the bounds.
    rect->SetEncloseSize(300, 200);
    EXPECT_EQ(rect->LogRect(), (vcl::TRect{0, 0, 290, 190}));
    // Turned, each side scales by the bounds.
    auto turned = MakeRect({0, 0, 300, 200});
    turned->SetAngle(90);
    // The turned bounds were 210 x 310, so this request doubles both, and the 300 x 200 sides
    // become about 600 x 400. The tolerance of 4 allows for rounding in the turned calculation.
    turned->SetEncloseSize(420, 620);
    EXPECT_NEAR(turned->GetWidth(), 600, 4);
    EXPECT_NEAR(turned->GetHeight(), 400, 4);
}

TEST_F(LORectTest, EnclosingBoundsAskedBeforeAChangeFollowIt)
{
    // Each step changes what the bounds depend on after they were asked for: they must be
    // those of a rectangle made afresh in the new state.
    struct TState {
        vcl::TRect rect{0, 0, 300, 200};
        int frame = 10;
        int angle = 0;
        bool round = false;
    };
    const auto freshBounds = [](const TState& s) {
        auto fresh = MakeRect(s.rect, s.frame);
        fresh->SetAngle(s.angle);
        fresh->SetRoundRect(s.round);
        vcl::TRect r;
        fresh->GetEncloseBounds(r);
        return r;
    };
    // The steps build on each other, and their order counts. Rounding comes after turning because
    // on an upright rectangle it would leave the bounds unchanged, and the check for a difference
    // would fail. The lambdas capture nothing, as the plain function pointer requires.
    const struct {
        const char* step;
        void (*apply)(TLORect&, TState&);
    } steps[] = {
        {"moved", [](TLORect& r, TState& s) { r.MoveBy(70, 40); s.rect = {70, 40, 370, 240}; }},
        {"framed wider", [](TLORect& r, TState& s) { r.SetFrameWidth(s.frame = 40); }},
        {"turned", [](TLORect& r, TState& s) { r.SetAngle(s.angle = 30); }},
        {"rounded", [](TLORect& r, TState& s) { r.SetRoundRect(s.round = true); }},
        {"resized", [](TLORect& r, TState& s) { r.SetLogRect(s.rect = {70, 40, 170, 400}); }},
    };
    TState state;
    auto rect = MakeRect(state.rect, state.frame);
    vcl::TRect before;
    // Asked once before the first step, so that a remembered result exists which could wrongly be
    // returned later.
    rect->GetEncloseBounds(before);
    for (const auto& step : steps) {
        // A step changes the object and the recorded state together. The state is what the fresh
        // rectangle for comparison is built from.
        step.apply(*rect, state);
        vcl::TRect after;
        rect->GetEncloseBounds(after);
        // Without this check a step that has no effect on the bounds would pass and prove nothing
        // about remembered values.
        EXPECT_NE(after, before) << step.step;
        EXPECT_EQ(after, freshBounds(state)) << step.step;
        before = after;
    }
}

TEST_F(LORectTest, FittingToItsOwnBoundsOnAZoomedOutSiteLeavesTheRectangleAsItIs)
{
    // However wide the frame is painted there, bounds and resizing take the stored width.
    Site->Scaler()->SetScale(25);
    for (const int frame : {1, 3, 10}) {
        auto* rect = new TLORect(Site);
        rect->SetLogRect({40, 30, 160, 110});
        rect->SetFrameWidth(frame);
        Site->AddObject(rect);
        // Makes sure the zoom really widens the painted frame beyond 3 units. Otherwise the frames
        // of 1 and 3 would be painted as stored, and the test couldn't tell the two widths apart.
        ASSERT_GT(GetVisiblePenWidth(rect, 1), 3);
        // Fitting twice shows a drift that builds up. Odd frame widths don't halve evenly, so
        // measuring and resizing have to round the same way for the size to stay put.
        for (int fit = 0; fit < 2; ++fit) {
            vcl::TRect bounds;
            rect->GetEncloseBounds(bounds);
            rect->SetEncloseSize(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
            EXPECT_EQ(rect->LogRect(), (vcl::TRect{40, 30, 160, 110})) << frame << " fit " << fit;
        }
        delete rect;
    }
}

TEST_F(LORectTest, RoundedCornersHaveADiameterOfAThirdOfTheShorterSide)
{
    auto rect = MakeRect({0, 0, 300, 120});
    rect->SetRoundRect(true);
    // The shorter side is 120, so the diameter is 40 and the radius 20. The first outline point is
    // on the right edge, where the top right corner ends.
    EXPECT_EQ(*rect->GetOutline().GetPointPtr(0), (vcl::TPoint{300, 20}));
    // The outline follows the angle and the rectangle, rebuilt after each change.
    rect->SetAngle(90);
    // About the centre (150, 60) the first point's offset is (150, -40). A turn by 90 degrees
    // makes it (40, 150), which gives (190, 210).
    EXPECT_EQ(*rect->GetOutline().GetPointPtr(0), (vcl::TPoint{190, 210}));
    rect->SetRoundRect(false);
    // Without rounding the outline is back to its four corners, though the angle is still 90.
    EXPECT_EQ(rect->GetOutline().GetCount(), 4);
}

TEST_F(LORectTest, HitsDependOnFrameAndFill)
{
    const struct {
        int frame;
        bool fill;
        bool circle;
        vcl::TPoint p;
        bool hit;
    } cases[] = {
        {10, false, false, {150, 100}, false}, // a framed rectangle is not hit in its middle
        {10, false, false, {2, 100}, true},    // but near its frame
        {10, true, false, {150, 100}, true},
        {0, true, false, {150, 100}, true},
        {0, false, false, {150, 100}, true},   // a frameless one anywhere inside
        {10, true, false, {330, 100}, false},
        {10, true, true, {6, 6}, false},       // outside the ellipse, inside the rectangle
        {10, true, true, {150, 100}, true},
        {10, false, true, {1, 100}, true},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TLORect> rect = c.circle ? std::make_unique<TLOCircle>(nullptr) : std::make_unique<TLORect>(nullptr);
        rect->SetLogRect({0, 0, 300, 200});
        rect->SetFrameWidth(c.frame);
        rect->SetFillInside(c.fill);
        // The last false case, (6, 6), is inside the rectangle, but 0.92 + 0.88 in the ellipse
        // equation is well above 1. (330, 100) is 30 beyond the right edge, too far for a frame
        // that reaches out only 5.
        EXPECT_EQ(rect->HitTest(c.p), c.hit) << c.frame << c.fill << c.circle << " at " << c.p.X << "," << c.p.Y;
    }
}

TEST_F(LORectTest, ChangesAreNotifiedOnlyWhenAValueDiffers)
{
    auto rect = MakeRect({0, 0, 100, 100});
    int changes = 0;
    TListener listener([&](vcl::TObject*, const vcl::TGUID& id) { changes += id == NID_Changed; });
    listener.Attach(&rect->ChangeNotify());
    // These four calls pass the values the rectangle already has, so none of them may notify.
    rect->SetFrameWidth(10);
    rect->SetFillInside(false);
    rect->SetAngle(0);
    rect->SetRoundRect(false);
    EXPECT_EQ(changes, 0);
    rect->SetFrameWidth(12);
    rect->SetAngle(45);
    // The colour is an object of its own, so its change counts only because the rectangle passes
    // it on. Together with frame and angle that makes exactly three, one for each change.
    rect->FillColor()->SetColor(vcl::clRed);
    EXPECT_EQ(changes, 3);
}
