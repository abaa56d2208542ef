/*
 * Plays metafiles assembled record by record onto small white bitmaps and checks the resulting
 * pixels, then checks how TMetafile and TPicture load, refuse, resize and store the bytes.
 * TEmfWriter and TWmfWriter collect records and Finish turns them into a complete metafile; Drawn
 * loads that and stretches it into a rectangle, and Played reduces the result to a picture of its
 * red pixels. Many tests start with RedFill, which takes object index 1 and leaves no pen
 * selected, so further objects start at 2 and rectangles lose one pixel at the right and bottom.
 */
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/GraphicsExceptions.h"
#include "platform/pictures/Picture.h"
#include "platform/text/MathUtil.h"

#include "support/MetafileRecords.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace metafiletest;

namespace {

// Enhanced-metafile record types used here.
enum : uint32_t {
    POLYGON16 = 86, SETWINDOWEXTEX = 9, SETWINDOWORGEX = 10, SETVIEWPORTEXTEX = 11, SETMAPMODE = 17,
    SETBKMODE = 18, SETTEXTCOLOR = 24, MOVETOEX = 27, EXCLUDECLIPRECT = 29, INTERSECTCLIPRECT = 30, SAVEDC = 33,
    RESTOREDC = 34, SETWORLDTRANSFORM = 35, MODIFYWORLDTRANSFORM = 36, SELECTOBJECT = 37, CREATEPEN = 38,
    CREATEBRUSHINDIRECT = 39, DELETEOBJECT = 40, RECTANGLE = 43, LINETO = 54, BEGINPATH = 59, ENDPATH = 60,
    FILLPATH = 62, EXTSELECTCLIPRGN = 75, STRETCHDIBITS = 81, EXTCREATEFONTINDIRECTW = 82, EXTTEXTOUTW = 84,
    POLYPOLYGON16 = 91,
};
// The high bit marks a stock object, which is selected without a create record and takes no index
// of the metafile's own.
constexpr int32_t NULL_PEN = static_cast<int32_t>(0x80000008);
constexpr int32_t STOCK_BLACK_BRUSH = static_cast<int32_t>(0x80000004);

// A frame of 2 x 2 mm on a reference device of 10 pixels per mm: 20 x 20 pixels.
constexpr TRect FRAME{0, 0, 200, 200};

// Pixels of text drawn in green on white (anti-aliased edges included): green clearly
// above red and blue.
int GreenInk(const TBitmap& bitmap)
{
    int n = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = PixelOf(bitmap, x, y);
            // The margin of 64 keeps white and grey out, as their channels are equal, but lets in
            // blended edges: (128, 255, 128) counts because 255 > 192.
            n += GetGValue(c) > GetRValue(c) + 64 && GetGValue(c) > GetBValue(c) + 64;
        }
    return n;
}

// Fills with a red brush and no outline from now on.
void RedFill(TEmfWriter& w)
{
    // Object index 1, solid style, colour, no hatch. The brush takes effect only once it is
    // selected.
    w.Record(CREATEBRUSHINDIRECT, {1, 0, clRed, 0});
    w.Record(SELECTOBJECT, {1});
    w.Record(SELECTOBJECT, {NULL_PEN});
}

// A white W x H 24-bit bitmap with the metafile of Bytes drawn into Rect.
std::unique_ptr<TBitmap> Drawn(const QByteArray& bytes, int width, int height, const TRect& rect)
{
    TMetafile metafile;
    LoadMetafile(metafile, bytes);
    auto target = Filled(width, height, clWhite);
    target->Canvas()->StretchDraw(rect, &metafile);
    return target;
}

// The red pixels of the metafile drawn at its frame's size (20 x 20) onto a bitmap
// of Width x Height.
std::vector<std::string> Played(const QByteArray& bytes, int width = 20, int height = 20)
{
    return PixelPicture(*Drawn(bytes, width, height, TRect{0, 0, 20, 20}), clRed);
}

// The six floats of a transform in record order: x becomes m11 * x + m21 * y + dx, and y becomes
// m12 * x + m22 * y + dy.
QByteArray Xform(float m11, float m12, float m21, float m22, float dx, float dy)
{
    QByteArray out;
    for (float f : {m11, m12, m21, m22, dx, dy})
        PutFloat(out, f);
    return out;
}

