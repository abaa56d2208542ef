/*
 * Fills image lists from small generated bitmaps and checks the cells, the drawing and the change
 * notices. Strip makes a bitmap whose colours tell one cell from the next, and the picture helpers
 * turn a chosen colour into rows of '#' and '.'. Cells are cut by the list's current size, so the
 * tests set the size before they add anything.
 */
#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/ImageList.h"

#include <memory>

using namespace vcl;

namespace {

constexpr TColor Magenta = 0xFF00FF;
// The low byte of a TColor is red and the high one blue, the reverse of the usual RGB notation.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

// A strip of Cells cells of 4 x 4 (plus Extra columns): cell i is Red with a Magenta
// left column when i is even, Blue otherwise.
std::unique_ptr<TBitmap> Strip(int cells, int extra = 0)
{
    auto bitmap = std::make_unique<TBitmap>();
    // x % 4 == 0 is the left column of a cell, for odd cells as well as even ones. The inner
    // division gives the cell number.
    PaintPixels(*bitmap, cells * 4 + extra, 4, [](int x, int) {
        if (x % 4 == 0)
            return Magenta;
        return (x / 4) % 2 == 0 ? Red : Blue;
    });
    return bitmap;
}

using ImageListTest = ApplicationFixture;

TEST_F(ImageListTest, AStripIsCutIntoCellsOfTheListsSize)
{
    TImageList list(nullptr);
    EXPECT_EQ(list.Width(), 16);
    EXPECT_EQ(list.Height(), 16);
    list.SetSize(4, 4);
    // The strip is 3 * 4 + 3 = 15 pixels wide, which holds three whole cells. The result is the
    // index of the first cell added.
    EXPECT_EQ(list.AddMasked(Strip(3, 3).get(), Magenta), 0); // the 3 columns left over are dropped
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.AddMasked(Strip(2).get(), Magenta), 3);
    EXPECT_EQ(list.Count(), 5);
    // Three columns do not fill a cell, so nothing is added and the result is -1.
    EXPECT_EQ(list.AddMasked(Strip(0, 3).get(), Magenta), -1);
    EXPECT_EQ(list.Add(nullptr, nullptr), -1);
    EXPECT_EQ(list.Count(), 5);

    const QImage second = list.Image(1);
    ASSERT_EQ(second.size(), QSize(4, 4));
    EXPECT_EQ(qAlpha(second.pixel(0, 2)), 0) << "the transparent colour";
    EXPECT_EQ(second.pixel(1, 2), ColorToQColor(Blue).rgb());
    EXPECT_TRUE(list.Image(5).isNull());
    EXPECT_TRUE(list.Image(-1).isNull());

    // The later cells move down by one, so the former cell 1 is now cell 0.
    list.Delete(0);
    EXPECT_EQ(list.Image(0), second);
    // A new size empties the list.
    list.SetWidth(8);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ImageListTest, AMaskMakesItsWhitePixelsTransparentAndALowBitmapLeavesTheBottomEmpty)
{
    TImageList list(nullptr);
    // The cells are 6 high and the bitmaps below only 4, which leaves rows 4 and 5 of each cell
    // transparent.
    list.SetSize(4, 6);
    auto mask = std::make_unique<TBitmap>();
    // The mask spans both cells, but x == y holds only for x below 4, so its diagonal lies wholly
    // in the first cell.
    PaintPixels(*mask, 8, 4, [](int x, int y) { return x == y ? clWhite : clBlack; });
    EXPECT_EQ(list.Add(Strip(2).get(), mask.get()), 0);
    const QImage first = list.Image(0);
    EXPECT_EQ(qAlpha(first.pixel(2, 2)), 0);
    EXPECT_EQ(first.pixel(0, 1), ColorToQColor(Magenta).rgb()) << "only the mask counts";
    EXPECT_EQ(first.pixel(1, 0), ColorToQColor(Red).rgb());
    EXPECT_EQ(qAlpha(first.pixel(1, 5)), 0) << "below the bitmap";
    // Pixel (3, 3) of cell 1 is (7, 3) in the mask, which is black, so it stays opaque.
    EXPECT_EQ(qAlpha(list.Image(1).pixel(3, 3)), 255) << "beyond the mask's diagonal";
}

