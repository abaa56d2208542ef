// The image object preview: what it draws, fitted into its picture panel.

#include "PicturePageFixture.h"

#include "editor/properties/FPreviewImageObject.h"

#include "controls/UImagePanel.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOImage.h"
#include "imaging/UImageData.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace {

// Shows the preview page inside the fixture's form panel. The base SetUp has to run first because
// it creates PagePanel, and TearDown goes the opposite way.
class PreviewImageObject : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        Preview = new TfrmPreviewImageObject(nullptr);
        Preview->AfterConstruction();
        // A square panel, so that a wide picture fills its width and leaves background above and
        // below.
        PagePanel->setGeometry(0, 0, 208, 208);
        PagePanel->EmbedForm(Preview);
        // Lets the page paint once while it is still empty; the test with the hidden host relies
        // on that first drawing being there.
        Drain();
    }
    void TearDown() override
    {
        // The page leaves the panel before it is deleted, so the panel is not left embedding a
        // destroyed form.
        PagePanel->EmbedForm(nullptr);
        delete Preview;
        PicturePageFixture::TearDown();
    }
    // Null when the panel holds no graphic or one that is not a bitmap, hence the ASSERT_NE before
    // pixels are read.
    vcl::TBitmap* Shown() const { return dynamic_cast<vcl::TBitmap*>(Preview->ipEffect->Picture()->Graphic()); }

    TfrmPreviewImageObject* Preview = nullptr;
};

TEST_F(PreviewImageObject, AWidePictureFillsThePanelsWidthCentredOnTheBackground)
{
    TImageData data;
    data.SetPicture(BitmapPicture(400, 100, vcl::clRed).get());
    Preview->SetImageData(&data);
    vcl::TBitmap* shown = Shown();
    ASSERT_NE(shown, nullptr);
    const vcl::TRect r = Preview->ipEffect->ImageRect();
    // the picture reaches across the panel, a quarter as high, in the middle
    EXPECT_NEAR(r.Right - r.Left, Preview->ipEffect->width(), 2);
    // A 400 x 100 picture is four times as wide as high. The height is multiplied by 4, which also
    // multiplies its rounding error, so the tolerance of 8 allows two pixels of height.
    EXPECT_NEAR((r.Bottom - r.Top) * 4, r.Right - r.Left, 8);
    EXPECT_NEAR((r.Top + r.Bottom) / 2, Preview->ipEffect->height() / 2, 2);
    EXPECT_EQ(shown->Canvas()->Pixels(shown->Width() / 2, shown->Height() / 2), vcl::clRed);
    // The top row is red as well: the bitmap holds the picture without margins, and the background
    // colour is the panel's brush.
    EXPECT_EQ(shown->Canvas()->Pixels(shown->Width() / 2, 0), vcl::clRed);
    EXPECT_EQ(Preview->ipEffect->Brush()->Color(), TfrmPreviewImageObject::PreviewColor);
    EXPECT_FALSE(Preview->Marked());
}

TEST_F(PreviewImageObject, ARotatedObjectIsPreviewedUnrotated)
{
    TLOImage image(nullptr);
    image.ImageData()->SetPicture(BitmapPicture(300, 100, vcl::clBlue).get());
    image.SetLogRect(vcl::TRect{100, 100, 400, 200});
    image.SetAngle(90);
    Preview->SetImageObject(&image);
    // The preview turns its own object back to 0 while the edited image keeps its 90 degrees.
    EXPECT_EQ(Preview->PreviewObject()->Angle(), 0);
    EXPECT_EQ(image.Angle(), 90);
    // the site is as wide as the unturned object, three times as wide as high
    EXPECT_NEAR(Preview->dsPreview->LogWidth(), 3 * Preview->dsPreview->LogHeight(), 3);
    // image data alone keeps the object's angle aside too
    Preview->SetImageData(image.ImageData());
    EXPECT_EQ(Preview->PreviewObject()->Angle(), 0);
}

TEST_F(PreviewImageObject, APreviewLoadedWhileHiddenIsDrawnAtItsFirstPaint)
{
    // A hidden host gets no paint events, so the new data can only be marked as waiting to be
    // drawn.
    Host->hide();
    TImageData data;
    data.SetPicture(BitmapPicture(100, 100, vcl::clGreen).get());
    Preview->SetImageData(&data);
    EXPECT_TRUE(Preview->Marked());
    ASSERT_NE(Shown(), nullptr); // the empty preview drawn when the page came up
    // The old drawing is still in the panel; green appears only after the host is shown and the
    // events have run.
    EXPECT_NE(Shown()->Canvas()->Pixels(Shown()->Width() / 2, Shown()->Height() / 2), vcl::clGreen);
    Host->show();
    Drain();
    EXPECT_FALSE(Preview->Marked());
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(Shown()->Canvas()->Pixels(Shown()->Width() / 2, Shown()->Height() / 2), vcl::clGreen);
}

TEST_F(PreviewImageObject, AnArrangedImageShowsWithItsFramePicture)
{
    TLOArrangedImage image(nullptr);
    image.ImageData()->SetPicture(BitmapPicture(100, 100, vcl::clYellow).get());
    // The frame is as large as the picture and has another colour, so the centre pixel tells which
    // of the two was drawn on top.
    image.SetFramePicture(BitmapPicture(100, 100, vcl::clBlack).get());
    image.SetLogRect(vcl::TRect{0, 0, 100, 100});
    Preview->SetArrangedImage(&image);
    EXPECT_FALSE(Preview->PreviewObject()->FramePicture()->Graphic() == nullptr);
    ASSERT_NE(Shown(), nullptr);
    // the frame's black covers the picture
    EXPECT_EQ(Shown()->Canvas()->Pixels(Shown()->Width() / 2, Shown()->Height() / 2), vcl::clBlack);
}

} // namespace
