#include "foundation/USupportUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Mapping.h"
#include "platform/pictures/Picture.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// A 24-bit bitmap whose pixel (x, y) has all three bytes Values[y][x].
std::unique_ptr<TBitmap> Levels(const std::vector<std::vector<int>>& values)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(TPixelFormat::pf24bit);
    bitmap->SetSize(static_cast<int>(values[0].size()), static_cast<int>(values.size()));
    for (size_t y = 0; y < values.size(); ++y)
        for (size_t x = 0; x < values[y].size(); ++x)
            for (int c = 0; c < 3; ++c)
                bitmap->ScanLine(static_cast<int>(y))[x * 3 + static_cast<size_t>(c)] =
                    static_cast<uint8_t>(values[y][x]);
    return bitmap;
}

std::vector<std::vector<int>> LevelsOf(const TBitmap& bitmap)
{
    std::vector<std::vector<int>> levels(static_cast<size_t>(bitmap.Height()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint8_t* p = bitmap.ScanLine(y) + x * 3;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << x << "," << y;
            levels[static_cast<size_t>(y)].push_back(p[0]);
        }
    return levels;
}

std::unique_ptr<TBitmap> Sized(int width, int height)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(width, height);
    return bitmap;
}

} // namespace

TEST(ShrinkGraphic, AveragesEachBlock)
{
    auto source = Levels({{0, 4, 100, 100}, {8, 12, 100, 101}, {200, 200, 10, 20}, {200, 201, 30, 40}});
    auto dest = Sized(2, 2);
    ShrinkGraphic(source.get(), dest.get());
    EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(LevelsOf(*dest), (std::vector<std::vector<int>>{{6, 100}, {200, 25}}));

    // Uneven blocks: 5 columns into 2 take 2 and 3 columns.
    auto wide = Levels({{10, 20, 30, 60, 90}});
    auto two = Sized(2, 1);
    ShrinkGraphic(wide.get(), two.get());
    EXPECT_EQ(LevelsOf(*two), (std::vector<std::vector<int>>{{15, 60}}));
}

TEST(ShrinkGraphic, LargerTargetTakesTheSourcePixelThere)
{
    auto source = Levels({{10, 20}, {30, 40}});
    auto dest = Sized(4, 3);
    ShrinkGraphic(source.get(), dest.get());
    EXPECT_EQ(LevelsOf(*dest), (std::vector<std::vector<int>>{{10, 10, 20, 20}, {10, 10, 20, 20}, {30, 30, 40, 40}}));
}

TEST(ShrinkGraphic, TransparentSourceIsAveragedAsItStands)
{
    auto source = Levels({{255, 255}, {255, 255}});
    source->SetTransparentColor(clWhite);
    source->SetTransparent(true);
    auto dest = Sized(1, 1);
    dest->Canvas()->Brush()->SetColor(clBlack);
    dest->Canvas()->FillRect(TRect{0, 0, 1, 1});
    ShrinkGraphic(source.get(), dest.get());
    EXPECT_EQ(LevelsOf(*dest), (std::vector<std::vector<int>>{{255}}));
}

TEST(SetPictureTransparent, ChangesOnlyADifferingTransparencyAndStaysSilent)
{
    TPicture picture;
    auto bitmap = Levels({{1, 2}});
    picture.SetGraphic(bitmap.get());
    int changes = 0;
    picture.OnChange = [&](TObject*) { ++changes; };

    SetPictureTransparent(&picture, clRed, true);
    auto* graphic = dynamic_cast<TBitmap*>(picture.Graphic());
    ASSERT_TRUE(graphic);
    EXPECT_TRUE(graphic->Transparent());
    EXPECT_EQ(graphic->TransparentColor() & 0xFFFFFF, clRed);
    EXPECT_EQ(changes, 0);
    ASSERT_TRUE(graphic->OnChange) << "the change event is attached again";

    SetPictureTransparent(&picture, clBlue, true);
    EXPECT_EQ(graphic->TransparentColor() & 0xFFFFFF, clRed) << "already transparent: left alone";

    SetPictureTransparent(&picture, -1, false);
    EXPECT_FALSE(graphic->Transparent());
    EXPECT_EQ(changes, 0);
    graphic->SetTransparent(true);
    EXPECT_EQ(changes, 1);

    SetPictureTransparent(nullptr, clRed, true);
    TPicture empty;
    SetPictureTransparent(&empty, clRed, true);
    EXPECT_FALSE(empty.Graphic());
}

TEST(IsPictureEmpty, NoPictureNoGraphicOrAnEmptyGraphic)
{
    EXPECT_TRUE(IsPictureEmpty(nullptr));
    TPicture picture;
    EXPECT_TRUE(IsPictureEmpty(&picture));
    TBitmap empty;
    picture.SetGraphic(&empty);
    ASSERT_TRUE(picture.Graphic());
    EXPECT_TRUE(IsPictureEmpty(&picture));
    picture.SetGraphic(Levels({{7}}).get());
    EXPECT_FALSE(IsPictureEmpty(&picture));
}

TEST(StretchDrawBitmapRect, StretchesOnlyTheSourceRectangleAndRestoresTheMapping)
{
    const auto source = Levels({{10, 20, 30, 40}, {50, 60, 70, 80}, {90, 100, 110, 120}});
    auto target = Levels({{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}});
    StretchDrawBitmapRect(*target->Canvas(), TRect{1, 0, 5, 4}, *source, TRect{1, 1, 3, 3});
    EXPECT_EQ(LevelsOf(*target), (std::vector<std::vector<int>>{
                                     {0, 60, 60, 70, 70}, {0, 60, 60, 70, 70}, {0, 100, 100, 110, 110},
                                     {0, 100, 100, 110, 110}}));
    EXPECT_EQ(GetMapMode(source->Canvas()->Handle()), MM_TEXT);

    // The whole bitmap is a plain stretch.
    StretchDrawBitmapRect(*target->Canvas(), TRect{0, 0, 4, 3}, *source, TRect{0, 0, 4, 3});
    EXPECT_EQ(LevelsOf(*target)[2], (std::vector<int>{90, 100, 110, 120, 110}));
}

TEST(StretchDrawBitmapRect, AnEmptyRectangleDrawsNothing)
{
    const auto source = Levels({{10, 20}, {30, 40}});
    auto target = Levels({{0, 0}, {0, 0}});
    for (const auto& [dest, from] : std::vector<std::pair<TRect, TRect>>{
             {TRect{0, 0, 0, 2}, TRect{0, 0, 1, 1}},
             {TRect{0, 0, 2, 0}, TRect{0, 0, 1, 1}},
             {TRect{0, 0, 2, 2}, TRect{1, 0, 1, 2}},
             {TRect{0, 0, 2, 2}, TRect{0, 1, 2, 1}},
         })
        StretchDrawBitmapRect(*target->Canvas(), dest, *source, from);
    EXPECT_EQ(LevelsOf(*target), (std::vector<std::vector<int>>{{0, 0}, {0, 0}}));
}
