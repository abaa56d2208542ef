/*
 * Paints text objects onto a white bitmap and checks the pixels that come out. TPage owns the
 * bitmap, draws a text on it and measures the result, either as the bounding box of the pixels
 * that pass a colour test or as their number. Most checks compare two paintings, such as a plain
 * text with an outlined one, so no glyph shapes are written down here. Small tolerances allow for
 * smoothed glyph edges and rounding.
 */
#include "document/creator/TestTextObjects.h"

#include "foundation/UGeometry.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/Font.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace {

using LOTextPaintTest = TextObjectFixture;

// A white page whose canvas works in logical units (one pixel each, 254 per inch).
class TPage {
public:
    TPage(int width, int height)
    {
        // At 254 pixels per inch a 24-point character is 24 / 72 * 254, about 85 pixels, high. The
        // fill comes before any drawing because Ink counts whatever is not white.
        FBitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FBitmap.SetSize(width, height);
        vcl::TCanvas& canvas = *FBitmap.Canvas();
        canvas.Font()->SetPixelsPerInch(254);
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, width, height});
    }
    void Draw(TLOText& text) { text.DrawTo(*FBitmap.Canvas()); }
    // A deep copy, so the image can be kept after the page is gone.
    QImage Image() const { return FBitmap.Image().copy(); }
    // The bounds of the pixels that pass Test (Right and Bottom exclusive); all 0 for none.
    // Only the columns from FromX up to ToX count.
    vcl::TRect Ink(const std::function<bool(QRgb)>& test, int fromX = 0, int toX = -1) const
    {
        const QImage image = FBitmap.Image();
        // The box starts inside out, so the first hit sets all four sides: a single pixel at (5,
        // 7) gives {5, 7, 6, 8}. A hit makes Right at least 1, so Right 0 at the end means there
        // was none. A negative ToX stands for the full width.
        vcl::TRect ink{image.width(), image.height(), 0, 0};
        for (int y = 0; y < image.height(); ++y)
            for (int x = fromX; x < (toX < 0 ? image.width() : toX); ++x)
                if (test(image.pixel(x, y))) {
                    ink.Left = std::min(ink.Left, x);
                    ink.Top = std::min(ink.Top, y);
                    ink.Right = std::max(ink.Right, x + 1);
                    ink.Bottom = std::max(ink.Bottom, y + 1);
                }
        return ink.Right == 0 ? vcl::TRect{} : ink;
    }
    vcl::TRect Ink() const
    {
        // The alpha byte is masked off, and even the faintest smoothed edge counts as ink.
        return Ink([](QRgb p) { return (p & 0xFFFFFF) != 0xFFFFFF; });
    }
    int Count(const std::function<bool(QRgb)>& test) const
    {
        const QImage image = FBitmap.Image();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += test(image.pixel(x, y));
        return n;
    }

private:
    TSafetyBitmap FBitmap;
};

bool IsBlack(QRgb p)
{
    // The limits leave room for slight smoothing but shut out half-blended colours, whose channels
    // lie near 128.
    return qRed(p) < 60 && qGreen(p) < 60 && qBlue(p) < 60;
}

bool IsRed(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
}

// Whether Inner lies within Outer; no ink at all (an all-0 Inner) lies anywhere.
bool Inside(const vcl::TRect& inner, const vcl::TRect& outer)
{
    if (inner == vcl::TRect{})
        return true;
    // Shared edges count as inside.
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right
        && inner.Bottom <= outer.Bottom;
}

// R grown by D on every side.
vcl::TRect Grown(vcl::TRect r, int d)
{
    vcl::InflateRect(r, d, d);
    return r;
}

} // namespace

TEST_F(LOTextPaintTest, TheOutlineBandReachesItsWidthOutsideTheGlyphs)
{
    auto plain = MakeText({QStringLiteral("口エ")}, {40, 40, 360, 160}, 24);
    TPage bare(400, 200);
    bare.Draw(*plain);
    // The bare glyphs are measured first; the outlined ink is then expected to be this box grown
    // by 10 on each side.
    const vcl::TRect glyphs = bare.Ink();
    ASSERT_NE(glyphs, vcl::TRect{});

    // The band's width must not depend on how it is filled, so both kinds of colour face the same
    // limits.
    for (const bool gradation : {false, true}) {
        auto text = MakeText({QStringLiteral("口エ")}, {40, 40, 360, 160}, 24);
        text->SetOutline(true);
        text->SetOutLineWidth(10);
        if (gradation) {
            text->OutlineColor()->SetKind(TColorSpecKind::cskGradation);
            text->OutlineColor()->SetGradColNum(2);
            text->OutlineColor()->SetGradColor(0, vcl::clRed);
            text->OutlineColor()->SetGradColor(1, vcl::clBlue);
        } else {
            text->OutlineColor()->SetColor(vcl::clRed);
        }
        TPage page(400, 200);
        page.Draw(*text);
        const vcl::TRect band = page.Ink();
        EXPECT_NEAR(band.Left, glyphs.Left - 10, 2) << gradation;
        EXPECT_NEAR(band.Top, glyphs.Top - 10, 2) << gradation;
        EXPECT_NEAR(band.Right, glyphs.Right + 10, 2) << gradation;
        EXPECT_NEAR(band.Bottom, glyphs.Bottom + 10, 2) << gradation;
        // The glyphs keep the text's colour inside the band.
        EXPECT_GT(page.Count(IsBlack), bare.Count(IsBlack) / 2) << gradation;
        if (gradation) {
            // The gradation runs from red to blue across the bounds.
            EXPECT_GT(page.Count(IsRed), 0);
            // Low green shuts out the white page and blue above 100 shuts out the black glyphs,
            // which leaves the blue part of the gradation.
            EXPECT_GT(page.Count([](QRgb p) { return qBlue(p) > 100 && qGreen(p) < 60; }), 0);
        } else {
            EXPECT_GT(page.Count(IsRed), 0);
        }
    }
}

