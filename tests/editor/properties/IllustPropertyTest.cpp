// The image property dialog and the image designer: loading plain, wizard and arranged
// images, the size that follows the picture, the wizard flag, the page memory and the undo
// step.

#include "MaterialPropertyFixture.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FClipEditor.h"
#include "editor/properties/FIllust2.h"
#include "editor/properties/FIllustProperty.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/FPreviewImageObject.h"
#include "editor/properties/FTransparentEditor.h"
#include "editor/properties/LoadedSpinEdit.h"
#include "editor/properties/PropertyDialogServices.h"

#include "support/TestBitmaps.h"

#include "controls/UTabPanel.h"
#include "document/arranged/ULOArrangedImage.h"
#include "document/objects/ULOImage.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "platform/pictures/PNGImage.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/SpeedButton.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {

class IllustProperty : public MaterialPropertyFixture {
protected:
    void SetUp() override
    {
        MaterialPropertyFixture::SetUp();
        IllustPropertyMemory() = {};
        RegisterImageEditor();
        // The picker's file tab.
        Frame->Macro()->SetValues(QStringLiteral("ImageFileExtentions"), QStringLiteral(".bmp;.png;.jpg"));
        Frame->Macro()->SetValues(QStringLiteral("UserImageHistory"),
                                  QStringLiteral("Software\\IllustPropertyTest\\UserImageHistory"));
    }
    void TearDown() override
    {
        PropertyDialogServices().AdvancedMode = nullptr;
        IllustPropertyMemory() = {};
        MaterialPropertyFixture::TearDown();
    }
    static std::unique_ptr<TPictureEx> Picture(int width, int height, vcl::TColor color = vcl::clTeal)
    {
        auto picture = std::make_unique<TPictureEx>();
        picture->SetGraphic(Filled(width, height, color).get());
        return picture;
    }
    template <class TImage = TLOWizardImage>
    TImage* AddImage(const vcl::TRect& rect, int width = 400, int height = 200)
    {
        auto* image = new TImage(Site);
        image->ImageData()->SetPicture(Picture(width, height).get());
        image->SetLogRect(rect);
        Site->AddObject(image);
        return image;
    }
    // The value shown in 0.1 mm.
    static int Typed(TLoadedSpinEdit* edit) { return qRound(edit->Text().toDouble() * 10); }
};

TEST_F(IllustProperty, ANewImageStartsWithThePickerAndIsNotMadeWhenItIsCancelled)
{
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->btnCancel->click();
    });
    DesignerList->CreateObject(Site, QStringLiteral("TLOImage"));
    Drain();
    EXPECT_TRUE(Site->DrawObjects().empty());
    EXPECT_EQ(ActionHistory->Count(), 0);

    // The clipboard's picture through the picker, then the dialog.
    QGuiApplication::clipboard()->clear();
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmIllust2*>(modal);
        ASSERT_NE(picker, nullptr);
        picker->ShowPage(TfrmIllust2::ipClipboard);
        QImage image(60, 30, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        QGuiApplication::clipboard()->setImage(image);
        Drain();
        picker->actOK->Execute();
        WhenModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmIllustProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->WorkingImageData()->Picture()->Width(), 60);
            // the picture's natural size, twice as wide as high
            EXPECT_NEAR(Typed(dialog->frmPosition->esWidth), 2 * Typed(dialog->frmPosition->esHeight), 2);
            dialog->btnOk->Click();
        });
    });
    DesignerList->CreateObject(Site, QStringLiteral("TLOImage"));
    Drain();
    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(Site->DrawObjects().size(), 1u);
    auto* image = dynamic_cast<TLOImage*>(Site->DrawObjects().front());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->ImageData()->Picture()->Width(), 60);
    EXPECT_NEAR(image->GetWidth(), 2 * image->GetHeight(), 2);
    EXPECT_EQ(image->ImageSource(), TImageSource::isFile);
}

