/*
 * Builds metafiles that hold one bitmap record, plays them and compares the four destination
 * pixels, as letters, with what the source rectangle and raster operation call for. EmfPicture and
 * WmfPicture lay the record out field by field around the bytes of BottomUpDib. Played picks one
 * of them by record kind, loads the result into a TMetafile, stretches it onto a white 20 x 20
 * bitmap and reads the pixels back. One logical unit is one pixel throughout, so the expected
 * letters follow directly from the source coordinates.
 */
#include "platform/graphics/RasterOps.h"
#include "platform/pictures/Picture.h"

#include "support/MetafileRecords.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

using namespace vcl;
using namespace metafiletest;

namespace {

// The bitmap records of both metafile forms.
enum class TBitmapRecord { EmfStretchDIBits, EmfBitBlt, EmfStretchBlt, WmfStretchDIB, WmfDIBStretchBlt, WmfDIBBitBlt };
constexpr uint32_t EMR_BITBLT = 76, EMR_STRETCHBLT = 77, EMR_STRETCHDIBITS = 81;
constexpr uint16_t META_DIBBITBLT = 0x0940, META_DIBSTRETCHBLT = 0x0B41, META_STRETCHDIB = 0x0F43;

// The source rectangle as the record states it. Y counts rows from the bottom in the two
// StretchDIB kinds and from the top in the others. The two BitBlt kinds have no fields for Width
// and Height, so there the destination's size applies to the source too.
struct TSource {
    int32_t X, Y, Width, Height;
};

// Every record draws onto the 2 x 2 logical (and device) pixels from (4, 4).
constexpr int32_t DestAt = 4, DestSize = 2;

// A 2 x 2 24-bit bitmap stored bottom-up: its top row red, black; its bottom row blue, lime.
QByteArray BottomUpDib()
{
    QByteArray dib;
    // A 40-byte header: 2 x 2 pixels, one plane and 24 bits packed into one value, no compression,
    // 16 bytes of pixels. The positive height is what makes the rows run bottom-up.
    for (int32_t v : {40, 2, 2, 1 | (24 << 16), 0, 16, 0, 0, 0, 0})
        Put32(dib, static_cast<uint32_t>(v));
    // Two pixels take 6 bytes and rows are padded to a multiple of four, hence the two zeros that
    // end each row.
    for (int v : {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0}) // blue-green-red, rows of 8
        dib.append(static_cast<char>(v));
    return dib;
}

QByteArray EmfPicture(TBitmapRecord kind, const TSource& s, uint32_t rop)
{
    QByteArray fields;
    auto put = [&fields](std::initializer_list<int32_t> values) {
        for (int32_t v : values)
            Put32(fields, static_cast<uint32_t>(v));
    };
    const QByteArray dib = BottomUpDib();
    const int32_t infoSize = 40, bitsSize = 16;
    uint32_t type = EMR_STRETCHDIBITS;
    put({0, 0, 0, 0}); // bounds
    if (kind == TBitmapRecord::EmfStretchDIBits) {
        // Offsets count from the start of the record, so the 8 bytes of type and size come before
        // the 18 fields: the bitmap header is at 8 + 72 = 80 and the pixels are at 120. A change
        // in the number of fields must be made here too.
        const int32_t infoAt = 8 + 18 * 4;
        put({DestAt, DestAt, s.X, s.Y, s.Width, s.Height, infoAt, infoSize, infoAt + infoSize, bitsSize, 0,
             static_cast<int32_t>(rop), DestSize, DestSize});
    } else {
        const bool stretch = kind == TBitmapRecord::EmfStretchBlt;
        type = stretch ? EMR_STRETCHBLT : EMR_BITBLT;
        // The plain form has 4 + 7 + 6 + 6 = 23 fields, which puts the bitmap header at 100; the
        // stretching form appends the source extent, 25 fields, and has it at 108.
        const int32_t infoAt = 8 + (stretch ? 25 : 23) * 4;
        put({DestAt, DestAt, DestSize, DestSize, static_cast<int32_t>(rop), s.X, s.Y});
        for (float f : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f}) // source transform
            PutFloat(fields, f);
        put({0, 0, infoAt, infoSize, infoAt + infoSize, bitsSize});
        if (stretch)
            put({s.Width, s.Height});
    }
    TEmfWriter w;
    w.Raw(type, fields + dib);
    // A frame of 2 x 2 mm on a device of 10 pixels per mm: logical units are the pixels drawn.
    return w.Finish(TRect{0, 0, 200, 200});
}