// A region data block of rectangles (device units).
QByteArray RegionData(std::initializer_list<TRect> rects)
{
    QByteArray out;
    // The region header: its own size of 32 bytes, the type for rectangles, their number, their
    // size at 16 bytes apiece, and a bounding box that is left at zero.
    Put32(out, 32);
    Put32(out, 1);
    Put32(out, static_cast<uint32_t>(rects.size()));
    Put32(out, static_cast<uint32_t>(rects.size() * 16));
    for (int i = 0; i < 4; ++i)
        Put32(out, 0);
    for (const TRect& r : rects)
        for (int32_t v : {r.Left, r.Top, r.Right, r.Bottom})
            Put32(out, static_cast<uint32_t>(v));
    return out;
}

} // namespace

// The target is smaller than the 20 x 20 rectangle drawn into, which keeps the scale at one to one
// and simply cuts off the rest. The rectangle 2 .. 6 x 2 .. 5 fills columns 2 to 4 of rows 2 and
// 3.
TEST(MetafilePlayer, FilledRectangleAndLineLandOnTheirPixels)
{
    TEmfWriter w;
    RedFill(w);
    w.Record(RECTANGLE, {2, 2, 6, 5});
    w.Record(CREATEPEN, {2, 0, 1, 0, clBlue});
    w.Record(SELECTOBJECT, {2});
    w.Record(MOVETOEX, {10, 8});
    // A line leaves out its end point: from 10 to 15 it covers columns 10 to 14.
    w.Record(LINETO, {15, 8});
    const auto target = Drawn(w.Finish(FRAME), 16, 10, TRect{0, 0, 20, 20});
    // A rectangle without a pen covers one pixel less on its right and bottom.
    const std::vector<std::string> red = {
        "................", "................", "..###...........", "..###...........", "................",
        "................", "................", "................", "................", "................",
    };
    EXPECT_EQ(PixelPicture(*target, clRed), red);
    const std::vector<std::string> blue = {
        "................", "................", "................", "................", "................",
        "................", "................", "................", "..........#####.", "................",
    };
    EXPECT_EQ(PixelPicture(*target, clBlue), blue);
}

TEST(MetafilePlayer, FrameStretchesOntoTheRectangleWithTheMetafilesMapping)
{
    TEmfWriter w;
    RedFill(w);
    // The mode has to allow free extents, since GDI ignores extents set in its fixed modes. Five
    // logical units then make one device unit: x = 0 lands at (0 + 50) / 5 = 10 and x = 51 at
    // 20.2, rounded to 20.
    w.Record(SETMAPMODE, {8}); // anisotropic
    w.Record(SETWINDOWEXTEX, {100, 100});
    w.Record(SETVIEWPORTEXTEX, {20, 20});
    w.Record(SETWINDOWORGEX, {-50, 0});
    w.Record(RECTANGLE, {0, 0, 51, 51}); // device 10 .. 20 x 0 .. 10
    const QByteArray bytes = w.Finish(FRAME);
    // Drawn at twice the frame's size, offset by (4, 2).
    const auto target = Drawn(bytes, 48, 48, TRect{4, 2, 44, 42});
    // Without a pen the fill stops one pixel short of the right and bottom edges.
    EXPECT_EQ(PixelOf(*target, 24, 2), clRed);
    EXPECT_EQ(PixelOf(*target, 42, 20), clRed);
    EXPECT_EQ(PixelOf(*target, 43, 21), clWhite);
    EXPECT_EQ(PixelOf(*target, 23, 10), clWhite);
    // Device 10 .. 20 x 0 .. 10, doubled and moved by (4, 2), is 24 .. 44 x 2 .. 22; less the last
    // column and row that leaves 19 x 19 pixels.
    EXPECT_EQ(CountOf(*target, clRed), 19 * 19);
}

TEST(MetafilePlayer, WorldTransformScalesAndMoves)
{
    TEmfWriter w;
    RedFill(w);
    w.Raw(SETWORLDTRANSFORM, Xform(2, 0, 0, 2, 3, 4));
    // Scaling by 2 and moving by (3, 4) takes 0 .. 3 to 3 .. 9 across, and the extra move takes it
    // to 4 .. 10. Multiplied from the left, the move would be doubled as well and the square would
    // start at 5.
    QByteArray modify = Xform(1, 0, 0, 1, 1, 0);
    Put32(modify, 3); // right-multiply: the move after the scale
    w.Raw(MODIFYWORLDTRANSFORM, modify);
    w.Record(RECTANGLE, {0, 0, 3, 3}); // page 4 .. 10 x 4 .. 10
    const std::vector<std::string> picture = Played(w.Finish(FRAME), 12, 12);
    const std::vector<std::string> expected = {
        "............", "............", "............", "............", "....#####...", "....#####...",
        "....#####...", "....#####...", "....#####...", "............", "............", "............",
    };
    EXPECT_EQ(picture, expected);
}

