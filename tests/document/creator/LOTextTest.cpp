/*
 * Checks the properties of a text object: its start values, how they are written to a component
 * stream and read back, how older streams are converted, and when a change is reported. Decorated
 * builds a text with unusual values and ExpectSameText compares two texts property by property, so
 * the stream tests and the Assign test share one idea of equality. Older streams are made by
 * writing a current one and then cutting out or adding properties as bytes.
 */
#include "document/creator/TestTextObjects.h"

#include "platform/core/Strings.h"

#include <gtest/gtest.h>

#include <functional>

using streamtest::Short;
using streamtest::Written;

namespace {

using LOTextTest = TextObjectFixture;

// A text with every stored property off its start value.
std::unique_ptr<TLOText> Decorated()
{
    // The text has no parent, so AutoSize leaves the frame as set. Vertical stays off; tests that
    // need it switch it on afterwards, which also turns the frame.
    auto text = std::make_unique<TLOText>(nullptr);
    text->Text()->Add(QStringLiteral("あいう"));
    text->Text()->Add(QStringLiteral("ABC-12"));
    text->Font()->SetName(QStringLiteral("ＭＳ 明朝"));
    text->Font()->SetSize(31);
    text->SetLogRect({100, 200, 900, 700});
    text->SetAlign(2);
    text->SetCharSpacing(4);
    text->SetLineSpacing(6);
    text->SetAngle(15);
    TCoonsDistortion bent;
    Bend(bent);
    text->SetCoonsDistortion(&bent);
    text->SetDistortionRatio(60);
    // The three colour bytes differ, so swapped channels would show.
    text->TextColor()->SetColor(0x123456);
    text->SetOutline(true);
    text->OutlineColor()->SetKind(TColorSpecKind::cskGradation);
    text->SetOutLineWidth(9);
    // The offsets 5 and 7 are not a pair of the shadow table, so they have to be stored as offsets
    // and not as an index.
    text->SetShadowOffsetX(5);
    text->SetShadowOffsetY(7);
    text->ShadowColor()->SetColor(vcl::clRed);
    text->SetAutoSize(true);
    text->SetBulge(120);
    text->SetFieldNo(3);
    text->SetFieldType(TFieldType::ftCreatorEnglish);
    text->SetHanToZen(true);
    text->SetNumToKnj(true);
    text->SetMinusExc(true);
    // A negative value, to show that the sign survives and that the feed angle is not brought into
    // 0 to 359 as Angle is.
    text->SetFeedAngle(-45);
    return text;
}

void ExpectSameText(const TLOText& a, const TLOText& b)
{
    // StoredVersion is left out on purpose: it tells where a text came from and may differ between
    // equal texts. Tests that care about it check it themselves.
    EXPECT_TRUE(a.Text()->Equals(*b.Text()));
    EXPECT_EQ(a.Font()->Name(), b.Font()->Name());
    EXPECT_EQ(a.Font()->Size(), b.Font()->Size());
    EXPECT_EQ(a.LogRect(), b.LogRect());
    EXPECT_EQ(a.Align(), b.Align());
    EXPECT_EQ(a.Vertical(), b.Vertical());
    EXPECT_EQ(a.CharSpacing(), b.CharSpacing());
    EXPECT_EQ(a.LineSpacing(), b.LineSpacing());
    EXPECT_EQ(a.Angle(), b.Angle());
    // The number of top points and one of them stand for the whole curve.
    EXPECT_EQ(a.CoonsDistortion()->TopCount(), b.CoonsDistortion()->TopCount());
    EXPECT_EQ(a.CoonsDistortion()->GetTopPoint(1), b.CoonsDistortion()->GetTopPoint(1));
    EXPECT_EQ(a.DistortionRatio(), b.DistortionRatio());
    EXPECT_EQ(a.TextColor()->Color(), b.TextColor()->Color());
    EXPECT_EQ(a.Outline(), b.Outline());
    EXPECT_EQ(a.OutlineColor()->Kind(), b.OutlineColor()->Kind());
    EXPECT_EQ(a.OutLineWidth(), b.OutLineWidth());
    EXPECT_EQ(a.ShadowOffsetX(), b.ShadowOffsetX());
    EXPECT_EQ(a.ShadowOffsetY(), b.ShadowOffsetY());
    EXPECT_EQ(a.ShadowColor()->Color(), b.ShadowColor()->Color());
    EXPECT_EQ(a.AutoSize(), b.AutoSize());
    EXPECT_EQ(a.Bulge(), b.Bulge());
    EXPECT_EQ(a.FieldNo(), b.FieldNo());
    EXPECT_EQ(a.FieldType(), b.FieldType());
    EXPECT_EQ(a.HanToZen(), b.HanToZen());
    EXPECT_EQ(a.NumToKnj(), b.NumToKnj());
    EXPECT_EQ(a.MinusExc(), b.MinusExc());
    EXPECT_EQ(a.FeedAngle(), b.FeedAngle());
}

// Bytes without the first occurrence of Part.
QByteArray Without(QByteArray bytes, const QByteArray& part)
{
    const qsizetype at = bytes.indexOf(part);
    // A function that returns a value cannot use ASSERT, so a missing part is reported here and
    // the bytes go back unchanged.
    EXPECT_GE(at, 0);
    return at < 0 ? bytes : bytes.remove(at, part.size());
}

// Bytes with Properties added at the end of the root's property list.
QByteArray WithProperties(QByteArray bytes, const QByteArray& properties)
{
    // The stream ends with two zero bytes, one closing the root's property list and one closing
    // its empty list of children. New properties go in front of both and are read after the ones
    // already there.
    return bytes.insert(bytes.size() - 2, properties);
}

} // namespace

