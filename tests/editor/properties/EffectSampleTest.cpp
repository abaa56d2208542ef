// The quality page's style thumbnails come from a reduced sample of the picture, made
// again only when the picture changes: other changes of the image data keep the sample's
// picture and take the new filters.

#include "PicturePageFixture.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FEffectStyleBrowser.h"

#include "materials/FImageBrowser.h"

#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UImagePack.h"
#include "platform/ui/RadioGroup.h"

#include <cstdlib>

namespace {

// The sample is a JPEG: its colours come back within a few steps.
bool Near(vcl::TColor a, vcl::TColor b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 8)
            return false;
    return true;
}

class EffectSample : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        BackEffectEditorValues() = TBackEffectEditorValues();
        MakeTextFile(QStringLiteral("Effect.dat"),
                     QStringLiteral("[S1]\nTitle=標準\n[S2]\nTitle=明るく\nBrightness=30\nContrast=10\n"));
        Data.SetPicture(BitmapPicture(400, 200, vcl::clRed).get());
        Page = new TfrmBackEffectEditor(nullptr);
        Page->AfterConstruction();
        PagePanel->EmbedForm(Page);
        Page->StyleBrowser->Browser->SetThreaded(false);
        Page->SetImageData(&Data);
    }
    void TearDown() override
    {
        delete Page;
        PicturePageFixture::TearDown();
    }
    // The colour in the middle of the "標準" thumbnail, which shows the sample as it is.
    vcl::TColor SampleColor() const
    {
        TPictureEx thumbnail;
        Page->StyleBrowser->ImagePack->GetImage(thumbnail, 0);
        vcl::TBitmap pixels;
        pixels.Assign(thumbnail.Graphic());
        return PixelOf(pixels, pixels.Width() / 2, pixels.Height() / 2);
    }

    TImageData Data;
    TfrmBackEffectEditor* Page = nullptr;
};

TEST_F(EffectSample, FilterChangesKeepTheSampleAndANewPictureIsReducedAgain)
{
    EXPECT_TRUE(Near(SampleColor(), vcl::clRed));
    EXPECT_NE(Page->StyleBrowser->MatchingIndex(), 1);
    Data.LightFilter()->SetBrightness(30);
    Data.LightFilter()->SetContrast(10);
    EXPECT_EQ(Page->StyleBrowser->MatchingIndex(), 1) << "the sample took the new filters";
    Data.SetTransparentColor(vcl::clBlue);
    EXPECT_TRUE(Near(SampleColor(), vcl::clRed));

    Data.SetPicture(BitmapPicture(400, 200, vcl::clLime).get());
    EXPECT_TRUE(Near(SampleColor(), vcl::clLime));

    // A picture changed while the details are shown reaches the sample once the list is
    // shown again.
    Page->rgMode->SetItemIndex(1);
    Data.SetPicture(BitmapPicture(400, 200, vcl::clBlue).get());
    Page->rgMode->SetItemIndex(0);
    EXPECT_TRUE(Near(SampleColor(), vcl::clBlue));
}

} // namespace
