// The guides: snapping, finding and freeing slots, the face rectangle, and the stored
// form of guides and grid in a component stream.

#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"

#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>
#include <QtEndian>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Stands for an axis on which no guide is in reach. The two axes are answered separately, so an
// expected offset such as {-2, None} snaps x and leaves y alone.
constexpr int32_t None = TGuide::NoSnap;

// Guides with the given slots from slot 0, enabled and visible.
std::unique_ptr<TGuide> GuidesAt(std::initializer_list<vcl::TPoint> points)
{
    // A new guide has every slot at (0, 0), which counts as free, so the slots after the given
    // points stay free. Enabling matters: a disabled guide answers neither snaps nor searches, and
    // every case would then pass or fail for the wrong reason.
    auto guide = std::make_unique<TGuide>();
    int index = 0;
    for (const vcl::TPoint& point : points)
        guide->SetPos(index++, point);
    guide->SetEnabled(true);
    guide->SetVisible(true);
    return guide;
}

TEST(Guide, SnapsEachAxisToTheNearestGuideWithinTheTolerance)
{
    // Offsets are guide minus point: for (98, 197) the guides x = 100 and y = 200 give (2, 3). The
    // last case has a distance of 2^32 - 1, which wrapped to 32 bits would be -1 and look like a
    // guide one unit away, so the distance must be worked out in a wider type or checked first.
    const struct {
        std::initializer_list<vcl::TPoint> Points;
        vcl::TPoint Point;
        vcl::TPoint Offset;
    } cases[] = {
        // A later slot at the same distance does not replace an earlier one.
        {{{100, 0}, {104, 0}}, {102, 50}, {-2, None}},
        {{{100, 0}, {103, 0}}, {102, 50}, {1, None}},
        {{{0, 200}, {100, 0}}, {98, 197}, {2, 3}},
        {{{100, 0}}, {106, 0}, {None, None}},      // beyond the tolerance
        {{{100, 0}}, {105, 0}, {-5, None}},        // at the tolerance
        {{{100, 6}}, {100, 0}, {None, None}},      // a vertical guide whose y is beyond the tolerance
        {{{100, 5}}, {101, 0}, {-1, None}},
        {{{INT32_MAX, 0}}, {INT32_MIN, 0}, {None, None}},
    };
    for (const auto& c : cases) {
        const auto guide = GuidesAt(c.Points);
        EXPECT_EQ(guide->GetSnapOffset(c.Point, 5), c.Offset) << c.Point.X << "," << c.Point.Y;
    }
    // The point lies exactly on both guides, so only the disabled state can explain the missing
    // offsets, not the distance.
    const auto disabled = GuidesAt({{100, 0}, {0, 50}});
    disabled->SetEnabled(false);
    EXPECT_EQ(disabled->GetSnapOffset({100, 50}, 5), (vcl::TPoint{None, None}));
}

TEST(Guide, FindsTheFirstGuideNearAPointAndTheFirstFreeSlot)
{
    // Slot 0 is given as (0, 0) and so stays free. It must not be found as a guide at y = 0,
    // although the searches at y = 0 would touch it.
    const auto guide = GuidesAt({{0, 0}, {0, 80}, {100, 0}, {102, 0}});
    EXPECT_EQ(guide->Count(), 10);
    // Both x = 100 and x = 102 are one unit away, and the lower slot wins. At 103 slot 2 is three
    // units off, so slot 3 is found.
    EXPECT_EQ(guide->FindGuide(101, 0, 2), 2);
    EXPECT_EQ(guide->FindGuide(103, 0, 2), 3);
    // The horizontal guide at y = 80 is exactly the tolerance of 2 away, which still counts.
    EXPECT_EQ(guide->FindGuide(104, 78, 2), 1);
    EXPECT_EQ(guide->FindGuide(50, 50, 2), -1);
    EXPECT_EQ(guide->GetFreeIndex(), 0);
    EXPECT_FALSE(guide->IsEmpty());
    guide->SetEnabled(false);
    EXPECT_EQ(guide->FindGuide(101, 0, 2), -1);

    TGuide empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(empty.GetFreeIndex(), 0);
    // The x values start at 1 because (0, 0) would leave slot 0 free and the list would never be
    // full.
    for (int i = 0; i < empty.Count(); ++i)
        empty.SetPos(i, {i + 1, 0});
    EXPECT_EQ(empty.GetFreeIndex(), -1);
    // Storing the zero point is how a slot is freed; the other slots keep their places.
    empty.SetPos(7, {});
    EXPECT_EQ(empty.GetFreeIndex(), 7);
}