TEST_F(LOTextPaintTest, TheShadowLiesUnderTheTextMovedByItsOffset)
{
    auto text = MakeText({QStringLiteral("影")}, {40, 40, 260, 160}, 36);
    TPage bare(300, 200);
    bare.Draw(*text);
    const vcl::TRect glyphs = bare.Ink();

    text->SetShadow(8);
    text->ShadowColor()->SetColor(vcl::clRed);
    const vcl::TPoint d = text->ShadowPixels();
    // With an offset of 2 or less, the tolerances of 1 below could not tell a moved shadow from
    // one lying right under the text.
    ASSERT_GT(d.X, 2);
    TPage page(300, 200);
    page.Draw(*text);
    // Glyph edges over the shadow may darken by a pixel.
    const vcl::TRect black = page.Ink(IsBlack);
    const vcl::TRect plainBlack = bare.Ink(IsBlack);
    EXPECT_NEAR(black.Left, plainBlack.Left, 1);
    EXPECT_NEAR(black.Top, plainBlack.Top, 1);
    EXPECT_NEAR(black.Right, plainBlack.Right, 1);
    EXPECT_NEAR(black.Bottom, plainBlack.Bottom, 1);
    const vcl::TRect shadow = page.Ink(IsRed);
    EXPECT_NEAR(shadow.Right, glyphs.Right + d.X, 1);
    EXPECT_NEAR(shadow.Bottom, glyphs.Bottom + d.Y, 1);
    EXPECT_NEAR(shadow.Left, glyphs.Left + d.X, 1);
    // The text is painted over its shadow.
    EXPECT_NEAR(page.Count(IsBlack), bare.Count(IsBlack), bare.Count(IsBlack) / 100);
}

TEST_F(LOTextPaintTest, AVerticalTextRunsDownFromTheRightEdge)
{
    auto text = MakeText({QStringLiteral("縦書き")}, {40, 20, 240, 380}, 24);
    text->SetVertical(true);
    // Turning the text vertical has swapped the frame's sides about its centre, to {-40, 100, 320,
    // 300}, so the wanted frame is set again.
    text->SetLogRect({40, 20, 240, 380});
    TPage page(300, 400);
    page.Draw(*text);
    const vcl::TRect ink = page.Ink();
    ASSERT_NE(ink, vcl::TRect{});
    // Three characters in a single column are about three times as high as wide. The column hugs
    // the right edge at 240 and, at about 85 pixels wide, stays right of the frame's middle, x
    // 140.
    EXPECT_GT(RectHeight(ink), 2 * RectWidth(ink));
    EXPECT_GT(ink.Left, 140);
    EXPECT_LE(ink.Right, 240);
    EXPECT_LT(ink.Top, 40);
}

TEST_F(LOTextPaintTest, DistortedTextFillsItsFrameAndStaysInside)
{
    for (const bool antialiased : {false, true}) {
        // The switch is global and keeps its last value, so it is set at the start of each round.
        AntiAliasDistortionText = antialiased;
        auto text = MakeText({QStringLiteral("歪み文字")}, {50, 50, 350, 250}, 12);
        TCoonsDistortion bent;
        Bend(bent);
        text->SetCoonsDistortion(&bent);
        // Smoothed distorted text has to be blended onto the page; the plain kind does not need
        // it.
        EXPECT_EQ(text->NeedsBlend(), antialiased);
        TPage page(400, 300);
        page.Draw(*text);
        const vcl::TRect ink = page.Ink();
        EXPECT_TRUE(Inside(ink, text->LogRect())) << antialiased;
        // Spread over the frame from side to side and top to bottom, the top pulled down
        // to 30 % of the height in the middle.
        EXPECT_LE(ink.Left, 60) << antialiased;
        EXPECT_GE(ink.Right, 340) << antialiased;
        EXPECT_LE(ink.Top, 80) << antialiased;
        EXPECT_GE(ink.Bottom, 230) << antialiased;
        // Only the middle columns count here. The top edge sinks there to 50 + 30 % of 200, y 110,
        // while at the sides it stays near the frame's top.
        EXPECT_GE(page.Ink(IsBlack, 150, 250).Top, ink.Top + 30) << antialiased;
        // Anti-aliased edges are grey; plain ones are not.
        const int grey = page.Count([](QRgb p) { return qRed(p) > 60 && qRed(p) < 200; });
        EXPECT_EQ(grey > 0, antialiased);
    }
}

