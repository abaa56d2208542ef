#include "imaging/UCoonsDistortion.h"

#include "imaging/UTransformer.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ostream>
#include <vector>

namespace vcl {
inline void PrintTo(const TPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}
} // namespace vcl

void PrintTo(const TExtPoint& p, std::ostream* os)
{
    *os << "(" << p.X << ", " << p.Y << ")";
}

using vcl::TPoint;
using vcl::TRect;
using Bytes = std::vector<uint8_t>;

namespace {

// The undistorted square, two points per curve, set through the shared corners.
void MakeSquare(TCoonsDistortion& d)
{
    d.SetTopCount(2);
    d.SetRightCount(2);
    d.SetBottomCount(2);
    d.SetLeftCount(2);
    d.SetTopPoint(0, {0, 0});
    d.SetTopPoint(1, {1, 0});
    d.SetBottomPoint(0, {0, 1});
    d.SetBottomPoint(1, {1, 1});
}

TPoint Mapped(TCoonsDistortion& d, TPoint p)
{
    d.TransformPoint(p);
    return p;
}

Bytes Written(const TCoonsDistortion& d)
{
    vcl::TMemoryStream stream;
    d.WriteData(stream);
    return Bytes(stream.Memory(), stream.Memory() + stream.Size());
}

void ReadFrom(TCoonsDistortion& d, const Bytes& bytes)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetPosition(0);
    d.ReadData(stream);
}

void PutCount(Bytes& bytes, int curve, int32_t count)
{
    std::memcpy(bytes.data() + 16 + 4 * curve, &count, 4); // little-endian host
}

} // namespace

TEST(CoonsDistortion, IdentityPatchMapsPointsToThemselves)
{
    TCoonsDistortion d;
    MakeSquare(d);
    EXPECT_EQ(d.GetLeftPoint(0), (TExtPoint{0, 0})); // the corners were shared
    EXPECT_EQ(d.GetRightPoint(0), (TExtPoint{1, 0}));
    EXPECT_EQ(d.GetLeftPoint(1), (TExtPoint{0, 1}));
    EXPECT_EQ(d.GetRightPoint(1), (TExtPoint{1, 1}));

    const TRect square{-100, -100, 100, 100};
    d.SetSourceRect(square);
    d.SetDestRect(square);
    ASSERT_TRUE(d.IsReady());
    std::vector<TPoint> points{{-100, -100}, {100, 100}, {-37, 12}, {0, 0}, {55, -80}, {99, -1}, {-3, 97}};
    const std::vector<TPoint> original = points;
    d.Transform(points);
    EXPECT_EQ(points, original);

    // scaled onto another rectangle, and extrapolated outside the source
    d.SetSourceRect({10, 20, 110, 220});
    d.SetDestRect({0, 0, 50, 400});
    const struct { TPoint from, to; } cases[] = {
        {{10, 20}, {0, 0}}, {{110, 220}, {50, 400}}, {{60, 120}, {25, 200}}, {{210, 20}, {100, 0}}};
    for (const auto& c : cases)
        EXPECT_EQ(Mapped(d, c.from), c.to);
}

TEST(CoonsDistortion, UnreadyDistortionsLeavePointsAlone)
{
    const TPoint p{37, 42};
    TCoonsDistortion empty;
    empty.SetSourceRect({0, 0, 100, 100});
    empty.SetDestRect({0, 0, 300, 300});
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(Mapped(empty, p), p);

    const struct { TRect source, dest; } rects[] = {
        {{0, 0, 0, 100}, {0, 0, 300, 300}}, {{0, 0, 100, 0}, {0, 0, 300, 300}},
        {{0, 0, 100, 100}, {5, 0, 5, 300}}, {{0, 0, 100, 100}, {0, 7, 300, 7}}};
    for (const auto& r : rects) {
        TCoonsDistortion d;
        MakeSquare(d);
        d.SetSourceRect(r.source);
        d.SetDestRect(r.dest);
        EXPECT_FALSE(d.IsReady());
        EXPECT_EQ(Mapped(d, p), p);
    }

    // a curve of one point has no segments
    TCoonsDistortion lonely;
    MakeSquare(lonely);
    lonely.SetSourceRect({0, 0, 100, 100});
    lonely.SetDestRect({0, 0, 300, 300});
    lonely.SetRightCount(1);
    EXPECT_FALSE(lonely.IsEmpty());
    EXPECT_FALSE(lonely.IsReady());
    std::vector<TPoint> points{p};
    lonely.Transform(points);
    EXPECT_EQ(points[0], p);
    lonely.Prepare();      // nothing to divide by
    lonely.ApplyRatio(50); // the other curves move, the lonely one stays
    EXPECT_EQ(lonely.RightCount(), 1);
}