TEST(MetafilePlayer, ClipRectanglesNarrowAndStateComesBack)
{
    TEmfWriter w;
    RedFill(w);
    // The clip and origin set between save and restore must leave no trace. If the first clip
    // survived, column 1 alone could be painted; if the origin did, the later rectangles would be
    // shifted by 5.
    w.Record(SAVEDC, {});
    w.Record(INTERSECTCLIPRECT, {0, 0, 2, 2});
    w.Record(SETWINDOWORGEX, {5, 5});
    w.Record(RESTOREDC, {-1}); // clip and origin back
    w.Record(INTERSECTCLIPRECT, {1, 0, 8, 6});
    w.Record(EXCLUDECLIPRECT, {1, 0, 4, 3});
    // Larger than the frame, so the clip alone shapes the result: columns 1 to 7 of rows 0 to 5,
    // without columns 1 to 3 of rows 0 to 2.
    w.Record(RECTANGLE, {0, 0, 21, 21});
    const std::vector<std::string> picture = Played(w.Finish(FRAME), 9, 7);
    const std::vector<std::string> expected = {
        "....####.", "....####.", "....####.", ".#######.", ".#######.", ".#######.", ".........",
    };
    EXPECT_EQ(picture, expected);
}

TEST(MetafilePlayer, RegionClipNeverLeavesTheCanvasClip)
{
    TEmfWriter w;
    RedFill(w);
    QByteArray clip;
    const QByteArray region = RegionData({TRect{10, 10, 20, 20}});
    // The record holds the size of the region data, the combine mode and then the data itself.
    Put32(clip, static_cast<uint32_t>(region.size()));
    Put32(clip, 5); // RGN_COPY
    clip.append(region);
    w.Raw(EXTSELECTCLIPRGN, clip);
    w.Record(SETMAPMODE, {8});
    w.Record(RECTANGLE, {0, 0, 21, 21});
    TMetafile metafile;
    LoadMetafile(metafile, w.Finish(FRAME));
    auto target = Filled(20, 20, clWhite);
    HDC dc = target->Canvas()->Handle();
    // The canvas clip must be in place before the metafile is played, so this test draws by itself
    // instead of calling Drawn. The metafile's copy mode replaces its own clip but may not widen
    // this one: columns 10 to 14 and rows 10 to 19 remain, 50 pixels.
    IntersectClipRect(dc, 0, 0, 15, 20);
    target->Canvas()->StretchDraw(TRect{0, 0, 20, 20}, &metafile);
    EXPECT_EQ(CountOf(*target, clRed), 5 * 10);
    EXPECT_EQ(PixelOf(*target, 10, 10), clRed);
    EXPECT_EQ(PixelOf(*target, 14, 19), clRed);
    EXPECT_EQ(PixelOf(*target, 15, 15), clWhite);
    // The canvas's own clip and mapping are as they were.
    TRect box;
    GetClipBox(dc, box);
    EXPECT_EQ(box, (TRect{0, 0, 15, 20}));
    // The metafile switched to mode 8 while playing, so this fails if its state leaks into the
    // canvas.
    EXPECT_EQ(dc->State.MapMode, MM_TEXT);
}

