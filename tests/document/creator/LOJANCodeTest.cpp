/*
 * Checks the bar code object from its stored properties to the symbol that a scanner program reads
 * from the page. MakeCode() builds an object with a given code, frame and angle; ReadBack() and
 * ExpectSame() serve the stream and copy checks. Geometry and drawing tests turn the frame about
 * its centre and compare bounds, hits and pixels with positions worked out for the turned frame.
 * Layout classes have to be registered before a stream is read, which SetUp() does for each test.
 */
#include "document/text/TestJANObjects.h"

#include "document/objects/ULOJANCode.h"
#include "document/creator/ULOCreator.h"

#include "foundation/UGeometry.h"

#include "support/ApplicationFixture.h"
#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/graphics/Font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using streamtest::Short;
using streamtest::Written;

class LOJANCodeTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        // Reading a component looks up its class by the name in the stream, so the classes must be
        // known before any ReadBack().
        RegisterLayoutObjectClasses();
    }
    static std::unique_ptr<TLOJANCode> ReadBack(const QByteArray& bytes)
    {
        const auto stream = streamtest::StreamOf(bytes);
        std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(*stream);
        // Ownership moves only when the type fits. On a mismatch the read object stays with its
        // first owner and is freed there, the failure is recorded, and the caller gets null, which
        // it has to test before use.
        auto* jan = dynamic_cast<TLOJANCode*>(read.get());
        EXPECT_NE(jan, nullptr);
        if (jan)
            read.release();
        return std::unique_ptr<TLOJANCode>(jan);
    }
    static std::unique_ptr<TLOJANCode> MakeCode(const QString& code, const vcl::TRect& frame, int angle = 0)
    {
        auto jan = std::make_unique<TLOJANCode>(nullptr);
        jan->SetJANCode(code);
        jan->SetLogRect(frame);
        jan->SetAngle(angle);
        jan->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        jan->Font()->SetSize(8);
        return jan;
    }
    static void ExpectSame(const TLOJANCode& a, const TLOJANCode& b)
    {
        EXPECT_EQ(a.LogRect(), b.LogRect());
        EXPECT_EQ(a.Angle(), b.Angle());
        EXPECT_EQ(a.JANCode(), b.JANCode());
        EXPECT_EQ(a.ShowNumber(), b.ShowNumber());
        EXPECT_EQ(a.ShowFrame(), b.ShowFrame());
        EXPECT_EQ(a.Font()->Size(), b.Font()->Size());
        EXPECT_EQ(a.Font()->Color(), b.Font()->Color());
        EXPECT_EQ(a.Font()->Name(), b.Font()->Name());
    }
};

TEST_F(LOJANCodeTest, DefaultsAndStoredForm)
{
    TLOJANCode jan(nullptr);
    EXPECT_EQ(jan.LogRect(), (vcl::TRect{0, 0, 300, 100}));
    EXPECT_EQ(jan.Angle(), 0);
    EXPECT_TRUE(jan.ShowNumber());
    EXPECT_FALSE(jan.ShowFrame());
    // Taken from an untouched object, so the bytes show how the defaults themselves are stored.
    const QByteArray bytes = Written(jan);
    // No default is declared: everything is stored but an empty code.
    EXPECT_FALSE(bytes.contains(Short("JANCode")));
    for (const char* name : {"Angle", "Font.Size", "ShowNumber", "ShowFrame"})
        EXPECT_TRUE(bytes.contains(Short(name))) << name;
    // The font by its point size.
    EXPECT_FALSE(bytes.contains(Short("Font.Height")));
    const auto empty = ReadBack(bytes);
    ASSERT_NE(empty, nullptr);
    ExpectSame(jan, *empty);

    // Each property in this second round differs from its default, so a value lost in the stream
    // cannot be hidden by the constructor.
    const auto code = MakeCode(QStringLiteral("4902102072618"), {10, 20, 410, 170}, -30);
    code->Font()->SetColor(vcl::clRed);
    code->SetShowNumber(false);
    code->SetShowFrame(true);
    const QByteArray full = Written(*code);
    EXPECT_TRUE(full.contains(Short("JANCode")));
    const auto read = ReadBack(full);
    ASSERT_NE(read, nullptr);
    ExpectSame(*code, *read);
    // The angle is kept as it is.
    EXPECT_EQ(read->Angle(), -30);

    TLOJANCode copy(nullptr);
    copy.Assign(code.get());
    ExpectSame(*code, copy);
}

