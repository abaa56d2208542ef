/*
 * Exercises the text layout routines on two levels. The plain tests feed hand-made widths and
 * regions to the arithmetic and compare exact numbers. The fixture tests draw on a 300 x 300
 * bitmap and judge the result from the box of its non-white pixels. A fixture test usually sets
 * the font, lets LayoutLine measure and place the characters, turns the layout into a line
 * rectangle and passes both to a draw routine. The order matters: a layout holds positions
 * measured with the font of that moment, and ink from an earlier drawing stays until Clear.
 */
#include "document/text/UTextUtil.h"

#include "imaging/UStroke.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"

#include <QBitmap>
#include <QRect>
#include <QRegion>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

using namespace vcl;

namespace {

TABCArray Abcs(std::initializer_list<TABC> entries)
{
    return TABCArray(entries);
}

// A white 24-bit bitmap whose canvas measures at 254 pixels per inch (one pixel is
// 0.1 mm), with the font lists of the start-up.
class TextUtil : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before any measuring or drawing; TearDown makes the matching finalize call, so
        // each test runs between its own pair.
        InitializeTextUtil();
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        Bitmap.SetSize(300, 300);
        Canvas = Bitmap.Canvas();
        Clear();
        // The resolution is set before the size, so that 10 points become 10 * 254 / 72 = 35
        // pixels, the full-width advance the tests below count on.
        Canvas->Font()->SetPixelsPerInch(254);
        Canvas->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        Canvas->Font()->SetSize(10);
        Canvas->Font()->SetColor(clBlack);
    }
    void TearDown() override { FinalizeTextUtil(); }

    void Clear()
    {
        // The brush must be solid to paint the white ground and is then left clear, so that text
        // drawn afterwards does not fill its cell. A later test also expects to find the clear
        // style.
        Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
        Canvas->Brush()->SetColor(clWhite);
        Canvas->FillRect(TRect{0, 0, 300, 300});
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    }

    // The box of the pixels that are not white within Area (the whole bitmap without one).
    QRect Ink(QRect area = QRect(0, 0, 300, 300)) const
    {
        // Area has to lie inside the bitmap: copy() fills pixels outside it with zero, which would
        // count as ink. Any pixel that is not exactly white counts too, including the soft edge of
        // a glyph.
        const QImage pixels = Bitmap.Image().copy(area).convertToFormat(QImage::Format_RGB32);
        // The bitmap made of the mask has the white pixels as color0, the ink as color1.
        const QImage ink = pixels.createMaskFromColor(qRgb(255, 255, 255), Qt::MaskInColor);
        // The region is relative to the copied area, so the box is moved back to bitmap
        // coordinates. Without ink the box is still empty after the move, and isEmpty() can be
        // relied on.
        return QRegion(QBitmap::fromImage(ink)).boundingRect().translated(area.topLeft());
    }

    TBitmap Bitmap;
    // Borrowed from Bitmap in SetUp and valid as long as Bitmap lives.
    TCanvas* Canvas = nullptr;
};

} // namespace

