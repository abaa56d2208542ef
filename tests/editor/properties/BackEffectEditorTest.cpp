#include "PicturePageFixture.h"

#include "editor/properties/FBackEffectEditor.h"
#include "editor/properties/FEffectStyleBrowser.h"

#include "materials/FImageBrowser.h"

#include "controls/FColorGrid.h"
#include "controls/USpinEdit.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UImagePack.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

namespace {

const QString EffectFile = QStringLiteral("[S1]\nTitle=標準\n[S2]\nTitle=明るく\nBrightness=30\nContrast=10\n"
                                          "[S3]\nTitle=白黒\nColor=$FFFFFF\n[S4]\nTitle=ソフト\nFocus=5\n");

class BackEffectEditor : public PicturePageFixture {
protected:
    void SetUp() override
    {
        PicturePageFixture::SetUp();
        BackEffectEditorValues() = TBackEffectEditorValues();
        Data.SetPicture(BitmapPicture(40, 30, vcl::clRed).get());
    }
    void TearDown() override
    {
        delete Page;
        PicturePageFixture::TearDown();
    }
    void MakePage()
    {
        Page = new TfrmBackEffectEditor(nullptr);
        Page->AfterConstruction();
        PagePanel->EmbedForm(Page);
    }
    void ChooseMode(int mode)
    {
        Page->rgMode->SetItemIndex(mode);
    }

