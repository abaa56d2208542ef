/*
 * Tests a pack whose images are the files named in a string list, one per line. The fixture writes
 * small two-coloured bitmaps to a scratch folder, adds their paths to the list and asks the pack
 * for sizes, pictures or drawings. A picture is loaded when first asked for and then kept in a
 * cache, so changes to a file or to the transparency settings show only after the cache has been
 * emptied. The later tests cover the load event, the error picture, the change notifications and
 * streaming.
 */
#include "PictureFixtures.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/UBroadcaster.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Interface.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Color.h"
#include "support/TestBitmaps.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using vcl::TColor;
using vcl::TRect;

namespace {

// Also the pack's default transparent colour, so the right half of a test bitmap becomes
// see-through without a colour being set.
constexpr TColor Window = 0xF0F0F0;

// Bitmap files in a scratch folder and a pack over them.
class FileImagePack : public ::testing::Test {
protected:
    // A W x H bitmap file, its left half Color, its right half the window colour $F0F0F0.
    QString WriteBitmap(const QString& name, int width, int height, TColor color)
    {
        TSafetyBitmap bitmap;
        // The division rounds down: a width of 5 gives two columns in Color and three in the
        // window colour.
        PaintPixels(bitmap, width, height, [&](int x, int) { return x < width / 2 ? color : Window; });
        // The path is turned from the platform's form into the one the library uses, so the
        // returned string can go straight into the file list.
        const QString path = vcl::FromNativePath(Scratch.filePath(name));
        bitmap.SaveToFile(path);
        return path;
    }
    static std::unique_ptr<vcl::TPicture> ImageOf(TImagePack& pack, int index)
    {
        auto picture = std::make_unique<vcl::TPicture>();
        pack.GetImage(*picture, index);
        return picture;
    }
    // Image Index stretched over a white 8 x 4 bitmap.
    static std::vector<std::string> DrawnOverWhite(TImagePack& pack, int index)
    {
        const std::unique_ptr<vcl::TBitmap> target = Filled(8, 4, vcl::clWhite);
        pack.StretchDraw(*target->Canvas(), TRect{0, 0, 8, 4}, index);
        // One string per row, with '#' where the target is still white and '.' where something was
        // painted over it.
        return PixelPicture(*target, vcl::clWhite);
    }

    TSafeRegistrations Registrations;
    QTemporaryDir Scratch;
    // Declared last and so destroyed first, while the scratch folder and the registrations still
    // exist.
    TFileImagePack Pack{nullptr};
};

// Records the notifications of a pack.
struct TPackListener {
    // The callback holds this, so the listener must stay where it was built and not be copied or
    // moved.
    explicit TPackListener(TImagePack& pack)
        : Listener([this](vcl::TObject*, const vcl::TGUID& id) { Ids.push_back(id); })
    {
        Listener.Attach(vcl::Supports<IBroadcaster>(&pack).Get());
    }

