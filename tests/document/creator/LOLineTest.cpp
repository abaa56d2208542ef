/*
 * Checks straight, curved and decorated lines through their public interface: geometry, streaming,
 * resizing, hit testing and the decorated line's rendered picture. Small helpers build an object
 * without a site and turn the out-parameter getters into values, so a case fits in one comparison.
 * Endpoints are the primary state here: angle, bounds and centre are checked as results of them.
 * Streaming cases write an object to bytes, sometimes alter those bytes, and read a second object
 * from them.
 */
#include "document/creator/TestShapeObjects.h"

#include "document/objects/ULODecoLine.h"
#include "document/objects/ULOLine.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

using LOLineTest = ShapeObjectFixture;

// Works for a class that takes a null site and has the line setters, so curves and decorated lines
// share it. The default width of 10 equals the width a new object starts with.
template <class T = TLOLine>
std::unique_ptr<T> MakeLine(const vcl::TPoint& start, const vcl::TPoint& end, int width = 10)
{
    auto line = std::make_unique<T>(nullptr);
    line->SetStartPoint(start);
    line->SetEndPoint(end);
    line->SetLineWidth(width);
    return line;
}

vcl::TPoint StartOf(TLOLine& line)
{
    vcl::TPoint p;
    line.GetStartPoint(p);
    return p;
}

vcl::TPoint EndOf(TLOLine& line)
{
    vcl::TPoint p;
    line.GetEndPoint(p);
    return p;
}

// A 24-bit pattern of Width x Height pixels.
std::unique_ptr<TSafetyBitmap> Pattern(int width, int height)
{
    auto pattern = std::make_unique<TSafetyBitmap>();
    // Format and size come before painting, because the fill needs pixels to land on. The right
    // and bottom of the filled rectangle are exclusive, so {0, 0, width, height} covers the whole
    // bitmap.
    pattern->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    pattern->SetSize(width, height);
    pattern->Canvas()->Brush()->SetColor(vcl::clRed);
    pattern->Canvas()->FillRect({0, 0, width, height});
    return pattern;
}

} // namespace

TEST_F(LOLineTest, StartsAtTheOriginAndAnswersItsCapabilities)
{
    TLOCurve curve(nullptr);
    EXPECT_EQ(StartOf(curve), (vcl::TPoint{0, 0}));
    EXPECT_EQ(EndOf(curve), (vcl::TPoint{0, 0}));
    EXPECT_EQ(curve.LineWidth(), 10);
    EXPECT_EQ(curve.Bulge(), 30);
    for (const vcl::TGUID& iid : {IDOBlend::IID, IDORotate::IID, IDOLine::IID, IDOLogRect::IID, IDOLineColor::IID,
                                  IDOOutline::IID, IDOEncloseBounds::IID, IDOCurve::IID}) {
        void* out = nullptr;
        EXPECT_TRUE(curve.GetInterface(iid, &out));
    }
    // A plain line must refuse the curve interface, since that answer is what tells the two apart
    // for code that asks by capability.
    TLOLine line(nullptr);
    void* out = nullptr;
    EXPECT_FALSE(line.GetInterface(IDOCurve::IID, &out));
}

