#include "PictureFixtures.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "platform/graphics/Color.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The colour the glyphs' readers take as transparent: an image list the top-left
// pixel of its bitmap, a speed button the bottom-left pixel of its glyph.
const vcl::TColor GlyphKey = vcl::RGB(192, 192, 192);

struct Strip {
    const char* Name;
    int Columns;
    int Rows;
    int CellWidth;
    int CellHeight;
    bool Glyphs;                 // cells on the transparent colour
    std::vector<int> BlankCells; // glyph cells no button uses
};

} // namespace

// Each picture of "Images.res" that the main window and the editor read, cut by a matrix
// pack into its reader's columns and rows: every cell has the size its reader expects,
// and every glyph lies on the transparent colour where the readers look for it.
TEST(GlyphStrips, EachPictureCutsIntoTheCellsItsReaderExpects)
{
    TSafeRegistrations registrations;
    const Strip strips[] = {
        {"ILCOMMANDON", 20, 1, 36, 22, true, {15, 16}},
        {"ILSTYLEON", 18, 1, 18, 16, true, {}},
        {"ILBACKPOSADJUST", 7, 1, 22, 22, true, {}},
        {"UNDERTOOLBAR", 2, 1, 32, 16, true, {}}, // two 16 x 16 glyph images a cell
        {"BTNAUTOSCALE", 1, 1, 18, 16, true, {}},
        {"BTNSHEETBROWSER", 3, 3, 160, 36, false, {}},
        {"SHRINKPANELL", 1, 1, 16, 16, false, {}},
        {"SHRINKPANELS", 1, 1, 16, 16, false, {}},
        {"SHRINKPNLLAYOUT", 1, 1, 16, 16, false, {}},
        {"PNLLAYOUTRIGHT01", 1, 1, 176, 96, false, {}},
        {"PNLLAYOUTRIGHT02", 1, 1, 176, 8, false, {}},
        {"PNLLAYOUTRIGHT03", 1, 1, 176, 16, false, {}},
    };
    for (const Strip& strip : strips) {
        SCOPED_TRACE(strip.Name);
        TMatrixImagePack pack(nullptr);
        pack.ImageLoader()->SetResFile(QStringLiteral("Images.res"));
        pack.ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
        pack.ImageLoader()->SetResName(QString::fromLatin1(strip.Name));
        pack.ImageLoader()->LoadImage();
        pack.SetCountCol(strip.Columns);
        pack.SetCountRow(strip.Rows);
        ASSERT_EQ(pack.Image()->Width(), strip.Columns * strip.CellWidth);
        ASSERT_EQ(pack.Image()->Height(), strip.Rows * strip.CellHeight);

        for (int index = 0; index < pack.GetCount(); ++index) {
            SCOPED_TRACE(index);
            vcl::TPicture picture;
            ASSERT_TRUE(pack.GetImage(picture, index));
            const vcl::TBitmap* cell = picture.Bitmap();
            ASSERT_EQ(cell->Width(), strip.CellWidth);
            ASSERT_EQ(cell->Height(), strip.CellHeight);
            if (!strip.Glyphs)
                continue;
            EXPECT_EQ(PixelOf(*cell, 0, 0), GlyphKey);
            EXPECT_EQ(PixelOf(*cell, 0, strip.CellHeight - 1), GlyphKey);
            const bool blank = std::ranges::find(strip.BlankCells, index) != strip.BlankCells.end();
            const bool drawn = CountOf(*cell, GlyphKey) < strip.CellWidth * strip.CellHeight;
            EXPECT_NE(drawn, blank);
        }
    }
}
