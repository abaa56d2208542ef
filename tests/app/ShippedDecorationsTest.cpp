// The decorations the program ships: the patterns of decorated lines, the picture and
// background frames and the shade figures with their catalogues and IDs, and the preset
// image-quality styles, read from beside the test program as the dialogs read them.

#include "app/ShippedMaterialFixture.h"

#include "imaging/UPictureEx.h"

#include "materials/UImageIDList.h"
#include "materials/UShadeList.h"

#include "platform/graphics/Bitmap.h"
#include "platform/text/IniFiles.h"

#include <QFileInfo>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Checks the shipped decoration pictures by their pixels: sizes, corner and centre colours, and
// whether a mask is grey with soft edges. The catalogue tests first call Catalogue, which locates
// the .dat file, reads it and proves that its listed pictures lead back to their genre; they then
// walk the returned list, join FolderOf with the file names and decode the pictures through
// Bitmap. Bitmap records a failure and returns a null image for a file it does not accept, so the
// tests assert on null before they read a pixel. Locate works through the frame that the base
// SetUp builds.
class ShippedDecorationsTest : public ShippedMaterialFixture {
protected:
    // The picture of a 24-bit bitmap file; a null image (and a failure) for any other.
    static QImage Bitmap(const QString& file)
    {
        TPictureEx picture;
        picture.LoadFromFile(vcl::ToNativePath(file));
        // The cast gives null for a graphic of another class as well as for no graphic, so both
        // end in the same failure as a bitmap of another depth.
        const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(picture.Graphic());
        if (!bitmap || bitmap->PixelFormat() != vcl::TPixelFormat::pf24bit) {
            ADD_FAILURE() << file.toStdString() << " is no 24-bit bitmap";
            return {};
        }
        // One fixed format lets the callers read pixels alike, whatever layout the bitmap keeps
        // inside.
        return bitmap->Image().convertToFormat(QImage::Format_RGB32);
    }
    // Every pixel grey, and some strictly between black and white: a soft mask.
    static bool IsSoftGrey(const QImage& image)
    {
        // Stays false for a mask of pure black and white and for an image without pixels, so
        // neither counts as soft.
        bool between = false;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                // Two comparisons are enough for three equal channels, and a single coloured pixel
                // settles the answer.
                if (qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel))
                    return false;
                // Red can stand for the grey level because the channels were just found equal. The
                // bounds are exclusive: 17 and 239 count as between, 16 and 240 do not, so
                // near-black and near-white noise does not make a hard mask soft.
                between = between || (qRed(pixel) > 16 && qRed(pixel) < 240);
            }
        return between;
    }
    // The mask drops the alpha byte, so the result compares directly with a 0xRRGGBB literal. The
    // image must not be null. For 400 x 300 the pixel read is (200, 150).
    static QRgb Centre(const QImage& image) { return image.pixel(image.width() / 2, image.height() / 2) & 0xFFFFFF; }
    static QRgb Corner(const QImage& image) { return image.pixel(0, 0) & 0xFFFFFF; }

    // The located folder of a genre, with its trailing backslash.
    QString FolderOf(const TShadeInfo& genre) const
    {
        // The locator is asked for files, so the folder is found through a "*.*" mask, which is
        // then cut off again.
        return vcl::ExtractFilePath(Locate(CombinePath(genre.Folder, QStringLiteral("*.*"))));
    }

    // The catalogue through the frame and shade reader; its genres as named, each entry's
    // pictures in the located genre folder and the genre found again from each of them.
    std::unique_ptr<TShadeList> Catalogue(const QString& name, const QStringList& genres, int entries)
    {
        const QString file = Locate(name);
        // A null return goes with a failure already recorded; the callers assert on it before they
        // walk the list.
        if (file.isEmpty()) {
            ADD_FAILURE() << name.toStdString() << " is not located";
            return nullptr;
        }
        auto list = std::make_unique<TShadeList>(file);
        // Compares the names and their order, which the genre indices used below depend on.
        EXPECT_EQ(list->Genres(), genres) << name.toStdString();
        for (int g = 0; g < list->GetGenreCount(); ++g) {
            const TShadeInfo& genre = *list->GetGenre(g);
            // The walk goes by the genre's own count, not by the expected one, so a wrong count is
            // reported and the entries present are still checked.
            EXPECT_EQ(genre.GetFileCount(), entries) << name.toStdString() << " " << g;
            const QString folder = FolderOf(genre);
            EXPECT_FALSE(folder.isEmpty()) << genre.Folder.toStdString();
            for (int i = 0; i < genre.GetFileCount(); ++i) {
                const TShadeFile entry = genre.GetFile(i);
                for (const QString& picture : {entry.ListImage, entry.FrameImage, entry.SoftFrameImage}) {
                    // A picture frame may come without a soft variant; looking up its empty name
                    // would search for the bare folder.
                    if (picture.isEmpty())
                        continue;
                    // No genre has index -1, so a search that leaves this untouched also fails the
                    // comparison with g.
                    int found = -1;
                    EXPECT_TRUE(list->FindFile(folder + picture, found)) << picture.toStdString();
                    EXPECT_EQ(found, g) << picture.toStdString();
                }
            }
        }
        return list;
    }
};

