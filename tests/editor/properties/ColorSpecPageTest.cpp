#include "PropertyFixture.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/GradationControls.h"
#include "editor/properties/UColorSpecHistory.h"

#include "controls/FColorGrid.h"
#include "controls/UColorGrid.h"
#include "controls/USpinEdit.h"
#include "foundation/UDocFile.h"
#include "imaging/UColorFill.h"
#include "imaging/UGradationColors.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "imaging/URectGrad.h"
#include "platform/core/FileStream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QFile>

namespace {

class ColorSpecPage : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        Page = new TfrmColorSpec(nullptr);
        Page->AfterConstruction();
    }
    void TearDown() override
    {
        delete Page;
        delete frmColorGrid;
        PropertyFixture::TearDown();
    }

    static std::unique_ptr<TColorSpec> PictureFill()
    {
        vcl::TBitmap bitmap;
        bitmap.SetSize(8, 8);
        TPictureEx picture;
        picture.SetGraphic(&bitmap);
        auto fill = std::make_unique<TColorSpec>();
        fill->ImageData()->SetPicture(&picture);
        fill->SetKind(TColorSpecKind::cskBitmap);
        return fill;
    }

    TfrmColorSpec* Page = nullptr;
};

TEST_F(ColorSpecPage, AKindTowardsTheCentreShowsAsItsPartnerWithTheColoursReversed)
{
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    fill.SetGradKind(rgGradationKind::rgkCircleToCenter);
    fill.SetGradColor(0, vcl::clRed);
    fill.SetGradColor(1, vcl::clBlue);
    Page->SetColorSpec(&fill);
    EXPECT_TRUE(Page->rbGradation->Checked());
    EXPECT_EQ(Page->Notebook1->PageIndex(), 2);
    const TColorSpec* result = Page->GetColorSpec();
    EXPECT_EQ(result->GradKind(), rgGradationKind::rgkCircleToRim);
    EXPECT_EQ(result->GradColor(0), vcl::clBlue);
    EXPECT_EQ(result->GradColor(1), vcl::clRed);
    EXPECT_EQ(fill.GradKind(), rgGradationKind::rgkCircleToCenter); // the host's fill is untouched
}

TEST_F(ColorSpecPage, APictureTravelsOnlyWithThePictureKind)
{
    TColorSpec empty;
    empty.SetKind(TColorSpecKind::cskBitmap);
    Page->SetColorSpec(&empty);
    EXPECT_TRUE(Page->rbColor->Checked());

    Page->SetColorSpec(PictureFill().get());
    EXPECT_TRUE(Page->rbBitmap->Checked());
    Page->rbColor->SetChecked(true);
    Page->rbBitmap->SetChecked(true);
    EXPECT_FALSE(Page->GetColorSpec()->ImageData()->IsEmpty());
    Page->rbColor->SetChecked(true);
    EXPECT_TRUE(Page->GetColorSpec()->ImageData()->IsEmpty());
    EXPECT_EQ(Page->GetColorSpec()->Kind(), TColorSpecKind::cskSolid);
}

TEST_F(ColorSpecPage, RaisingTheColourCountBringsBackTheSlotsColours)
{
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    Page->SetColorSpec(&fill);
    Page->Gradation->seColNum->SetValue(4);
    EXPECT_EQ(Page->GetColorSpec()->GradColor(2), vcl::TColor(0x0000FF));
    EXPECT_EQ(Page->GetColorSpec()->GradColor(3), vcl::TColor(0x00FFFF));
    EXPECT_TRUE(Page->Gradation->btnColors[3]->isVisibleTo(Page));
    EXPECT_FALSE(Page->Gradation->btnColors[4]->isVisibleTo(Page));
    // a slot changed while in use keeps its colour across lowering and raising
    Page->GetColorSpec()->SetGradColor(3, vcl::clGreen);
    Page->Gradation->btnReverse->OnClick(Page->Gradation->btnReverse);
    Page->Gradation->btnReverse->OnClick(Page->Gradation->btnReverse);
    Page->Gradation->seColNum->SetValue(2);
    Page->Gradation->seColNum->SetValue(4);
    EXPECT_EQ(Page->GetColorSpec()->GradColor(3), vcl::clGreen);
    // a fresh load starts from the default row again
    Page->SetColorSpec(&fill);
    Page->Gradation->seColNum->SetValue(4);
    EXPECT_EQ(Page->GetColorSpec()->GradColor(3), vcl::TColor(0x00FFFF));
}

TEST_F(ColorSpecPage, AColourGlyphLiesOnBlackOrOnWhiteForBlack)
{
    struct {
        vcl::TColor Color, Background;
    } const cases[] = {{vcl::clBlack, vcl::clWhite}, {vcl::clRed, vcl::clBlack}, {vcl::clWhite, vcl::clBlack}};
    vcl::TSpeedButton* button = Page->Gradation->btnColors[0];
    for (const auto& c : cases) {
        TfrmColorSpec::MakeColorGlyph(*button, c.Color);
        vcl::TBitmap* glyph = button->Glyph();
        ASSERT_EQ(glyph->Width(), 28 * 8 / 10);
        EXPECT_EQ(glyph->Canvas()->Pixels(0, 0), c.Background);
        EXPECT_EQ(glyph->Canvas()->Pixels(1, 1), vcl::TColor(0x808080));
        EXPECT_EQ(glyph->Canvas()->Pixels(5, 5), c.Color);
    }
}

