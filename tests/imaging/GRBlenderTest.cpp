#include "RecordingProgress.h"
#include "KernelFixtures.h"
#include "foundation/UPhasedProgress.h"
#include "imaging/UGRBlender.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

using vcl::TPixelFormat;
using vcl::TRect;

namespace {

constexpr int Plain = std::numeric_limits<int>::min();

struct TBlendCase {
    int Alpha;
    int Ratio; // Plain: the plain alpha-map blend
    int Source;
    int Dest;
    int Expected;
};

// One 24-bit pixel of Source blended over one of Dest.
int BlendOnePixel(const TBlendCase& c)
{
    auto dest = MakeBitmap(TPixelFormat::pf24bit, 1, 1, TBytes(3, uint8_t(c.Dest)));
    auto source = MakeBitmap(TPixelFormat::pf24bit, 1, 1, TBytes(3, uint8_t(c.Source)));
    auto alpha = MakeBitmap(TPixelFormat::pf8bit, 1, 1, TBytes(1, uint8_t(c.Alpha)));
    TGRBlendAlphaMapRatio ratioBlender;
    TGRBlendAlphaMap plainBlender;
    TGRBlendAlphaMap& blender = c.Ratio == Plain ? plainBlender : ratioBlender;
    ratioBlender.Ratio = c.Ratio;
    blender.Dest = dest.get();
    blender.Source = source.get();
    blender.AlphaMap = alpha.get();
    blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, 1, 1};
    blender.Execute();
    const TBytes result = PixelBytes(*dest);
    EXPECT_EQ(result[0], result[1]);
    EXPECT_EQ(result[0], result[2]);
    return result[0];
}

} // namespace

TEST(GRBlenderTest, TableHoldsTruncatedDifferenceTimesAlpha)
{
    const uint8_t* table = BlendTable();
    EXPECT_EQ(table[128 * 511 + 255 + 255], 128);
    EXPECT_EQ(static_cast<int8_t>(table[128 * 511 + 255 - 255]), -128);
    EXPECT_EQ(static_cast<int8_t>(table[127 * 511 + 255 - 255]), -127);
    EXPECT_EQ(table[255 * 511 + 255 + 17], 17);
    EXPECT_EQ(table[0 * 511 + 510], 0);
}

TEST(GRBlenderTest, BlendsByAlphaAndRatio)
{
    const TBlendCase cases[] = {
        {255, Plain, 200, 10, 200}, {0, Plain, 200, 10, 10}, {128, Plain, 255, 0, 128}, {128, Plain, 0, 255, 127},
        {255, 100, 200, 10, 200}, {255, 50, 255, 0, 128}, {128, 50, 255, 0, 64},  {255, 0, 200, 10, 10},
        {255, 150, 200, 10, 200}, {255, -5, 200, 10, 10}, {0, 100, 200, 10, 10},
    };
    for (const TBlendCase& c : cases)
        EXPECT_EQ(BlendOnePixel(c), c.Expected) << "alpha " << c.Alpha << " ratio " << c.Ratio;
}

TEST(GRBlenderTest, KeepsFourthByteOf32BitPixels)
{
    auto dest = MakeBitmap(TPixelFormat::pf32bit, 1, 1, {10, 20, 30, 77});
    auto source = MakeBitmap(TPixelFormat::pf32bit, 1, 1, {110, 120, 130, 200});
    auto alpha = MakeBitmap(TPixelFormat::pf8bit, 1, 1, {255});
    TGRBlendAlphaMap blender;
    blender.Dest = dest.get();
    blender.Source = source.get();
    blender.AlphaMap = alpha.get();
    blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, 1, 1};
    blender.Execute();
    EXPECT_EQ(PixelBytes(*dest), (TBytes{110, 120, 130, 77}));
}

namespace {

// A 3 x 1 destination of zeros, sources and alpha maps of 3 x 1.
struct TRowFixture {
    std::unique_ptr<vcl::TBitmap> Dest = MakeBitmap(TPixelFormat::pf24bit, 3, 1);
    std::unique_ptr<vcl::TBitmap> Source =
        MakeBitmap(TPixelFormat::pf24bit, 3, 1, {10, 10, 10, 20, 20, 20, 30, 30, 30});
    std::unique_ptr<vcl::TBitmap> Alpha = MakeBitmap(TPixelFormat::pf8bit, 3, 1, {255, 0, 255});
    TGRBlendAlphaMap Blender;

    TRowFixture()
    {
        Blender.Dest = Dest.get();
        Blender.Source = Source.get();
        Blender.AlphaMap = Alpha.get();
        Blender.DestRect = Blender.SourceRect = Blender.AlphaRect = TRect{0, 0, 3, 1};
    }
    TBytes Run()
    {
        Blender.Execute();
        return PixelBytes(*Dest);
    }
};

} // namespace