TEST_F(ShippedDecorationsTest, EveryDecoratedLinePatternIsAStripOnTheIllustrationGround)
{
    const QStringList files = PicturesIn(QStringLiteral("ILLUST\\DecoLine"));
    // Fixes the count before the loop, which would pass without a check on an empty folder.
    ASSERT_EQ(files.size(), 8);
    for (const QString& file : files) {
        const QImage image = Bitmap(file);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(96, 24)) << file.toStdString();
        EXPECT_EQ(Corner(image), 0xF0F0F0u) << file.toStdString();
        // Counts the pixels that differ from the ground. More than an eighth of the strip must be
        // drawn: 96 * 24 / 8 = 288, so 289 pixels pass and 288 do not. A blank strip fails here
        // although its size and corner are right.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += (image.pixel(x, y) & 0xFFFFFF) != 0xF0F0F0u;
        EXPECT_GT(drawn, 96 * 24 / 8) << file.toStdString();
    }
}

TEST_F(ShippedDecorationsTest, PictureFramesHaveTheirWindowOutsideAndSoftGreyVariantOneFramePerGenreWithout)
{
    const auto list = Catalogue(QStringLiteral("Data\\Illust\\IlstFram.dat"),
                                {QStringLiteral("シンプル"), QStringLiteral("飾り")}, 4);
    ASSERT_NE(list, nullptr);
    for (int g = 0; g < list->GetGenreCount(); ++g) {
        const TShadeInfo& genre = *list->GetGenre(g);
        const QString folder = FolderOf(genre);
        int withoutSoft = 0;
        for (int i = 0; i < genre.GetFileCount(); ++i) {
            const TShadeFile entry = genre.GetFile(i);
            const QImage listed = Bitmap(folder + entry.ListImage);
            const QImage frame = Bitmap(folder + entry.FrameImage);
            // Both images must be present before Corner and Centre read them, since a null image
            // has no pixel to give.
            ASSERT_FALSE(listed.isNull() || frame.isNull());
            EXPECT_EQ(listed.size(), QSize(120, 90));
            EXPECT_EQ(frame.size(), QSize(400, 300));
            // The corner lies outside the frame and the centre in its window; the two carry
            // different colours, so a frame without an opening would fail one of the checks.
            EXPECT_EQ(Corner(frame), 0x607090u) << entry.FrameImage.toStdString();
            EXPECT_EQ(Centre(frame), 0xF0F0F0u) << entry.FrameImage.toStdString();
            // Counted and skipped before the soft picture is loaded, as Bitmap would otherwise be
            // handed the folder alone and record a failure.
            if (entry.SoftFrameImage.isEmpty()) {
                ++withoutSoft;
                continue;
            }
            const QImage soft = Bitmap(folder + entry.SoftFrameImage);
            ASSERT_FALSE(soft.isNull());
            EXPECT_EQ(soft.size(), QSize(400, 300));
            // In the soft variant black marks the outside and white the window, where the plain
            // frame uses its two key colours.
            EXPECT_EQ(Corner(soft), 0u) << entry.SoftFrameImage.toStdString();
            EXPECT_EQ(Centre(soft), 0xFFFFFFu) << entry.SoftFrameImage.toStdString();
            EXPECT_TRUE(IsSoftGrey(soft)) << entry.SoftFrameImage.toStdString();
        }
        // With four entries in a genre, three carry a soft picture and exactly one does not.
        EXPECT_EQ(withoutSoft, 1) << g;
    }
}

