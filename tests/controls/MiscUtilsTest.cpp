/*
 * Checks the helpers for dates, text, file names and colour swatches with plain calls, and those
 * for loading pictures and for the wait cursor on a fixture that sets up the application and the
 * bitmap support. The picture tests write small files to a scratch folder or answer through the
 * Photo CD hook, then look at the result and at what is left in the picture. The size limit and
 * that hook are global, so the fixture resets them after each test.
 */
#include "controls/UMiscUtils.h"

#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/Mcrstr.h"
#include "foundation/UAppFrame.h"
#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/ui/Screen.h"
#include "support/ApplicationFixture.h"
#include "support/TestBitmaps.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Copies the pieces out of the list that SplitString hands over, so that a whole result can be
// compared and printed at once.
QStringList Pieces(const QString& text, const QString& separator)
{
    const std::unique_ptr<vcl::TStringList> list = SplitString(text, separator);
    QStringList pieces;
    for (int i = 0; i < list->Count(); ++i)
        pieces << list->Strings(i);
    return pieces;
}

} // namespace

// The names must reach the date formatter as fixed text. In "may", for instance, m and y are
// format letters and would turn into numbers. Letters outside the macro keep their meaning:
// "$(ShortMonthB)-mm" for August gives "aug-08". A macro that is not one of the month names raises
// EMacroString.
TEST(MiscUtils, FormatDateWithMonthNamesPutsTheMonthsNamesLiterally)
{
    struct TCase {
        const char* Format;
        int Month;
        const char* Text;
    };
    const TCase cases[] = {
        {"$(LongMonthC) yyyy", 3, "MARCH 2024"},
        {"$(LongMonthA) d", 9, "September 5"},
        {"$(LongMonthB)", 5, "may"},
        {"d $(ShortMonthA)", 3, "5 Mar"},
        {"$(ShortMonthB)-mm", 8, "aug-08"},
        {"$(ShortMonthC)", 12, "DEC"},
        {"yyyy/mm/dd", 1, "2024/01/05"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatDateWithMonthNames(QString::fromUtf8(c.Format), vcl::EncodeDate(2024, c.Month, 5)),
                  QString::fromUtf8(c.Text))
            << c.Format;
    EXPECT_THROW(FormatDateWithMonthNames(QStringLiteral("$(AppName)"), vcl::EncodeDate(2024, 1, 1)), EMacroString);
}

TEST(MiscUtils, SplitStringKeepsInnerEmptyPiecesButNoEmptyLastOne)
{
    // A separator ends a piece, so nothing follows the last one: "a,b," has two pieces, while ",a"
    // has an empty piece before its separator.
    EXPECT_EQ(Pieces(QStringLiteral("a,,b"), QStringLiteral(",")), (QStringList{"a", "", "b"}));
    EXPECT_EQ(Pieces(QStringLiteral("a,b,"), QStringLiteral(",")), (QStringList{"a", "b"}));
    EXPECT_EQ(Pieces(QStringLiteral(",a"), QStringLiteral(",")), (QStringList{"", "a"}));
    EXPECT_EQ(Pieces(QStringLiteral("a<>b<>c"), QStringLiteral("<>")), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(Pieces(QStringLiteral("abc"), QStringLiteral(",")), (QStringList{"abc"}));
    EXPECT_EQ(Pieces(QString(), QStringLiteral(",")), QStringList{});
    // An empty separator ends at once with the whole text.
    EXPECT_EQ(Pieces(QStringLiteral("a,b"), QString()), (QStringList{"a,b"}));
}

TEST(MiscUtils, GetFileKindByExtensionAndDataFolder)
{
    // A .vxt file is a template wherever it lies, but .vxf and the image types depend on the
    // folder too. A .vxf file under Data\Template is a template and elsewhere a label document; a
    // .jpg under data\backgrnd is a background and elsewhere a plain image. Upper and lower case
    // make no difference.
    const std::pair<const char*, int> cases[] = {
        {"\\x\\a.vxt", FileKindTemplate},
        {"\\cd\\Data\\Template\\a.vxf", FileKindTemplate},
        {"\\docs\\a.VXF", FileKindLabelDocument},
        {"\\docs\\a.vxj", FileKindLabelDocument},
        {"\\cd\\data\\backgrnd\\a.jpg", FileKindBackground},
        {"\\cd\\DATA\\ILLUST\\a.png", FileKindIllustration},
        {"\\pictures\\a.JPEG", FileKindImage},
        {"\\pictures\\a.pcd", FileKindImage},
        {"\\pictures\\a.wmf", FileKindOther},
        {"\\pictures\\a", FileKindOther},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(GetFileKind(QString::fromUtf8(name)), kind) << name;
}

TEST(MiscUtils, IsImageFileExtTakesTheProgramsImageExtensionsInAnyCase)
{
    // IsImageFileExt is given nothing but a name, so the frame that holds the extension list has
    // to exist, with the list set, before the calls.
    TAppFrame frame(nullptr);
    frame.Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg;.png"));
    EXPECT_TRUE(IsImageFileExt(QStringLiteral("\\p\\a.JPG")));
    EXPECT_TRUE(IsImageFileExt(QStringLiteral("a.png")));
    EXPECT_FALSE(IsImageFileExt(QStringLiteral("a.gif")));
    // Neither name has an extension: the first has no dot at all, and in the second the dot
    // belongs to the folder.
    EXPECT_FALSE(IsImageFileExt(QStringLiteral("\\p\\jpg")));
    EXPECT_FALSE(IsImageFileExt(QStringLiteral("\\p.jpg\\a")));
}

TEST(MiscUtils, DataFileExistsInTheSameDataFolderElsewhere)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("copy/Data/Illust")));
    QFile file(dir.path() + QStringLiteral("/copy/Data/Illust/Cat.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The folder is passed in the system's path form and with its closing separator.
    const QString folder = vcl::FromNativePath(dir.path() + QStringLiteral("/copy/Data/Illust/"));

    // The parts from the data folder on are compared, without regard to case in the folder names.
    // Cat.png from backgrnd fails below although the folder holds a file of that name, and so does
    // a path without a data folder.
    EXPECT_TRUE(DataFileExistsIn(QStringLiteral("\\cd\\data\\illust\\Cat.png"), folder));
    EXPECT_FALSE(DataFileExistsIn(QStringLiteral("\\cd\\data\\illust\\Dog.png"), folder));
    EXPECT_FALSE(DataFileExistsIn(QStringLiteral("\\cd\\data\\backgrnd\\Cat.png"), folder));
    EXPECT_FALSE(DataFileExistsIn(QStringLiteral("\\cd\\illust\\Cat.png"), folder));
}

TEST(MiscUtils, CreateColorSwatchFramesTheColourOnAContrastingGround)
{
    struct TCase {
        vcl::TColor Color;
        vcl::TColor Ground;
        vcl::TColor Frame;
    };
    // The ground is white unless the colour itself is white, and the frame is 0x808080 unless that
    // is the colour. Otherwise ground or frame would merge with the swatch.
    for (const TCase& c : {TCase{vcl::clRed, vcl::clWhite, 0x808080}, TCase{vcl::clWhite, vcl::clBlack, 0x808080},
                           TCase{0x808080, vcl::clWhite, 0xC0C0C0}}) {
        const std::unique_ptr<TSafetyBitmap> swatch = CreateColorSwatch(c.Color, 6, 4);
        ASSERT_EQ(swatch->PixelFormat(), vcl::TPixelFormat::pf24bit);
        ASSERT_EQ(swatch->Width(), 6);
        ASSERT_EQ(swatch->Height(), 4);
        for (int y = 0; y < 4; ++y) {
            EXPECT_EQ(PixelOf(*swatch, 0, y), c.Ground) << y;
            for (int x = 1; x < 6; ++x) {
                // Column 0 is ground, so the frame runs round columns 1 to 5 and rows 0 to 3. That
                // leaves columns 2 to 4 of rows 1 and 2 for the colour.
                const bool frame = x == 1 || x == 5 || y == 0 || y == 3;
                EXPECT_EQ(PixelOf(*swatch, x, y), frame ? c.Frame : c.Color) << x << "," << y;
            }
        }
    }
}

// Adds the bitmap support on top of the application: it is set up after the base fixture and taken
// down before it.
class MiscUtilsPictures : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        InitializeSafetyBitmap();
    }
    void TearDown() override
    {
        ImageLimitSize = INT_MAX;
        // The dialog function set by a test refers to that test's locals, so it must be gone
        // before anything else can load a picture.
        PhotoCDImport() = TPhotoCDImport();
        FinalizeSafetyBitmap();
        ApplicationFixture::TearDown();
    }
    // A W x H bitmap file in the scratch folder, in the system's path form.
    QString BitmapFile(const QString& name, int width, int height)
    {
        TSafetyBitmap bitmap;
        PaintPixels(bitmap, width, height, [](int x, int y) { return vcl::RGB(uint8_t(x), uint8_t(y), 0); });
        const QString path = FDir.path() + u'/' + name;
        bitmap.SaveToFile(vcl::FromNativePath(path));
        return vcl::FromNativePath(path);
    }

    QTemporaryDir FDir;
};