TEST(AlignPositions, FourAlignmentsPlaceTheInk)
{
    // Ink from 2 to 11: (2, 4, 0) then (1, 3, 2) with spacing 1.
    const TABCArray abcs = Abcs({{2, 4, 0}, {1, 3, 2}});
    // Positions are cell origins, while Left and Right bound the ink. For align 0 the first origin
    // is -2, which cancels the leading 2; the next is -2 + (2 + 4 + 0) + 1 = 5, and its ink ends
    // at 5 + 1 + 3 = 9. The trailing 2 of the last character is left out of the extent. For align
    // 3 the last origin is 20 - 3 - 1 = 16.
    struct TCase {
        int Align, Length, Spacing;
        UTextUtil::TIntArray Positions;
        int Left, Right;
    } cases[] = {
        {0, 20, 1, {-2, 5}, 0, 9},    // the ink starts at 0; Length is ignored
        {1, 20, 1, {3, 10}, 5, 14},   // shift (20 - 11 - 2) div 2 = 3
        {2, 20, 1, {9, 16}, 11, 20},  // the ink ends at Length
        {7, 20, 1, {3, 10}, 5, 14},   // any other value centres
        {1, 6, 1, {-3, 4}, -1, 8},    // (6 - 11 - 2) div 2 = -3: toward zero
        {3, 20, 1, {-2, 16}, 0, 20},  // even: spacing ignored, the last ink ends at 20
    };
    for (const TCase& c : cases) {
        // Starts with three stale entries to show that the result is cut to the two characters and
        // overwritten.
        UTextUtil::TIntArray positions{99, 99, 99};
        // Top and Bottom hold 7 and 8 to show that just the horizontal sides are written.
        TRect extent{0, 7, 0, 8};
        AlignPositionsABC(positions, abcs, c.Length, c.Align, c.Spacing, extent);
        EXPECT_EQ(positions, c.Positions) << "align " << c.Align << " length " << c.Length;
        EXPECT_EQ(extent.Left, c.Left) << "align " << c.Align;
        EXPECT_EQ(extent.Right, c.Right) << "align " << c.Align;
        EXPECT_EQ(extent.Top, 7);
        EXPECT_EQ(extent.Bottom, 8);
    }
}

TEST(AlignPositions, EvenDistributionSpreadsTheSlack)
{
    UTextUtil::TIntArray positions;
    TRect extent;
    // Three characters of 5 in 20: a slack of 5 adds 2 after the first, 3 after the second.
    AlignPositions(positions, UTextUtil::TIntArray{5, 5, 5}, 20, 3, 4, extent);
    // The gaps grow to 5 + 2 = 7 and 7 + 5 + 3 = 15, so the last character ends at 15 + 5 = 20.
    // The spacing of 4 plays no part.
    EXPECT_EQ(positions, (UTextUtil::TIntArray{0, 7, 15}));
    EXPECT_EQ(extent.Left, 0);
    EXPECT_EQ(extent.Right, 20);

    // A single character stays at the start; no characters leave nothing to place.
    AlignPositions(positions, UTextUtil::TIntArray{5}, 20, 3, 0, extent);
    EXPECT_EQ(positions, (UTextUtil::TIntArray{0}));
    AlignPositions(positions, UTextUtil::TIntArray{}, 20, 1, 0, extent);
    EXPECT_TRUE(positions.empty());
    // With align 1 an empty line collapses to the middle of its length, 20 / 2 = 10.
    EXPECT_EQ(extent.Left, 10);
    EXPECT_EQ(extent.Right, 10);

    // A line longer than its length is pressed together but keeps within it.
    AlignPositions(positions, UTextUtil::TIntArray{10, 10, 10}, 20, 3, 0, extent);
    // The slack is 20 - 30 = -10, so each of the two gaps takes -5 and the characters overlap; the
    // last still ends at 10 + 10 = 20.
    EXPECT_EQ(positions, (UTextUtil::TIntArray{0, 5, 10}));
    // Large lengths do not overflow while the slack is shared out.
    AlignPositions(positions, UTextUtil::TIntArray{1, 1, 1}, 2000000000, 3, 0, extent);
    // The slack of 1999999997 times two gaps would not fit a 32-bit int, yet the last character
    // must end exactly at the length.
    EXPECT_EQ(positions.back() + 1, 2000000000);
}