TEST_F(LOJANCodeTest, CapabilitiesTurnAndColourTheDigits)
{
    const auto jan = MakeCode(QStringLiteral("96385074"), {0, 0, 300, 100});
    EXPECT_FALSE(GetCapability<IDOBlend>(jan.get()));
    EXPECT_TRUE(GetCapability<IDOEncloseBounds>(jan.get()));
    const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(jan.get());
    ASSERT_TRUE(rotate);
    // Passed on without reduction to one turn, as in the stream.
    rotate->SetAngle(400);
    EXPECT_EQ(jan->Angle(), 400);
    const vcl::TIntf<IDOFont> font = GetCapability<IDOFont>(jan.get());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->GetFont(), jan->Font());
    const vcl::TIntf<IDOLineColor> colour = GetCapability<IDOLineColor>(jan.get());
    ASSERT_TRUE(colour);
    TColorSpec red;
    red.SetColor(vcl::clRed);
    // The line colour has no separate effect here: setting it recolours the digits through the
    // font, and the two must agree in both directions.
    colour->SetColor(&red);
    EXPECT_EQ(jan->Font()->Color(), vcl::clRed);
    EXPECT_EQ(colour->GetColor()->Color(), vcl::clRed);
    // A colour that came with the font shows in the line colour.
    jan->Font()->SetColor(vcl::clBlue);
    EXPECT_EQ(colour->GetColor()->Color(), vcl::clBlue);
}

TEST_F(LOJANCodeTest, GeometryFollowsTheTurnedFrame)
{
    struct Case {
        int angle;
        vcl::TRect bounds;
        std::vector<vcl::TPoint> hits;
        std::vector<vcl::TPoint> misses;
    };
    // The frame (100, 100)-(400, 200) turns about (250, 150).
    const Case cases[] = {
        {0, {100, 100, 400, 200}, {{100, 100}, {399, 199}, {250, 150}}, {{400, 150}, {250, 200}, {99, 150}}},
        {90, {200, 0, 300, 300}, {{250, 10}, {250, 290}, {201, 150}}, {{150, 150}, {350, 150}, {250, 301}}},
        {180, {100, 100, 400, 200}, {{250, 150}, {110, 110}}, {{250, 99}, {401, 150}}},
        {45, {109, 9, 391, 291}, {{250, 150}, {335, 235}, {165, 65}}, {{380, 150}, {250, 30}, {120, 150}}},
    };
    // Half the frame is 150 x 50. At 45 degrees both half extents become 200 * 0.7071 = 141,
    // giving bounds of 109 to 391 and 9 to 291. The miss (380, 150) lies inside them but about 92
    // units off the long axis, so the hit test has to use the turned frame.
    for (const Case& c : cases) {
        const auto jan = MakeCode(QStringLiteral("96385074"), {100, 100, 400, 200}, c.angle);
        vcl::TRect bounds;
        jan->GetEncloseBounds(bounds);
        EXPECT_NEAR(bounds.Left, c.bounds.Left, 1) << c.angle;
        EXPECT_NEAR(bounds.Top, c.bounds.Top, 1) << c.angle;
        EXPECT_NEAR(bounds.Right, c.bounds.Right, 1) << c.angle;
        EXPECT_NEAR(bounds.Bottom, c.bounds.Bottom, 1) << c.angle;
        for (const vcl::TPoint& p : c.hits)
            EXPECT_TRUE(jan->HitTest(p)) << c.angle << ": " << p.X << "," << p.Y;
        for (const vcl::TPoint& p : c.misses)
            EXPECT_FALSE(jan->HitTest(p)) << c.angle << ": " << p.X << "," << p.Y;
    }
}

TEST_F(LOJANCodeTest, EncloseSizeScalesATurnedFrameByItsBounds)
{
    struct Case {
        int angle;
        int width;
        int height;
        vcl::TRect frame;
    };
    // The new size is divided by the current bounds, and the ratios scale the frame. At 90 degrees
    // the bounds are 100 x 300, so 200 x 600 doubles both and the frame becomes 600 x 200. At 180
    // degrees 150 x 300 against 300 x 100 gives 0.5 and 3.
    for (const Case& c : {Case{0, 600, 50, {100, 100, 700, 150}}, Case{90, 200, 600, {100, 100, 700, 300}},
                          Case{180, 150, 300, {100, 100, 250, 400}}}) {
        const auto jan = MakeCode(QStringLiteral("96385074"), {100, 100, 400, 200}, c.angle);
        jan->SetEncloseSize(c.width, c.height);
        EXPECT_EQ(jan->LogRect(), c.frame) << c.angle;
        // The rotation centre follows the frame.
        vcl::TRect bounds;
        // Resizing keeps the upper left corner at (100, 100), so the centre moves. Bounds still
        // turned about the old centre would show up here.
        jan->GetEncloseBounds(bounds);
        EXPECT_EQ(RectCenter(bounds), RectCenter(c.frame)) << c.angle;
    }
}

