/*
 * Checks TLODecoString, a text object that paints its characters from glyph pictures: stream
 * storage, glyph placing, turned painting, hit tests, resizing, change notices and copying. Each
 * test builds its own ownerless strings, so what they share is the fixture: the pictures laid down
 * by WritePictures and the Prompts recorded when glyphs are looked for in vain. Tests that paint
 * or measure glyphs call WritePictures before they create the string. Two links run through the
 * cases: the frame's height sets the glyph height, and a turned string paints through a cached
 * picture that a real change empties.
 */
#include "document/creator/TestDecoStrings.h"

#include "document/draw/UDOInterfaces.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

using LODecoStringTest = DecoStringFixture;

// No alpha bits here, so a raw image pixel has to be masked with 0xFFFFFF before it is compared.
constexpr QRgb White = 0xFFFFFF;

TEST_F(LODecoStringTest, EveryStoredPropertyReadsBackAndDefaultsAreLeftOut)
{
    // An untouched string leaves out its empty text and its alignment, while the font number and
    // the angle are written even at their initial values.
    TLODecoString fresh(nullptr);
    EXPECT_EQ(fresh.FontNo(), 1);
    const QByteArray plain = Written(fresh);
    EXPECT_FALSE(plain.contains(Short("Text")));
    EXPECT_FALSE(plain.contains(Short("Align")));
    EXPECT_TRUE(plain.contains(Short("FontNo")));
    EXPECT_TRUE(plain.contains(Short("Angle")));

    TLODecoString string(nullptr);
    // The height, 70 - 20 = 50, comes back below as the image font's height, although no setter
    // here names a font height.
    string.SetLogRect({10, 20, 210, 70});
    string.SetText(QStringLiteral("Hi!"));
    string.SetFontNo(2);
    string.SetAlign(1);
    string.SetAngle(30);
    string.SetBlendRatio(60);
    // Font 2, alignment 1 and angle 30 differ from a fresh string's 1, 0 and 0, so a property lost
    // on the way through the stream cannot pass unnoticed.
    const auto read = ReadBack<TLODecoString>(Written(string));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->LogRect(), (vcl::TRect{10, 20, 210, 70}));
    EXPECT_EQ(read->Text(), QStringLiteral("Hi!"));
    EXPECT_EQ(read->FontNo(), 2);
    EXPECT_EQ(read->Align(), 1);
    EXPECT_EQ(read->Angle(), 30);
    EXPECT_EQ(read->BlendRatio(), 60);
    EXPECT_EQ(read->ImageFont()->Height(), 50);
    // Loading looked for the glyphs (there are none here).
    EXPECT_EQ(Prompts.size(), 1u);
}

TEST_F(LODecoStringTest, TheAlignmentPlacesTheGlyphsAcrossTheFrame)
{
    WritePictures(QStringLiteral("Data\\Font"), 0, 64);
    TLODecoString string(nullptr);
    string.SetLogRect({0, 0, 200, 20}); // glyphs 40 wide
    string.SetText(QStringLiteral("A B"));
    // Align, then where A and B begin: 40 + a gap of 6 + 40 = 86 wide.
    const struct {
        // The free width is 200 - 86 = 114. Alignment 2 puts all of it on the left, so A begins at
        // 114; alignment 1 puts half there, 57. In both B follows 40 + 6 = 46 later. Alignment 3
        // widens the gap instead: A stays at 0 and B ends at the right edge, 200 - 40 = 160.
        int align, a, b;
    } cases[] = {{0, 0, 46}, {2, 114, 160}, {1, 57, 103}, {3, 0, 160}};
    for (const auto& c : cases) {
        string.SetAlign(c.align);
        // A new page for each alignment keeps the glyphs of the previous case from being found.
        TScaledPage page(200, 20, 1);
        page.Draw(string);
        EXPECT_EQ(LeftmostOf(page, 200, 10, GlyphColor(0)), c.a) << c.align;
        EXPECT_EQ(LeftmostOf(page, 200, 10, GlyphColor(1)), c.b) << c.align;
    }
}