TEST(MetafilePlayer, TextDrawsInTheTextColourAtItsReference)
{
    TEmfWriter w;
    QByteArray font;
    // Object index 1, then height -14, no width, no rotation and weight 400. A negative height
    // asks for the character height rather than that of the cell.
    for (int32_t v : {1, -14, 0, 0, 0, 400})
        Put32(font, static_cast<uint32_t>(v));
    // Four single-byte fields in one value: italic, underline and strikeout are zero, and the
    // character set is the last byte in little-endian order, 0x80 = 128.
    Put32(font, 0x80000000); // Shift_JIS character set
    Put32(font, 0);
    QByteArray face = Utf16(QStringLiteral("ＭＳ ゴシック"));
    // The face name fills a fixed field of 32 UTF-16 units, 64 bytes, padded with zeros.
    face.resize(64, '\0');
    font.append(face);
    w.Raw(EXTCREATEFONTINDIRECTW, font);
    w.Record(SELECTOBJECT, {1});
    w.Record(SETTEXTCOLOR, {clLime});
    w.Record(SETBKMODE, {1}); // transparent
    QByteArray text;
    for (int32_t v : {0, 0, 0, 0, 1})
        Put32(text, static_cast<uint32_t>(v));
    PutFloat(text, 1);
    PutFloat(text, 1);
    // Reference point (6, 4), two characters, and the string's offset from the start of the
    // record: 8 bytes of type and size, 5 values, 2 floats and these 10 values make 8 + 20 + 8 +
    // 40 = 76.
    for (int32_t v : {6, 4, 2, 76, 0, 0, 0, 0, 0, 0})
        Put32(text, static_cast<uint32_t>(v));
    text.append(Utf16(QStringLiteral("HI")));
    w.Raw(EXTTEXTOUTW, text);
    const QByteArray bytes = w.Finish(TRect{0, 0, 400, 300});
    const auto target = Drawn(bytes, 40, 30, TRect{0, 0, 40, 30});
    // Glyph shapes depend on the font and its smoothing, so a minimum of green pixels is asked for
    // instead of an exact picture.
    EXPECT_GT(GreenInk(*target), 10);
    // Nothing above or left of the text's cell, whose top left is the reference.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 6 || y < 4) {
                ASSERT_EQ(PixelOf(*target, x, y), clWhite) << x << "," << y;
            }
}

TEST(MetafilePlayer, UnknownRecordsAreSkippedByTheirSize)
{
    auto picture = [](bool withUnknown) {
        TEmfWriter w;
        RedFill(w);
        if (withUnknown) {
            // The content begins with the number of a rectangle record, so a player that walked
            // into it instead of stepping over the stated size would come upon something like a
            // drawing record.
            w.Record(250, {RECTANGLE, 0, 0, 20, 20});
            w.Record(70, {}); // a comment without data
        }
        w.Record(RECTANGLE, {3, 3, 9, 9});
        return Played(w.Finish(FRAME));
    };
    const std::vector<std::string> plain = picture(false);
    // Without this check two empty pictures would also compare equal. The square 3 .. 9 covers
    // columns 3 to 7 of row 5.
    EXPECT_EQ(std::count(plain[5].begin(), plain[5].end(), '#'), 5);
    EXPECT_EQ(picture(true), plain);
}

TEST(MetafilePlayer, DamagedRecordsAreSkippedAndTheRestPlays)
{
    TEmfWriter w;
    RedFill(w);
    w.Record(RECTANGLE, {0, 0, 1 << 30, 1 << 30});          // far beyond any device
    w.Record(POLYGON16, {0, 0, 0, 0, 1000});                  // more points than the record holds
    QByteArray shortBits;
    // Source and destination are valid, and the offsets 80 and 120 are right, but the record
    // states 4 bytes of pixels where two rows of 8 are needed. Drawn anyway, it would cover the
    // whole 20 x 20 target.
    for (int32_t v : {0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 80, 40, 120, 4, 0, 0x00CC0020, 20, 20})
        Put32(shortBits, static_cast<uint32_t>(v));
    for (int32_t v : {40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0})
        Put32(shortBits, static_cast<uint32_t>(v));
    Put32(shortBits, 0);                                       // 4 of the 16 pixel bytes
    w.Raw(STRETCHDIBITS, shortBits);
    w.Record(CREATEPEN, {2, 0, 1 << 30, 0, clBlue});          // a pen wider than any device
    w.Record(SELECTOBJECT, {2});
    // With the oversized pen selected, neither outline nor fill may appear: a red interior here
    // would break the counts below.
    w.Record(RECTANGLE, {0, 0, 20, 20});
    // The pen is replaced before it is deleted, and the last rectangle again has a fill without
    // outline.
    w.Record(SELECTOBJECT, {NULL_PEN});
    w.Record(DELETEOBJECT, {2});
    w.Record(RECTANGLE, {3, 3, 9, 9});
    const auto target = Drawn(w.Finish(FRAME), 20, 20, TRect{0, 0, 20, 20});
    EXPECT_EQ(CountOf(*target, clRed), 5 * 5);
    EXPECT_EQ(PixelOf(*target, 3, 3), clRed);
    // Together with the 25 red pixels this accounts for all 400, so a stray pixel of another
    // colour, such as the pen's blue, fails too.
    EXPECT_EQ(CountOf(*target, clWhite), 20 * 20 - 5 * 5);
}

