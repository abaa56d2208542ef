// The image fonts the program ships: the glyph pictures in "Data\Font" beside the test
// program, found as the program finds them.

#include "document/text/UImageFont.h"
#include "document/objects/ULODecoString.h"

#include "imaging/UFileImagePack.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/Pathutil.h"
#include "foundation/UAppFrame.h"
#include "foundation/UExecuteCheck.h"

#include "platform/core/NativePath.h"
#include "platform/graphics/Canvas.h"
#include "platform/pictures/Picture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks the glyph pictures one by one through the shared font pack, then as letters measured by
// TImageFont and as a decorated string drawn on a white page. The window colour ties these
// together: glyph corners must show it, InkOf counts what differs from it, and the drawn page must
// hold none of it. Its three bytes are equal, so the order of the colour channels does not matter
// in comparisons.
constexpr vcl::TColor Window = 0xF0F0F0;

// A smaller setup than the material tests use: bitmaps and a frame that knows the program folder.
// A request for the disc fails the test instead of waiting for a user.
class ShippedImageFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeSafetyBitmap();
        Frame = std::make_unique<TAppFrame>(nullptr);
        Frame->Macro()->SetValues(QStringLiteral("SysKeyFile"), QStringLiteral("DISC.KEY"));
        Frame->Macro()->SetValues(QStringLiteral("ExeDir"),
                                  AddBackslash(vcl::FromNativePath(QCoreApplication::applicationDirPath())));
        // Clearing retry declines another attempt once the failure is recorded.
        Frame->OnCDNotFound = [](const QString&, bool& retry) {
            ADD_FAILURE() << "the glyphs were not found";
            retry = false;
        };
        // With no volumes to search, a disc in the test machine cannot stand in for files absent
        // from the program folder.
        MountedVolumes() = [] { return QStringList(); };
    }
    void TearDown() override
    {
        // The font pack goes while the frame still exists, and the bitmap support goes last, after
        // the frame: the reverse of the order in SetUp.
        FinalizeImageFont();
        MountedVolumes() = LocalVolumeRoots;
        Frame.reset();
        FinalizeSafetyBitmap();
    }

    std::unique_ptr<TAppFrame> Frame;
};

// How many pixels of the bitmap are not the window colour.
int InkOf(vcl::TBitmap& bitmap)
{
    // Masking leaves the three colour bytes, so a set high byte in the pixel value does not count
    // as ink.
    int ink = 0;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            ink += (bitmap.Canvas()->Pixels(x, y) & 0xFFFFFF) != Window ? 1 : 0;
    return ink;
}

TEST_F(ShippedImageFontsTest, TwoFontsOf64GlyphsInGlyphOrderEachLetterOnTheWindowColour)
{
    TFileImagePack& pack = ImageFontPack();
    ASSERT_EQ(pack.GetCount(), 2 * ImageFontGlyphCount);
    for (int i = 0; i < pack.GetCount(); ++i) {
        // Folders count from 1 and glyphs from 0, both with two digits. At 64 glyphs a font, index
        // 69 gives 69 / 64 + 1 = 2 and 69 % 64 = 5, so the path ends in 02\05.bmp.
        const QString expected = QStringLiteral("Data\\Font\\%1\\%2.bmp")
                                     .arg(i / ImageFontGlyphCount + 1, 2, 10, QChar(u'0'))
                                     .arg(i % ImageFontGlyphCount, 2, 10, QChar(u'0'));
        EXPECT_TRUE(pack.FileList()->Strings(i).endsWith(expected)) << pack.FileList()->Strings(i).toStdString();
        vcl::TPicture picture;
        ASSERT_TRUE(pack.GetImage(picture, i));
        vcl::TBitmap& glyph = *picture.Bitmap();
        EXPECT_EQ(glyph.PixelFormat(), vcl::TPixelFormat::pf24bit) << i;
        EXPECT_EQ(glyph.Height(), 96) << i;
        EXPECT_TRUE(glyph.Transparent()) << i;
        EXPECT_EQ(glyph.Canvas()->Pixels(0, 0) & 0xFFFFFF, Window) << i;
        EXPECT_EQ(glyph.Canvas()->Pixels(glyph.Width() - 1, glyph.Height() - 1) & 0xFFFFFF, Window) << i;
        // Guards against blank glyphs: one 50 wide and 96 high needs more than 480 pixels of ink.
        EXPECT_GT(InkOf(glyph), glyph.Width() * glyph.Height() / 10) << i;
    }
    // Proportional letters: "W" is wider than "i" in both fonts.
    for (const int font : {1, 2}) {
        TImageFont letters;
        letters.SetFontNo(font);
        letters.SetHeight(96);
        // The strict factor of two would fail for a font with one fixed width for its letters.
        EXPECT_GT(letters.GetCharSize(u"W").cx, 2 * letters.GetCharSize(u"i").cx) << font;
    }
}

TEST_F(ShippedImageFontsTest, ADecoratedStringShowsThePageRoundItsLetters)
{
    TLODecoString string(nullptr);
    string.SetText(QStringLiteral("Hi!"));
    // The frame read next is the one fitted to the text, so this has to come first.
    string.AdjustSizeToText();
    const vcl::TRect frame = string.LogRect();
    ASSERT_EQ(frame.Bottom, 100);
    TSafetyBitmap page;
    page.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    page.SetSize(frame.Right, frame.Bottom);
    page.Canvas()->Brush()->SetColor(vcl::clWhite);
    // The page must be white throughout before drawing, because the counts below take white for
    // untouched page.
    page.Canvas()->FillRect(frame);
    string.DrawTo(*page.Canvas());
    int white = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x)
            white += (page.Canvas()->Pixels(x, y) & 0xFFFFFF) == vcl::clWhite ? 1 : 0;
    const int area = page.Width() * page.Height();
    // White must lie strictly between a fifth and four fifths of the area: on a page of 200 x 100
    // from 4001 to 15999 pixels. Too little means the glyph grounds cover the page, too much that
    // hardly a letter was drawn.
    EXPECT_GT(white, area / 5);      // the page round the letters
    EXPECT_LT(white, area * 4 / 5);  // and the letters
    EXPECT_EQ(page.Canvas()->Pixels(0, 0) & 0xFFFFFF, vcl::clWhite);
    // InkOf skips only window-coloured pixels, so a count equal to the area proves that the
    // glyphs' ground was left out everywhere.
    EXPECT_EQ(InkOf(page), area);    // no window colour left anywhere
}

} // namespace