TEST_F(LOTextTest, StartsAsA24PointStraightTextAtFullDistortion)
{
    TLOText text(nullptr);
    EXPECT_EQ(text.Font()->Size(), 24);
    EXPECT_EQ(text.Text()->Count(), 0);
    EXPECT_EQ(text.DistortionRatio(), 100);
    EXPECT_TRUE(text.CoonsDistortion()->IsEmpty());
    EXPECT_EQ(text.Shadow(), 0);
    EXPECT_FALSE(text.Outline());
    EXPECT_FALSE(text.AutoSize());
    EXPECT_EQ(text.FieldType(), TFieldType::ftProduct);
    // The current form: Version 1, and only the stored-when-set values that are set.
    const QByteArray bytes = Written(text);
    // In the stream a property is its name, a type byte and its value. Type 2 is a one-byte
    // integer, so these two bytes mean 1, and 0x18 after Font.Size below means 24.
    EXPECT_TRUE(bytes.contains(Short("Version") + "\x02\x01"));
    for (const char* name : {"Align", "Vertical", "CharSpacing", "LineSpacing", "HanToZen", "FeedAngle",
                             "DiagonalAlign", "ShadowOffsetX", "ShadowOffsetY"})
        EXPECT_FALSE(bytes.contains(Short(name))) << name;
    // The length is given because the value is a zero byte, at which a plain string literal would
    // end.
    EXPECT_TRUE(bytes.contains(Short("Shadow") + QByteArray("\x02\x00", 2)));
    // The font by its point size only.
    EXPECT_TRUE(bytes.contains(Short("Font.Size") + "\x02\x18"));
    EXPECT_FALSE(bytes.contains(Short("Font.Height")));
}

TEST_F(LOTextTest, AWrittenTextReadsBackWithEqualProperties)
{
    const auto text = Decorated();
    const QByteArray bytes = Written(*text);
    const auto read = ReadBack(bytes);
    ASSERT_NE(read, nullptr);
    ExpectSameText(*text, *read);
    // The version comes from the stream; a text that was never read has 0.
    EXPECT_EQ(read->StoredVersion(), 1);
    // Reading does not turn the frame of a vertical text.
    text->SetVertical(true);
    const auto vertical = ReadBack(Written(*text));
    ASSERT_NE(vertical, nullptr);
    EXPECT_TRUE(vertical->Vertical());
    EXPECT_EQ(vertical->LogRect(), text->LogRect());
}