    TImageData Data;
    TfrmBackEffectEditor* Page = nullptr;
};

TEST_F(BackEffectEditor, FocusChoicesReadAndWriteTheirBlurCounts)
{
    struct {
        int BlurCount, Index;
    } const reads[] = {{12, 0}, {6, 0}, {5, 1}, {2, 1}, {1, 2}, {0, 3}, {-1, 4}, {-2, 5}, {-3, 5}, {-4, 6}, {-9, 6}};
    for (const auto& r : reads)
        EXPECT_EQ(TfrmBackEffectEditor::FocusIndexOf(r.BlurCount), r.Index) << r.BlurCount;
    const int writes[] = {10, 5, 1, 0, -1, -3, -6};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(TfrmBackEffectEditor::BlurCountOf(i), writes[i]) << i;
}

TEST_F(BackEffectEditor, LoadingTheDetailsWritesNothingBack)
{
    struct {
        int BlurCount, Brightness, Contrast, Focus;
    } const cases[] = {{-2, 0, 300, 5}, {4, -101, 0, 1}, {2, 150, -120, 1}};
    MakePage();
    ChooseMode(1);
    for (const auto& c : cases) {
        Data.BlurFilter()->SetBlurCount(c.BlurCount);
        Data.LightFilter()->SetBrightness(c.Brightness);
        Data.LightFilter()->SetContrast(c.Contrast);
        Page->SetImageData(&Data);
        EXPECT_EQ(Page->rgFocus->ItemIndex(), c.Focus);
        EXPECT_EQ(Page->tbBrightness->Position(), std::clamp(c.Brightness, -100, 100));
        EXPECT_EQ(Data.BlurFilter()->BlurCount(), c.BlurCount);
        EXPECT_EQ(Data.LightFilter()->Brightness(), c.Brightness);
        EXPECT_EQ(Data.LightFilter()->Contrast(), c.Contrast);
    }
    // the user's choices write: "シャープ中" stores -3, the spin edit the brightness
    Page->rgFocus->SetItemIndex(5);
    EXPECT_EQ(Data.BlurFilter()->BlurCount(), -3);
    Page->seBrightness->SetValue(40);
    EXPECT_EQ(Data.LightFilter()->Brightness(), 40);
    EXPECT_EQ(Page->tbBrightness->Position(), 40);
    Page->tbContrast->SetPosition(-20);
    EXPECT_EQ(Data.LightFilter()->Contrast(), -20);
}

TEST_F(BackEffectEditor, TintsReadBackAsTheirChoices)
{
    MakePage();
    ChooseMode(1);
    Page->SetImageData(&Data);
    struct {
        vcl::TColor RefColor;
        int Choice;
    } const cases[] = {{vcl::clNone, 0}, {0xFFFFFF, 1}, {0x6680A0, 2}, {0x336699, 3}};
    for (const auto& c : cases) {
        Data.MonotoneFilter()->SetRefColor(c.RefColor);
        EXPECT_EQ(Page->rgMono->ItemIndex(), c.Choice) << c.RefColor;
        EXPECT_EQ(Page->btnColor->isEnabled(), c.Choice == 3);
    }
    EXPECT_EQ(Page->CustomColor(), vcl::TColor(0x336699));
    // "指定色" with white chosen in the grid stays "指定色"
    Page->btnColor->OnClick(Page->btnColor);
    ASSERT_NE(Page->ColorGrid, nullptr);
    EXPECT_TRUE(Page->btnColor->Down());
    EXPECT_EQ(Page->ColorGrid->pos(), Page->btnColor->mapToGlobal(QPoint(0, Page->btnColor->height())));
    Page->ColorGrid->SetColor(vcl::clWhite);
    Page->ColorGrid->OnSelect(Page->ColorGrid);
    EXPECT_FALSE(Page->btnColor->Down());
    EXPECT_EQ(Data.MonotoneFilter()->RefColor(), vcl::clWhite);
    EXPECT_EQ(Page->rgMono->ItemIndex(), 3);
    EXPECT_EQ(Page->CustomColor(), vcl::clWhite);
    Page->rgMono->SetItemIndex(2);
    EXPECT_EQ(Data.MonotoneFilter()->RefColor(), vcl::TColor(0x6680A0));
}

TEST_F(BackEffectEditor, WithoutStylesTheListWarnsAndTheDetailsStillWork)
{
    MakePage();
    Page->SetImageData(&Data);
    EXPECT_TRUE(Page->StyleBrowser->pnlWarning->isVisibleTo(Page));
    EXPECT_TRUE(Page->StyleBrowser->lblWarning->Caption().startsWith(QStringLiteral("画質調整情報が見つかりません。")));
    EXPECT_FALSE(Page->StyleBrowser->lblWarning->Caption().contains(QStringLiteral("$(")));
    ChooseMode(1);
    EXPECT_TRUE(Page->pnlDetail->isVisibleTo(Page));
    EXPECT_FALSE(Page->pnlList->isVisibleTo(Page));
    Page->seContrast->SetValue(25);
    EXPECT_EQ(Data.LightFilter()->Contrast(), 25);
    // the mode is kept for the run
    delete Page;
    Page = nullptr;
    EXPECT_EQ(BackEffectEditorValues().InputMode, 1);
    MakePage();
    EXPECT_EQ(Page->rgMode->ItemIndex(), 1);
}

TEST_F(BackEffectEditor, StylesMatchTheFiltersAndAClickAppliesOne)
{
    MakeTextFile(QStringLiteral("Effect.dat"), EffectFile);
    Data.LightFilter()->SetBrightness(30);
    Data.LightFilter()->SetContrast(10);
    MakePage();
    TfrmEffectStyleBrowser& browser = *Page->StyleBrowser;
    ASSERT_EQ(browser.Styles().size(), 4u);
    EXPECT_EQ(browser.Styles()[2].Color, vcl::TColor(0xFFFFFF));
    EXPECT_EQ(browser.Styles()[1].Title, QStringLiteral("明るく"));
    EXPECT_EQ(browser.Styles()[0].Color, vcl::clNone);
    Page->SetImageData(&Data);
    EXPECT_FALSE(browser.pnlWarning->isVisibleTo(Page));
    EXPECT_EQ(browser.Browser->ListView1->Items()->Count(), 4);
    EXPECT_EQ(browser.Browser->ListView1->Items()->Item(3)->Caption(), QStringLiteral("ソフト"));
    EXPECT_EQ(browser.Browser->GetSelectedIndex(), 1);
    // filters that match no style keep the selection
    Data.BlurFilter()->SetBlurCount(-2);
    EXPECT_EQ(browser.Browser->GetSelectedIndex(), 1);
    // a click applies the selected style, all of it
    browser.Browser->SetSelectedIndex(2);
    Page->actStyleClick->Execute();
    EXPECT_EQ(Data.BlurFilter()->BlurCount(), 0);
    EXPECT_EQ(Data.LightFilter()->Brightness(), 0);
    EXPECT_EQ(Data.MonotoneFilter()->RefColor(), vcl::TColor(0xFFFFFF));
    EXPECT_EQ(browser.Browser->GetSelectedIndex(), 2);
    // no selection: the neutral style
    browser.Browser->SetSelectedIndex(-1);
    Page->actStyleClick->Execute();
    EXPECT_EQ(Data.MonotoneFilter()->RefColor(), vcl::clNone);
}

TEST_F(BackEffectEditor, TheSampleIsAReducedCopyAndThumbnailsShowEachStyle)
{
    MakeTextFile(QStringLiteral("Effect.dat"), EffectFile);
    Data.SetPicture(JPEGPicture(800, 400).get());
    MakePage();
    Page->SetImageData(&Data);
    TfrmEffectStyleBrowser& browser = *Page->StyleBrowser;
    browser.Browser->SetThreaded(false);
    TPictureEx thumbnail;
    browser.ImagePack->GetImage(thumbnail, 2);
    ASSERT_EQ(thumbnail.Width(), 200);
    EXPECT_EQ(thumbnail.Height(), 100);
    vcl::TBitmap pixels;
    pixels.Assign(thumbnail.Graphic());
    const vcl::TColor grey = PixelOf(pixels, 20, 50);
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF); // 白黒: red became grey
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
    browser.ImagePack->GetImage(thumbnail, 0);
    pixels.Assign(thumbnail.Graphic());
    EXPECT_GT(PixelOf(pixels, 20, 50) & 0xFF, 200); // 標準: still red
    // the host's picture is left at its size
    EXPECT_EQ(Data.Picture()->Width(), 800);
}

} // namespace