TEST_F(LOJANCodeTest, OutlineIsTheTurnedFrame)
{
    const auto jan = MakeCode(QStringLiteral("96385074"), {100, 100, 400, 200}, 90);
    TJANPage page(500, 400);
    jan->DrawOutline(page.Canvas());
    // The turned frame spans x 200 to 300 and y 0 to 300. The first two points lie on its left and
    // top edges, (100, 150) is where the unturned left edge would be, and the middle must stay
    // empty.
    EXPECT_TRUE(page.IsDark(200, 150));
    EXPECT_TRUE(page.IsDark(250, 0));
    EXPECT_FALSE(page.IsDark(100, 150));
    EXPECT_FALSE(page.IsDark(250, 150));
}

// A point given in the unturned frame, turned by Angle about the frame's centre.
vcl::TPoint Turned(const vcl::TPoint& p, const vcl::TRect& frame, int angle)
{
    // Page y grows downwards, so a positive angle turns clockwise on the page. With the frame
    // (100, 100)-(400, 200) and 90 degrees, (100, 150) has the offset (-150, 0), which becomes (0,
    // -150), the point (250, 0).
    const vcl::TPoint c = RectCenter(frame);
    const double a = angle * std::numbers::pi / 180;
    const double dx = p.X - c.X;
    const double dy = p.Y - c.Y;
    return vcl::TPoint{c.X + static_cast<int>(std::lround(dx * std::cos(a) - dy * std::sin(a))),
                       c.Y + static_cast<int>(std::lround(dx * std::sin(a) + dy * std::cos(a)))};
}

TEST_F(LOJANCodeTest, RendersBlackOnWhiteWithColouredDigitsAtEveryAngle)
{
    // EAN-8 in 324 units: 4 units a module; the start guard's first bar is 28..32.
    const vcl::TRect frame{100, 150, 424, 250};
    const vcl::TColor paper = vcl::TColor(0x80C0C0);
    // At 254 units per inch the resolutions give one and two pixels per unit, while the sample
    // points stay in units.
    for (int dpi : {254, 508})
        for (int angle : {0, 90, 210}) {
            const auto jan = MakeCode(QStringLiteral("96385074"), frame, angle);
            jan->Font()->SetColor(vcl::clRed);
            TJANPage page(530, 400, dpi, paper);
            jan->DrawTo(page.Canvas());
            const auto at = [&](int x, int y) {
                const vcl::TPoint p = Turned({x, y}, frame, angle);
                // The mask drops the alpha byte, so the plain colour values below compare equal.
                return page.Pixel(p.X, p.Y) & 0xFFFFFF;
            };
            const QString where = QStringLiteral("%1 dpi, %2 degrees").arg(dpi).arg(angle);
            // Quiet zone white, guard bar black, a data bar black, the space between white.
            EXPECT_EQ(at(110, 170), 0xFFFFFFu) << where.toStdString();
            // 324 / 4 = 81 modules: 7 quiet, 67 for the symbol and 7 quiet. Counted from the
            // frame's left side at 100, x = 130 is offset 30, in the middle of the bar 28..32; 134
            // falls in the space 32..36 and 138 in the bar 36..40. Sampling mid-module keeps edge
            // rounding at 210 degrees out of the result.
            EXPECT_EQ(at(130, 200), 0u) << where.toStdString();
            EXPECT_EQ(at(138, 200), 0u) << where.toStdString();
            EXPECT_EQ(at(134, 200), 0xFFFFFFu) << where.toStdString();
            // Outside the frame the paper stays.
            EXPECT_EQ(at(95, 200), qRgb(0xC0, 0xC0, 0x80) & 0xFFFFFF) << where.toStdString();
            // The digits take the font's colour.
            EXPECT_GT(page.Count([](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; }), 20)
                << where.toStdString();
        }
}

TEST_F(LOJANCodeTest, TurnedSymbolsReadBack)
{
    // Decoding needs an external program, so a machine without it skips the test instead of
    // failing.
    if (!HasZbarimg())
        GTEST_SKIP() << "zbarimg is not installed";
    struct Case {
        const char* code;
        int angle;
        bool frame;
    };
    // The codes end in a correct check digit, which EAN decoding verifies. For 7351353 the
    // weighted sum is 3 * (7 + 5 + 3 + 3) + (3 + 1 + 5) = 63, so the last digit is 7.
    for (const Case& c : {Case{"4006381333931", 90, false}, Case{"5901234123457", 180, true},
                          Case{"73513537", 270, false}}) {
        // The width depends on the code and on whether the frame is shown, so it is worked out for
        // each case before the object is built.
        const int width = WholeModuleWidth(c.code, c.frame);
        const auto jan = MakeCode(QString::fromLatin1(c.code), {50, 200, 50 + width, 350}, c.angle);
        jan->SetShowFrame(c.frame);
        TJANPage page(550, 550, 300);
        jan->DrawTo(page.Canvas());
        EXPECT_EQ(ReadBarCodes(page.Image()), QString::fromLatin1(c.code)) << c.code << " at " << c.angle;
    }
}

} // namespace