// Y grows downwards, so an end below and to the right gives a positive angle. Results lie between
// -180 and 180, with a leftward line giving 180. The last case is 179.4 degrees and comes out as
// 179.
TEST_F(LOLineTest, TheAngleFollowsTheEndpointsAndTurnsThemAboutTheMidpoint)
{
    const struct {
        vcl::TPoint start, end;
        int angle;
    } cases[] = {
        {{0, 0}, {100, 100}, 45},
        {{100, 0}, {0, 0}, 180},
        {{0, 0}, {0, -100}, -90},
        {{0, 0}, {100, 0}, 0},
        {{0, 0}, {-100, 1}, 179},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeLine(c.start, c.end)->Angle(), c.angle) << c.end.X << "," << c.end.Y;
    auto line = MakeLine({0, 0}, {100, 100});
    EXPECT_EQ(line->RotationCentre(), (vcl::TPoint{50, 50}));
    // Going from 45 to 135 turns the line by 90 degrees about (50, 50). The start's offset (-50,
    // -50) becomes (50, -50), which gives (100, 0), and the end lands on (0, 100).
    line->SetAngle(135);
    EXPECT_EQ(StartOf(*line), (vcl::TPoint{100, 0}));
    EXPECT_EQ(EndOf(*line), (vcl::TPoint{0, 100}));
    EXPECT_EQ(line->Angle(), 135);
    vcl::TRect r;
    // The rectangle is in normal order, left before right, although the start now lies to the
    // right of the end.
    line->GetLogRect(r);
    EXPECT_EQ(r, (vcl::TRect{0, 0, 100, 100}));
}

TEST_F(LOLineTest, LinesCurvesAndDecoratedLinesReadBackWithEqualProperties)
{
    auto line = MakeLine({10, 20}, {300, -40}, 7);
    line->LineColor()->SetColor(0x123456);
    line->SetDontPrint(true);
    const auto readLine = ReadBack<TLOLine>(Written(*line));
    ASSERT_NE(readLine, nullptr);
    EXPECT_EQ(StartOf(*readLine), (vcl::TPoint{10, 20}));
    EXPECT_EQ(EndOf(*readLine), (vcl::TPoint{300, -40}));
    EXPECT_EQ(readLine->LineWidth(), 7);
    EXPECT_EQ(readLine->LineColor()->Color(), 0x123456);
    EXPECT_TRUE(readLine->DontPrint());
    // X is the plain mean of 10 and 300. In Y the mean of 20 and -40 would be -10, while the
    // centre answered is -9, so this value can't be rederived from the endpoints alone.
    EXPECT_EQ(readLine->RotationCentre(), (vcl::TPoint{155, -9}));
    // The angle follows from the endpoints, so writing it as well would store the same fact twice.
    EXPECT_FALSE(Written(*line).contains(Short("Angle")));

    auto curve = MakeLine<TLOCurve>({0, 0}, {400, 0});
    // A negative bulge bends to the other side, so its sign has to survive the stream.
    curve->SetBulge(-120);
    const auto readCurve = ReadBack<TLOCurve>(Written(*curve));
    ASSERT_NE(readCurve, nullptr);
    EXPECT_EQ(readCurve->Bulge(), -120);
    EXPECT_EQ(EndOf(*readCurve), (vcl::TPoint{400, 0}));

    auto deco = MakeLine<TLODecoLine>({0, 0}, {600, 0}, 40);
    // The temporary bitmap is destroyed at the end of this statement. The image is written and
    // measured afterwards, so it can't rely on that bitmap staying alive.
    deco->Image()->SetGraphic(Pattern(120, 40).get());
    const auto readDeco = ReadBack<TLODecoLine>(Written(*deco));
    ASSERT_NE(readDeco, nullptr);
    EXPECT_EQ(readDeco->Image()->Width(), 120);
    EXPECT_EQ(readDeco->Image()->Height(), 40);
    EXPECT_EQ(readDeco->LineWidth(), 40);
}

TEST_F(LOLineTest, AnAngleInAStreamLeavesTheEndpointsAsStored)
{
    auto line = MakeLine({0, 0}, {100, 0});
    QByteArray bytes = Written(*line);
    const qsizetype at = bytes.indexOf(Short("LineWidth"));
    // A failed search gives -1, and inserting at a wrong place would spoil the stream instead of
    // adding a property.
    ASSERT_GT(at, 0);
    // The property goes in just before another property's name, so the neighbouring entries stay
    // whole. Were the angle applied on reading, the line would turn about (50, 0) and end up from
    // (50, -50) to (50, 50).
    bytes.insert(at, Short("Angle") + QByteArray("\x02\x5A", 2)); // Angle = 90 as an 8-bit integer
    const auto read = ReadBack<TLOLine>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(StartOf(*read), (vcl::TPoint{0, 0}));
    EXPECT_EQ(EndOf(*read), (vcl::TPoint{100, 0}));
}