TEST(MetafilePlayer, PolyPolygonLeavesItsHoleAndPathsFill)
{
    TEmfWriter w;
    RedFill(w);
    QByteArray polys;
    // Empty bounds, 2 polygons with 8 points in total, then the number of points of each, 4 and 4.
    // The points follow as 16-bit x, y pairs.
    for (int32_t v : {0, 0, 0, 0, 2, 8, 4, 4})
        Put32(polys, static_cast<uint32_t>(v));
    // Both squares run in the same direction, so the inner one is a hole only under the alternate
    // fill mode, which is GDI's default; winding mode would fill it.
    for (int16_t v : {0, 0, 12, 0, 12, 12, 0, 12, 4, 4, 8, 4, 8, 8, 4, 8})
        Put16(polys, static_cast<uint16_t>(v));
    w.Raw(POLYPOLYGON16, polys);
    w.Record(SELECTOBJECT, {STOCK_BLACK_BRUSH});
    w.Record(BEGINPATH, {});
    // Between begin and end of the path the rectangle is recorded instead of drawn. It appears
    // when the path is filled, with the brush selected at that time, here the black one.
    w.Record(RECTANGLE, {14, 14, 18, 18});
    w.Record(ENDPATH, {});
    w.Record(FILLPATH, {0, 0, 0, 0});
    const auto target = Drawn(w.Finish(FRAME), 20, 20, TRect{0, 0, 20, 20});
    EXPECT_EQ(PixelOf(*target, 2, 2), clRed);
    EXPECT_EQ(PixelOf(*target, 6, 6), clWhite);
    EXPECT_EQ(PixelOf(*target, 10, 6), clRed);
    EXPECT_EQ(PixelOf(*target, 15, 15), clBlack);
    EXPECT_EQ(PixelOf(*target, 13, 13), clWhite);
}

TEST(MetafilePlayer, StretchedDibCountsItsSourceRowsFromTheBottom)
{
    // Builds and draws a record that stretches Cy source rows, starting at YSrc, over the whole 20
    // x 20 target. With both rows, a source pixel becomes a block of 10 x 10.
    auto record = [](int32_t ySrc, int32_t cy) {
        QByteArray dib;
        for (int32_t v : {0, 0, 0, 0, 0, 0, 0, ySrc, 2, cy, 80, 40, 120, 16, 0, 0x00CC0020, 20, 20})
            Put32(dib, static_cast<uint32_t>(v));
        for (int32_t v : {40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0})
            Put32(dib, static_cast<uint32_t>(v));
        // Bottom row: blue, lime; top row: red, black (blue-green-red bytes, rows of 8).
        for (int v : {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0})
            dib.append(static_cast<char>(v));
        TEmfWriter w;
        w.Raw(STRETCHDIBITS, dib);
        return Drawn(w.Finish(FRAME), 20, 20, TRect{0, 0, 20, 20});
    };
    const auto whole = record(0, 2);
    EXPECT_EQ(PixelOf(*whole, 4, 4), clRed);
    EXPECT_EQ(PixelOf(*whole, 15, 4), clBlack);
    EXPECT_EQ(PixelOf(*whole, 4, 15), clBlue);
    EXPECT_EQ(PixelOf(*whole, 15, 15), clLime);
    // One row starting at 0 is the bottom one, blue and lime, now stretched over the full height.
    // Counted from the top it would have been red and black.
    const auto bottomRow = record(0, 1);
    EXPECT_EQ(PixelOf(*bottomRow, 4, 4), clBlue);
    EXPECT_EQ(PixelOf(*bottomRow, 15, 15), clLime);
}

