// What the image property dialog stores does not depend on how it previews: after a
// transparent colour, a clip and a brightness chosen in the dialog, the object's image data
// renders exactly the picture that the same settings give a fresh image data of the
// object's JPEG.

#include "MaterialPropertyFixture.h"

#include "editor/properties/FIllustProperty.h"
#include "editor/properties/FTransparentEditor.h"

#include "support/TestBitmaps.h"

#include "controls/UImagePanel.h"
#include "document/objects/ULOImage.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "platform/pictures/JPEGImage.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"

namespace {

class IllustPropertyResult : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        IllustPropertyMemory() = {};
        RegisterImageEditor();
    }
    void TearDown() override
    {
        IllustPropertyMemory() = {};
        MaterialPropertyFixture::TearDown();
    }
};

// A 640 x 480 JPEG of four coloured quarters with noise, so that its decoding matters.
std::unique_ptr<TPictureEx> Photo()
{
    vcl::TBitmap bitmap;
    PaintPixels(bitmap, 640, 480, [](int x, int y) {
        const int noise = (x * 7 + y * 13) % 23;
        return x < 320 ? (y < 240 ? vcl::RGB(200, 30 + noise, 30) : vcl::RGB(30, 200, 30 + noise))
                       : (y < 240 ? vcl::RGB(30 + noise, 30, 200) : vcl::RGB(250, 250, 250));
    });
    vcl::TJPEGImage jpeg;
    jpeg.Assign(&bitmap);
    jpeg.Compress();
    auto picture = std::make_unique<TPictureEx>();
    picture->SetGraphic(&jpeg);
    return picture;
}

TEST_F(IllustPropertyResult, TheStoredImageRendersAsTheFullPictureWithTheChosenSettings)
{
    const auto photo = Photo();
    auto* image = new TLOWizardImage(Site);
    image->ImageData()->SetPicture(photo.get());
    image->SetLogRect(vcl::TRect{100, 100, 420, 340});
    Site->AddObject(image);
    const vcl::TRect clipRect{40, 30, 600, 700}; // beyond the bottom: filled outside
    vcl::TColor picked = vcl::clNone;
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [&](TfrmIllustProperty& dialog) {
        TfrmTransparentEditor& page = *dialog.frmTransparent;
        page.cbTransparent->SetChecked(true);
        const vcl::TRect r = page.ipImage->ImageRect();
        page.PickColor(r.Left + 5, r.Top + 5); // the red quarter
        picked = dialog.WorkingImageData()->TransparentColor();
        TClipFilter clip;
        clip.SetClipRect(clipRect);
        dialog.WorkingImageData()->SetClipFilter(&clip);
        TLightFilter light;
        light.SetBrightness(20);
        dialog.WorkingImageData()->SetLightFilter(&light);
        dialog.btnOk->Click();
    }));
    ASSERT_NE(picked, vcl::clNone);
    ASSERT_NE(picked & 0xFF, 0u) << "a reddish colour was picked";

    TImageData expected;
    expected.SetPicture(photo.get());
    expected.ClipFilter()->SetClipRect(clipRect);
    expected.LightFilter()->SetBrightness(20);
    expected.SetTransparentColor(picked);
    TImageData& stored = *image->ImageData();
    EXPECT_TRUE(stored.Picture()->Graphic()->Equals(photo->Graphic())) << "the picture is the object's own";
    EXPECT_EQ(stored.TransparentColor(), picked);
    EXPECT_EQ(stored.ClipFilter()->ClipRect(), clipRect);
    EXPECT_EQ(stored.LightFilter()->Brightness(), 20);

    vcl::TBitmap mine;
    mine.Assign(stored.GetFilteredPicture()->Graphic());
    vcl::TBitmap theirs;
    theirs.Assign(expected.GetFilteredPicture()->Graphic());
    ASSERT_EQ(mine.Width(), 560);
    ASSERT_EQ(mine.Height(), 670);
    EXPECT_EQ(PixelBytes(mine), PixelBytes(theirs));
    EXPECT_EQ(stored.IsTransparent(), expected.IsTransparent());
}

} // namespace