TEST_F(LOLineTest, ResizingKeepsTheLeftAndTopEndpoint)
{
    const struct {
        vcl::TPoint start, end;
        int w, h;
        vcl::TPoint newStart, newEnd;
    } cases[] = {
        {{0, 0}, {100, 0}, 210, 10, {0, 0}, {200, 0}},
        {{100, 0}, {0, 0}, 210, 10, {200, 0}, {0, 0}},
        {{0, 0}, {100, 100}, 110, 60, {0, 0}, {100, 50}},
        {{0, 100}, {100, 0}, 60, 210, {0, 200}, {50, 0}},
    };
    for (const auto& c : cases) {
        auto line = MakeLine(c.start, c.end);
        // The requested size includes the band, 10 wide here, so 210 x 10 leaves 200 x 0 for the
        // endpoints and 60 x 210 leaves 50 x 200. The smaller X and Y stay put, and whichever
        // endpoint lies on the far side moves.
        line->SetEncloseSize(c.w, c.h);
        EXPECT_EQ(StartOf(*line), c.newStart) << c.w << "x" << c.h;
        EXPECT_EQ(EndOf(*line), c.newEnd) << c.w << "x" << c.h;
    }
    // A curve's chord scales with its bounds; the bulge stays.
    auto curve = MakeLine<TLOCurve>({0, 0}, {200, 0});
    curve->SetBulge(50);
    vcl::TRect r;
    curve->GetEncloseBounds(r);
    // Only the width is doubled and the height is passed back unchanged, so the chord should go
    // from 200 to about 400. Rounding may cost one unit.
    curve->SetEncloseSize(2 * (r.Right - r.Left), r.Bottom - r.Top);
    EXPECT_EQ(StartOf(*curve), (vcl::TPoint{0, 0}));
    EXPECT_NEAR(EndOf(*curve).X, 400, 1);
    EXPECT_EQ(curve->Bulge(), 50);
}

TEST_F(LOLineTest, BoundsAndHitsFollowTheBand)
{
    auto line = MakeLine({100, 100}, {300, 100}, 20);
    vcl::TRect r;
    // Half the width of 20 is added on all four sides. The round ends account for the extra 10 in
    // X: 100 - 10 = 90 and 300 + 10 = 310.
    line->GetEncloseBounds(r);
    EXPECT_NEAR(r.Left, 90, 1);
    EXPECT_NEAR(r.Top, 90, 1);
    EXPECT_NEAR(r.Right, 310, 1);
    EXPECT_NEAR(r.Bottom, 110, 1);
    auto curve = MakeLine<TLOCurve>({100, 100}, {300, 100}, 20);
    curve->SetBulge(0);
    const struct {
        TLOLine* obj;
        vcl::TPoint p;
        bool hit;
    } cases[] = {
        {line.get(), {200, 100}, true},
        {line.get(), {200, 110}, true}, // within the width plus 3 off a site
        {line.get(), {200, 120}, false},
        {line.get(), {90, 100}, true},  // on the round end
        {line.get(), {80, 100}, false},
        {curve.get(), {200, 100}, true}, // a curve without bulge is its chord
        {curve.get(), {200, 130}, false},
    };
    // The band reaches 10 from the axis and the tolerance adds 3. A point 10 off, beside the line
    // or beyond its start, is therefore hit, while one 20 off is not.
    for (const auto& c : cases)
        EXPECT_EQ(c.obj->HitTest(c.p), c.hit) << c.p.X << "," << c.p.Y;
    // With a bulge the arc's middle lies off the chord, beyond 4000 only 4000 off.
    curve->SetBulge(80);
    vcl::TPoint middle;
    curve->GetBulgePoint(middle);
    EXPECT_TRUE(curve->HitTest(middle));
    // The arc now runs 80 away from the chord's middle, far more than half the width of 20, so the
    // straight connection no longer counts.
    EXPECT_FALSE(curve->HitTest({200, 100}));
    curve->SetBulge(9000);
    curve->GetBulgePoint(middle);
    // The absolute value leaves open on which side of the chord the arc lies; only the limit
    // matters here.
    EXPECT_EQ(std::abs(middle.Y - 100), 4000);
}