QByteArray WmfPicture(TBitmapRecord kind, const TSource& s, uint32_t rop)
{
    // The operation is stored low word first: SRCCOPY, 0x00CC0020, becomes 0x0020, 0x00CC. Source
    // values are cut to 16 bits below, so sources at the ends of the 32-bit range make sense for
    // the enhanced kinds alone.
    std::vector<int16_t> words{static_cast<int16_t>(rop & 0xFFFF), static_cast<int16_t>(rop >> 16)};
    const auto x = static_cast<int16_t>(s.X), y = static_cast<int16_t>(s.Y);
    uint16_t function = META_DIBBITBLT;
    if (kind == TBitmapRecord::WmfDIBBitBlt) {
        words.insert(words.end(), {y, x});
    } else {
        function = kind == TBitmapRecord::WmfStretchDIB ? META_STRETCHDIB : META_DIBSTRETCHBLT;
        if (kind == TBitmapRecord::WmfStretchDIB)
            words.push_back(0); // colour usage
        words.insert(words.end(), {static_cast<int16_t>(s.Height), static_cast<int16_t>(s.Width), y, x});
    }
    // Parameters run in the reverse order of the drawing call: height, width, y, x.
    words.insert(words.end(), {DestSize, DestSize, DestAt, DestAt});
    QByteArray params;
    for (int16_t word : words)
        Put16(params, static_cast<uint16_t>(word));
    TWmfWriter w;
    w.Record(0x020B, {0, 0});   // window origin
    w.Record(0x020C, {20, 20}); // window extent
    w.Raw(function, params + BottomUpDib());
    return w.Finish(TRect{0, 0, 20, 20}, 1440);
}

char Letter(TColor c)
{
    // Colours must match exactly: a blended pixel becomes '?', which no case expects.
    switch (c) {
    case clRed: return 'R';
    case clBlack: return 'K';
    case clBlue: return 'B';
    case clLime: return 'L';
    case clWhite: return 'W';
    default: return '?';
    }
}

// The record played onto white 20 x 20 pixels: the destination's pixels, top row
// first, as letters; and whether every pixel outside it stayed white.
std::pair<std::string, bool> Played(TBitmapRecord kind, const TSource& source, uint32_t rop)
{
    const bool emf = kind == TBitmapRecord::EmfStretchDIBits || kind == TBitmapRecord::EmfBitBlt ||
                     kind == TBitmapRecord::EmfStretchBlt;
    TMetafile metafile;
    LoadMetafile(metafile, emf ? EmfPicture(kind, source, rop) : WmfPicture(kind, source, rop));
    auto target = Filled(20, 20, clWhite);
    target->Canvas()->StretchDraw(TRect{0, 0, 20, 20}, &metafile);
    std::string dest;
    for (int y = DestAt; y < DestAt + DestSize; ++y)
        for (int x = DestAt; x < DestAt + DestSize; ++x)
            dest += Letter(PixelOf(*target, x, y));
    // White pixels inside the destination must not count as outside ones: for "KWLW" the bitmap
    // holds 398 white pixels, and 398 - 2 is the 396 that lie outside.
    const int whiteInside = static_cast<int>(std::count(dest.begin(), dest.end(), 'W'));
    return {dest, CountOf(*target, clWhite) - whiteInside == 20 * 20 - DestSize * DestSize};
}

constexpr TBitmapRecord EmfKinds[] = {TBitmapRecord::EmfStretchDIBits, TBitmapRecord::EmfBitBlt,
                                      TBitmapRecord::EmfStretchBlt};