TEST_F(LODecoStringTest, ATurnedStringPaintsItsCachedRenderingIntoTheTurnedBounds)
{
    WritePictures(QStringLiteral("Data\\Font"), 0, 64);
    TLODecoString string(nullptr);
    string.SetLogRect({100, 100, 300, 140}); // centre (200, 120); glyphs 80 wide
    string.SetText(QStringLiteral("AB"));
    string.SetAngle(90);
    vcl::TRect bounds;
    string.GetEncloseBounds(bounds);
    // The frame turns about its centre (200, 120): its half width of 100 now runs vertically, 20
    // to 220, and its half height of 20 horizontally, 180 to 220. Asking for the bounds must not
    // build the cached picture; painting does.
    EXPECT_EQ(bounds, (vcl::TRect{180, 20, 220, 220}));
    EXPECT_TRUE(IsPictureEmpty(string.CachePicture()));

    TScaledPage page(400, 300, 1);
    page.Draw(string);
    ASSERT_FALSE(IsPictureEmpty(string.CachePicture()));
    // The cached picture has the size of the turned bounds, 40 by 200, not that of the frame.
    EXPECT_EQ(string.CachePicture()->Width(), 40);
    EXPECT_EQ(string.CachePicture()->Height(), 200);
    // The left end turns to the top: A from 20, B from 100, each with its see-through
    // last quarter below it.
    const struct {
        // Each glyph is 80 long with its first 60 opaque, so A paints 20 to 80 and B 100 to 160.
        // The text ends at 180, which leaves y = 210 white within the bounds, and x = 150 and 250
        // lie beside them.
        int x, y;
        QRgb colour;
    } samples[] = {{200, 25, RgbOf(GlyphColor(0))}, {185, 75, RgbOf(GlyphColor(0))}, {200, 90, White},
                   {200, 105, RgbOf(GlyphColor(1))}, {215, 155, RgbOf(GlyphColor(1))}, {200, 170, White},
                   {200, 210, White},                {150, 120, White},                {250, 120, White}};
    for (const auto& s : samples)
        EXPECT_EQ(page.At(s.x, s.y), s.colour) << s.x << "," << s.y << ": " << std::hex << page.At(s.x, s.y);

    // A change of the text drops the rendering.
    string.SetText(QStringLiteral("BA"));
    EXPECT_TRUE(IsPictureEmpty(string.CachePicture()));
}

TEST_F(LODecoStringTest, HitTestsTurnThePointBackIntoTheFrame)
{
    TLODecoString string(nullptr);
    string.SetLogRect({100, 100, 300, 140});
    // No text is set, so the frame alone decides. Its right and bottom edges lie outside: (299,
    // 139) hits, (300, 120) does not. At 45 degrees (270, 190) is offset (70, 70) from the centre,
    // which turns back to about 99 along the frame, within the half width of 100. (290, 120) turns
    // back to about 64 across it, beyond the half height of 20.
    const struct {
        int angle, x, y;
        bool hit;
    } cases[] = {{0, 100, 100, true},  {0, 299, 139, true},  {0, 300, 120, false}, {0, 120, 140, false},
                 {0, 200, 60, false},  {90, 200, 30, true},  {90, 200, 215, true}, {90, 150, 120, false},
                 {90, 250, 120, false}, {90, 200, 120, true}, {45, 270, 190, true}, {45, 290, 120, false}};
    for (const auto& c : cases) {
        string.SetAngle(c.angle);
        EXPECT_EQ(string.HitTest({c.x, c.y}), c.hit) << c.angle << " at " << c.x << "," << c.y;
    }
}

TEST_F(LODecoStringTest, TheFrameHeightIsTheGlyphHeight)
{
    WritePictures(QStringLiteral("Data\\Font"), 0, 64);
    TLODecoString string(nullptr);
    string.SetText(QStringLiteral("AB"));
    string.SetLogRect({50, 50, 250, 80});
    EXPECT_EQ(string.ImageFont()->Height(), 30);
    // Glyphs are twice as wide as high, so two of them at height 30 measure 2 * 60 = 120.
    EXPECT_EQ(string.ImageFont()->TextExtent(string.Text()), (vcl::TSize{120, 30}));
    string.SetHeight(60); // twice the height: twice the glyphs' height and width
    EXPECT_EQ(string.ImageFont()->TextExtent(string.Text()), (vcl::TSize{240, 60}));

    // The old frame plays no part in the result: the string moves to the origin, takes a height of
    // 100 and gets the width of its text, 2 * 200 = 400.
    string.AdjustSizeToText();
    EXPECT_EQ(string.LogRect(), (vcl::TRect{0, 0, 400, 100}));
    EXPECT_EQ(string.ImageFont()->Height(), 100);

    // Resizing by the enclosing bounds: unturned the frame itself; turned, the frame's
    // width and height scaled by the ratios of the new to the enclosing width and height.
    string.SetEncloseSize(300, 50);
    EXPECT_EQ(string.LogRect(), (vcl::TRect{0, 0, 300, 50}));
    string.SetAngle(90); // enclosing bounds 50 x 300
    // The ratios apply to the frame's own sides: width 300 * 100 / 50 = 600, height 50 * 450 / 300
    // = 75.
    string.SetEncloseSize(100, 450);
    EXPECT_EQ(string.LogRect(), (vcl::TRect{0, 0, 600, 75}));
    EXPECT_EQ(string.ImageFont()->Height(), 75);
}