    TListener Listener;
    std::vector<vcl::TGUID> Ids;
};

TEST_F(FileImagePack, ImageNIsTheFileOnLineN)
{
    Pack.FileList()->Add(WriteBitmap(QStringLiteral("a.bmp"), 6, 3, vcl::clRed));
    Pack.FileList()->Add(WriteBitmap(QStringLiteral("b.bmp"), 4, 9, vcl::clBlue));
    EXPECT_EQ(Pack.GetCount(), 2);
    EXPECT_EQ(Pack.GetImageRect(0), (TRect{0, 0, 6, 3}));
    EXPECT_EQ(Pack.GetImageRect(1), (TRect{0, 0, 4, 9}));
    // An index outside the list gives an empty rectangle and no exception, unlike a listed file
    // that fails to load, which gets the error picture's size.
    EXPECT_EQ(Pack.GetImageRect(2), TRect{});
    EXPECT_EQ(Pack.GetImageRect(-1), TRect{});
    EXPECT_EQ(PixelOf(*ImageOf(Pack, 1)->Bitmap(), 0, 0), vcl::clBlue);
}

TEST_F(FileImagePack, LoadedPicturesTakeThePacksTransparency)
{
    Pack.FileList()->Add(WriteBitmap(QStringLiteral("a.bmp"), 8, 4, vcl::clRed));
    // Not transparent: the window colour covers the right half.
    EXPECT_EQ(DrawnOverWhite(Pack, 0), (std::vector<std::string>(4, "........")));

    Pack.SetTransparent(true);
    // Without this the picture cached by the first drawing would be used again, still opaque.
    Pack.ClearCache();
    EXPECT_EQ(DrawnOverWhite(Pack, 0), (std::vector<std::string>(4, "....####")));
    const std::unique_ptr<vcl::TPicture> picture = ImageOf(Pack, 0);
    EXPECT_TRUE(picture->Graphic()->Transparent());
    // The mask drops the top byte of the TColor, which is not part of the red, green and blue
    // values.
    EXPECT_EQ(picture->Bitmap()->TransparentColor() & 0xFFFFFF, Window);

    // Another colour: only the red half is see-through.
    Pack.SetTransparentColor(vcl::clRed);
    Pack.ClearCache();
    // The left half now lets the white through and the right half is painted in the window colour,
    // the reverse of the drawing before.
    EXPECT_EQ(DrawnOverWhite(Pack, 0), (std::vector<std::string>(4, "####....")));
}

TEST_F(FileImagePack, TheLoaderEventComesFirstTheFileWhenItLeavesThePictureEmpty)
{
    const QString file = WriteBitmap(QStringLiteral("a.bmp"), 6, 2, vcl::clRed);
    Pack.FileList()->Add(file);
    Pack.FileList()->Add(QStringLiteral("\\no\\such\\file.bmp"));
    Pack.FileList()->Add(file);
    std::vector<QString> asked;
    // The number of calls so far picks the behaviour: the first leaves the picture empty, so the
    // file is read; the second supplies a 3 x 3 picture for a path that does not exist; the third
    // throws.
    Pack.OnFileLoad = [&](vcl::TObject* sender, const QString& fileName, vcl::TPicture* picture) {
        EXPECT_EQ(sender, &Pack);
        asked.push_back(fileName);
        if (asked.size() == 2)
            picture->SetGraphic(Filled(3, 3, vcl::clLime).get()); // a preview: the file is not read
        if (asked.size() == 3)
            throw std::runtime_error("no preview");
    };
    EXPECT_EQ(Pack.GetImageRect(0), (TRect{0, 0, 6, 2}));
    EXPECT_EQ(Pack.GetImageRect(1), (TRect{0, 0, 3, 3}));
    const std::unique_ptr<vcl::TPicture> failed = ImageOf(Pack, 2);
    const vcl::TPicture* error = TImagePack::GetErrorPicture();
    // The file on this line is readable, so the error picture shows that an exception from the
    // event ends the load with no attempt at the file.
    EXPECT_EQ(failed->Width(), error->Width());
    EXPECT_EQ(failed->Height(), error->Height());
    EXPECT_EQ(asked, (std::vector<QString>{file, QStringLiteral("\\no\\such\\file.bmp"), file}));
}

TEST_F(FileImagePack, AFileThatCannotBeLoadedShowsTheErrorPicture)
{
    Pack.FileList()->Add(QStringLiteral("\\no\\such\\file.bmp"));
    Pack.FileList()->Add(vcl::FromNativePath(Scratch.filePath(QStringLiteral("notes.txt"))));
    const vcl::TPicture* error = TImagePack::GetErrorPicture();
    for (const int index : {0, 1})
        EXPECT_EQ(Pack.GetImageRect(index), (TRect{0, 0, error->Width(), error->Height()})) << index;
}

TEST_F(FileImagePack, AChangedListIsAnnouncedAndEmptiesTheCache)
{
    const QString file = WriteBitmap(QStringLiteral("a.bmp"), 6, 2, vcl::clRed);
    Pack.FileList()->Add(file);
    EXPECT_EQ(Pack.GetImageWidth(0), 6);
    // Overwrites the file behind the pack's back: width 6 comes from the cache, width 5 proves a
    // new load.
    WriteBitmap(QStringLiteral("a.bmp"), 5, 2, vcl::clRed);
    EXPECT_EQ(Pack.GetImageWidth(0), 6); // still the cached picture

    TPackListener listener(Pack);
    Pack.FileList()->Add(file);
    EXPECT_EQ(listener.Ids, (std::vector<vcl::TGUID>{NID_ImagePackChanging, NID_ImagePackChanged}));
    EXPECT_EQ(Pack.GetImageWidth(0), 5);

    // One update: one pair of notifications.
    listener.Ids.clear();
    vcl::TStringList lines;
    lines.Add(file);
    // Replacing two lines with one involves several changes to the list, but listeners must see
    // them as a single update.
    Pack.SetFileList(&lines);
    EXPECT_EQ(listener.Ids, (std::vector<vcl::TGUID>{NID_ImagePackChanging, NID_ImagePackChanged}));
    EXPECT_EQ(Pack.GetCount(), 1);
}

TEST_F(FileImagePack, TheFileListAndTheCacheLimitAreStored)
{
    // The reader creates the component from the class name in the stream, so the class has to be
    // registered first.
    vcl::RegisterClass(TFileImagePack::StaticClassInfo());
    Pack.SetName(QStringLiteral("ipFonts"));
    // These files need not exist, as no image is asked for and only the lines are stored.
    Pack.FileList()->Add(QStringLiteral("\\data\\A.bmp"));
    Pack.FileList()->Add(QStringLiteral("\\data\\b.png"));
    Pack.SetCacheLimit(64);
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, Pack);
    stream.SetPosition(0);

    const std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* pack = dynamic_cast<TFileImagePack*>(read.get());
    ASSERT_NE(pack, nullptr);
    EXPECT_TRUE(pack->FileList()->Equals(*Pack.FileList()));
    EXPECT_EQ(pack->CacheLimit(), 64);
    // Neither transparency property was set before writing, so the pack that was read must show
    // the defaults.
    EXPECT_FALSE(pack->Transparent());
    EXPECT_EQ(pack->TransparentColor(), Window);
}

} // namespace