TEST(Guide, ClippingToTheFaceDropsGuidesOutsideAndDisablesWhenNoneIsLeft)
{
    // The right and bottom edges belong to the face here: 1000 and 600 are inside, 1001 and 601
    // are not.
    const vcl::TRect face{0, 0, 1000, 600};
    const struct {
        vcl::TPoint Point;
        bool Inside;
    } cases[] = {
        {{500, 0}, true}, {{1000, 0}, true}, {{-1, 0}, false}, {{1001, 0}, false},
        {{0, 600}, true}, {{0, -1}, false},  {{0, 601}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TGuide::IsPosInRect(c.Point, face), c.Inside) << c.Point.X << "," << c.Point.Y;

    // Slots outside are zeroed in place and not closed up, so indexes held elsewhere stay valid.
    // The guide at 500 survives the first clip and keeps the set enabled; the narrower face of 400
    // then removes it too.
    const auto guide = GuidesAt({{500, 0}, {0, -1}, {1200, 0}});
    guide->ClipToRect(face);
    EXPECT_EQ(guide->GetPos(0), (vcl::TPoint{500, 0}));
    EXPECT_EQ(guide->GetPos(1), (vcl::TPoint{}));
    EXPECT_EQ(guide->GetPos(2), (vcl::TPoint{}));
    EXPECT_TRUE(guide->Enabled());
    guide->ClipToRect({0, 0, 400, 600});
    EXPECT_TRUE(guide->IsEmpty());
    EXPECT_FALSE(guide->Enabled());
    EXPECT_TRUE(guide->Visible());
}

// The sheet settings a document stores: a grid and guides.
class TSheetAids : public vcl::TComponent {
    VCL_CLASS(TSheetAids, vcl::TComponent)
    using vcl::TComponent::TComponent;
    // The getter is const but hands out the member itself for changing, so calls such as
    // Grid()->SetSize(50) act on this component. The setter copies the contents instead and never
    // keeps the pointer it is given.
    TGrid* Grid() const { return const_cast<TGrid*>(&FGrid); }
    void SetGrid(TGrid* value) { FGrid.Assign(value); }
    TGuide* Guide() const { return const_cast<TGuide*>(&FGuide); }
    void SetGuide(TGuide* value) { FGuide.Assign(value); }

private:
    TGrid FGrid;
    TGuide FGuide;
};

const vcl::TClassInfo& TSheetAids::StaticClassInfo()
{
    // Built once, on the first call. The names given here become the prefixes in the stream, as in
    // "Guide.Pos", so renaming one changes the stored form.
    static const vcl::TClassInfo info(std::in_place_type<TSheetAids>, QStringLiteral("TSheetAids"), [](auto& p) {
        p.template Object<TGrid>(QStringLiteral("Grid"), &TSheetAids::Grid, &TSheetAids::SetGrid);
        p.template Object<TGuide>(QStringLiteral("Guide"), &TSheetAids::Guide, &TSheetAids::SetGuide);
    });
    return info;
}

QByteArray Written(TSheetAids& aids)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, aids);
    // The byte array takes its own copy, since the stream's memory goes when this function
    // returns.
    return QByteArray(stream.Memory(), static_cast<int>(stream.Size()));
}

void ReadInto(TSheetAids& aids, const QByteArray& bytes)
{
    vcl::TMemoryStream stream;
    stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
    // Writing leaves the position at the end, so without this the reader would start past the
    // data.
    stream.SetPosition(0);
    vcl::ReadComponent(stream, aids);
}

QByteArray Int32s(std::initializer_list<int32_t> values)
{
    QByteArray bytes;
    for (const int32_t v : values) {
        char le[4];
        // The bytes are little-endian on any host, so the expected stream does not depend on the
        // machine running the test.
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

TEST(Guide, GuidesAndGridAreStoredAndReadBack)
{
    TSheetAids aids(nullptr);
    aids.Grid()->SetSize(50);
    aids.Grid()->SetEnabled(true);
    aids.Guide()->SetVisible(true);
    aids.Guide()->SetPos(0, {120, 0});
    aids.Guide()->SetPos(9, {0, -40});
    const QByteArray bytes = Written(aids);
    EXPECT_FALSE(bytes.contains("Count"));
    // The slots: a binary value of 84 bytes, the count 10 first.
    const QByteArray pos = QByteArray("\x09Guide.Pos\x0a", 11) + Int32s({84, 10, 120, 0});
    // 84 is 4 bytes for the count plus 10 points of two 4-byte coordinates.
    EXPECT_TRUE(bytes.contains(pos));

    TSheetAids read(nullptr);
    ReadInto(read, bytes);
    EXPECT_EQ(read.Grid()->Size(), 50);
    EXPECT_TRUE(read.Grid()->Enabled());
    EXPECT_FALSE(read.Grid()->Visible());
    EXPECT_TRUE(read.Guide()->Visible());
    EXPECT_FALSE(read.Guide()->Enabled());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(read.Guide()->GetPos(i), aids.Guide()->GetPos(i)) << i;

    // A stored count of 3 changes only the first three slots.
    QByteArray three = bytes;
    const qsizetype at = three.indexOf(pos);
    // The whole value is replaced: 11 bytes of name and type, 4 of length and 84 of data. The
    // length must shrink with the count, here to 4 + 3 * 8 = 28, or the reader would lose its
    // place in the stream.
    three.replace(at, 11 + 4 + 84,
                  QByteArray("\x09Guide.Pos\x0a", 11) + Int32s({28, 3, 1, 0, 0, 2, 3, 0}));
    // A filler that is neither zero nor in the stream tells slots left alone from slots that were
    // cleared.
    for (int i = 0; i < 10; ++i)
        read.Guide()->SetPos(i, {7, 7});
    ReadInto(read, three);
    EXPECT_EQ(read.Guide()->GetPos(0), (vcl::TPoint{1, 0}));
    EXPECT_EQ(read.Guide()->GetPos(1), (vcl::TPoint{0, 2}));
    EXPECT_EQ(read.Guide()->GetPos(2), (vcl::TPoint{3, 0}));
    for (int i = 3; i < 10; ++i)
        EXPECT_EQ(read.Guide()->GetPos(i), (vcl::TPoint{7, 7})) << i;

    TGuide copy;
    copy.Assign(read.Guide());
    EXPECT_TRUE(copy.Visible());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(copy.GetPos(i), read.Guide()->GetPos(i)) << i;
}

} // namespace