TEST_F(IllustProperty, AnArrangedImageHasNoClipTabTransparencyOrFrameSelection)
{
    auto* arranged = AddImage<TLOArrangedImage>(vcl::TRect{0, 0, 300, 300}, 200, 200);
    auto* plain = AddImage(vcl::TRect{400, 0, 600, 100});
    struct Case {
        TLOImage* image;
        QString caption;
        bool arranged;
    };
    for (const Case& c : {Case{arranged, QStringLiteral("複数イメージの設定"), true},
                          Case{plain, QStringLiteral("イラストの設定"), false}}) {
        EXPECT_FALSE(EditWith<TfrmIllustProperty>(c.image, [&c](TfrmIllustProperty& dialog) {
            EXPECT_EQ(dialog.Caption(), c.caption);
            EXPECT_EQ(dialog.TabbedPanel1->GetTabEnabled(TfrmIllustProperty::pgClip), !c.arranged);
            EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmIllustProperty::pgEffect));
            EXPECT_EQ(dialog.frmTransparent->cbTransparent->isEnabled(), !c.arranged);
            EXPECT_EQ(dialog.frmClip->btnFrame->isVisibleTo(dialog.frmClip), !c.arranged);
            EXPECT_EQ(dialog.frmTransparent->SelectMode(),
                      c.arranged ? TfrmTransparentEditor::ModeArranged : TfrmTransparentEditor::ModeMultiSource);
            EXPECT_EQ(dialog.frmTransparent->SourceObject, c.arranged ? dialog.WorkingCopy() : nullptr);
            EXPECT_TRUE(dialog.frmTransparent->btnReselect->isVisibleTo(dialog.frmTransparent));
            dialog.btnCancel->Click();
        }));
    }
    EXPECT_EQ(arranged->BaseWidth(), 0); // the copy's base size is not written back
}

TEST_F(IllustProperty, AClipChangeResizesAtOnceAndOKWritesThatSize)
{
    // 400 x 200 pixels stretched to 300 x 300.
    auto* image = AddImage(vcl::TRect{100, 100, 400, 400});
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        EXPECT_EQ(Typed(dialog.frmPosition->esWidth), 300);
        EXPECT_EQ(Typed(dialog.frmPosition->esHeight), 300);
        TClipFilter clip;
        clip.Assign(dialog.WorkingImageData()->ClipFilter());
        clip.SetClipRect(vcl::TRect{0, 0, 100, 200});
        dialog.WorkingImageData()->SetClipFilter(&clip);
        // 100 x 200 pixels fitted into the 300 x 300 square
        EXPECT_EQ(Typed(dialog.frmPosition->esWidth), 150);
        EXPECT_EQ(Typed(dialog.frmPosition->esHeight), 300);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(image->LogRect(), (vcl::TRect{100, 100, 250, 400}));
    EXPECT_EQ(image->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{0, 0, 100, 200}));
    ASSERT_EQ(ActionHistory->Count(), 1);
    EXPECT_EQ(ActionHistory->GetUndoCaption(), QStringLiteral("設定変更"));
}

TEST_F(IllustProperty, ChangesThatKeepThePictureSizeKeepTheTypedSize)
{
    auto* image = AddImage(vcl::TRect{100, 100, 400, 400});
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        dialog.frmPosition->esWidth->SetText(QStringLiteral("50.0"));
        dialog.frmPosition->esHeight->SetText(QStringLiteral("20.0"));
        // A transparent colour and a brightness leave the pixel size alone.
        dialog.frmTransparent->cbTransparent->SetChecked(true);
        TLightFilter light;
        light.Assign(dialog.WorkingImageData()->LightFilter());
        light.SetBrightness(30);
        dialog.WorkingImageData()->SetLightFilter(&light);
        EXPECT_EQ(dialog.frmPosition->esWidth->Text(), QStringLiteral("50.0"));
        EXPECT_EQ(dialog.frmPosition->esHeight->Text(), QStringLiteral("20.0"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(image->LogRect(), (vcl::TRect{100, 100, 600, 300}));
    EXPECT_EQ(image->ImageData()->TransparentColor(), vcl::TColor(0xFFFFFF));
}

TEST_F(IllustProperty, TheWizardFlagIsOfferedOnlyInTheAdvancedMode)
{
    auto* image = AddImage(vcl::TRect{0, 0, 200, 100});
    image->SetwizInputEnable(true);
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        EXPECT_FALSE(dialog.cbWizard->isVisibleTo(&dialog));
        dialog.cbWizard->SetChecked(false);
        dialog.btnOk->Click();
    }));
    EXPECT_TRUE(image->GetwizInputEnable());

    PropertyDialogServices().AdvancedMode = [] { return true; };
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        EXPECT_TRUE(dialog.cbWizard->isVisibleTo(&dialog));
        EXPECT_TRUE(dialog.cbWizard->Checked());
        dialog.cbWizard->SetChecked(false);
        dialog.btnOk->Click();
    }));
    EXPECT_FALSE(image->GetwizInputEnable());
}

