#include "PropertyFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FGradationSelector.h"
#include "editor/properties/FGradePattern2001.h"
#include "editor/properties/GradationControls.h"

#include "materials/FImageBrowser.h"

#include "controls/FColorGrid.h"
#include "controls/UPaintPanel.h"
#include "controls/USpinEdit.h"
#include "controls/UStringHolder.h"
#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
#include "imaging/UImagePack.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/SpeedButton.h"

namespace {

class GradationSelector : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        Selector = new TfrmGradationSelector(nullptr);
        Selector->AfterConstruction();
        Selector->OnChange = [this](vcl::TObject* sender) {
            EXPECT_EQ(sender, Selector->ColorSpec());
            ++Changes;
        };
    }
    void TearDown() override
    {
        delete Selector;
        delete frmColorGrid;
        PropertyFixture::TearDown();
    }

    static std::unique_ptr<TColorSpec> Gradation(std::initializer_list<vcl::TColor> colors)
    {
        auto fill = std::make_unique<TColorSpec>();
        fill->SetKind(TColorSpecKind::cskGradation);
        fill->SetGradColNum(static_cast<int>(colors.size()));
        int i = 0;
        for (vcl::TColor color : colors)
            fill->SetGradColor(i++, color);
        return fill;
    }
    // Runs "色サンプル..." of Controls; the picker takes pattern Index, or is cancelled for -1.
    static void PickPattern(TGradationControls& controls, int index)
    {
        WhenModal([index](QWidget* modal) {
            auto* picker = dynamic_cast<TfrmGradePattern2001*>(modal);
            ASSERT_NE(picker, nullptr);
            if (index < 0) {
                picker->btnCancel->click();
                return;
            }
            picker->Browser->SetSelectedIndex(index);
            picker->actOK->Update();
            picker->btnOk->click();
        });
        controls.btnGradSample->OnClick(controls.btnGradSample);
    }

    TfrmGradationSelector* Selector = nullptr;
    int Changes = 0;
};

TEST_F(GradationSelector, ACounterClockwiseConeShowsClockwiseWithTheColoursReversed)
{
    const auto fill = Gradation({vcl::clRed, vcl::clBlue});
    fill->SetGradKind(rgGradationKind::rgkConeCounterClockwise);
    Selector->SetColorSpec(fill.get());
    const TColorSpec* spec = Selector->ColorSpec();
    EXPECT_EQ(spec->GradKind(), rgGradationKind::rgkConeClockwise);
    EXPECT_EQ(spec->GradColor(0), vcl::clBlue);
    EXPECT_EQ(spec->GradColor(1), vcl::clRed);
    EXPECT_EQ(spec->Kind(), TColorSpecKind::cskGradation);
    EXPECT_EQ(Selector->Gradation->WorkingColors()[0], vcl::clBlue);
    // the kind picture clicked sets the kind; the fill's kind stays
    Selector->Gradation->pnlKinds[1]->OnClick(Selector->Gradation->pnlKinds[1]);
    EXPECT_EQ(spec->GradKind(), rgGradationKind::rgkBoxToRim);
    EXPECT_EQ(spec->Kind(), TColorSpecKind::cskGradation);
    EXPECT_GT(Changes, 0);
}

TEST_F(GradationSelector, MoreThanSevenColoursStayUntilTheUserChangesTheCount)
{
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    fill.SetGradColNum(9);
    for (int i = 0; i < 9; ++i)
        fill.SetGradColor(i, vcl::TColor(0x010101 * (i + 1)));
    Selector->SetColorSpec(&fill);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 9);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(8), vcl::TColor(0x090909));
    EXPECT_EQ(Selector->Gradation->WorkingColors()[6], vcl::TColor(0x070707));
    for (vcl::TSpeedButton* button : Selector->Gradation->btnColors)
        EXPECT_TRUE(button->isVisibleTo(Selector));
    // a colour changed writes the seven slots and keeps the rest
    CreateColorGrid();
    Selector->Gradation->btnColors[0]->OnClick(Selector->Gradation->btnColors[0]);
    frmColorGrid->SetColor(vcl::clRed);
    frmColorGrid->OnSelect(frmColorGrid);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(0), vcl::clRed);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 9);
    // the count changed cuts
    Selector->Gradation->seColNum->SetValue(5);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 5);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(4), vcl::TColor(0x050505));
}