TEST_F(ShippedDecorationsTest, ShadeFiguresAreWhiteOnBlackMasksWithSoftVariantsAndResolveByID)
{
    const auto list = Catalogue(QStringLiteral("Data\\Shade\\Shade.dat"), {QStringLiteral("図形"), QStringLiteral("自然")}, 6);
    ASSERT_NE(list, nullptr);
    const QString idFile = Locate(QStringLiteral("Data\\Shade\\Shade.ids"));
    ASSERT_FALSE(idFile.isEmpty());
    TImageIDList ids(idFile);
    // Gathers the IDs in catalogue order, genre by genre, for the comparison after the loops.
    QStringList seen;
    for (int g = 0; g < list->GetGenreCount(); ++g) {
        const TShadeInfo& genre = *list->GetGenre(g);
        const QString folder = FolderOf(genre);
        for (int i = 0; i < genre.GetFileCount(); ++i) {
            const TShadeFile entry = genre.GetFile(i);
            const QImage listed = Bitmap(folder + entry.ListImage);
            const QImage mask = Bitmap(folder + entry.FrameImage);
            const QImage soft = Bitmap(folder + entry.SoftFrameImage);
            ASSERT_FALSE(listed.isNull() || mask.isNull() || soft.isNull());
            EXPECT_EQ(listed.size(), QSize(100, 100));
            EXPECT_EQ(mask.size(), QSize(300, 300));
            EXPECT_EQ(soft.size(), QSize(300, 300));
            EXPECT_EQ(Corner(mask), 0u) << entry.FrameImage.toStdString();
            EXPECT_TRUE(IsSoftGrey(soft)) << entry.SoftFrameImage.toStdString();
            // The list picture, not the mask, is what the ID file knows a figure by.
            const QString id = ids.FindIDByFile(folder + entry.ListImage);
            seen << id;
            // The way back from the ID gives a path without extension: its whole file name is
            // compared with the list picture's name less its last suffix. For a list picture A.bmp
            // the path must end in A; upper-casing both sides makes the case irrelevant.
            EXPECT_EQ(QFileInfo(vcl::ToNativePath(ids.FindFileByID(id))).fileName().toUpper(),
                      QFileInfo(entry.ListImage).completeBaseName().toUpper())
                << id.toStdString();
        }
    }
    // Two genres of six figures give twelve IDs, S001 to S012; the number is padded to three
    // digits, so 7 becomes S007. Comparing whole lists catches a gap, a repeated ID and a changed
    // order at once.
    QStringList expected;
    for (int n = 1; n <= 12; ++n)
        expected << QStringLiteral("S%1").arg(n, 3, 10, QLatin1Char('0'));
    EXPECT_EQ(seen, expected);
}

TEST_F(ShippedDecorationsTest, BackgroundFramesAreGreyWithListAndSoftVariants)
{
    const auto list = Catalogue(QStringLiteral("Data\\BackGrnd\\BackFram.dat"),
                                {QStringLiteral("細いフレーム"), QStringLiteral("太いフレーム")}, 4);
    ASSERT_NE(list, nullptr);
    for (int g = 0; g < list->GetGenreCount(); ++g) {
        const TShadeInfo& genre = *list->GetGenre(g);
        const QString folder = FolderOf(genre);
        for (int i = 0; i < genre.GetFileCount(); ++i) {
            const TShadeFile entry = genre.GetFile(i);
            const QImage frame = Bitmap(folder + entry.FrameImage);
            const QImage soft = Bitmap(folder + entry.SoftFrameImage);
            // The list picture is only required to decode as a 24-bit bitmap; its size is left
            // open.
            ASSERT_FALSE(frame.isNull() || soft.isNull() || Bitmap(folder + entry.ListImage).isNull());
            EXPECT_EQ(frame.size(), QSize(400, 400));
            // The background shows through the middle.
            EXPECT_EQ(Centre(frame), 0xFFFFFFu) << entry.FrameImage.toStdString();
            EXPECT_TRUE(IsSoftGrey(soft)) << entry.SoftFrameImage.toStdString();
        }
    }
}

TEST_F(ShippedDecorationsTest, TheEightPresetImageStylesStandInTheirOrder)
{
    const QString file = Locate(QStringLiteral("Effect.dat"));
    ASSERT_FALSE(file.isEmpty());
    const vcl::TMemIniFile ini(file);
    QStringList titles;
    // The titles are taken in the order of the sections in the file. A section without a title
    // adds an empty string and so fails the comparison instead of being passed over.
    for (const QString& section : ini.ReadSections())
        titles << ini.ReadString(section, QStringLiteral("Title"), QString());
    EXPECT_EQ(titles, (QStringList{QStringLiteral("標準"), QStringLiteral("明るく"), QStringLiteral("暗く"),
                                   QStringLiteral("くっきり"), QStringLiteral("ソフト"), QStringLiteral("白黒"),
                                   QStringLiteral("セピア"), QStringLiteral("青")}));
    const QStringList sections = ini.ReadSections();
    // Default and expected value are the same, so the first style passes with no Color entry or
    // with exactly this number, and fails with another colour.
    EXPECT_EQ(ini.ReadInteger(sections[0], QStringLiteral("Color"), 0x1FFFFFFF), 0x1FFFFFFF);
    // Here the default 0 fails both checks, so the entries must exist: the fourth style, くっきり,
    // needs a negative Focus and the fifth, ソフト, a positive one.
    EXPECT_LT(ini.ReadInteger(sections[3], QStringLiteral("Focus"), 0), 0);
    EXPECT_GT(ini.ReadInteger(sections[4], QStringLiteral("Focus"), 0), 0);
}

} // namespace