TEST(TextChars, CharactersStayWhole)
{
    EXPECT_EQ(CharByteLen(0x82), 2);
    EXPECT_EQ(CharByteLen(0xE0), 2);
    EXPECT_EQ(CharByteLen(0x41), 1);
    EXPECT_EQ(CharByteLen(0xA0), 1) << "a half-width katakana";
    // Five UTF-16 units make four characters: the pair takes units 2 and 3, the tab unit 4. Index
    // 5 is therefore the end of the text, where CharUnitLen gives 0.
    const QString text = QStringLiteral("a漢") + QString::fromUcs4(U"\U00020B9F") + QStringLiteral("\t");
    // The views point into text, which has to outlive them.
    const std::vector<QStringView> chars = SplitChars(text);
    ASSERT_EQ(chars.size(), 4u);
    EXPECT_EQ(chars[2].size(), 2) << "a surrogate pair is one character";
    EXPECT_EQ(CharUnitLen(text, 2), 2);
    EXPECT_EQ(CharUnitLen(text, 5), 0);
    EXPECT_TRUE(SplitChars(QString()).empty());
}

TEST_F(TextUtil, MeasuresOnThe254DpiCanvas)
{
    TABC abc;
    GetCharABC(*Canvas, u"あ", abc);
    EXPECT_EQ(abc.abcA + static_cast<int>(abc.abcB) + abc.abcC, 35) << "10 points are 3.5 mm";
    EXPECT_GT(abc.abcB, 20u);

    const int digit = Canvas->TextWidth(QStringLiteral("0"));
    TABCArray abcs;
    MeasureChars(abcs, *Canvas, QStringLiteral("漢ab\tc\t"));
    ASSERT_EQ(abcs.size(), 6u);
    EXPECT_EQ(abcs[3].abcA, 0);
    // Tab stops count characters, not measured width: the wide kanji is one column like the
    // letters, so the tab at index 3 takes 8 - 3 = 5 digits and the one at index 5 takes 8 - 5 =
    // 3.
    EXPECT_EQ(static_cast<int>(abcs[3].abcB), 5 * digit) << "a tab at index 3 reaches the next eighth digit";
    EXPECT_EQ(abcs[3].abcC, 0);
    EXPECT_EQ(static_cast<int>(abcs[5].abcB), 3 * digit);

    TCharLayout l;
    LayoutLine(*Canvas, l, QStringLiteral("ああ"), 100, 2, 0);
    TTextMetric tm;
    GetTextMetrics(Canvas->Handle(), &tm);
    EXPECT_EQ(l.Height, tm.tmHeight);
    EXPECT_EQ(l.Text, QStringLiteral("ああ"));
    EXPECT_EQ(l.End, 100);
    EXPECT_EQ(l.Positions[1] - l.Positions[0], 35);
    // Places the same characters again from the widths kept in the layout, without a canvas; the
    // extra spacing turns the step of 35 into 45.
    RealignLine(l, 100, 0, 10);
    EXPECT_EQ(l.Start, 0);
    EXPECT_EQ(l.Positions[1] - l.Positions[0], 45);
    // The line rectangle starts at the box's left top corner and is End long, so space before
    // Start is included. The vertical one hangs from the right edge, with Height as its thickness
    // and End running downwards.
    EXPECT_EQ(LineRectHorizontal(TRect{10, 20, 200, 90}, l), (TRect{10, 20, 10 + l.End, 20 + l.Height}));
    EXPECT_EQ(LineRectVertical(TRect{10, 20, 200, 90}, l), (TRect{200 - l.Height, 20, 200, 20 + l.End}));
}

TEST_F(TextUtil, EmptyTextAndZeroSizeMeasureAndDrawNothingWrong)
{
    Canvas->Font()->SetSize(0);
    TCharLayout l;
    LayoutLine(*Canvas, l, QString(), 40, 1, 0);
    EXPECT_TRUE(l.ABCs.empty());
    EXPECT_EQ(l.Start, 20);
    EXPECT_GT(l.Height, 0) << "a font of size 0 gets the default height";
    DrawLineHorizontal(*Canvas, LineRectHorizontal(TRect{0, 0, 40, 40}, l), l);
    DrawLineVertical(*Canvas, LineRectVertical(TRect{0, 0, 40, 40}, l), l);
    DrawLineRotated(*Canvas, l, 100, 100, 30);
    DrawLineOnArc(*Canvas, TRect{0, 0, 200, 200}, l, 0, 1, false, true);
    // One check covers all four draw routines, since nothing is cleared between them.
    EXPECT_TRUE(Ink().isEmpty());
    // A box smaller than the cell still draws the character near it.
    LayoutLine(*Canvas, l, QStringLiteral("字"), 0, 0, 0);
    DrawLineOnArc(*Canvas, TRect{100, 100, 102, 102}, l, 0, 1, true, false);
    // This also fails if nothing is drawn, because contains() is false for a null rectangle.
    EXPECT_TRUE(QRect(60, 60, 80, 80).contains(Ink()));
}

