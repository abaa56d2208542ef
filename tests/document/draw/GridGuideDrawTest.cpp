// Grid and guides drawn over a draw site as the layout editor draws them: in logical
// units on the site's canvas after its objects, the scaler mapping them to pixels.

#include "document/draw/UDrawSite.h"
#include "document/draw/UGrid.h"
#include "document/draw/UGuide.h"

#include "platform/graphics/DeviceContext.h"

#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include <functional>

namespace {

// A site of 40 x 30 units drawn at 200 % onto an 80 x 60 white bitmap: one unit is two
// pixels.
class GridGuideDrawTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Site = std::make_unique<TDrawSite>(nullptr);
        Site->Scaler()->SetUnitDPI(vcl::ScreenLogPixels());
        Site->SetLogSize(40, 30);
        Site->SetBorder(false);
    }
    void TearDown() override
    {
        Site.reset();
        ApplicationFixture::TearDown();
    }

    // The bitmap after Draw ran over the whole face with a one-pixel black pen.
    std::unique_ptr<vcl::TBitmap> Drawn(const std::function<void(vcl::TCanvas&, const vcl::TRect&)>& draw)
    {
        Site->OnPaintAfter = [&](vcl::TObject*) {
            vcl::TCanvas& canvas = *Site->GetDrawCanvas();
            canvas.Pen()->SetWidth(0);
            canvas.Pen()->SetColor(vcl::clBlack);
            draw(canvas, {0, 0, Site->LogWidth(), Site->LogHeight()});
        };
        auto bitmap = Filled(80, 60, vcl::clWhite);
        Site->DrawTo(*bitmap->Canvas(), {0, 0}, 200);
        return bitmap;
    }

    std::unique_ptr<TDrawSite> Site;
};

TEST_F(GridGuideDrawTest, LineGridStartsAtTheFaceCornerEverySizeUnits)
{
    TGrid grid;
    grid.SetVisible(true);
    grid.SetLineShape(true);
    grid.SetSize(10);
    const auto bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { grid.Draw(canvas, r); });
    for (const int x : {0, 20, 40, 60})
        EXPECT_EQ(PixelOf(*bitmap, x, 7), vcl::clBlack) << x;
    for (const int y : {0, 20, 40})
        EXPECT_EQ(PixelOf(*bitmap, 7, y), vcl::clBlack) << y;
    for (const vcl::TPoint p : {vcl::TPoint{10, 7}, {21, 7}, {79, 7}, {7, 59}, {30, 30}})
        EXPECT_EQ(PixelOf(*bitmap, p.X, p.Y), vcl::clWhite) << p.X << "," << p.Y;
}

TEST_F(GridGuideDrawTest, DotGridSetsOnePixelAtEveryGridPoint)
{
    TGrid grid;
    grid.SetVisible(true);
    grid.SetSize(10);
    auto bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { grid.Draw(canvas, r); });
    // Points at x 0, 10, 20, 30 and y 0, 10, 20.
    EXPECT_EQ(CountOf(*bitmap, vcl::clBlack), 12);
    EXPECT_EQ(PixelOf(*bitmap, 20, 20), vcl::clBlack);
    EXPECT_EQ(PixelOf(*bitmap, 60, 40), vcl::clBlack);
    EXPECT_EQ(PixelOf(*bitmap, 21, 20), vcl::clWhite);

    // A size below 1 is drawn as 1: a point at every unit.
    grid.SetSize(0);
    bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { grid.Draw(canvas, r); });
    EXPECT_EQ(CountOf(*bitmap, vcl::clBlack), 40 * 30);
    EXPECT_EQ(PixelOf(*bitmap, 2, 2), vcl::clBlack);
    EXPECT_EQ(PixelOf(*bitmap, 3, 2), vcl::clWhite);

    grid.SetVisible(false);
    bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { grid.Draw(canvas, r); });
    EXPECT_EQ(CountOf(*bitmap, vcl::clBlack), 0);
}

TEST_F(GridGuideDrawTest, GuidesAreLinesAcrossTheWholeFace)
{
    TGuide guide;
    guide.SetVisible(true);
    guide.SetPos(0, {15, 0});
    guide.SetPos(3, {0, 25});
    auto bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { guide.Draw(canvas, r); });
    for (const int y : {0, 30, 59})
        EXPECT_EQ(PixelOf(*bitmap, 30, y), vcl::clBlack) << y;
    for (const int x : {0, 40, 79})
        EXPECT_EQ(PixelOf(*bitmap, x, 50), vcl::clBlack) << x;
    EXPECT_EQ(CountOf(*bitmap, vcl::clBlack), 60 + 80 - 1);

    guide.SetVisible(false);
    bitmap = Drawn([&](vcl::TCanvas& canvas, const vcl::TRect& r) { guide.Draw(canvas, r); });
    EXPECT_EQ(CountOf(*bitmap, vcl::clBlack), 0);
}

} // namespace
