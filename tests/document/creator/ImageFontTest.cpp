/*
 * Checks the font that draws characters from picture files: how a character becomes a glyph index,
 * how font number and index choose a picture, and how text is measured and drawn. The tests write
 * pictures into a scratch folder first and then let a TImageFont load them. The pictures sit in
 * the shared ImageFontPack and not in the font, so a temporary font is enough to load them. The
 * last tests cover a missing folder, its prompt and the macro that names another folder.
 */
#include "document/creator/TestDecoStrings.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using ImageFontTest = DecoStringFixture;

constexpr QRgb White = 0xFFFFFF;

TEST_F(ImageFontTest, GlyphIndicesFollowTheGlyphOrder)
{
    // The order is A-Z, a-z, 0-9, then "!" and "?", which gives indices 0 to 63. Anything else
    // gives -1: a full-width letter, an empty or longer string, and U+1D400, which takes two
    // UTF-16 units.
    EXPECT_EQ(ImageFontGlyphs().size(), ImageFontGlyphCount);
    const struct {
        const char16_t* ch;
        int index;
    } cases[] = {{u"A", 0}, {u"Z", 25}, {u"a", 26}, {u"z", 51}, {u"0", 52}, {u"9", 61}, {u"!", 62}, {u"?", 63},
                 {u" ", -1}, {u".", -1}, {u"Ａ", -1}, {u"あ", -1}, {u"", -1}, {u"AB", -1}, {u"\U0001D400", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GlyphIndex(QStringView(c.ch)), c.index) << QString::fromUtf16(c.ch).toStdString();
}

TEST_F(ImageFontTest, EachFontNumberTakesItsBlockOfPicturesModuloTheirCount)
{
    WriteTwoFonts();
    TImageFont font;
    // Font n starts at picture (n - 1) * 64, and the sum with the glyph wraps at the 128 pictures
    // into 0..127. Font 3, glyph 1 gives 129, so picture 1; font 0, glyph 0 gives -64, so picture
    // 64. The two extreme numbers show that the subtraction must not overflow.
    const struct {
        int fontNo, glyph, picture;
    } cases[] = {{1, 0, 0},  {1, 63, 63}, {2, 0, 64},         {2, 63, 127},    {3, 1, 1},
                 {0, 0, 64}, {-1, 5, 5},  {INT_MAX, 0, 0}, {INT_MIN, 0, 64}};
    for (const auto& c : cases) {
        font.SetFontNo(c.fontNo);
        EXPECT_EQ(font.PictureIndex(c.glyph), c.picture) << c.fontNo << " " << c.glyph;
    }

    // Font 2 draws "A" with picture 64 and "?" with picture 127.
    font.SetFontNo(2);
    font.SetHeight(10);
    TScaledPage page(100, 10, 1);
    font.TextOut(page.Canvas(), 0, u"A?", 0);
    EXPECT_EQ(page.At(5, 5), RgbOf(GlyphColor(64)));
    EXPECT_EQ(page.At(25, 5), RgbOf(GlyphColor(127)));
}

TEST_F(ImageFontTest, ThePicturesAreEveryFileBelowTheFolderSortedByFullPath)
{
    // Written out of order, with mixed case, a nested folder and one file outside the font folder,
    // so that neither creation order nor a listing folder by folder gives the expected result.
    WritePicture(QStringLiteral("Data\\Font\\b\\1.bmp"), 0);
    WritePicture(QStringLiteral("Data\\Font\\A\\z.bmp"), 1);
    WritePicture(QStringLiteral("Data\\Font\\A\\y\\q.bmp"), 2);
    WritePicture(QStringLiteral("Data\\Font\\0.bmp"), 3);
    WritePicture(QStringLiteral("Data\\Other\\x.bmp"), 4);
    const QString font = CombinePath(vcl::FromNativePath(Scratch.path()), QStringLiteral("Data\\Font\\"));
    TImageFont().Preload();
    const vcl::TStringList& files = *ImageFontPack().FileList();
    ASSERT_EQ(files.Count(), 4);
    EXPECT_EQ(files.Strings(0), font + QStringLiteral("0.bmp"));
    EXPECT_EQ(files.Strings(1), font + QStringLiteral("A\\y\\q.bmp"));
    EXPECT_EQ(files.Strings(2), font + QStringLiteral("A\\z.bmp"));
    EXPECT_EQ(files.Strings(3), font + QStringLiteral("b\\1.bmp"));
    EXPECT_TRUE(Prompts.empty());
    EXPECT_EQ(ImageFontPack().CacheLimit(), 64);
}

TEST_F(ImageFontTest, GlyphsScaleToTheHeightAndOtherCharactersTakeAThird)
{
    // Only three pictures exist, so "D" with index 3 wraps to picture 0 and has its size.
    WritePictures(QStringLiteral("Data\\Font"), 0, 2, 200, 100);
    WritePicture(QStringLiteral("Data\\Font\\002.bmp"), 2, 30, 90);
    TImageFont font;
    font.SetFontNo(1);
    font.SetHeight(100);
    EXPECT_EQ(font.GetCharSize(u"A"), (vcl::TSize{200, 100}));
    EXPECT_EQ(font.GetCharSize(u"C"), (vcl::TSize{33, 100})); // 30 x 90 scaled, rounded
    EXPECT_EQ(font.GetCharSize(u" "), (vcl::TSize{33, 100}));
    EXPECT_EQ(font.GetCharSize(u"D"), (vcl::TSize{200, 100})); // picture 3 mod 3
    // 200 + 200 + 33 + 200 = 633. At height 50 the space takes 50 / 3 = 16, rounded down, so the
    // sum is 100 + 100 + 16 + 100 = 316.
    EXPECT_EQ(font.TextExtent(u"AB D"), (vcl::TSize{633, 100}));
    EXPECT_EQ(font.TextExtent(u""), (vcl::TSize{0, 0}));
    font.SetHeight(50);
    EXPECT_EQ(font.TextExtent(u"AB D"), (vcl::TSize{316, 50}));
}

TEST_F(ImageFontTest, TextOutStretchesEachGlyphThroughItsTransparency)
{
    WritePictures(QStringLiteral("Data\\Font"), 0, 64);
    TImageFont font;
    font.SetFontNo(1);
    font.SetHeight(20);
    TScaledPage page(200, 40, 1);
    // DrawChar returns the advance, here a third of the height 20 rounded down, even though a
    // space paints nothing.
    EXPECT_EQ(font.DrawChar(page.Canvas(), 0, u" ", 0), 6);
    font.TextOut(page.Canvas(), 10, u"A B", 5);
    // A: 40 wide at 10, its last quarter see-through; a gap of 6; B at 56.
    const struct {
        int x, y;
        QRgb colour;
    } samples[] = {{10, 5, RgbOf(GlyphColor(0))},  {39, 24, RgbOf(GlyphColor(0))}, {40, 10, White},
                   {52, 10, White},                {56, 10, RgbOf(GlyphColor(1))}, {85, 10, RgbOf(GlyphColor(1))},
                   {86, 10, White},                {20, 4, White},                 {20, 25, White},
                   {9, 10, White},                 {0, 10, White}};
    // The samples lie on both sides of the edges: columns 39 and 40, 85 and 86, rows 4 and 5, 24
    // and 25.
    for (const auto& s : samples)
        EXPECT_EQ(page.At(s.x, s.y), s.colour) << s.x << "," << s.y;
}

TEST_F(ImageFontTest, FontNumberAndHeightAnnounceRealChangesAndAssignCopiesThem)
{
    TImageFont font;
    EXPECT_EQ(font.FontNo(), 0);
    EXPECT_EQ(font.Height(), 16);
    TChangeCount changes(vcl::Supports<IBroadcaster>(&font).Get());
    // Setting the value a property already has must stay silent.
    font.SetFontNo(0);
    font.SetHeight(16);
    EXPECT_EQ(changes.Count, 0);
    font.SetFontNo(2);
    font.SetHeight(30);
    EXPECT_EQ(changes.Count, 2);

    TImageFont copy;
    TChangeCount copyChanges(vcl::Supports<IBroadcaster>(&copy).Get());
    copy.Assign(&font);
    EXPECT_EQ(copy.FontNo(), 2);
    EXPECT_EQ(copy.Height(), 30);
    // One announcement for each of the two properties that Assign changed.
    EXPECT_EQ(copyChanges.Count, 2);
}

TEST_F(ImageFontTest, AMissingFolderPromptsOnceAndLeavesTheFontEmpty)
{
    TImageFont font;
    font.SetFontNo(1);
    font.SetHeight(30);
    font.Preload();
    EXPECT_EQ(Prompts, (std::vector<QString>{QStringLiteral("飾り文字データ")}));
    EXPECT_EQ(ImageFontPack().GetCount(), 0);
    EXPECT_EQ(font.PictureIndex(0), -1);
    // Without pictures a letter is measured like a character that has no glyph: a third of the
    // height, 30 / 3 = 10.
    EXPECT_EQ(font.GetCharSize(u"A"), (vcl::TSize{10, 30}));
    TScaledPage page(100, 40, 1);
    EXPECT_EQ(font.DrawChar(page.Canvas(), 0, u"A", 0), 10);
    font.TextOut(page.Canvas(), 0, u"AB", 0);
    EXPECT_EQ(LeftmostOf(page, 100, 10, GlyphColor(0)), -1);
    EXPECT_EQ(page.At(5, 5), White);
    font.Preload();
    EXPECT_EQ(Prompts.size(), 1u); // the look-up is made once
}

TEST_F(ImageFontTest, AFolderThatAppearsWhileThePromptAsksIsFound)
{
    AnswerPrompt = [this](bool& retry) {
        // The folder is filled while the prompt is open, and retry asks for another look, which
        // succeeds without a second prompt.
        WritePictures(QStringLiteral("Data\\Font"), 0, 3);
        retry = true;
    };
    TImageFont().Preload();
    EXPECT_EQ(Prompts.size(), 1u);
    EXPECT_EQ(ImageFontPack().GetCount(), 3);
}

TEST_F(ImageFontTest, TheImageFontFolderMacroNamesTheFolder)
{
    // The default folder gets one picture and the named one two, so the count tells which was
    // read.
    WritePictures(QStringLiteral("Data\\Font"), 0, 1);
    WritePictures(QStringLiteral("Glyphs\\Deco"), 0, 2);
    Frame->Macro()->SetValues(QStringLiteral("ImageFontFolder"), QStringLiteral("Glyphs\\Deco"));
    TImageFont().Preload();
    EXPECT_EQ(ImageFontPack().GetCount(), 2);
    EXPECT_TRUE(ImageFontPack().Transparent());
    EXPECT_EQ(ImageFontPack().TransparentColor(), GlyphWindow);
}

} // namespace
