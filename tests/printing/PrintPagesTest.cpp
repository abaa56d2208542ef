// Band pages: how the bands tile a face's area, the straight page, and the tone curve.
#include "PrintSiteFixture.h"

#include "printing/UPrintSitePages.h"

#include <gtest/gtest.h>

namespace {

// The pages draw on the printer's canvas, so a print job is open for the whole test. It is aborted
// before the base fixture takes its printer down, and nothing is printed.
class PrintPages : public PrintSiteFixture {
protected:
    void SetUp() override
    {
        PrintSiteFixture::SetUp();
        vcl::Printer()->BeginDoc();
    }
    void TearDown() override
    {
        vcl::Printer()->Abort();
        PrintSiteFixture::TearDown();
    }
    static vcl::TCanvas& Target() { return *vcl::Printer()->Canvas(); }
};

} // namespace

// Runs down the bands with a moving edge: each must start where the one before ended and span the
// full width, so neither a gap nor an overlap gets through. A width of 5000 pixels allows 1048
// rows a band, so 7001 rows need six full bands and one of 713.
TEST_F(PrintPages, BandsTileTheAreaExactlyWithinThePixelLimit)
{
    struct Case {
        vcl::TRect Area; // printer pixels at 600 dpi
        int BandDPI;
        int Bands;
        // Sum over the bands. At 254 dpi it is 2835 x 254 / 600 = 1200.15, rounded to 1200.
        int Rows; // band pixels
    };
    const std::vector<Case> cases{
        {{0, 0, 2835, 2835}, 0, 2, 2835},    // a 120 mm disc at the printer's resolution
        {{0, 0, 2835, 2835}, 254, 1, 1200},  // the same at 254 dpi
        {{100, 50, 5100, 7051}, 0, 7, 7001}, // 1048 rows a band, the last one shorter
        {{0, 0, 5000, 1048}, 0, 1, 1048},    // exactly one band's rows
        {{0, 0, 5000, 1049}, 0, 2, 1049},    // one row more
        {{0, 0, 0, 500}, 0, 0, 0},           // no width: nothing to cover
        {{10, 10, 500, 10}, 0, 0, 0},        // no height
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Area.Right << " x " << c.Area.Bottom << " at " << c.BandDPI);
        TStretchPrintPage page(Target(), c.Area, {0, 0}, true, c.BandDPI);
        ASSERT_EQ(page.BandCount(), c.Bands);
        const std::vector<TStretchPrintPage::TBand>& bands = page.Bands();
        int top = c.Area.Top;
        int rows = 0;
        for (const TStretchPrintPage::TBand& band : bands) {
            EXPECT_EQ(band.DeviceRect.Top, top);
            EXPECT_EQ(band.DeviceRect.Left, c.Area.Left);
            EXPECT_EQ(band.DeviceRect.Right, c.Area.Right);
            EXPECT_LE(static_cast<int64_t>(band.Width) * band.Height, BandPixelLimit);
            top = band.DeviceRect.Bottom;
            rows += band.Height;
        }
        // An empty area has no band to move the edge, so it stays at the top: 0 and not 500 for
        // the area without width.
        if (c.Bands > 0) {
            EXPECT_EQ(top, c.Area.Bottom);
        }
        EXPECT_EQ(rows, c.Rows);
        int prepared = 0;
        while (page.NextBand()) {
            ++prepared;
            ASSERT_NE(page.BandBitmap(), nullptr);
            EXPECT_NE(&page.GetCanvas(), &Target());
        }
        EXPECT_EQ(prepared, c.Bands);
    }
}

// A tone factor of 0 hands out the target itself for a single pass. Another factor needs pixels it
// can change, so a bitmap band appears even with banding off.
TEST_F(PrintPages, WithoutBandingTheTargetIsDrawnOnceUnlessTonesAreMapped)
{
    const vcl::TRect area{0, 0, 600, 600};
    {
        TGammaPrintPage page(Target(), area, {0, 0}, false, 0, 0);
        ASSERT_TRUE(page.NextBand());
        EXPECT_EQ(&page.GetCanvas(), &Target());
        EXPECT_FALSE(page.NextBand());
    }
    TGammaPrintPage toned(Target(), area, {0, 0}, false, 0, 0.3L);
    ASSERT_EQ(toned.BandCount(), 1);
    EXPECT_EQ(toned.Bands().front().Width, 254); // one inch at 254 dpi
    ASSERT_TRUE(toned.NextBand());
    EXPECT_NE(&toned.GetCanvas(), &Target());
}

TEST(ToneTable, TheSevenFactorsOfThePrintDialog)
{
    struct Case {
        long double Factor;
        int Entry;
        int Value;
    };
    // ((j / 255)(X + 1) - X) 255, rounded and clamped.
    const std::vector<Case> cases{
        {0, 0, 0},         {0, 128, 128},      {0, 255, 255},       {0.15L, 0, 0},     {0.15L, 128, 109},
        {0.15L, 255, 255}, {0.3L, 0, 0},       {0.3L, 128, 90},     {0.3L, 255, 255},  {0.45L, 60, 0},
        {0.45L, 128, 71},  {0.45L, 255, 255},  {-0.1L, 128, 141},   {-0.1L, 255, 255}, {-0.2L, 0, 51},
        {-0.2L, 128, 153}, {-0.3L, 128, 166},  {-0.3L, 255, 255},
    };
    // For factor 0.45 and entry 60 this gives 60 x 1.45 - 114.75 = -27.75, clamped to 0, and entry
    // 128 gives 70.85, rounded to 71. Entry 255 stays 255 for the factors tested, while a negative
    // factor lifts black: -0.2 turns 0 into 51.
    for (const Case& c : cases) {
        const std::array<uint8_t, 256> table = MakeToneTable(c.Factor);
        EXPECT_EQ(table[static_cast<size_t>(c.Entry)], c.Value)
            << "factor " << static_cast<double>(c.Factor) << ", entry " << c.Entry;
    }
}
