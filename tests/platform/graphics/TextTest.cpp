/*
 * Checks measuring, drawing and outlining of text on a small bitmap canvas. The fixture selects a
 * fixed-pitch face, and most expected widths derive from its 20-pixel full-width and 10-pixel
 * half-width cells. Drawing is judged by the box of non-white pixels, so a test that draws several
 * times must erase the bitmap before measuring again. Outline calls are made twice: first for the
 * size, then with a buffer of that size.
 */
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/Text.h"

#include <QRect>

#include <gtest/gtest.h>

#include <cstring>

using namespace vcl;

namespace {

class Text : public ::testing::Test {
protected:
    void SetUp() override
    {
        Bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        Bitmap.SetSize(200, 120);
        Canvas = Bitmap.Canvas();
        Canvas->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        // A negative height asks for 20-pixel characters without the internal leading; a positive
        // one would size the whole cell.
        Canvas->Font()->SetHeight(-20);
        Canvas->Font()->SetColor(clBlack);
        // A clear brush leaves the background behind the text unpainted, so Ink finds glyph pixels
        // alone.
        Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    }

    // The box of the pixels that are not white.
    QRect Ink() const
    {
        // The mask below drops the alpha byte, and any shade other than pure white counts as ink.
        // QRect's right() and bottom() name the last pixel inside, so an ink box of columns 140 to
        // 159 has right() 159.
        const QImage image = Bitmap.Image();
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    TBitmap Bitmap;
    TCanvas* Canvas = nullptr;
};

} // namespace

TEST_F(Text, ExtentsAndMetricsFollowTheFont)
{
    const TSize one = Canvas->TextExtent(QStringLiteral("あ"));
    EXPECT_EQ(one.cx, 20) << "a full-width character of a 20-pixel gothic face";
    EXPECT_EQ(Canvas->TextWidth(QStringLiteral("ああああ")), 80);
    EXPECT_EQ(Canvas->TextWidth(QStringLiteral("ab")), 20) << "the fixed-pitch face's half width";
    TTextMetric tm;
    ASSERT_TRUE(GetTextMetrics(Canvas->Handle(), &tm));
    EXPECT_EQ(tm.tmHeight, one.cy);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 20) << "a negative height is the character height";
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);

    // A positive height is the cell height.
    Canvas->Font()->SetHeight(30);
    ASSERT_TRUE(GetTextMetrics(Canvas->Handle(), &tm));
    EXPECT_EQ(tm.tmHeight, 30);
    TOutlineTextMetric otm;
    ASSERT_TRUE(GetOutlineTextMetrics(Canvas->Handle(), &otm));
    EXPECT_LT(otm.otmsUnderscorePosition, 0) << "the underline lies below the baseline";
    EXPECT_GT(otm.otmsStrikeoutPosition, 0);
}

TEST_F(Text, AbcWidthsAddUpToTheAdvance)
{
    TABC abc[3];
    ASSERT_TRUE(GetCharABCWidths(Canvas->Handle(), U'A', U'C', abc));
    for (const TABC& w : abc) {
        // A is the space before the ink, B the ink's width and C the space after it. B is
        // unsigned, hence the cast before adding the signed A and C.
        EXPECT_EQ(w.abcA + static_cast<int>(w.abcB) + w.abcC, 10);
        EXPECT_GT(w.abcB, 0u);
        EXPECT_LE(w.abcB, 10u);
        EXPECT_GE(w.abcA, 0);
    }
    TABC space;
    GetCharABCWidths(Canvas->Handle(), U' ', U' ', &space);
    // A space has no ink, so its whole advance lies in A and C.
    EXPECT_EQ(space.abcB, 0u);
    EXPECT_EQ(space.abcA + space.abcC, 10);
}