TEST(MetafilePlayer, WindowsMetafileMapsItsWindowAndReusesFreedSlots)
{
    TWmfWriter w;
    w.Record(0x020B, {0, 0});     // window origin
    // Ten logical units make one pixel of the 20 x 20 target. Parameters in these records stand in
    // reverse order, so rectangles read bottom, right, top, left.
    w.Record(0x020C, {200, 200}); // window extent
    // Style, the colour's low and high word, hatch: 0x00FF in the low word is red, while in the
    // high word, as in the brush further down, it is blue.
    w.Record(0x02FC, {0, 0x00FF, 0, 0}); // red brush: slot 0
    w.Record(0x02FA, {5, 0, 0, 0, 0});   // null pen: slot 1
    w.Record(0x012D, {0});
    w.Record(0x012D, {1});
    w.Record(0x041B, {111, 111, 20, 20}); // rectangle 20 .. 110
    // Deleting the red brush frees slot 0. Create records name no slot, the new object takes the
    // lowest free one, so the select of slot 0 below must find the blue brush.
    w.Record(0x01F0, {0});
    w.Record(0x02FC, {0, 0, 0x00FF, 0}); // blue brush takes slot 0 again
    w.Record(0x012D, {0});
    w.Record(0x0416, {200, 200, 150, 0}); // clip to y >= 150
    // Covers x from 15 and y from 0 in pixels. The clip cuts away the rows above 15, and the
    // target's edge the rest, which leaves 5 x 5 blue pixels.
    w.Record(0x041B, {211, 211, 0, 150});
    const auto target = Drawn(w.Finish(TRect{0, 0, 200, 200}, 1440), 20, 20, TRect{0, 0, 20, 20});
    // 20 .. 111 becomes 2 .. 11 in pixels; less the last column and row that is 2 to 9, 8 pixels
    // each way.
    EXPECT_EQ(CountOf(*target, clRed), 8 * 8);
    EXPECT_EQ(PixelOf(*target, 2, 2), clRed);
    EXPECT_EQ(PixelOf(*target, 9, 9), clRed);
    EXPECT_EQ(CountOf(*target, clBlue), 5 * 5);
    EXPECT_EQ(PixelOf(*target, 15, 15), clBlue);
}

TEST(MetafilePlayer, WindowsMetafileTextIsReadInTheFontsCharacterSet)
{
    TWmfWriter w;
    QByteArray font;
    for (int16_t v : {-16, 0, 0, 0, 400})
        Put16(font, static_cast<uint16_t>(v));
    // Single-byte fields, the fourth of which is the character set: 128, Shift_JIS. It decides how
    // the bytes of later text records are read.
    for (int v : {0, 0, 0, 128, 0, 0, 0, 0})
        font.append(static_cast<char>(v));
    font.append("MS Gothic");
    font.append('\0');
    w.Raw(0x02FB, font);
    w.Record(0x012D, {0});
    w.Record(0x0209, {static_cast<int16_t>(0xFF00), 0}); // text colour lime (0x00FF00)
    w.Record(0x0102, {1});          // transparent
    QByteArray text;
    // The length counts bytes, not characters: these two bytes are one character in the font's
    // character set.
    Put16(text, 2);
    text.append("\x82\xa0", 2);     // "あ" in code page 932
    Put16(text, 2);                 // y
    Put16(text, 2);                 // x
    w.Raw(0x0521, text);
    const auto target = Drawn(w.Finish(TRect{0, 0, 30, 30}, 1440), 30, 30, TRect{0, 0, 30, 30});
    EXPECT_GT(GreenInk(*target), 10);
}

TEST(Metafile, MalformedOrTruncatedDataIsRefusedAndTheOldPictureStays)
{
    TEmfWriter w;
    RedFill(w);
    w.Record(RECTANGLE, {0, 0, 5, 5});
    const QByteArray emf = w.Finish(FRAME);
    TWmfWriter ww;
    ww.Record(0x041B, {5, 5, 0, 0});
    const QByteArray wmf = ww.Finish(TRect{0, 0, 100, 100}, 1440);

    // Overwrites Width bytes at an offset in little-endian order. Bytes is taken by value, so the
    // well-formed original stays intact for the next case.
    auto patched = [](QByteArray bytes, int at, uint32_t value, int width = 4) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // The units per inch changed with a valid checksum.
    auto withInch = [&](uint16_t inch) {
        QByteArray bytes = patched(wmf, 14, inch, 2);
        uint16_t sum = 0;
        // The checksum is the exclusive or of the ten 16-bit words before it, bytes 0 to 19.
        // Recomputing it lets a bad unit be refused for its own sake and not for a wrong checksum.
        for (int i = 0; i < 10; ++i)
            sum ^= static_cast<uint16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        return patched(bytes, 20, sum, 2);
    };
    // Offsets used here: the enhanced header takes 88 bytes, so the first record's size is at 92,
    // and the device size is at 72. The placeable header takes 22 bytes with the unit at 14 and
    // the checksum at 20; the Windows header of 18 bytes follows, so its first record's size is at
    // 40.
    const struct {
        const char* Name;
        QByteArray Bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header cut", emf.left(60)},
        {"enhanced cut", emf.left(emf.size() - 8)},
        {"record past the end", patched(emf, 88 + 4, 0x1000)},
        {"record shorter than its header", patched(emf, 88 + 4, 4)},
        {"record size not whole words", patched(emf, 88 + 4, 26)},
        {"zero device size", patched(emf, 72, 0)},
        {"windows cut", wmf.left(wmf.size() - 2)},
        {"placeable checksum", patched(wmf, 20, 0x1234, 2)},
        {"zero units per inch", withInch(0)},
        {"windows record past the end", patched(wmf, 40, 0x100)},
        {"no placeable header", wmf.mid(22)},
    };
    TMetafile metafile;
    LoadMetafile(metafile, emf);
    for (const auto& c : cases) {
        EXPECT_THROW(LoadMetafile(metafile, c.Bytes), EInvalidGraphic) << c.Name;
        // A load may replace the picture only after the data has passed, so after a refused one
        // the first metafile must still be there byte for byte.
        EXPECT_EQ(metafile.Data(), emf) << c.Name;
    }
    // The same helper with a usable unit loads, which shows that the zero unit was refused for its
    // value.
    LoadMetafile(metafile, withInch(720));
    EXPECT_EQ(metafile.Inch(), 720);
}