TEST_F(TextUtil, HorizontalLineDrawsEachCharacterInItsCell)
{
    TCharLayout l;
    LayoutLine(*Canvas, l, QStringLiteral("一\t一"), 200, 3, 0);
    DrawLineHorizontal(*Canvas, LineRectHorizontal(TRect{20, 30, 220, 100}, l), l);
    // The tab is a character of its own at index 1, so the second kanji is at index 2.
    const int second = 20 + l.Positions[2];
    const QRect first = Ink(QRect(20, 0, 35, 300));
    const QRect last = Ink(QRect(second, 0, 35, 300));
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(last.isEmpty());
    EXPECT_GT(first.width(), 4 * first.height()) << "一 lies flat";
    // QRect::right() is the last pixel inside, hence the + 1; the line starts at 20 and is 200
    // long.
    EXPECT_EQ(last.right() + 1, 220) << "the last ink ends at the length";
    EXPECT_EQ(first.top(), last.top());
    EXPECT_GE(first.top(), 30);
    EXPECT_LE(first.bottom(), 30 + l.Height);
    EXPECT_TRUE(Ink(QRect(20 + 36, 0, second - 20 - 36, 300)).isEmpty()) << "the tab is not drawn";
}

TEST_F(TextUtil, VerticalLineStandsCharactersAsVerticalTextDoes)
{
    SetVerticalFont(*Canvas->Font(), 0);
    ASSERT_EQ(Canvas->Font()->Name(), QStringLiteral("@ＭＳ ゴシック"));
    TCharLayout l;
    LayoutLine(*Canvas, l, QStringLiteral("一lー。"), 0, 0, 0);
    const TRect line = LineRectVertical(TRect{100, 20, 160, 280}, l);
    DrawLineVertical(*Canvas, line, l);
    // The cell of a character in a vertical line: Positions run downwards from the top, and the
    // line's Height is the cell's width.
    auto cell = [&](size_t i, int advance) {
        return QRect(line.Left, line.Top + l.Positions[i], l.Height, advance);
    };
    const QRect one = Ink(cell(0, 35));
    const QRect latin = Ink(cell(1, 18));
    const QRect bar = Ink(cell(2, 35));
    const QRect dot = Ink(cell(3, 35));
    ASSERT_FALSE(one.isEmpty() || latin.isEmpty() || bar.isEmpty() || dot.isEmpty());
    // The @ face holds full-width glyphs already turned on their side, so the turn of the whole
    // line sets them upright. Latin letters have no such form and stay lying.
    EXPECT_GT(one.width(), 4 * one.height()) << "the kanji stands upright";
    EXPECT_GT(latin.width(), 3 * latin.height()) << "the Latin letter lies turned with the line";
    EXPECT_GT(bar.height(), 4 * bar.width()) << "the long vowel mark runs down the line";
    const QRect dotCell = cell(3, 35);
    EXPECT_GT(dot.left(), dotCell.center().x()) << "the full stop sits at the right";
    EXPECT_LT(dot.bottom(), dotCell.center().y()) << "and at the top of its cell";
    EXPECT_LT(dot.width(), 15);
    EXPECT_LE(Ink().right(), line.Right);
    EXPECT_GE(Ink().left(), line.Left);
}