TEST_F(LOTextPaintTest, OnlyUndistortedTextShowsItsUnderline)
{
    for (const bool distorted : {false, true}) {
        // Indexed by the underlined flag: 0 without the line, 1 with it.
        QImage images[2];
        for (const bool underlined : {false, true}) {
            auto text = MakeText({QStringLiteral("下線")}, {50, 50, 350, 250}, 24);
            if (underlined)
                text->Font()->SetStyle({vcl::TFontStyle::fsUnderline});
            if (distorted) {
                TCoonsDistortion bent;
                Bend(bent);
                text->SetCoonsDistortion(&bent);
            }
            TPage page(400, 300);
            page.Draw(*text);
            images[underlined] = page.Image();
        }
        // One comparison serves both rounds: distorted, the underline must change nothing;
        // undistorted, it must change the picture.
        EXPECT_EQ(images[0] == images[1], distorted);
    }
}

TEST_F(LOTextPaintTest, TextIsCutAtTheFrameGrownByTheOutline)
{
    struct Case {
        const char* name;
        std::function<void(TLOText&)> setup;
        // 0 also holds the ink to the frame itself, a positive margin checks the enclosing bounds
        // only, and a negative one checks those without the extra pixel of slack.
        int margin;
    };
    // The sixteen characters would run to about 1350 pixels in a frame 200 wide, so the cut really
    // happens. A bulge of 400 over a chord of 200 is far more than a half circle. The last three
    // cases may leave no ink, which passes as inside; they show that painting copes with nothing
    // to draw.
    const Case cases[] = {
        {"long line", [](TLOText&) {}, 0},
        {"outlined", [](TLOText& t) { t.SetOutline(true); t.SetOutLineWidth(6); }, 6},
        {"turned", [](TLOText& t) { t.SetAngle(30); }, 0},
        {"bulge beyond the chord", [](TLOText& t) { t.SetBulge(400); }, -1},
        {"zero size", [](TLOText& t) { t.Font()->SetSize(0); }, 0},
        {"empty", [](TLOText& t) { t.Text()->Clear(); }, 0},
        {"no width", [](TLOText& t) { t.SetLogRect({200, 100, 200, 200}); }, 0},
    };
    for (const Case& c : cases) {
        auto text = MakeText({QStringLiteral("とても長い一行の文字列がはみ出す")}, {100, 100, 300, 200}, 24);
        c.setup(*text);
        TPage page(400, 300);
        page.Draw(*text);
        vcl::TRect bounds;
        text->GetEncloseBounds(bounds);
        const vcl::TRect limit = c.margin < 0 ? bounds : Grown(bounds, 1);
        EXPECT_TRUE(Inside(page.Ink(), limit)) << c.name;
        // A turned text leaves its unturned frame, so it is held to the enclosing bounds alone.
        if (c.margin == 0 && text->Angle() == 0) {
            EXPECT_TRUE(Inside(page.Ink(), Grown(text->LogRect(), 1))) << c.name;
        }
    }
}

TEST_F(LOTextPaintTest, ATranslucentTextIsBlendedThroughItsMask)
{
    for (const bool antialiased : {false, true}) {
        AntiAliasDistortionText = antialiased;
        // A solid square gives a large even area, so its smoothed edges hardly weigh in the
        // counts.
        auto text = MakeText({QStringLiteral("■")}, {40, 40, 260, 160}, 48);
        text->SetShadow(8);
        text->ShadowColor()->SetColor(vcl::clRed);
        TPage opaque(300, 200);
        opaque.Draw(*text);
        text->SetBlendRatio(50);
        // The ratio alone calls for blending, even when smoothing is off.
        ASSERT_TRUE(text->NeedsBlend());
        TPage half(300, 200);
        half.Draw(*text);
        // Where the opaque text is black, half of it lies over white; the shadow too.
        EXPECT_EQ(half.Count(IsBlack), 0) << antialiased;
        // Half of black over white is grey near 128. Were text and shadow blended one after the
        // other, red would show through where they overlap, and those pixels would fail this test
        // because their green falls to about 64.
        EXPECT_GT(half.Count([](QRgb p) { return std::abs(qRed(p) - 128) < 20 && std::abs(qGreen(p) - 128) < 20; }),
                  opaque.Count(IsBlack) / 2)
            << antialiased;
        // Half of red over white keeps red at 255 and lifts green to about 128.
        EXPECT_GT(half.Count([](QRgb p) { return qRed(p) > 230 && std::abs(qGreen(p) - 128) < 20; }), 0)
            << antialiased;
        EXPECT_TRUE(Inside(half.Ink(), opaque.Ink())) << antialiased;
    }
}