TEST_F(LOLineTest, SettingTheBulgePointMovesTheCentreToTheBounds)
{
    auto curve = MakeLine<TLOCurve>({0, 0}, {400, 0});
    // The point is 100 below the chord's middle (200, 0), so the bulge becomes about 100 in size.
    // The sign is left open.
    curve->SetBulgePoint({200, 100});
    EXPECT_NEAR(std::abs(curve->Bulge()), 100, 1);
    vcl::TRect r;
    curve->GetEncloseBounds(r);
    EXPECT_EQ(curve->RotationCentre(), (vcl::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}));
}

TEST_F(LOLineTest, ADecoratedLineFitsWholePatternCopiesAndKeepsItsPictureWhenMoved)
{
    const struct {
        int length, patternWidth, patternHeight, width, copies;
    } cases[] = {
        {600, 120, 40, 40, 5}, {600, 360, 40, 40, 1}, {600, 1000, 40, 40, 1}, {600, 0, 40, 40, 1},
    };
    // The count is length x pattern height div (pattern width x line width). For 120 that is 24000
    // div 4800 = 5, and for 360 it is 24000 div 14400 = 1. A pattern of 1000 would give 0 and one
    // of width 0 has no quotient; both give 1.
    for (const auto& c : cases)
        EXPECT_EQ(DecoPatternCopies(c.length, c.patternWidth, c.patternHeight, c.width), c.copies) << c.patternWidth;

    auto deco = MakeLine<TLODecoLine>({0, 0}, {600, 0}, 40);
    // A width of zero is raised to 1, which also keeps it usable as a divisor in the copy count.
    deco->SetLineWidth(0);
    EXPECT_EQ(deco->LineWidth(), 1);
    deco->SetLineWidth(40);
    deco->Image()->SetGraphic(Pattern(120, 40).get());
    TShapePage page(700, 200);
    page.Draw(*deco);
    // Drawing fills the rendered picture. The plain pointer is kept only to compare identity: the
    // same address after the move shows that nothing was rendered again.
    const vcl::TGraphic* rendered = deco->RenderedPicture()->Graphic();
    ASSERT_NE(rendered, nullptr);
    const vcl::TRect offset = deco->PlacementOffset();
    deco->MoveBy(30, 50);
    EXPECT_EQ(deco->RenderedPicture()->Graphic(), rendered);
    EXPECT_EQ(deco->PlacementOffset(), offset);
    TShapePage moved(700, 200);
    moved.Draw(*deco);
    // The moved band runs along y = 50 from x = 30 to 630 and is 40 wide, so (330, 50) is inside
    // it. (20, 0) lay on the band before the move and must now be blank.
    EXPECT_EQ(moved.At(330, 50), 0xFF0000u);
    EXPECT_EQ(moved.At(20, 0), PageWhite);
    // A new endpoint drops it.
    deco->SetEndPoint({500, 50});
    EXPECT_EQ(deco->RenderedPicture()->Graphic(), nullptr);
    // Laid out from its pattern: six tiles at 180 dpi.
    deco->AdjustToImage();
    EXPECT_EQ(StartOf(*deco), (vcl::TPoint{0, 0}));
    EXPECT_EQ(EndOf(*deco), (vcl::TPoint{6 * 169, 0}));
    EXPECT_EQ(deco->LineWidth(), 56);
}