TEST_F(MiscUtilsPictures, LoadPictureFromFileNamesThePictureAndShrinksItToTheLimit)
{
    const QString file = BitmapFile(QStringLiteral("wide.bmp"), 60, 20);
    TPictureEx picture;
    EXPECT_TRUE(LoadPictureFromFile(nullptr, &picture, file));
    EXPECT_EQ(picture.ImageID(), file);
    EXPECT_EQ(picture.Width(), 60);

    // The longer side is brought down to the limit and the other follows in proportion: 60 by 20
    // becomes 30 by 20 * 30 / 60 = 10.
    ImageLimitSize = 30;
    EXPECT_TRUE(LoadPictureFromFile(nullptr, &picture, file));
    EXPECT_EQ(picture.Width(), 30);
    EXPECT_EQ(picture.Height(), 10);
    auto* shrunk = dynamic_cast<TSafetyBitmap*>(picture.Graphic());
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->PixelFormat(), vcl::TPixelFormat::pf24bit);

    ImageLimitSize = 10;
    EXPECT_TRUE(LoadPictureFromFile(nullptr, &picture, BitmapFile(QStringLiteral("tall.bmp"), 5, 40)));
    // 5 * 10 / 40 is 1.25, which is cut to 1.
    EXPECT_EQ(picture.Width(), 1);
    EXPECT_EQ(picture.Height(), 10);
}