TEST_F(GradationSelector, PatternsSetTheColoursAndTheWorkingSlotsKeepTheRest)
{
    const auto fill = Gradation({vcl::clRed, vcl::clBlue});
    Selector->SetColorSpec(fill.get());
    TGradationControls& controls = *Selector->Gradation;
    PickPattern(controls, 17);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 7);
    EXPECT_EQ(controls.seColNum->Value(), 7);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(1), vcl::TColor(0x0000FF));
    EXPECT_EQ(Selector->ColorSpec()->GradColor(3), vcl::TColor(0x8080FF));
    PickPattern(controls, 2);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 2);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(0), vcl::TColor(0x4F2F4F));
    EXPECT_EQ(Selector->ColorSpec()->GradColor(1), vcl::TColor(0x007CFF));
    controls.seColNum->SetValue(3);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(2), vcl::TColor(0xFFFFFF)); // pattern 17's third
    // Cancel leaves the fill as it was
    PickPattern(controls, -1);
    EXPECT_EQ(Selector->ColorSpec()->GradColNum(), 3);
    EXPECT_EQ(Selector->ColorSpec()->GradColor(0), vcl::TColor(0x4F2F4F));
}

TEST_F(GradationSelector, TheSelectorsHandlersLeaveTheGridWithIt)
{
    CreateColorGrid();
    const auto fill = Gradation({vcl::clRed, vcl::clBlue});
    Selector->SetColorSpec(fill.get());
    Selector->Gradation->btnColors[1]->OnClick(Selector->Gradation->btnColors[1]);
    EXPECT_TRUE(Selector->Gradation->btnColors[1]->Down());
    // placed by the button's screen point (4, height + 4)
    const QPoint expected = Selector->Gradation->btnColors[1]->mapToGlobal(QPoint(4, 32));
    EXPECT_EQ(frmColorGrid->pos(), expected);
    frmColorGrid->OnCancel(frmColorGrid);
    EXPECT_FALSE(Selector->Gradation->btnColors[1]->Down());
    delete Selector;
    Selector = nullptr;
    EXPECT_FALSE(bool(frmColorGrid->OnSelect));
    EXPECT_FALSE(bool(frmColorGrid->OnCancel));
}

class GradePatternPicker : public PropertyFixture {};

TEST_F(GradePatternPicker, OkWaitsForASelectionAndSizesKeepIt)
{
    TfrmGradePattern2001 picker(nullptr);
    picker.AfterConstruction();
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    picker.SetColorSpec(&fill);
    EXPECT_EQ(picker.Patterns->Text()->Count(), 84);
    EXPECT_EQ(picker.rgSize->ItemIndex(), 1);
    EXPECT_EQ(picker.Browser->GetThumbnailSize(), 100);
    picker.show();
    picker.actOK->Update();
    EXPECT_FALSE(picker.btnOk->isEnabled());
    EXPECT_EQ(picker.ImagePack->GetCount(), 84);
    picker.Browser->SetSelectedIndex(83);
    picker.actOK->Update();
    EXPECT_TRUE(picker.btnOk->isEnabled());
    picker.rgSize->SetItemIndex(3);
    EXPECT_EQ(picker.Browser->GetThumbnailSize(), 200);
    picker.actDoubleClick->Execute();
    EXPECT_EQ(picker.ModalResult(), vcl::mrOk);
    ASSERT_EQ(picker.PatternCount(), 3);
    EXPECT_EQ(picker.PatternColors()[1], vcl::TColor(0xDCDCDC));
}

TEST_F(GradePatternPicker, TheColourPageOffersThePatterns)
{
    TfrmColorSpec page(nullptr);
    page.AfterConstruction();
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    page.SetColorSpec(&fill);
    EXPECT_TRUE(page.Gradation->btnGradSample->isVisibleTo(&page));
    WhenModal([](QWidget* modal) {
        auto* picker = dynamic_cast<TfrmGradePattern2001*>(modal);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->windowTitle(), QStringLiteral("グラデーションのカラーパターン"));
        picker->Browser->SetSelectedIndex(42);
        picker->actOK->Update();
        picker->btnOk->click();
    });
    page.Gradation->btnGradSample->OnClick(page.Gradation->btnGradSample);
    const TColorSpec* result = page.GetColorSpec();
    ASSERT_EQ(result->GradColNum(), 2);
    EXPECT_EQ(result->GradColor(0), vcl::TColor(0x0000FF));
    EXPECT_EQ(result->GradColor(1), vcl::TColor(0xFFFFFF));
}

} // namespace
