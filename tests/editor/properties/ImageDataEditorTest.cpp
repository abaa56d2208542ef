// The image-quality dialog of picture fills, opened from the colour page's "画質調整...".

#include "PicturePageFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FImageDataEditor.h"
#include "editor/properties/FTransparentEditor.h"

#include "controls/UImagePanel.h"
#include "controls/UTabPanel.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "platform/pictures/PNGImage.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/SpeedButton.h"

namespace {

class ImageDataEditor : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        ImageDataEditorMemory() = {};
        Page = new TfrmColorSpec(nullptr);
        Page->AfterConstruction();
        PagePanel->EmbedForm(Page);
        TColorSpec fill;
        fill.SetKind(TColorSpecKind::cskBitmap);
        fill.ImageData()->SetPicture(BitmapPicture(120, 60, vcl::clTeal).get());
        Page->SetColorSpec(&fill);
    }
    void TearDown() override
    {
        PagePanel->EmbedForm(nullptr);
        delete Page;
        ImageDataEditorMemory() = {};
        PicturePageFixture::TearDown();
    }
    // "画質調整..." with Action on the dialog that comes up.
    void EditImage(std::function<void(TfrmImageDataEditor&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmImageDataEditor*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        ASSERT_TRUE(Page->btnImageEdit->isVisibleTo(Page));
        ASSERT_TRUE(Page->btnImageEdit->isEnabled());
        Page->btnImageEdit->OnClick(Page->btnImageEdit);
    }
    TImageData& Fill() const { return *Page->GetColorSpec()->ImageData(); }

    TfrmColorSpec* Page = nullptr;
};

TEST_F(ImageDataEditor, FromTheColourPageThereIsNoReselectionAndOnlyOKTakesTheResult)
{
    bool reselectShown = true;
    EditImage([&reselectShown](TfrmImageDataEditor& dialog) {
        EXPECT_EQ(dialog.Caption(), QStringLiteral("イメージの画質調整"));
        reselectShown = dialog.frmTransparent->btnReselect->isVisibleTo(dialog.frmTransparent);
        dialog.ImageData()->SetTransparentColor(vcl::clTeal);
        dialog.btnCancel->Click();
    });
    EXPECT_FALSE(reselectShown);
    EXPECT_EQ(Fill().TransparentColor(), vcl::clNone);

    EditImage([](TfrmImageDataEditor& dialog) {
        dialog.ImageData()->SetTransparentColor(vcl::clTeal);
        dialog.btnOk->Click();
    });
    EXPECT_EQ(Fill().TransparentColor(), vcl::clTeal);
    EXPECT_EQ(Fill().Picture()->Width(), 120);
}

TEST_F(ImageDataEditor, APickedTransparentColourMakesThePreviewTransparent)
{
    bool before = true;
    bool after = false;
    int previewWidth = 0;
    EditImage([&](TfrmImageDataEditor& dialog) {
        before = dialog.ipPreview->Transparent();
        dialog.frmTransparent->cbTransparent->SetChecked(true);
        const vcl::TRect r = dialog.frmTransparent->ipImage->ImageRect();
        dialog.frmTransparent->PickColor(r.Left + 1, r.Top + 1);
        after = dialog.ipPreview->Transparent();
        previewWidth = dialog.ipPreview->Picture()->Width();
        dialog.btnOk->Click();
    });
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(previewWidth, 120);
    EXPECT_EQ(Fill().TransparentColor(), vcl::clTeal);
}

TEST_F(ImageDataEditor, OpensOnTheRememberedTabUnlessThePictureDisablesIt)
{
    EditImage([](TfrmImageDataEditor& dialog) {
        EXPECT_EQ(dialog.TabbedPanel1->TabIndex(), 0);
        dialog.ChoosePage(TfrmImageDataEditor::pgEffect);
        dialog.btnCancel->Click();
    });
    EXPECT_EQ(ImageDataEditorMemory().Tab, TfrmImageDataEditor::pgEffect);
    EditImage([](TfrmImageDataEditor& dialog) {
        EXPECT_EQ(dialog.PageIndex(), TfrmImageDataEditor::pgEffect);
        dialog.btnOk->Click();
    });

    // The focus filter cannot take a PNG: "画質調整" is disabled and the dialog opens on 0.
    TColorSpec png;
    png.SetKind(TColorSpecKind::cskBitmap);
    vcl::TPNGImage image;
    image.Assign(Filled(30, 30, vcl::clRed).get());
    TPictureEx picture;
    picture.SetGraphic(&image);
    png.ImageData()->SetPicture(&picture);
    Page->SetColorSpec(&png);
    EditImage([](TfrmImageDataEditor& dialog) {
        EXPECT_FALSE(dialog.TabbedPanel1->GetTabEnabled(TfrmImageDataEditor::pgEffect));
        EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmImageDataEditor::pgClip));
        EXPECT_EQ(dialog.PageIndex(), TfrmImageDataEditor::pgImage);
        dialog.btnCancel->Click();
    });
}

} // namespace