TEST_F(MiscUtilsPictures, AFailedLoadRaisesOneMessageAndKeepsThePicture)
{
    TPictureEx picture;
    picture.SetGraphic(Filled(3, 3, vcl::clRed).get());
    QFile broken(FDir.path() + QStringLiteral("/broken.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a bitmap");
    broken.close();
    // Three different causes, namely content that is no bitmap, a file that is not there and an
    // extension without a picture format, must end in the same message. The width of 3 shows that
    // the earlier picture is still in place.
    for (const QString& name : {QStringLiteral("/broken.bmp"), QStringLiteral("/missing.bmp"), QStringLiteral("/a.xyz")}) {
        try {
            LoadPictureFromFile(nullptr, &picture, vcl::FromNativePath(FDir.path() + name));
            ADD_FAILURE() << name.toStdString();
        } catch (const vcl::Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("イメージの読み込みに失敗しました"));
        }
        EXPECT_EQ(picture.Width(), 3);
    }
}

TEST_F(MiscUtilsPictures, PhotoCDFilesGoThroughTheDialog)
{
    vcl::TPicture::RegisterFileFormat(QStringLiteral("PCD"), QStringLiteral("Photo CD"),
                                      &TSafetyBitmap::StaticClassInfo());
    PhotoCDImport().PictureClass = &TSafetyBitmap::StaticClassInfo();
    QStringList shown;
    bool take = true;
    // Stands in for the dialog: it records the name and either fills the picture or declines. The
    // files named below need not exist, since the picture comes from here.
    PhotoCDImport().ShowDialog = [&](vcl::TComponent*, const QString& fileName, vcl::TPicture& picture) {
        shown << fileName;
        if (take)
            picture.SetGraphic(Filled(4, 2, vcl::clBlue).get());
        return take;
    };
    TPictureEx picture;
    EXPECT_TRUE(LoadPictureFromFile(nullptr, &picture, QStringLiteral("\\cd\\IMG0001.PCD")));
    EXPECT_EQ(picture.Width(), 4);
    EXPECT_EQ(picture.ImageID(), QStringLiteral("\\cd\\IMG0001.PCD"));

    take = false;
    // Declining is not a failure: no exception is raised, the result is false and the picture ends
    // up empty. A failed load, by contrast, keeps the old picture.
    EXPECT_FALSE(LoadPictureFromFile(nullptr, &picture, QStringLiteral("\\cd\\IMG0002.pcd")));
    EXPECT_EQ(picture.Graphic(), nullptr);
    EXPECT_EQ(shown, (QStringList{"\\cd\\IMG0001.PCD", "\\cd\\IMG0002.pcd"}));
}

TEST_F(MiscUtilsPictures, TheWatchCursorShowsTheHourglassWhileItIsHeld)
{
    ASSERT_NE(vcl::Screen, nullptr);
    vcl::Screen->SetCursor(vcl::crDefault);
    {
        vcl::TIntf<vcl::IUnknown> guard = CreateWatchCursor();
        EXPECT_EQ(vcl::Screen->Cursor(), vcl::crHourGlass);
        vcl::TIntf<vcl::IUnknown> copy = guard;
        // Giving up the first reference must not restore the cursor while the copy still holds the
        // guard. That happens when the copy goes out of scope at the closing brace.
        guard = nullptr;
        EXPECT_EQ(vcl::Screen->Cursor(), vcl::crHourGlass);
    }
    EXPECT_EQ(vcl::Screen->Cursor(), vcl::crDefault);
}