TEST(Metafile, StreamsKeepTheOriginalBytes)
{
    TEmfWriter w;
    RedFill(w);
    w.Record(RECTANGLE, {0, 0, 5, 5});
    const QByteArray emf = w.Finish(FRAME);
    TWmfWriter ww;
    ww.Record(0x041B, {5, 5, 0, 0});
    const QByteArray wmf = ww.Finish(TRect{0, 0, 100, 100}, 1440);
    // Two metafiles one after the other: each load takes its own bytes.
    TMemoryStream both;
    both.WriteBuffer(emf.constData(), static_cast<int32_t>(emf.size()));
    both.WriteBuffer(wmf.constData(), static_cast<int32_t>(wmf.size()));
    both.SetPosition(0);
    TMetafile first, second;
    first.LoadFromStream(both);
    // This works only if the first load stopped exactly at the end of its own metafile.
    second.LoadFromStream(both);
    EXPECT_TRUE(first.Enhanced());
    EXPECT_FALSE(second.Enhanced());
    for (const TMetafile* m : {&first, &second}) {
        TMemoryStream saved;
        m->SaveToStream(saved);
        const QByteArray& original = m == &first ? emf : wmf;
        EXPECT_EQ(QByteArray(saved.Memory(), static_cast<qsizetype>(saved.Size())), original);
    }
}

TEST(Metafile, PictureStreamsRoundTripByteForByte)
{
    TEmfWriter w;
    RedFill(w);
    w.Record(RECTANGLE, {0, 0, 5, 5});
    TWmfWriter ww;
    ww.Record(0x041B, {5, 5, 0, 0});
    // An enhanced, a Windows and an empty metafile. The empty one skips the load, which would
    // refuse it, and must still be written with its class name.
    for (const QByteArray& bytes : {w.Finish(FRAME), ww.Finish(TRect{0, 0, 100, 100}, 1440), QByteArray()}) {
        TPicture picture;
        TMetafile* metafile = picture.Metafile();
        if (!bytes.isEmpty())
            LoadMetafile(*metafile, bytes);
        TMemoryStream stream;
        picture.WriteData(stream);
        QByteArray expected("\x09TMetafile");
        // The stored length includes its own four bytes, so an empty metafile is written with
        // length 4 and nothing after it.
        Put32(expected, static_cast<uint32_t>(bytes.size() + 4));
        expected.append(bytes);
        const QByteArray written(stream.Memory(), static_cast<qsizetype>(stream.Size()));
        EXPECT_EQ(written, expected);

        stream.SetPosition(0);
        TPicture reread;
        reread.ReadData(stream);
        ASSERT_NE(dynamic_cast<TMetafile*>(reread.Graphic()), nullptr);
        EXPECT_EQ(reread.Metafile()->Data(), bytes);
        EXPECT_TRUE(reread.Graphic()->Equals(picture.Graphic()));
        TMemoryStream again;
        reread.WriteData(again);
        EXPECT_EQ(QByteArray(again.Memory(), static_cast<qsizetype>(again.Size())), written);
    }
}