TEST_F(LOTextTest, ShadowTablePairsStoreTheirIndexOtherOffsetsThemselves)
{
    struct Case {
        int x, y;
        bool index, offsets;
        int shadow;
    };
    // (7, 7) is entry 8 and (0, -7) entry 2, so the index alone is stored. (5, 7) is in no entry:
    // Shadow reports 9 and both offsets are stored in place of the index.
    const Case cases[] = {{7, 7, true, false, 8}, {5, 7, false, true, 9}, {0, -7, true, false, 2}};
    for (const Case& c : cases) {
        TLOText text(nullptr);
        text.SetShadowOffsetX(c.x);
        text.SetShadowOffsetY(c.y);
        EXPECT_EQ(text.Shadow(), c.shadow);
        const QByteArray bytes = Written(text);
        // The type byte after the name keeps ShadowOffsetX from being taken for Shadow.
        EXPECT_EQ(bytes.contains(Short("Shadow") + '\x02'), c.index) << c.x << "," << c.y;
        EXPECT_EQ(bytes.contains(Short("ShadowOffsetX")), c.offsets) << c.x << "," << c.y;
        EXPECT_EQ(bytes.contains(Short("ShadowOffsetY")), c.offsets) << c.x << "," << c.y;
        const auto read = ReadBack(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->ShadowOffsetX(), c.x);
        EXPECT_EQ(read->ShadowOffsetY(), c.y);
    }
    // An unknown index keeps the offsets.
    TLOText text(nullptr);
    // Index 3 sets (7, -7); 12 and -1 name no pair and must leave that alone.
    text.SetShadow(3);
    text.SetShadow(12);
    text.SetShadow(-1);
    EXPECT_EQ(text.ShadowOffsetX(), 7);
    EXPECT_EQ(text.ShadowOffsetY(), -7);
}