TEST_F(TextUtil, ArcLinePlacesAndTurnsEachCharacter)
{
    TCharLayout l;
    LayoutLine(*Canvas, l, QStringLiteral("一"), 0, 0, 0);
    const TRect box{50, 50, 250, 250}; // radius 100: the characters' centres at 100 - Height / 2
    const double mid = 100 - l.Height / 2.0;
    // The angle of the ink centre on the inner circle.
    const double half = (l.ABCs[0].abcA + l.Positions[0] + l.ABCs[0].abcB / 2.0) / (100.0 - l.Height);
    struct TCase {
        double Start;
        bool Flat;
    } cases[] = {
        {-std::numbers::pi / 2 - half, true}, // at the top the glyph lies level
        {-half, false},                       // at the right it is turned a quarter
    };
    for (const TCase& c : cases) {
        Clear();
        SetFontEscapement(*Canvas->Font(), 0);
        DrawLineOnArc(*Canvas, box, l, c.Start, 0, false, true);
        const QRect ink = Ink();
        ASSERT_FALSE(ink.isEmpty());
        // Angles grow clockwise because y points down: -pi / 2 is the top of the circle and 0 its
        // right side. Starting half earlier puts the middle of the ink exactly there.
        const double theta = c.Start + half;
        EXPECT_NEAR(ink.center().x(), 150 + mid * std::cos(theta), 3) << c.Start;
        EXPECT_NEAR(ink.center().y(), 150 + mid * std::sin(theta), 3) << c.Start;
        if (c.Flat)
            EXPECT_GT(ink.width(), 4 * ink.height());
        else
            EXPECT_GT(ink.height(), 4 * ink.width());
    }
}

TEST_F(TextUtil, DecorationBarsAreFilledQuadrilaterals)
{
    TCharLayout l;
    l.Start = 5;
    l.End = 45;
    l.Height = 30;
    // In order: underline top and size, strike-out top and size, measured from the top of the
    // line. The layout is filled by hand, as the bars need just Start, End and Height.
    const TDecoMetrics m{25, 2, 15, 3};
    TStroke stroke;
    AddDecorationsHorizontal(stroke, TRect{10, 20, 100, 60}, l, TFontStyles{TFontStyle::fsUnderline}, m);
    AddDecorationsVertical(stroke, TRect{10, 20, 100, 60}, l,
                           TFontStyles{TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}, m);
    // Corners are the last pixels inside. The horizontal underline spans x 10 + 5 = 15 to 10 + 45
    // - 1 = 54 and y 20 + 25 = 45 to 46. In the vertical line tops count leftwards from 100, so
    // the underline takes 100 - 25 - 2 = 73 to 74 and the strike-out 100 - 15 - 3 = 82 to 84.
    const std::vector<TPoint> expected{
        {15, 45}, {54, 45}, {54, 46}, {15, 46},  // underline of the horizontal line
        {73, 25}, {74, 25}, {74, 64}, {73, 64},  // vertical underline, 25 .. 27 left of the right
        {82, 25}, {84, 25}, {84, 64}, {82, 64},  // vertical strike-out
    };
    ASSERT_EQ(stroke.GetCount(), 12);
    EXPECT_EQ(std::vector<TPoint>(stroke.Points().begin(), stroke.Points().end()), expected);
    EXPECT_EQ(stroke.Types()[0], ptMoveTo);
    EXPECT_EQ(stroke.Types()[1], ptLineTo);

    Canvas->Font()->SetColor(clRed);
    Canvas->Pen()->SetColor(clBlue);
    stroke.AddPoint(0, 0, ptMoveTo); // an incomplete group is not filled
    FillStrokeQuads(*Canvas, stroke);
    // The box runs from 15 to 84 and from 25 to 64, so the lone point at 0, 0 has left no mark.
    EXPECT_EQ(Ink(), QRect(15, 25, 70, 40));
    EXPECT_EQ(Bitmap.Image().pixel(30, 45) & 0xFFFFFF, 0xFF0000u) << "the font colour";
    EXPECT_EQ(Bitmap.Image().pixel(30, 47) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Canvas->Pen()->Color(), clBlue) << "the canvas state comes back";
    EXPECT_EQ(Canvas->Brush()->Style(), TBrushStyle::bsClear);

    TDecoMetrics font;
    GetDecorationMetrics(*Canvas, font);
    TTextMetric tm;
    GetTextMetrics(Canvas->Handle(), &tm);
    EXPECT_GT(font.UnderlineTop, tm.tmAscent) << "below the baseline";
    EXPECT_LT(font.StrikeTop, tm.tmAscent) << "above the baseline";
    EXPECT_GE(font.UnderlineSize, 1);
    EXPECT_GE(font.StrikeSize, 1);
}