TEST(Metafile, PictureDataLongerThanItsStreamIsRefused)
{
    QByteArray data;
    // The length promises 1000 bytes, but 20 follow.
    Put32(data, 1000);
    data.append(QByteArray(20, '\0'));
    TMemoryStream stream;
    stream.WriteBuffer(data.constData(), static_cast<int32_t>(data.size()));
    stream.SetPosition(0);
    TMetafile metafile;
    EXPECT_THROW(metafile.ReadData(stream), EInvalidGraphic);
}

TEST(Metafile, PlaceableSizeFollowsItsUnitsPerInch)
{
    TWmfWriter w;
    TMetafile metafile;
    LoadMetafile(metafile, w.Finish(TRect{0, 0, 2880, 1440}, 1440));
    EXPECT_FALSE(metafile.Enhanced());
    EXPECT_EQ(metafile.Inch(), 1440);
    // Sizes are in hundredths of a millimetre, 2540 to the inch: 2880 units at 1440 per inch are 2
    // inches, 5080.
    EXPECT_EQ(metafile.MMWidth(), 5080);
    EXPECT_EQ(metafile.MMHeight(), 2540);
    EXPECT_EQ(metafile.Width(), MulDiv(5080, ScreenLogPixels(), 2540));
    EXPECT_EQ(metafile.Height(), ScreenLogPixels());

    // A new unit keeps the size and rewrites the box (and its checksum).
    metafile.SetInch(720);
    metafile.SetMMHeight(1270);
    TMetafile reloaded;
    LoadMetafile(reloaded, metafile.Data());
    EXPECT_EQ(reloaded.Inch(), 720);
    EXPECT_EQ(reloaded.MMWidth(), 5080);
    EXPECT_EQ(reloaded.MMHeight(), 1270);
    // Bytes 10 and 11 are the right edge of the box: 2 inches at 720 units are 1440, down from
    // 2880. The reload above also depends on the checksum being updated, as a wrong one is
    // refused.
    EXPECT_EQ(static_cast<uint8_t>(metafile.Data()[10]) | (static_cast<uint8_t>(metafile.Data()[11]) << 8), 1440);
}

TEST(Metafile, EnhancedSizeIsItsFrame)
{
    TEmfWriter w;
    TMetafile metafile;
    // The left edge is not zero, so the width must come from the difference 2640 - 100 = 2540, one
    // inch.
    LoadMetafile(metafile, w.Finish(TRect{100, 0, 2640, 1270}));
    EXPECT_TRUE(metafile.Enhanced());
    EXPECT_EQ(metafile.Inch(), 0);
    EXPECT_EQ(metafile.MMWidth(), 2540);
    EXPECT_EQ(metafile.MMHeight(), 1270);
    EXPECT_EQ(metafile.Width(), ScreenLogPixels());
    // The new width has to reach the stored bytes, as the reloaded metafile knows nothing else.
    metafile.SetMMWidth(5080);
    TMetafile reloaded;
    LoadMetafile(reloaded, metafile.Data());
    EXPECT_EQ(reloaded.MMWidth(), 5080);
}

TEST(Metafile, ClipboardAndFileRegistrations)
{
    // Extensions are found in either case, and both lead to the same class.
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("WMF")), &TMetafile::StaticClassInfo());
    EXPECT_EQ(GraphicClassOfExtension(QStringLiteral("emf")), &TMetafile::StaticClassInfo());
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(CF_ENHMETAFILE));
    TEmfWriter w;
    const QByteArray emf = w.Finish(FRAME);
    TPicture picture;
    picture.LoadFromClipboardFormat(CF_ENHMETAFILE, emf, nullptr);
    ASSERT_NE(dynamic_cast<TMetafile*>(picture.Graphic()), nullptr);
    uint16_t format = 0;
    QByteArray data;
    HPALETTE palette;
    picture.SaveToClipboardFormat(format, data, palette);
    EXPECT_EQ(format, CF_ENHMETAFILE);
    EXPECT_EQ(data, emf);

    TWmfWriter ww;
    TMetafile windows;
    // The clipboard format promises enhanced data, so well-formed Windows metafile bytes are
    // refused here although LoadMetafile takes them.
    EXPECT_THROW(windows.LoadFromClipboardFormat(CF_ENHMETAFILE, ww.Finish(TRect{0, 0, 10, 10}, 1440), nullptr),
                 EInvalidGraphic);
}