TEST_F(Text, TextOutDrawsInTheCellAndMovesThePen)
{
    Canvas->TextOut(10, 20, QStringLiteral("漢字"));
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.left(), 10);
    EXPECT_LE(ink.right(), 10 + 40);
    EXPECT_GE(ink.top(), 20);
    EXPECT_LE(ink.bottom(), 20 + Canvas->TextHeight(QStringLiteral("漢")));
    // Two full-width characters advance the pen by 2 * 20, from 10 to 50; y does not change.
    EXPECT_EQ(Canvas->PenPos(), (TPoint{50, 20}));

    // A solid brush fills the cell behind the text.
    Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    Canvas->Brush()->SetColor(clYellow);
    Canvas->TextOut(100, 60, QStringLiteral("x"));
    // QImage gives 0xRRGGBB, so yellow reads 0xFFFF00. The half-width cell covers columns 100 to
    // 109, and column 110 is the first one outside it.
    EXPECT_EQ(Bitmap.Image().pixel(100, 60) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Bitmap.Image().pixel(109, 60) & 0xFFFFFF, 0xFFFF00u);
    EXPECT_EQ(Bitmap.Image().pixel(110, 60) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(Text, EscapementTurnsTheLine)
{
    TLogFont lf = Canvas->Font()->Handle()->LogFont;
    // Escapement counts tenths of a degree anticlockwise, so 2700 is 270 degrees.
    lf.lfEscapement = 2700; // the baseline runs downward
    Canvas->Font()->SetHandle(CreateFontIndirect(lf));
    Canvas->TextOut(100, 10, QStringLiteral("一二三四"));
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    // Four 20-pixel characters in a column make the ink roughly 80 high and at most about 20 wide,
    // so a factor of 3 leaves room for side bearings.
    EXPECT_GT(ink.height(), 3 * ink.width()) << ink.width() << " x " << ink.height();
    EXPECT_LE(ink.right(), 100) << "the cell lies to the left of the reference point";
    EXPECT_GE(ink.top(), 10);
}

TEST_F(Text, PathsRecordGlyphOutlines)
{
    HDC dc = Canvas->Handle();
    BeginPath(dc);
    TextOut(dc, 0, 0, QStringLiteral("O"));
    EndPath(dc);
    // With a count of 0, GetPath only reports how many points there are; the second call fills
    // both arrays.
    const int n = GetPath(dc, nullptr, nullptr, 0);
    ASSERT_GT(n, 8);
    std::vector<TPoint> points(static_cast<size_t>(n));
    std::vector<uint8_t> types(static_cast<size_t>(n));
    GetPath(dc, points.data(), types.data(), n);
    EXPECT_EQ(types.front(), PT_MOVETO);
    EXPECT_EQ(std::count(types.begin(), types.end(), PT_MOVETO), 2) << "an O has an outer and an inner contour";
    // PT_CLOSEFIGURE is a flag added to a point's type, so it is tested as a bit here and masked
    // off before the type is compared below.
    EXPECT_EQ(std::count_if(types.begin(), types.end(), [](uint8_t t) { return t & PT_CLOSEFIGURE; }), 2);
    EXPECT_TRUE(std::any_of(types.begin(), types.end(), [](uint8_t t) { return (t & ~PT_CLOSEFIGURE) == PT_BEZIERTO; }));
    EXPECT_TRUE(Ink().isEmpty()) << "nothing is drawn while recording";
}

TEST_F(Text, GlyphOutlinesInNativeForm)
{
    HDC dc = Canvas->Handle();
    TGlyphMetrics gm;
    EXPECT_EQ(GetGlyphOutline(dc, U'I', GGO_METRICS, &gm, 0, nullptr, nullptr), 1u);
    EXPECT_EQ(gm.gmCellIncX, 10);
    EXPECT_EQ(gm.gmCellIncY, 0);
    EXPECT_GT(gm.gmptGlyphOrigin.Y, 0) << "the top of the black box above the baseline";
    EXPECT_GT(gm.gmBlackBoxY, gm.gmBlackBoxX);

    // A null buffer asks for the byte count only, which then sizes the buffer for the real call.
    const uint32_t size = GetGlyphOutline(dc, U'O', GGO_NATIVE, &gm, 0, nullptr, nullptr);
    ASSERT_NE(size, GDI_ERROR);
    std::vector<uint8_t> buffer(size);
    ASSERT_EQ(GetGlyphOutline(dc, U'O', GGO_NATIVE, &gm, size, buffer.data(), nullptr), size);
    // Walk the records: two contours of lines and quadratic splines.
    int contours = 0, splines = 0;
    // Each contour is a header followed by its curves, and header.cb counts both. The inner loop
    // walks the curves up to that end, and the outer loop steps by cb to the next contour.
    for (size_t at = 0; at < size;) {
        TTPolygonHeader header;
        // The records are copied out because the byte buffer does not promise the alignment the
        // structs need.
        std::memcpy(&header, buffer.data() + at, sizeof header);
        ASSERT_EQ(header.dwType, TT_POLYGON_TYPE);
        ASSERT_GT(header.cb, sizeof header);
        for (size_t c = at + sizeof header; c < at + header.cb;) {
            TTPolyCurve curve;
            std::memcpy(&curve, buffer.data() + c, sizeof curve);
            EXPECT_TRUE(curve.wType == TT_PRIM_LINE || curve.wType == TT_PRIM_QSPLINE);
            splines += curve.wType == TT_PRIM_QSPLINE;
            // The curve struct holds no points itself; its cpfx points follow it directly, so the
            // step is the struct plus those points.
            c += sizeof curve + curve.cpfx * sizeof(TPointFX);
        }
        at += header.cb;
        ++contours;
    }
    EXPECT_EQ(contours, 2);
    EXPECT_GT(splines, 0);
    // A buffer even one byte short is refused, not filled in part.
    EXPECT_EQ(GetGlyphOutline(dc, U'O', GGO_NATIVE, &gm, size - 1, buffer.data(), nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutline(dc, U'O', 1 /* bitmap */, &gm, 0, nullptr, nullptr), GDI_ERROR);
}

TEST_F(Text, DrawTextMeasuresAlignsAndClips)
{
    HDC dc = Canvas->Handle();
    TRect rect{0, 0, 200, 0};
    // DT_CALCRECT stores the measured size in rect and draws nothing. The second line of text has
    // as many full-width characters as the first, 3 * 20 = 60.
    const int height = DrawText(dc, QStringLiteral("一行目\r\n二行目"), rect, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(height, 2 * Canvas->TextHeight(QStringLiteral("一")));
    EXPECT_EQ(rect, (TRect{0, 0, 60, height})) << "the widest line gives the width";

    rect = TRect{0, 0, 200, 0};
    DrawText(dc, QStringLiteral("&&A&B"), rect, DT_CALCRECT | DT_SINGLELINE);
    // Three half-width characters remain, '&', 'A' and 'B', so the width is 3 * 10.
    EXPECT_EQ(rect.Right, 30) << "'&&' is one ampersand, '&B' marks B";

    TRect wrap{0, 0, 45, 0};
    DrawText(dc, QStringLiteral("あいうえお"), wrap, DT_CALCRECT | DT_WORDBREAK);
    // 45 / 20 allows two characters a line, so five characters need three lines.
    EXPECT_EQ(wrap.Bottom, 3 * Canvas->TextHeight(QStringLiteral("あ"))) << "two characters fit on a line";

    // The marked character is underlined: its ink reaches below the plain one's.
    TRect plain{0, 60, 40, 90};
    DrawText(dc, QStringLiteral("B"), plain, DT_NOPREFIX | DT_SINGLELINE);
    // Ink looks at the whole bitmap, so the plain letter is measured before the marked one is
    // drawn.
    const int plainBottom = Ink().bottom();
    TRect marked{40, 60, 80, 90};
    DrawText(dc, QStringLiteral("&B"), marked, DT_SINGLELINE);
    const QImage both = Bitmap.Image();
    int markedBottom = 0;
    // Only the marked letter's columns are scanned, to keep the plain one out. Rows run downwards,
    // so the last assignment is the lowest row with ink.
    for (int y = 60; y < 90; ++y)
        for (int x = 40; x < 80; ++x)
            if ((both.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                markedBottom = y;
    EXPECT_GT(markedBottom, plainBottom);
    // Painting everything white erases the earlier letters before Ink is used again; the brush
    // then returns to clear so that the next text paints no background.
    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(TRect{0, 0, 200, 120});
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);

    TRect box{100, 10, 160, 40};
    DrawText(dc, QStringLiteral("右"), box, DT_RIGHT | DT_SINGLELINE | DT_VCENTER);
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isEmpty());
    // The 20-pixel cell is pushed against the excluded right edge 160, so it covers columns 140 to
    // 159.
    EXPECT_GE(ink.left(), 140);
    EXPECT_LE(ink.right(), 159);
    EXPECT_GE(ink.top(), 10);
    EXPECT_LE(ink.bottom(), 39);

    Bitmap.Canvas()->Brush()->SetColor(clWhite);
    Bitmap.Canvas()->FillRect(TRect{0, 0, 200, 120});
    Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    // The rectangle is narrower than the first character's 20 pixels, so unclipped text would pass
    // column 14.
    TRect narrow{0, 0, 15, 25};
    DrawText(dc, QStringLiteral("漢字"), narrow, DT_SINGLELINE);
    EXPECT_LE(Ink().right(), 14) << "drawing is clipped to the rectangle";
}