TEST(GRBlenderTest, DestRectLeftOfDestSkipsSourceAndAlphaColumns)
{
    TRowFixture f;
    f.Blender.DestRect = TRect{-1, 0, 2, 1};
    // Dest columns 0 and 1 take source columns 1 and 2 through alpha 0 and 255.
    EXPECT_EQ(f.Run(), (TBytes{0, 0, 0, 30, 30, 30, 0, 0, 0}));
}

TEST(GRBlenderTest, SourceClippedMoreThanAlphaKeepsAlphaAligned)
{
    TRowFixture f;
    f.Blender.SourceRect = TRect{-1, 0, 2, 1};
    // Source column -1 does not exist: dest column 0 is left alone, and dest
    // column 1 blends source column 0 with alpha column 1 (0), column 2 with alpha 255.
    EXPECT_EQ(f.Run(), (TBytes{0, 0, 0, 0, 0, 0, 20, 20, 20}));
}

TEST(GRBlenderTest, LeavesDestAloneForUnsuitableInputs)
{
    struct TCase {
        const char* Name;
        void (*Spoil)(TRowFixture&);
    };
    const TCase cases[] = {
        {"16-bit dest", [](TRowFixture& f) { f.Dest->SetPixelFormat(TPixelFormat::pf16bit); }},
        {"24-bit alpha map", [](TRowFixture& f) { f.Alpha->SetPixelFormat(TPixelFormat::pf24bit); }},
        {"32-bit source", [](TRowFixture& f) { f.Source->SetPixelFormat(TPixelFormat::pf32bit); }},
        {"alpha rect beyond map", [](TRowFixture& f) { f.Blender.AlphaRect = TRect{0, 0, 4, 1}; }},
        {"empty alpha rect", [](TRowFixture& f) { f.Blender.AlphaRect = TRect{1, 0, 1, 1}; }},
        {"scaled dest", [](TRowFixture& f) { f.Blender.DestRect = TRect{0, 0, 2, 1}; }},
        {"dest rect outside", [](TRowFixture& f) { f.Blender.DestRect = TRect{3, 0, 6, 1}; }},
        {"no source", [](TRowFixture& f) { f.Blender.Source = nullptr; }},
    };
    for (const TCase& c : cases) {
        TRowFixture f;
        c.Spoil(f);
        const TBytes before = PixelBytes(*f.Dest);
        EXPECT_EQ(f.Run(), before) << c.Name;
    }
}

TEST(GRBlenderTest, AlphaRectOneColumnWiderThanMapBlendsNothing)
{
    auto dest = MakeBitmap(TPixelFormat::pf24bit, 100, 50);
    auto source = MakeBitmap(TPixelFormat::pf24bit, 101, 50, TBytes(101 * 50 * 3, 200));
    auto alpha = MakeBitmap(TPixelFormat::pf8bit, 100, 50, TBytes(100 * 50, 255));
    TGRBlendAlphaMap blender;
    blender.Dest = dest.get();
    blender.Source = source.get();
    blender.AlphaMap = alpha.get();
    blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, 101, 50};
    blender.Execute();
    EXPECT_EQ(PixelBytes(*dest), TBytes(100 * 50 * 3, 0));
}

namespace {

// The blend done one byte after another from the top left, through the blend table;
// Source and Dest may be the same bytes.
void ReferenceBlend(const TBytes& alpha, const TBytes* source, TBytes& dest, int width, int height, int bytes,
                    int sourceShift)
{
    const uint8_t* table = BlendTable();
    for (int y = 0; y < height; ++y)
        for (int x = sourceShift; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                const size_t d = size_t((y * width + x) * bytes + c);
                const size_t s = d - size_t(sourceShift * bytes);
                const int sourceByte = source ? (*source)[s] : dest[s];
                const int row = alpha[size_t(y * width + x)] * BlendTableRowLength;
                dest[d] = uint8_t(dest[d] + table[size_t(row + 255 + sourceByte - dest[d])]);
            }
}

} // namespace

TEST(GRBlenderTest, BlendsInBandsAsOnePassWould)
{
    // Large enough for several bands, with odd sizes, both pixel formats.
    const int width = 1201, height = 1403;
    const TBytes alpha = NoiseBytes(size_t(width) * height, 1);
    for (const TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
        const int bytes = format == TPixelFormat::pf32bit ? 4 : 3;
        const TBytes sourceBytes = NoiseBytes(size_t(width) * height * bytes, 2);
        TBytes expected = NoiseBytes(size_t(width) * height * bytes, 3);
        auto dest = MakeBitmap(format, width, height, expected);
        auto source = MakeBitmap(format, width, height, sourceBytes);
        auto alphaMap = MakeBitmap(TPixelFormat::pf8bit, width, height, alpha);
        TGRBlendAlphaMap blender;
        blender.Dest = dest.get();
        blender.Source = source.get();
        blender.AlphaMap = alphaMap.get();
        blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, width, height};
        blender.Execute();
        ReferenceBlend(alpha, &sourceBytes, expected, width, height, bytes, 0);
        EXPECT_EQ(PixelBytes(*dest), expected) << bytes << " bytes";
    }
}