TEST_F(ColorSpecPage, SolidOnlyHidesTheKindsAndAnswersTheGridsColour)
{
    TColorSpec fill;
    fill.SetColor(vcl::clTeal);
    Page->SetColorSpec(&fill);
    Page->SetSolidOnly(true);
    EXPECT_FALSE(Page->pnlKind->isVisibleTo(Page));
    EXPECT_EQ(Page->GetSolidColor(), vcl::clTeal);
    EXPECT_EQ(Page->pnlColor->Color(), vcl::clTeal);
}

TEST_F(ColorSpecPage, TheHistoryRecordsReadBacksWhileOnAndItsMenuShowsTheEntries)
{
    TColorSpec fill;
    fill.SetColor(vcl::clRed);
    Page->SetColorSpec(&fill);
    Page->GetColorSpec();
    fill.SetColor(vcl::clBlue);
    Page->SetColorSpec(&fill);
    Page->GetColorSpec();
    Page->RebuildHistoryMenu();
    vcl::TMenuItem* items = Page->pmHistory->Items();
    ASSERT_EQ(items->Count(), 4); // two entries, "-", "設定"
    EXPECT_TRUE(bool(items->Items(0)->OnDrawItem));
    EXPECT_EQ(items->Items(3)->Caption(), QStringLiteral("設定"));
    // choosing the older entry loads it
    items->Items(1)->Click();
    EXPECT_EQ(Page->GetSolidColor(), vcl::clRed);

    // off: nothing recorded, only the settings in the menu
    Page->pmHistory->Items()->Items(3)->Items(1)->Click(); // 履歴を使用しない
    EXPECT_FALSE(ReadSettingBool(QStringLiteral("UseColorSpecHistory"), true));
    fill.SetColor(vcl::clYellow);
    Page->SetColorSpec(&fill);
    Page->GetColorSpec();
    EXPECT_EQ(Page->History->GetCount(), 2);
    items = Page->pmHistory->Items();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_TRUE(items->Items(1)->Items(0)->Enabled());
    EXPECT_FALSE(items->Items(1)->Items(1)->Enabled());
    // clearing deletes the file
    items->Items(1)->Items(3)->Click();
    EXPECT_FALSE(Page->History->FileExists());
    EXPECT_FALSE(Page->pmHistory->Items()->Items(1)->Items(3)->Enabled());
}

TEST_F(ColorSpecPage, HistoryFailuresNeverFailThePage)
{
    TColorSpec fill;
    fill.SetColor(vcl::clRed);
    Page->SetColorSpec(&fill);
    Page->GetColorSpec();
    Page->RebuildHistoryMenu();
    // entry 0 loses its fill: choosing it leaves the page as it was
    {
        TFileStorage storage(HistoryFile(), vcl::fmOpenReadWrite | vcl::fmShareExclusive);
        TDocStreamList list(storage, QStringLiteral("ColorSpec\\NameList"));
        ASSERT_TRUE(storage.DeleteElement(QStringLiteral("ColorSpec\\") + list.Strings(0)));
    }
    fill.SetColor(vcl::clBlue);
    Page->SetColorSpec(&fill);
    Page->pmHistory->Items()->Items(0)->Click();
    EXPECT_EQ(Page->GetSolidColor(), vcl::clBlue);
    // a file that is no history: the read-back still succeeds
    QFile damaged(vcl::ToNativePath(HistoryFile()));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write("damaged");
    damaged.close();
    EXPECT_EQ(Page->GetColorSpec()->Color(), vcl::clBlue);
    EXPECT_TRUE(QFile::exists(vcl::ToNativePath(HistoryFile()) + QStringLiteral(".damaged")));
}

TEST_F(ColorSpecPage, AFreedPageLeavesNoHandlersInTheSharedGrid)
{
    CreateColorGrid();
    TColorSpec fill;
    fill.SetKind(TColorSpecKind::cskGradation);
    auto* other = new TfrmColorSpec(nullptr);
    other->AfterConstruction();
    other->SetColorSpec(&fill);
    Page->SetColorSpec(&fill);
    Page->Gradation->btnColors[1]->OnClick(Page->Gradation->btnColors[1]);
    EXPECT_TRUE(Page->Gradation->btnColors[1]->Down());
    frmColorGrid->SetColor(vcl::clRed);
    frmColorGrid->OnSelect(frmColorGrid);
    EXPECT_EQ(Page->GetColorSpec()->GradColor(1), vcl::clRed);
    EXPECT_FALSE(Page->Gradation->btnColors[1]->Down());
    // the other page, never the grid's user, goes: the handlers stay Page's
    delete other;
    EXPECT_TRUE(bool(frmColorGrid->OnSelect));
    delete Page;
    Page = nullptr;
    EXPECT_FALSE(bool(frmColorGrid->OnSelect));
    EXPECT_FALSE(bool(frmColorGrid->OnCancel));
}

} // namespace