TEST_F(LOTextTest, OlderStreamsLoadInTheCurrentForm)
{
    // An arc text without a version: one centred line without character spacing.
    {
        auto text = MakeText({QStringLiteral("一行目"), QStringLiteral("二行目"), QStringLiteral("三行目")},
                             {0, 0, 1000, 400});
        text->SetBulge(300);
        text->SetCharSpacing(8);
        // Without its Version property the stream reads as version 0, which starts the conversion.
        // Only the first line survives, Align becomes 1 and the spacing 0, while bulge and frame
        // stay.
        const auto read = ReadBack(Without(Written(*text), Short("Version") + "\x02\x01"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->StoredVersion(), 0);
        ASSERT_EQ(read->Text()->Count(), 1);
        EXPECT_EQ(read->Text()->Strings(0), QStringLiteral("一行目"));
        EXPECT_EQ(read->Align(), 1);
        EXPECT_EQ(read->CharSpacing(), 0);
        EXPECT_EQ(read->Bulge(), 300);
        EXPECT_EQ(read->LogRect(), (vcl::TRect{0, 0, 1000, 400}));
        // Written back in the current form, it loads unchanged.
        const auto again = ReadBack(Written(*read));
        ASSERT_NE(again, nullptr);
        ExpectSameText(*read, *again);
    }
    // A vertical one also takes a square frame on the old centre and turns back a quarter.
    {
        auto text = MakeText({QStringLiteral("縦")}, {100, 100, 300, 700});
        text->SetVertical(true);
        // The frame is set after Vertical, which would otherwise leave it turned.
        text->SetLogRect({100, 100, 300, 700});
        text->SetBulge(50);
        text->SetAngle(30);
        const auto read = ReadBack(Without(Written(*text), Short("Version") + "\x02\x01"));
        ASSERT_NE(read, nullptr);
        // The 200 by 600 frame has its centre at (200, 400). A square of its shorter side there is
        // {100, 300, 300, 500}, and 30 - 90 = -60 is kept as 300.
        EXPECT_EQ(read->LogRect(), (vcl::TRect{100, 300, 300, 500}));
        EXPECT_EQ(read->Angle(), 300);
    }
    // The arc alignments become a bulge in the square of the frame's shorter side,
    // shrunk by half a line.
    for (const int align : {4, 5}) {
        auto text = MakeText({QStringLiteral("円弧")}, {0, 0, 1000, 400}, 36);
        // The expected values depend on the height of a line in this font, so it is taken from the
        // engine. With a height of 100 the square {300, 0, 700, 400} shrinks to {350, 50, 650,
        // 350} and the bulge is 150, half the new width: a half circle. Align 5 gives the same
        // with a negative bulge.
        const int h = text->Engine()->GetLineHeight();
        text->SetAlign(align);
        const auto read = ReadBack(Without(Written(*text), Short("Version") + "\x02\x01"));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->Bulge(), align == 4 ? (400 - h) / 2 : (h - 400) / 2) << "h " << h;
        EXPECT_EQ(read->LogRect(), (vcl::TRect{300 + h / 2, h / 2, 700 - h / 2, 400 - h / 2})) << align;
        EXPECT_EQ(read->Align(), 1);
    }
    // A line taller than the frame leaves the frame's centre, never an inverted frame.
    {
        auto text = MakeText({QStringLiteral("大")}, {0, 0, 60, 40}, 72);
        text->SetAlign(4);
        // The stream keeps its Version here: the arc alignments are converted in current streams
        // too. A 72-point line is far taller than 40, so shrinking by half a line would cross the
        // edges over; both pairs meet at the centre (30, 20) instead.
        const auto read = ReadBack(Written(*text));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->LogRect(), (vcl::TRect{30, 20, 30, 20}));
    }
    // A diagonal alignment is a line-feed angle; an outline gets a width.
    {
        struct Case {
            int diagonal, feed;
        };
        // 1 and 4 feed at 45 degrees, 2 and 3 at -45, and the unknown value 7 gives no feed angle.
        for (const Case c : {Case{1, 45}, Case{2, -45}, Case{3, -45}, Case{4, 45}, Case{7, 0}}) {
            TLOText text(nullptr);
            text.SetOutline(true);
            const QByteArray old = WithProperties(Written(text), Short("DiagonalAlign") + '\x02' + char(c.diagonal));
            // An outline that is on but has no stored width must come back with width 1, so the
            // width written as 0 is cut out.
            const auto read = ReadBack(Without(old, Short("OutLineWidth") + QByteArray("\x02\x00", 2)));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->FeedAngle(), c.feed) << c.diagonal;
            EXPECT_EQ(read->OutLineWidth(), 1);
            // The old property is read but not written again; from now on FeedAngle carries the
            // value.
            EXPECT_FALSE(Written(*read).contains(Short("DiagonalAlign")));
        }
    }
}

TEST_F(LOTextTest, AngleIsKeptWithinATurnAndVerticalMirrorsTheFrame)
{
    TLOText text(nullptr);
    // -30 is stored as 330, and the engine that lays out the text has to hold the same angle.
    text.SetAngle(-30);
    EXPECT_EQ(text.Angle(), 330);
    EXPECT_EQ(text.Engine()->Angle(), 330);
    // Setting the angle it already has reports no change.
    EXPECT_EQ(ChangesDuring(text, [&] { text.SetAngle(330); }), 0);
    EXPECT_EQ(ChangesDuring(text, [&] { text.SetAngle(20); }), 1);

    text.SetLogRect({100, 200, 500, 300});
    text.SetVertical(true);
    // The 400 by 100 frame becomes 100 by 400 about the same centre, (300, 250).
    EXPECT_EQ(text.LogRect(), (vcl::TRect{250, 50, 350, 450}));
    EXPECT_TRUE(text.Engine()->Vertical());
    // A repeated call must not turn the frame again; only a real switch back restores it.
    text.SetVertical(true);
    EXPECT_EQ(text.LogRect(), (vcl::TRect{250, 50, 350, 450}));
    text.SetVertical(false);
    EXPECT_EQ(text.LogRect(), (vcl::TRect{100, 200, 500, 300}));
}