TEST_F(ImageListTest, DrawingPaintsTheCellOverTheCanvasAndDisabledItsEmbossedShape)
{
    TImageList list(nullptr);
    list.SetSize(4, 4);
    list.AddMasked(Strip(1).get(), Magenta);

    auto canvas = Filled(8, 6, clWhite);
    list.Draw(*canvas->Canvas(), 2, 1, 0);
    EXPECT_EQ(PixelPicture(*canvas, Red),
              (std::vector<std::string>{"........", "...###..", "...###..", "...###..", "...###..", "........"}));
    // The canvas has 8 * 6 = 48 pixels, of which the cell covers 3 * 4 = 12. Its transparent
    // column leaves the white showing.
    EXPECT_EQ(CountOf(*canvas, clWhite), 48 - 12);

    TImageList blocks(nullptr);
    blocks.SetSize(4, 4);
    auto block = std::make_unique<TBitmap>();
    PaintPixels(*block, 4, 4, [](int x, int y) { return x >= 1 && x <= 2 && y >= 1 && y <= 2 ? Red : Magenta; });
    blocks.AddMasked(block.get(), Magenta);
    auto disabled = Filled(4, 4, 0x00FF00); // green, unlike either colour
    // The last argument asks for the disabled look, which uses the cell's shape and not its
    // colours.
    blocks.Draw(*disabled->Canvas(), 0, 0, 0, false);
    EXPECT_EQ(PixelPicture(*disabled, ColorToRGB(clBtnShadow)), (std::vector<std::string>{"....", ".##.", ".##.", "...."}));
    // The highlight shows one pixel down and right of the shape.
    EXPECT_EQ(PixelPicture(*disabled, ColorToRGB(clBtnHighlight)),
              (std::vector<std::string>{"....", "....", "...#", "..##"}));
    EXPECT_EQ(CountOf(*disabled, Red), 0);

    // Out of range: nothing.
    auto untouched = Filled(4, 4, clWhite);
    // The list holds one cell, so index 1 is the first one out of range.
    list.Draw(*untouched->Canvas(), 0, 0, 1);
    EXPECT_EQ(CountOf(*untouched, clWhite), 16);

    TBitmap bitmap;
    PaintPixels(bitmap, 9, 9, [](int, int) { return clBlack; });
    // The bitmap is resized from 9 x 9 to the cell's size, and the transparent column comes out
    // white.
    list.GetBitmap(0, &bitmap);
    EXPECT_EQ(bitmap.Width(), 4);
    EXPECT_EQ(bitmap.Height(), 4);
    EXPECT_EQ(PixelPicture(bitmap, clWhite), (std::vector<std::string>{"#...", "#...", "#...", "#..."}));
    EXPECT_EQ(CountOf(bitmap, Red), 12);
}

TEST_F(ImageListTest, LinksHearOfEveryChangeAndLoseTheirSenderWithTheList)
{
    auto list = std::make_unique<TImageList>(nullptr);
    TChangeLink link;
    int changes = 0;
    link.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, list.get());
        ++changes;
    };
    list->RegisterChanges(&link);
    EXPECT_EQ(link.Sender(), list.get());
    list->SetSize(4, 4);
    list->AddMasked(Strip(2).get(), Magenta);
    list->Delete(0);
    list->Clear();
    // One notice each for the size, the strip, the deletion and the clearing. Adding two cells in
    // one call counts once.
    EXPECT_EQ(changes, 4);

    {
        // The link ends with this block while still registered, so its destruction has to take it
        // off the list.
        TChangeLink shortLived;
        list->RegisterChanges(&shortLived);
    }
    list->AddMasked(Strip(1).get(), Magenta); // reaches no freed link
    EXPECT_EQ(changes, 5);

    list.reset();
    // The link outlives the list here, and its sender is cleared so that it does not point at
    // freed memory.
    EXPECT_EQ(link.Sender(), nullptr);
    EXPECT_EQ(GetClass(u"TImageList"), &TImageList::StaticClassInfo());
}

} // namespace