constexpr TBitmapRecord AllKinds[] = {TBitmapRecord::EmfStretchDIBits, TBitmapRecord::EmfBitBlt,
                                      TBitmapRecord::EmfStretchBlt,    TBitmapRecord::WmfStretchDIB,
                                      TBitmapRecord::WmfDIBStretchBlt, TBitmapRecord::WmfDIBBitBlt};

} // namespace

// Sources inside the bitmap draw their pixels, with the rows counted from the bottom
// where the record counts them so; sources outside it, at the ends of the 32-bit range
// included, draw nothing, and operations without a source fill whatever the source.
TEST(MetafileBitmapRecords, SourcesDrawWhereTheyMeetTheBitmapAndNothingOutsideIt)
{
    using K = TBitmapRecord;
    // Source {0, 1, 2, 1} is the red and black row when counted from the bottom, stretched over
    // both destination rows as "RKRK", but the blue and lime row when counted from the top. Source
    // {1, 0, 2, 2} has only its left column inside, so the right column stays white: "KWLW". The
    // longest extent does meet the bitmap, but squeezes its two rows into far less than one pixel.
    const struct {
        const char* What;
        std::vector<TBitmapRecord> Kinds;
        TSource Source;
        uint32_t Rop;
        const char* Expected;
    } cases[] = {
        {"the whole bitmap", {std::begin(AllKinds), std::end(AllKinds)}, {0, 0, 2, 2}, SRCCOPY, "RKBL"},
        {"the upper row, counted from the bottom", {K::EmfStretchDIBits, K::WmfStretchDIB}, {0, 1, 2, 1}, SRCCOPY,
         "RKRK"},
        {"the lower row, counted from the top", {K::EmfStretchBlt, K::WmfDIBStretchBlt}, {0, 1, 2, 1}, SRCCOPY,
         "BLBL"},
        {"half the source inside", {K::EmfBitBlt, K::WmfDIBBitBlt}, {1, 0, 2, 2}, SRCCOPY, "KWLW"},
        {"beside the bitmap", {std::begin(AllKinds), std::end(AllKinds)}, {2, 0, 2, 2}, SRCCOPY, "WWWW"},
        {"past its rows", {std::begin(AllKinds), std::end(AllKinds)}, {0, -2, 2, 2}, SRCCOPY, "WWWW"},
        {"the lowest origin", {std::begin(EmfKinds), std::end(EmfKinds)}, {INT32_MIN, INT32_MIN, 2, 2}, SRCCOPY,
         "WWWW"},
        {"the highest origin", {std::begin(EmfKinds), std::end(EmfKinds)}, {INT32_MAX, INT32_MAX, 2, 2}, SRCCOPY,
         "WWWW"},
        {"the longest extent", {K::EmfStretchDIBits, K::EmfStretchBlt}, {0, 0, 2, INT32_MAX}, SRCCOPY, "WWWW"},
        {"the most negative extent", {K::EmfStretchDIBits, K::EmfStretchBlt}, {0, INT32_MAX, 2, INT32_MIN}, SRCCOPY,
         "WWWW"},
        {"no source taken", {std::begin(AllKinds), std::end(AllKinds)}, {0, -2, 2, 2}, BLACKNESS, "KKKK"},
        {"no source taken, the lowest origin", {std::begin(EmfKinds), std::end(EmfKinds)}, {0, INT32_MIN, 2, 2},
         BLACKNESS, "KKKK"},
    };
    for (const auto& c : cases)
        for (TBitmapRecord kind : c.Kinds) {
            // The assertions are shared by the whole table, so the trace is what tells which case
            // and record kind failed.
            SCOPED_TRACE(testing::Message() << c.What << ", record kind " << static_cast<int>(kind));
            const auto [dest, outsideWhite] = Played(kind, c.Source, c.Rop);
            EXPECT_EQ(dest, c.Expected);
            EXPECT_TRUE(outsideWhite);
        }
}