TEST_F(LODecoStringTest, SettersNotifyRealChangesOnlyAndDropTheRendering)
{
    TLODecoString string(nullptr);
    string.SetLogRect({0, 0, 100, 20});
    string.SetText(QStringLiteral("A"));
    // Attached after the setup, so the first frame and text are not counted.
    TChangeCount changes(&string.ChangeNotify());
    const struct {
        const char* what;
        std::function<void()> change;
        // The cases run in order on one string, so each expects the state left by those before it;
        // the angle stays 0 until the seventh.
        int changes, angle;
    } cases[] = {
        {"same text", [&] { string.SetText(QStringLiteral("A")); }, 0, 0},
        {"text", [&] { string.SetText(QStringLiteral("B")); }, 1, 0},
        {"same align", [&] { string.SetAlign(0); }, 0, 0},
        {"align", [&] { string.SetAlign(2); }, 1, 0},
        {"same font", [&] { string.SetFontNo(1); }, 0, 0},
        {"font", [&] { string.SetFontNo(2); }, 1, 0},
        {"angle", [&] { string.SetAngle(30); }, 1, 30},
        {"same angle", [&] { string.SetAngle(30); }, 0, 30},
    };
    for (const auto& c : cases) {
        // A string that was never painted has an empty cache anyway, so a picture is planted
        // before each change. The count is reset afterwards so that planting cannot add to it.
        string.CachePicture()->SetGraphic(Filled(2, 2, vcl::clRed).get());
        changes.Count = 0;
        c.change();
        EXPECT_EQ(changes.Count, c.changes) << c.what;
        EXPECT_EQ(string.Angle(), c.angle) << c.what;
        EXPECT_EQ(IsPictureEmpty(string.CachePicture()), c.changes > 0) << c.what;
    }
}

TEST_F(LODecoStringTest, TheAngleStoredIsTheValuePlus360ModuloAndTheValueGivenIsCompared)
{
    // As the text object does: a value other than the current angle changes the string,
    // even when it stores the same angle.
    const struct {
        // For -90 the stored angle is (-90 + 360) mod 360 = 270, for 450 it is 810 mod 360 = 90.
        // Starting from 270, the value -90 still notifies, because -90 itself is compared with
        // 270.
        int from, value, stored;
        bool changes;
    } cases[] = {
        {0, -90, 270, true}, {270, -90, 270, true}, {0, 0, 0, false},
        {0, 360, 0, true},   {0, 450, 90, true},    {90, 450, 90, true},
    };
    for (const auto& c : cases) {
        TLODecoString string(nullptr);
        string.SetLogRect({0, 0, 100, 20});
        string.SetAngle(c.from);
        ASSERT_EQ(string.Angle(), c.from);
        TChangeCount changes(&string.ChangeNotify());
        string.SetAngle(c.value);
        EXPECT_EQ(string.Angle(), c.stored) << c.from << " -> " << c.value;
        EXPECT_EQ(changes.Count, c.changes ? 1 : 0) << c.from << " -> " << c.value;
    }
}

TEST_F(LODecoStringTest, AssignCopiesTheFrameTextFontAngleAndAlignment)
{
    TLODecoString source(nullptr);
    source.SetLogRect({5, 5, 105, 45});
    source.SetText(QStringLiteral("Wow"));
    source.SetFontNo(2);
    source.SetAngle(45);
    source.SetAlign(3);
    TLODecoString copy(nullptr);
    copy.Assign(&source);
    EXPECT_EQ(copy.LogRect(), source.LogRect());
    EXPECT_EQ(copy.Text(), QStringLiteral("Wow"));
    EXPECT_EQ(copy.FontNo(), 2);
    // The copy's glyph height follows from the copied frame, 45 - 5 = 40.
    EXPECT_EQ(copy.ImageFont()->Height(), 40);
    EXPECT_EQ(copy.Angle(), 45);
    EXPECT_EQ(copy.Align(), 3);
}

TEST_F(LODecoStringTest, TheTurnAndTheAlignmentAreCapabilities)
{
    TLODecoString string(nullptr);
    string.SetLogRect({0, 0, 100, 20});
    const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(&string);
    const vcl::TIntf<IDOAlign> align = GetCapability<IDOAlign>(&string);
    ASSERT_TRUE(rotate);
    ASSERT_TRUE(align);
    // Both interfaces act on the string itself, so what is set through them shows in its own
    // getters.
    rotate->SetAngle(90);
    align->SetAlign(2);
    EXPECT_EQ(string.Angle(), 90);
    EXPECT_EQ(align->GetAlign(), 2);
    EXPECT_EQ(rotate->GetAngle(), 90);
}

TEST_F(LODecoStringTest, WithoutGlyphPicturesTheStringPaintsNothing)
{
    // Angle 0 and angle 90 cover both ways of painting, directly and through the cached picture.
    for (const int angle : {0, 90}) {
        TLODecoString string(nullptr);
        string.SetLogRect({10, 10, 190, 40});
        string.SetText(QStringLiteral("Abc ?"));
        string.SetAngle(angle);
        TScaledPage page(200, 200, 1);
        page.Draw(string);
        const QImage image = page.Image();
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                painted += (image.pixel(x, y) & 0xFFFFFF) != White ? 1 : 0;
        EXPECT_EQ(painted, 0) << angle;
    }
    // Two strings went without their glyphs, yet one prompt is recorded: the second does not ask
    // again.
    EXPECT_EQ(Prompts.size(), 1u);
}

} // namespace