TEST_F(IllustProperty, ReopensOnTheLastPageAlsoAfterCancelAndWhenItsTabIsDisabled)
{
    auto* plain = AddImage(vcl::TRect{0, 0, 200, 100});
    auto* arranged = AddImage<TLOArrangedImage>(vcl::TRect{300, 0, 500, 200}, 200, 200);
    EXPECT_FALSE(EditWith<TfrmIllustProperty>(plain, [](TfrmIllustProperty& dialog) {
        EXPECT_EQ(dialog.PageIndex(), TfrmIllustProperty::pgIllust);
        dialog.TabbedPanel1->SetTabIndex(TfrmIllustProperty::pgClip);
        dialog.TabbedPanel1->OnChange(dialog.TabbedPanel1);
        dialog.btnCancel->Click();
    }));
    EXPECT_FALSE(EditWith<TfrmIllustProperty>(arranged, [](TfrmIllustProperty& dialog) {
        EXPECT_EQ(dialog.PageIndex(), TfrmIllustProperty::pgClip);
        EXPECT_FALSE(dialog.TabbedPanel1->GetTabEnabled(TfrmIllustProperty::pgClip));
        dialog.btnCancel->Click();
    }));
    EXPECT_EQ(IllustPropertyMemory().Page, TfrmIllustProperty::pgClip);
    EXPECT_EQ(ActionHistory->Count(), 0);
}

TEST_F(IllustProperty, APictureTheFocusFilterCannotTakeDisablesTheQualityTab)
{
    auto* image = AddImage(vcl::TRect{0, 0, 200, 100});
    vcl::TPNGImage png;
    png.Assign(Filled(40, 20, vcl::clRed).get());
    TPictureEx picture;
    picture.SetGraphic(&png);
    image->ImageData()->SetPicture(&picture);
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        EXPECT_FALSE(dialog.TabbedPanel1->GetTabEnabled(TfrmIllustProperty::pgEffect));
        EXPECT_TRUE(dialog.TabbedPanel1->GetTabEnabled(TfrmIllustProperty::pgClip));
        dialog.btnOk->Click();
    }));
}

TEST_F(IllustProperty, OKWithoutChangeAndCancelLeaveNoStepWhileThePreviewShowsThePicture)
{
    auto* image = AddImage(vcl::TRect{0, 0, 200, 100});
    image->SetAngle(30);
    EXPECT_FALSE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        EXPECT_EQ(dialog.frmPreview->PreviewObject()->Angle(), 0);
        EXPECT_EQ(dialog.frmPreview->PreviewObject()->ImageData()->Picture()->Width(), 400);
        dialog.btnCancel->Click();
    }));
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) { dialog.btnOk->Click(); }));
    EXPECT_EQ(ActionHistory->Count(), 0);
    EXPECT_EQ(image->Angle(), 30);
}

TEST_F(IllustProperty, AFaceWithAnImageSetThroughTheDialogIsSavedAndReopenedEqual)
{
    RegisterPaperClasses();
    RegisterLabelDataClasses();
    auto* image = AddImage(vcl::TRect{100, 100, 500, 300});
    EXPECT_TRUE(EditWith<TfrmIllustProperty>(image, [](TfrmIllustProperty& dialog) {
        dialog.WorkingImageData()->SetTransparentColor(vcl::clTeal);
        TClipFilter clip;
        clip.Assign(dialog.WorkingImageData()->ClipFilter());
        clip.SetClipRect(vcl::TRect{50, 0, 350, 200});
        dialog.WorkingImageData()->SetClipFilter(&clip);
        dialog.frmPosition->esLeft->SetText(QStringLiteral("20.0"));
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(image->LogRect().Left, 200);

    TDOList read = SavedAndReopened({image}, QStringLiteral("image.lbl"));
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(StreamOf(*read.begin()[0]), StreamOf(*image));
    auto* back = dynamic_cast<TLOImage*>(read.begin()[0]);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ImageData()->TransparentColor(), vcl::clTeal);
    EXPECT_EQ(back->ImageData()->ClipFilter()->ClipRect(), (vcl::TRect{50, 0, 350, 200}));
    read.FreeObjects();
}

} // namespace