TEST(CoonsDistortion, CornersAreSharedBetweenTheirCurves)
{
    TCoonsDistortion d;
    d.SetTopCount(3);
    d.SetRightCount(4);
    d.SetBottomCount(3);
    d.SetLeftCount(5);
    const TExtPoint p{0.25, -0.5};
    using Setter = void (TCoonsDistortion::*)(int32_t, const TExtPoint&);
    using Getter = TExtPoint (TCoonsDistortion::*)(int32_t) const;
    const struct { Setter set; int32_t index; Getter other; int32_t otherIndex; } cases[] = {
        {&TCoonsDistortion::SetTopPoint, 0, &TCoonsDistortion::GetLeftPoint, 0},
        {&TCoonsDistortion::SetTopPoint, 2, &TCoonsDistortion::GetRightPoint, 0},
        {&TCoonsDistortion::SetRightPoint, 0, &TCoonsDistortion::GetTopPoint, 2},
        {&TCoonsDistortion::SetRightPoint, 3, &TCoonsDistortion::GetBottomPoint, 2},
        {&TCoonsDistortion::SetBottomPoint, 0, &TCoonsDistortion::GetLeftPoint, 4},
        {&TCoonsDistortion::SetBottomPoint, 2, &TCoonsDistortion::GetRightPoint, 3},
        {&TCoonsDistortion::SetLeftPoint, 0, &TCoonsDistortion::GetTopPoint, 0},
        {&TCoonsDistortion::SetLeftPoint, 4, &TCoonsDistortion::GetBottomPoint, 0},
    };
    for (const auto& c : cases) {
        const TExtPoint q{p.X + c.index, p.Y - c.otherIndex};
        (d.*c.set)(c.index, q);
        EXPECT_EQ((d.*c.other)(c.otherIndex), q);
    }
    // an interior point is its curve's alone, and indexes outside a curve are ignored
    d.SetTopPoint(1, p);
    EXPECT_EQ(d.GetTopPoint(1), p);
    d.SetTopPoint(3, {9, 9});
    d.SetTopPoint(-1, {9, 9});
    EXPECT_NE(d.GetRightPoint(1), (TExtPoint{9, 9}));
    EXPECT_NE(d.GetLeftPoint(1), (TExtPoint{9, 9}));
}

