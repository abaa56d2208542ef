// The shipped illustration collection read through the picker's collection page, as the
// user meets it: every genre located, the key colour of a genre drawn in each of its
// pictures (and replaced on the way out), the marks many-coloured and never recoloured.

#include "app/ShippedMaterialFixture.h"

#include "editor/properties/FOnePointBrowser.h"

#include "imaging/UFileImagePack.h"
#include "imaging/UPictureEx.h"

#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Panel.h"
#include "platform/ui/SpeedButton.h"

#include <QImage>
#include <QSet>

namespace {

// Drives the collection page as a user would: it picks each genre in the combo box, loads the
// files the page then lists and passes them through ApplySwapColor. The replacement colour travels
// through OnePointBrowserChoice, a state shared beyond the page, which is therefore reset before
// and after the test. Holds compares the picture before and after the swap by looking for single
// colours in it.
class ShippedIllustrationsTest : public ShippedMaterialFixture {
protected:
    void SetUp() override
    {
        // The base comes first because it creates the Frame whose macros are set next.
        ShippedMaterialFixture::SetUp();
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.jpg"));
        OnePointBrowserChoice() = {};
    }
    void TearDown() override
    {
        OnePointBrowserChoice() = {};
        ShippedMaterialFixture::TearDown();
    }
    static QImage ImageOf(TPictureEx& picture) { return picture.Bitmap()->Image(); }
    static bool Holds(const QImage& image, vcl::TColor color)
    {
        // A TColor keeps red in its lowest byte and blue in its third, while qRgb takes red first:
        // 0x0000FF becomes pure red and 0xFF0000 pure blue.
        const QRgb wanted = qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) | 0xFF000000) == wanted)
                    return true;
        return false;
    }
};

TEST_F(ShippedIllustrationsTest, EveryGenreIsLocatedAndItsKeyColourDrawnInEachPicture)
{
    TfrmOnePointBrowser page(nullptr);
    page.AfterConstruction();
    struct TGenre {
        const char* Name;
        vcl::TColor SwapColor;
        int Size;   // the marks' side; 0: any
    };
    // The names stand in combo order, since the loop uses one index for both. The marks carry
    // clNone in place of a key colour and are the only ones with a fixed size.
    const TGenre genres[] = {{"イラスト", 0x0000FF, 0}, {"パネル", 0xFF0000, 0}, {"マーク", vcl::clNone, 200}};
    ASSERT_EQ(page.cmbGenre->Items()->Count(), 3);
    constexpr vcl::TColor green = 0x00FF00;
    // Green differs from both key colours, red and blue, so Holds can tell the replacement from
    // what it replaced.
    OnePointBrowserChoice().ReplaceColor = green;
    for (int genre = 0; genre < 3; ++genre) {
        const TGenre& expected = genres[genre];
        page.cmbGenre->SetItemIndex(genre);
        // The handler is called directly, so the test does not depend on the assignment above
        // raising it.
        page.cmbGenre->OnChange(page.cmbGenre);
        EXPECT_EQ(page.cmbGenre->Text(), QString::fromUtf8(expected.Name));
        EXPECT_FALSE(page.pnlWarning->Visible()) << expected.Name;
        EXPECT_EQ(page.SwapColor(), expected.SwapColor) << expected.Name;
        EXPECT_EQ(page.btnColor->Visible(), expected.SwapColor != vcl::clNone) << expected.Name;
        // Fetched again after each change of genre, as the page's pack then serves another folder.
        const vcl::TStringList* files = page.FolderPack()->FileList();
        EXPECT_GE(files->Count(), 6) << expected.Name;
        for (int i = 0; i < files->Count(); ++i) {
            const std::string name = files->Strings(i).toStdString();
            TPictureEx picture;
            picture.LoadFromFile(files->Strings(i));
            const QImage image = ImageOf(picture);
            EXPECT_EQ(image.pixel(0, 0) & 0xFFFFFF, 0xF0F0F0u) << name;
            TPictureEx taken;
            // The result goes into a fresh picture, which leaves the loaded one for comparison.
            page.ApplySwapColor(&picture, &taken);
            const QImage result = ImageOf(taken);
            // The key colour must be there before the swap, gone after it and green in its place;
            // the first check keeps the second from passing on a picture that never had the
            // colour.
            if (expected.SwapColor != vcl::clNone) {
                EXPECT_TRUE(Holds(image, expected.SwapColor)) << name;
                EXPECT_FALSE(Holds(result, expected.SwapColor)) << name;
                EXPECT_TRUE(Holds(result, green)) << name;
                continue;
            }
            EXPECT_EQ(image.size(), QSize(expected.Size, expected.Size)) << name;
            // A set keeps each colour once, so its size is the number of different colours, the
            // ground included.
            QSet<QRgb> colours;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    colours.insert(image.pixel(x, y) | 0xFF000000);
            EXPECT_GE(colours.size(), 4) << name;
            // The replacement colour is still green here, yet a genre without a key colour must
            // come out pixel for pixel as it went in.
            EXPECT_EQ(result, image) << name;
        }
    }
}

} // namespace