TEST_F(LOTextTest, ChangesReachTheObjectOnce)
{
    TLOText text(nullptr);
    // Each edit sets a value that differs from the start value, so the first pass must report
    // exactly one change for each.
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"text", [&] { text.Text()->Add(QStringLiteral("x")); }},
        {"font", [&] { text.Font()->SetSize(30); }},
        {"outline", [&] { text.SetOutline(true); }},
        {"outline width", [&] { text.SetOutLineWidth(4); }},
        {"ratio", [&] { text.SetDistortionRatio(50); }},
        {"fill", [&] { text.TextColor()->SetColor(vcl::clBlue); }},
        {"shadow colour", [&] { text.ShadowColor()->SetColor(vcl::clRed); }},
        {"shadow", [&] { text.SetShadowOffsetX(7); }},
        {"bulge", [&] { text.SetBulge(40); }},
        {"feed angle", [&] { text.SetFeedAngle(45); }},
    };
    for (const auto& e : edits)
        EXPECT_EQ(ChangesDuring(text, e.edit), 1) << e.name;
    // The second pass relies on the values left by the first. Setting them again reports nothing,
    // except that adding text appends another line each time. The name is compared as a
    // std::string because comparing two char pointers would compare addresses.
    for (const auto& e : edits)
        EXPECT_EQ(ChangesDuring(text, e.edit), e.name == std::string("text") ? 1 : 0) << e.name << " again";
}

TEST_F(LOTextTest, AssignCopiesTheTextButNotItsVersionNorTurnsTheFrame)
{
    const auto source = Decorated();
    // Source now has Vertical on and a turned frame. Copying both must not turn the target's frame
    // again, which ExpectSameText would notice.
    source->SetVertical(true);
    // 7 differs from the target's 0, so a copied version would show.
    source->SetStoredVersion(7);
    TLOText target(nullptr);
    target.Assign(source.get());
    ExpectSameText(*source, target);
    EXPECT_EQ(target.StoredVersion(), 0);
    EXPECT_FALSE(target.Assigning());
}

TEST_F(LOTextTest, CapabilitiesAreAnsweredAsTheTextAllows)
{
    TLOText text(nullptr);
    EXPECT_FALSE(GetCapability<IDOFillColor>(&text));
    // Converting each interface to bool asks only whether the text offers it; the interface is
    // released at once.
    for (const bool answered : {bool(GetCapability<IDOFeedAngle>(&text)), bool(GetCapability<IDOBlend>(&text)),
                                bool(GetCapability<IDOLineColor>(&text)), bool(GetCapability<IDOAlign>(&text)),
                                bool(GetCapability<IDOFont>(&text)), bool(GetCapability<IDOVertical>(&text)),
                                bool(GetCapability<IDOAutoSize>(&text)), bool(GetCapability<IDORotate>(&text)),
                                bool(GetCapability<IDOLogRect>(&text)), bool(GetCapability<IDOCurve>(&text))})
        EXPECT_TRUE(answered);
    // A distorted straight text cannot be bent; a bent one keeps the capability.
    TCoonsDistortion bent;
    Bend(bent);
    text.SetCoonsDistortion(&bent);
    // The answer follows the text's present state, so it has to be asked for again after a change
    // and not kept.
    EXPECT_FALSE(GetCapability<IDOCurve>(&text));
    text.SetBulge(30);
    EXPECT_TRUE(GetCapability<IDOCurve>(&text));
    // The line colour is the text's fill.
    const vcl::TIntf<IDOLineColor> colour = GetCapability<IDOLineColor>(&text);
    // This compares pointers: the capability must hand out the text's own colour object, so that
    // editing it changes the text, and not an equal copy.
    EXPECT_EQ(colour->GetColor(), text.TextColor());
}