TEST(CoonsDistortion, ReadingOutsideACurveContinuesAroundTheBoundary)
{
    TCoonsDistortion d;
    d.SetTopCount(3);
    d.SetRightCount(4);
    d.SetBottomCount(3);
    d.SetLeftCount(5);
    // interior points carry their curve (1..4) and index; corners are shared anyway
    for (int32_t i = 1; i < 2; ++i) {
        d.SetTopPoint(i, {1, double(i)});
        d.SetBottomPoint(i, {3, double(i)});
    }
    for (int32_t i = 1; i < 3; ++i)
        d.SetRightPoint(i, {2, double(i)});
    for (int32_t i = 1; i < 4; ++i)
        d.SetLeftPoint(i, {4, double(i)});
    const struct { TExtPoint got, expected; } cases[] = {
        {d.GetTopPoint(-1), {4, 1}},    // Left 1
        {d.GetTopPoint(3), {2, 1}},     // Right 1
        {d.GetRightPoint(-1), {1, 1}},  // Top 1 (TopCount - 2)
        {d.GetRightPoint(4), {3, 1}},   // Bottom 1 (BottomCount - 2)
        {d.GetBottomPoint(-1), {4, 3}}, // Left 3 (LeftCount - 2)
        {d.GetBottomPoint(3), {2, 2}},  // Right 2 (RightCount - 2)
        {d.GetLeftPoint(-1), {1, 1}},   // Top 1
        {d.GetLeftPoint(5), {3, 1}},    // Bottom 1
        {d.GetLeftPoint(6), {0, 0}},    // beyond the neighbouring curve
        {d.GetTopPoint(-40), {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(CoonsDistortion, BinaryFormRoundTrips)
{
    TCoonsDistortion d;
    d.SetTopCount(3);
    d.SetRightCount(2);
    d.SetBottomCount(4);
    d.SetLeftCount(2);
    d.SetTopPoint(0, {1.0, 0.5});
    d.SetTopPoint(1, {-2.5, 0.1});
    d.SetTopPoint(2, {1.0 / 3, 1e-300});
    d.SetBottomPoint(1, {0.75, 1.125});
    d.SetBottomPoint(2, {-0.0, 5e-324}); // a negative zero and the smallest subnormal survive
    d.SetBottomPoint(3, {1, 1});
    Bytes bytes = Written(d);
    ASSERT_EQ(bytes.size(), 32u + 21 * 11);

    EXPECT_EQ(Bytes(bytes.begin() + 16, bytes.begin() + 32),
              (Bytes{3, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}));
    uint8_t id[16];
    std::memcpy(id, &d.ID(), 16); // a GUID's memory layout, on this little-endian host
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 16), Bytes(id, id + 16));
    // Top 0 = (1.0, 0.5), Top 1 = (-2.5, 0.1) as 10-byte extended floats
    EXPECT_EQ(Bytes(bytes.begin() + 32, bytes.begin() + 72),
              (Bytes{0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F,
                     0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0xC0, 0, 0xD0, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xFB, 0x3F}));
    // Right 0 is Top 2, shared
    EXPECT_EQ(Bytes(bytes.begin() + 72, bytes.begin() + 92), Bytes(bytes.begin() + 92, bytes.begin() + 112));

    // flags are kept as stored: set some in the stored form
    const size_t flags = 32 + 20 * 11;
    bytes[flags + 0] = 1;  // Top 0
    bytes[flags + 4] = 7;  // Right 1
    bytes[flags + 10] = 1; // Left 1
    TCoonsDistortion read;
    EXPECT_FALSE(read.IsSameID(d));
    ReadFrom(read, bytes);
    EXPECT_TRUE(read.IsSameID(d));
    EXPECT_EQ(read.TopCount(), 3);
    EXPECT_EQ(read.RightCount(), 2);
    EXPECT_EQ(read.BottomCount(), 4);
    EXPECT_EQ(read.LeftCount(), 2);
    EXPECT_EQ(read.GetTopPoint(2), (TExtPoint{1.0 / 3, 1e-300}));
    EXPECT_EQ(read.GetBottomPoint(2), (TExtPoint{-0.0, 5e-324}));
    EXPECT_TRUE(std::signbit(read.GetBottomPoint(2).X));
    EXPECT_EQ(Written(read), bytes);

    TCoonsDistortion copy;
    copy.Assign(&read);
    EXPECT_TRUE(copy.IsSameID(read));
    EXPECT_EQ(Written(copy), bytes);

    read.Clear();
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_EQ(Written(read).size(), 32u);
}

TEST(CoonsDistortion, ReadingRejectsDataThatDoesNotHoldItsCounts)
{
    TCoonsDistortion source;
    MakeSquare(source);
    const Bytes good = Written(source);
    ASSERT_EQ(good.size(), 32u + 21 * 8);

    Bytes huge = good;
    PutCount(huge, 1, 0x7FFFFFFF);
    Bytes allHuge = good;
    for (int curve = 0; curve < 4; ++curve)
        PutCount(allHuge, curve, 0x7FFFFFFF); // the sum does not fit in 32 bits
    Bytes negative = good;
    PutCount(negative, 2, -1);
    const Bytes cases[] = {Bytes(good.begin(), good.end() - 1), Bytes(good.begin(), good.begin() + 20), huge,
                           allHuge, negative};
    for (const Bytes& bytes : cases) {
        TCoonsDistortion d;
        const vcl::TGUID id = d.ID();
        d.SetTopCount(5);
        EXPECT_THROW(ReadFrom(d, bytes), vcl::EReadError);
        EXPECT_EQ(d.ID(), id); // nothing changed
        EXPECT_EQ(d.TopCount(), 5);
        EXPECT_EQ(d.RightCount(), 0);
    }
    // data followed by more bytes reads only its own
    Bytes longer = good;
    longer.push_back(0xEE);
    TCoonsDistortion d;
    ReadFrom(d, longer);
    EXPECT_EQ(Written(d), good);
}

TEST(CoonsDistortion, FlaggedCornerIsRoundedOntoTheNeighbouringCurve)
{
    TCoonsDistortion plain;
    MakeSquare(plain);
    plain.SetLeftCount(3);
    plain.SetLeftPoint(0, {0, 0});
    plain.SetLeftPoint(1, {-0.3, 0.5});
    plain.SetLeftPoint(2, {0, 1});
    Bytes bytes = Written(plain);
    bytes[32 + 20 * 9] = 1; // the flag of Top point 0
    TCoonsDistortion rounded;
    ReadFrom(rounded, bytes);
    for (TCoonsDistortion* d : {&plain, &rounded}) {
        d->SetSourceRect({0, 0, 1000, 1000});
        d->SetDestRect({0, 0, 1000, 1000});
    }
    EXPECT_EQ(Mapped(plain, {250, 0}), (TPoint{250, 0}));
    // Within half a segment of TL: the Bezier from the middle of (Left 1, TL) over TL to the
    // middle of the top edge, s = (2u + 0.5) / 1.5 with the Left parameter continued to -0.5.
    EXPECT_EQ(Mapped(rounded, {250, 0}), (TPoint{205, 27}));   // s = 2/3
    EXPECT_EQ(Mapped(rounded, {0, 0}), (TPoint{-11, 111}));    // s = 1/3
    EXPECT_EQ(Mapped(rounded, {750, 0}), (TPoint{750, 0}));    // beyond half a segment: the straight edge
}

TEST(CoonsDistortion, ApplyRatioMovesPointsTowardTheSquare)
{
    const auto bulged = [](TCoonsDistortion& d) {
        MakeSquare(d);
        d.SetTopCount(3);
        d.SetTopPoint(0, {0.2, 0.2}); // Left 0 follows
        d.SetTopPoint(1, {0.5, -0.4});
        d.SetTopPoint(2, {1, 0});
        d.SetLeftCount(3);
        d.SetLeftPoint(1, {-0.2, 0.6});
        d.SetLeftPoint(2, {0, 1});
    };
    const struct { int32_t ratio; TExtPoint top0, top1, left1; } cases[] = {
        {50, {0.1, 0.1}, {0.5, -0.2}, {-0.1, 0.55}},
        {100, {0.2, 0.2}, {0.5, -0.4}, {-0.2, 0.6}},
        {150, {0.2, 0.2}, {0.5, -0.4}, {-0.2, 0.6}}, // beyond 100: as 100
        {0, {0, 0}, {0.5, 0}, {0, 0.5}},
        {-20, {0, 0}, {0.5, 0}, {0, 0.5}},           // below 0: as 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        TCoonsDistortion d;
        bulged(d);
        d.ApplyRatio(c.ratio);
        EXPECT_DOUBLE_EQ(d.GetTopPoint(0).X, c.top0.X);
        EXPECT_DOUBLE_EQ(d.GetTopPoint(0).Y, c.top0.Y);
        EXPECT_EQ(d.GetLeftPoint(0), d.GetTopPoint(0)); // the shared corner followed
        EXPECT_DOUBLE_EQ(d.GetTopPoint(1).X, c.top1.X);
        EXPECT_DOUBLE_EQ(d.GetTopPoint(1).Y, c.top1.Y);
        EXPECT_DOUBLE_EQ(d.GetLeftPoint(1).X, c.left1.X);
        EXPECT_DOUBLE_EQ(d.GetLeftPoint(1).Y, c.left1.Y);
        EXPECT_EQ(d.GetRightPoint(1), (TExtPoint{1, 1}));
    }

    // once flattened, a prepared distortion maps as the square does
    TCoonsDistortion d;
    bulged(d);
    d.SetSourceRect({0, 0, 100, 100});
    d.SetDestRect({0, 0, 100, 100});
    EXPECT_NE(Mapped(d, {50, 0}), (TPoint{50, 0}));
    d.ApplyRatio(0);
    EXPECT_EQ(Mapped(d, {50, 0}), (TPoint{50, 0}));
    EXPECT_EQ(Mapped(d, {30, 70}), (TPoint{30, 70}));
}

TEST(CoonsDistortion, AssignTakesOnlyDistortions)
{
    TCoonsDistortion d;
    TRotator rotator;
    EXPECT_THROW(d.Assign(&rotator), vcl::EConvertError);

    TCoonsDistortion source;
    MakeSquare(source);
    source.SetSourceRect({0, 0, 10, 10});
    source.SetDestRect({0, 0, 20, 20});
    d.Assign(&source);
    EXPECT_TRUE(d.IsReady());
    EXPECT_EQ(d.SourceRect(), source.SourceRect());
    EXPECT_EQ(d.DestRect(), source.DestRect());
    EXPECT_EQ(Mapped(d, {5, 5}), (TPoint{10, 10}));
}

namespace {

// A component that holds a distortion as an embedded object, as text objects do.
class TDistorted : public vcl::TComponent {
    VCL_CLASS(TDistorted, vcl::TComponent)
    using vcl::TComponent::TComponent;
    TCoonsDistortion* Distortion() const { return FDistortion.get(); }
    void SetDistortion(TCoonsDistortion* d) { FDistortion->Assign(d); }

private:
    std::unique_ptr<TCoonsDistortion> FDistortion = std::make_unique<TCoonsDistortion>();
};

const vcl::TClassInfo& TDistorted::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TDistorted>, QStringLiteral("TDistorted"), [](auto& p) {
        p.template Object<TCoonsDistortion>(QStringLiteral("CoonsDistortion"), &TDistorted::Distortion,
                                            &TDistorted::SetDistortion);
    });
    return info;
}

} // namespace

TEST(CoonsDistortion, TheDataPropertyTravelsInComponentStreams)
{
    TDistorted original(nullptr);
    MakeSquare(*original.Distortion());
    original.Distortion()->SetTopPoint(1, {1.5, -0.25});
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, original);
    const QByteArray bytes(stream.Memory(), static_cast<qsizetype>(stream.Size()));
    EXPECT_TRUE(bytes.contains(QByteArray("\x14" "CoonsDistortion.Data\x0A", 22))); // the dotted path, then vaBinary

    stream.SetPosition(0);
    TDistorted read(nullptr);
    vcl::ReadComponent(stream, read);
    EXPECT_TRUE(read.Distortion()->IsSameID(*original.Distortion()));
    EXPECT_EQ(read.Distortion()->GetTopPoint(1), (TExtPoint{1.5, -0.25}));
    EXPECT_EQ(Written(*read.Distortion()), Written(*original.Distortion()));
}