TEST(GRBlenderTest, BitmapBlendedIntoItselfReadsWhatItWrote)
{
    // Dest is Source one pixel to the right: each pixel blends the one already blended.
    const int width = 30, height = 3;
    const TBytes alpha = NoiseBytes(size_t(width) * height, 4);
    TBytes expected = NoiseBytes(size_t(width) * height * 3, 5);
    auto bitmap = MakeBitmap(TPixelFormat::pf24bit, width, height, expected);
    auto alphaMap = MakeBitmap(TPixelFormat::pf8bit, width, height, alpha);
    TGRBlendAlphaMap blender;
    blender.Dest = blender.Source = bitmap.get();
    blender.AlphaMap = alphaMap.get();
    blender.SourceRect = TRect{0, 0, width - 1, height};
    blender.DestRect = blender.AlphaRect = TRect{1, 0, width, height};
    blender.Execute();
    ReferenceBlend(alpha, nullptr, expected, width, height, 3, 1);
    EXPECT_EQ(PixelBytes(*bitmap), expected);
}

namespace {

std::string PhaseOfSteps(int last, int steps)
{
    std::string log = "B";
    log.append(std::to_string(last)).append(" ");
    for (int i = 0; i < steps; ++i)
        log += "S ";
    return log + "E ";
}

} // namespace

TEST(GRBlenderTest, StepsProgressEvery64RowsWithoutChangingTheBlend)
{
    // Steps at rows 0, 64, 128, ... in a phase of height div 64 + 1 steps.
    struct TCase {
        int Height;
        std::string Expected;
    };
    const TCase cases[] = {{1, PhaseOfSteps(1, 1)}, {64, PhaseOfSteps(2, 1)}, {65, PhaseOfSteps(2, 2)},
                           {130, PhaseOfSteps(3, 3)}};
    const int width = 37;
    for (const TCase& c : cases)
        for (const bool intoItself : {false, true}) {
            const TBytes alpha = NoiseBytes(size_t(width) * c.Height, 6);
            const TBytes sourceBytes = NoiseBytes(size_t(width) * c.Height * 3, 7);
            TBytes expected = NoiseBytes(size_t(width) * c.Height * 3, 8);
            auto dest = MakeBitmap(TPixelFormat::pf24bit, width, c.Height, expected);
            auto source = MakeBitmap(TPixelFormat::pf24bit, width, c.Height, sourceBytes);
            auto alphaMap = MakeBitmap(TPixelFormat::pf8bit, width, c.Height, alpha);
            TRecordingProgress progress;
            TGRBlendAlphaMap blender;
            blender.Dest = dest.get();
            blender.Source = intoItself ? dest.get() : source.get();
            blender.AlphaMap = alphaMap.get();
            blender.Progress = &progress;
            blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, width, c.Height};
            blender.Execute();
            if (intoItself)
                ReferenceBlend(alpha, nullptr, expected, width, c.Height, 3, 0);
            else
                ReferenceBlend(alpha, &sourceBytes, expected, width, c.Height, 3, 0);
            EXPECT_EQ(progress.Log, c.Expected) << c.Height << " rows, into itself " << intoItself;
            EXPECT_EQ(progress.Depth(), 0);
            EXPECT_EQ(PixelBytes(*dest), expected) << c.Height << " rows, into itself " << intoItself;
        }
}

TEST(GRBlenderTest, ProgressStepsOverTheClippedRowsOnly)
{
    // 200 rows asked for, 70 left after clipping: a phase of 2 steps.
    auto dest = MakeBitmap(TPixelFormat::pf24bit, 4, 70);
    auto source = MakeBitmap(TPixelFormat::pf24bit, 4, 200);
    auto alphaMap = MakeBitmap(TPixelFormat::pf8bit, 4, 200);
    TRecordingProgress progress;
    TGRBlendAlphaMapRatio blender;
    blender.Ratio = 50;
    blender.Dest = dest.get();
    blender.Source = source.get();
    blender.AlphaMap = alphaMap.get();
    blender.Progress = &progress;
    blender.DestRect = blender.SourceRect = blender.AlphaRect = TRect{0, 0, 4, 200};
    blender.Execute();
    EXPECT_EQ(progress.Log, PhaseOfSteps(2, 2));

    // Nothing to blend: no phase at all.
    TRecordingProgress idle;
    blender.Progress = &idle;
    blender.AlphaRect = TRect{0, 0, 5, 200};
    blender.Execute();
    EXPECT_EQ(idle.Log, "");
}