TEST_F(TextUtil, VerticalFontsAndEscapement)
{
    TFont& font = *Canvas->Font();
    SetVerticalFont(font, 300);
    EXPECT_EQ(font.Name(), QStringLiteral("@ＭＳ ゴシック"));
    // In tenths of a degree: a vertical line already stands at 2700, and the argument turns it
    // clockwise while lfEscapement counts counter-clockwise, so 2700 - 300 = 2400.
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, 2400);
    EXPECT_EQ(font.Handle()->LogFont.lfOrientation, 2400);
    const HFONT made = font.Handle();
    SetVerticalFont(font, 300);
    EXPECT_EQ(font.Handle(), made) << "an unchanged font is left alone";

    SetFontEscapement(font, 450);
    EXPECT_EQ(font.Name(), QStringLiteral("@ＭＳ ゴシック")) << "the face stays";
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, -450);

    // A face without vertical forms keeps its plain name but still turns.
    font.SetName(QStringLiteral("DejaVu Sans"));
    SetVerticalFont(font, 0);
    EXPECT_EQ(font.Name(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(font.Handle()->LogFont.lfEscapement, 2700);
    // An @ prefix the face cannot support is taken off again.
    font.SetName(QStringLiteral("@DejaVu Sans"));
    SetVerticalFont(font, 0);
    EXPECT_EQ(font.Name(), QStringLiteral("DejaVu Sans"));

    font.SetName(QStringLiteral("IPAMincho"));
    SetVerticalFont(font, 0);
    EXPECT_EQ(font.Name(), QStringLiteral("@IPAMincho")) << "every installed face with vertical forms";
}

TEST_F(TextUtil, UnusableFontsFallBack)
{
    EXPECT_FALSE(IsFontUnusable(QStringLiteral("ＭＳ Ｐ明朝")));
    EXPECT_FALSE(IsFontUnusable(QStringLiteral("DejaVu Sans")));
    EXPECT_TRUE(IsFontUnusable(QStringLiteral("System"))) << "not TrueType";
    EXPECT_TRUE(IsFontUnusable(QStringLiteral("No Such Face")));
    EXPECT_EQ(GetFontCharset(QStringLiteral("No Such Face")), DEFAULT_CHARSET);
    EXPECT_EQ(GetFontCharset(QStringLiteral("ＭＳ 明朝")), SHIFTJIS_CHARSET);
    EXPECT_TRUE(IsTrueTypeFont(Canvas->Handle(), QStringLiteral("標準明朝")));

    struct TCase {
        QString Face, Result;
        TFontCharset Charset;
    } cases[] = {
        {QStringLiteral("No Such Face"), QStringLiteral("ＭＳ Ｐゴシック"), SHIFTJIS_CHARSET},
        {QStringLiteral("Terminal"), QStringLiteral("ＭＳ Ｐゴシック"), SHIFTJIS_CHARSET},
        {QStringLiteral("DejaVu Serif"), QStringLiteral("DejaVu Serif"), DEFAULT_CHARSET},
    };
    for (const TCase& c : cases) {
        Canvas->Font()->SetName(c.Face);
        // None of the expected results is ANSI_CHARSET, so the charset must be corrected even
        // where the face is kept.
        Canvas->Font()->SetCharset(ANSI_CHARSET);
        CheckCanvasFont(*Canvas);
        EXPECT_EQ(Canvas->Font()->Name(), c.Result) << c.Face.toStdString();
        EXPECT_EQ(Canvas->Font()->Charset(), c.Charset) << c.Face.toStdString();
    }

    TStringList names;
    names.Add(QStringLiteral("old"));
    GetTrueTypeFontNames(names);
    // The list is emptied before it is filled.
    EXPECT_EQ(names.IndexOf(QStringLiteral("old")), -1);
    EXPECT_GE(names.IndexOf(QStringLiteral("ＭＳ 明朝")), 0);
    EXPECT_EQ(names.IndexOf(QStringLiteral("@ＭＳ 明朝")), -1) << "vertical faces are listed apart";
    EXPECT_EQ(names.IndexOf(QStringLiteral("System")), -1);
    TStringList sorted;
    // Sorting a copy checks the order without naming the installed fonts.
    sorted.Assign(&names);
    sorted.Sort();
    for (int i = 0; i < names.Count(); ++i)
        EXPECT_EQ(names.Strings(i), sorted.Strings(i)) << "the list is sorted";
}

TEST(AlignRectInRegion, RectanglesMoveAgainstTheInnermostEdge)
{
    const HRGN circle = CreateEllipticRgn(0, 0, 100, 100);
    // Rows 10 .. 19 of the circle: its innermost row is 10.
    TRect rows{40, 10, 60, 20};
    // The same band turned on its side, columns 10 to 19. The circle is symmetric, so its top edge
    // at column 10 equals its left edge at row 10, and row10Box serves all four cases.
    TRect columns{10, 40, 20, 60};
    struct TCase {
        void (*Align)(const HRGN&, const TRect&, TRect&);
        TRect Rect;
        std::function<int(const TRect&)> Side;
        int Expected;
        const char* Name;
    };
    // Cuts the circle down to a strip one pixel high, whose box gives the expected edges: left is
    // near 50 - sqrt(50² - 39.5²), about 19.
    const HRGN row10 = CreateRectRgn(0, 10, 100, 11);
    CombineRgn(row10, row10, circle, RGN_AND);
    TRect row10Box;
    GetRgnBox(row10, row10Box);
    const TCase cases[] = {
        {AlignRectLeftInRegion, rows, [](const TRect& r) { return r.Left; }, row10Box.Left, "left"},
        {AlignRectRightInRegion, rows, [](const TRect& r) { return r.Right; }, row10Box.Right, "right"},
        {AlignRectTopInRegion, columns, [](const TRect& r) { return r.Top; }, row10Box.Left, "top"},
        {AlignRectBottomInRegion, columns, [](const TRect& r) { return r.Bottom; }, row10Box.Right, "bottom"},
    };
    for (const TCase& c : cases) {
        TRect result;
        c.Align(circle, c.Rect, result);
        EXPECT_EQ(c.Side(result), c.Expected) << c.Name;
        // The rectangle is moved, never resized.
        EXPECT_EQ(result.Right - result.Left, c.Rect.Right - c.Rect.Left) << c.Name;
        EXPECT_EQ(result.Bottom - result.Top, c.Rect.Bottom - c.Rect.Top) << c.Name;
        // A rectangle that crosses no row or column of the region stays.
        const TRect outside{200, 200, 220, 220};
        c.Align(circle, outside, result);
        EXPECT_EQ(result, outside) << c.Name;
        c.Align(CreateRectRgn(0, 0, 0, 0), c.Rect, result);
        EXPECT_EQ(result, c.Rect) << c.Name;
    }
    // Guards the expected value itself: at its widest the circle reaches x = 0, which would not
    // tell the two apart.
    EXPECT_GT(row10Box.Left, 0) << "the innermost row, not the circle's widest";
}
