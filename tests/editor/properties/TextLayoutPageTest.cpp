#include "PropertyFixture.h"

#include "editor/properties/FShadowSample.h"
#include "editor/properties/FTransformProperty.h"
#include "editor/properties/UCDDFile.h"

#include "editor/properties/FocusFrame.h"

#include "controls/UImagePanel.h"
#include "controls/USpinEdit.h"
#include "document/objects/ULOText.h"
#include "foundation/UDocFile.h"
#include "imaging/UCoonsDistortion.h"
#include "platform/core/FileStream.h"
#include "platform/core/NativePath.h"
#include "platform/graphics/Font.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"
#include "platform/ui/TrackBar.h"

#include <QCoreApplication>
#include <QFile>

namespace {

QString ShippedPatterns()
{
    return vcl::FromNativePath(QCoreApplication::applicationDirPath() + QStringLiteral("/labeldesigner.cdd"));
}

class TextLayoutPage : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        UsePatterns(ShippedPatterns());
    }
    void UsePatterns(const QString& file)
    {
        Frame->Macro()->SetValues(QStringLiteral("CoonsDistortionData"), file);
    }
    std::unique_ptr<TfrmTransformProperty> NewPage()
    {
        auto page = std::make_unique<TfrmTransformProperty>(nullptr);
        page->AfterConstruction();
        return page;
    }
    static std::unique_ptr<TCoonsDistortion> ShippedPattern(int index)
    {
        TCDDFile file(nullptr);
        file.Open(ShippedPatterns());
        auto pattern = std::make_unique<TCoonsDistortion>();
        file.ReadPattern(*pattern, index);
        return pattern;
    }

    TLOText Text{nullptr};
};

TEST_F(TextLayoutPage, SpacingsSelectTheirPresetOrTheDetail)
{
    struct {
        int Char, Line;
        int CharItem, LineItem;
        QString CharSpin;
    } const cases[] = {{-2, -10, 1, 1, QString()}, {-10, 20, 5, 4, QStringLiteral("-1.0")}, {0, 7, 2, 5, QString()}};
    auto page = NewPage();
    for (const auto& c : cases) {
        Text.SetCharSpacing(c.Char);
        Text.SetLineSpacing(c.Line);
        page->LoadText(&Text);
        EXPECT_EQ(page->cmbCharSpace->ItemIndex(), c.CharItem) << c.Char;
        EXPECT_EQ(page->cmbLineSpace->ItemIndex(), c.LineItem) << c.Line;
        EXPECT_EQ(page->spnCharSpace->isEnabled(), c.CharItem == 5);
        if (!c.CharSpin.isEmpty()) {
            EXPECT_EQ(page->spnCharSpace->Text(), c.CharSpin);
        }
    }
    page->cmbCharSpace->SetItemIndex(0);
    page->cmbCharSpace->OnChange(page->cmbCharSpace);
    EXPECT_EQ(Text.CharSpacing(), -4);
}

TEST_F(TextLayoutPage, TypedFontSizesAreNumbersFrom1To1000)
{
    auto page = NewPage();
    page->LoadText(&Text);
    struct {
        QString Typed;
        int Size;
    } const cases[] = {{QStringLiteral("36"), 36}, {QStringLiteral("abc"), 10}, {QStringLiteral("5000"), 1000},
                       {QStringLiteral("0"), 1}};
    for (const auto& c : cases) {
        page->cmbFontSize->SetText(c.Typed);
        page->cmbFontSize->OnChange(page->cmbFontSize);
        EXPECT_EQ(Text.Font()->Size(), c.Size) << c.Typed.toStdString();
    }
}

TEST_F(TextLayoutPage, DistortionOnNeedsAPatternAndOffClearsIt)
{
    auto page = NewPage();
    ASSERT_GT(page->CDDFile->GetCount(), 3);
    Text.SetCoonsDistortion(ShippedPattern(3).get());
    page->LoadText(&Text);
    EXPECT_EQ(page->PatternIndex(), 3);
    EXPECT_TRUE(page->rbTransformOn->Checked());
    EXPECT_FALSE(page->cmbFontSize->isEnabled());
    EXPECT_FALSE(page->btnUnderline->isEnabled());
    EXPECT_FALSE(page->btnAligns[0]->isEnabled());
    page->rbTransformOff->SetChecked(true);
    EXPECT_TRUE(Text.CoonsDistortion()->IsEmpty());
    EXPECT_TRUE(page->cmbFontSize->isEnabled());
    EXPECT_TRUE(page->IsComplete());

    TLOText plain(nullptr);
    page->LoadText(&plain);
    page->rbTransformOn->SetChecked(true);
    EXPECT_FALSE(page->IsComplete());
    page->UsePattern(2);
    EXPECT_TRUE(page->IsComplete());
    EXPECT_TRUE(plain.CoonsDistortion()->IsSameID(*ShippedPattern(2)));
}

TEST_F(TextLayoutPage, ADistortionOfNoShippedPatternIsKept)
{
    const auto foreign = ShippedPattern(1);
    foreign->SetID(vcl::Guid("{0D9A3A10-5C4B-4E0F-A1B2-C3D4E5F60718}"));
    Text.SetCoonsDistortion(foreign.get());
    auto page = NewPage();
    page->LoadText(&Text);
    EXPECT_TRUE(page->rbTransformOn->Checked());
    EXPECT_EQ(page->PatternIndex(), -1);
    EXPECT_TRUE(page->IsComplete());
    EXPECT_TRUE(Text.CoonsDistortion()->IsSameID(*foreign));
    EXPECT_FALSE(Text.CoonsDistortion()->IsEmpty());
}

TEST_F(TextLayoutPage, AMissingOrDamagedPatternFileLeavesThePageWithoutPatterns)
{
    const QString damaged = vcl::FromNativePath(Folder.filePath(QStringLiteral("damaged.cdd")));
    QFile file(vcl::ToNativePath(damaged));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no compound file");
    file.close();
    for (const QString& patterns : {vcl::FromNativePath(Folder.filePath(QStringLiteral("missing.cdd"))), damaged}) {
        UsePatterns(patterns);
        auto page = NewPage();
        EXPECT_EQ(page->CDDFile->GetCount(), 0);
        page->LoadText(&Text);
        page->rbTransformOn->SetChecked(true);
        EXPECT_FALSE(page->IsComplete());
        ExpectMessage(QStringLiteral("変形パターンを読み込めませんでした"));
        page->UsePattern(0);
        EXPECT_EQ(page->PatternIndex(), -1);
    }
}

TEST_F(TextLayoutPage, IndexOfPassesOverAPatternThatCannotBeRead)
{
    const auto second = ShippedPattern(4);
    const QString patterns = vcl::FromNativePath(Folder.filePath(QStringLiteral("mixed.cdd")));
    {
        TFileStorage root(patterns, vcl::fmCreate);
        TDocStreamList names(root, QStringLiteral("CoonsDistortionData\\NameList"));
        names.OpenStream(names.AddNew(), vcl::fmCreate)->WriteBuffer("\x01\x02", 2);
        second->WriteData(*names.OpenStream(names.AddNew(), vcl::fmCreate));
    }
    TCDDFile file(nullptr);
    file.Open(patterns);
    EXPECT_EQ(file.GetCount(), 2);
    EXPECT_EQ(file.IndexOf(*second), 1);
    EXPECT_EQ(file.IndexOf(TCoonsDistortion()), -1);
}

TEST_F(TextLayoutPage, ThePickerScrollsToTheIndexAndChoosesOnlyPatternsOfTheFile)
{
    TfrmTransform picker(nullptr, 48);
    picker.AfterConstruction();
    picker.SetPatternIndex(40);
    EXPECT_EQ(picker.ScrollPosition(), 5);
    EXPECT_EQ(picker.SelectedIndex(), 40);
    // index 40 is column 0 of row 10, the last visible one (rows 5 to 10)
    EXPECT_TRUE(picker.shpFocus->isVisibleTo(&picker));
    EXPECT_EQ(picker.shpFocus->geometry().center(), picker.Panels[20]->geometry().center());

    TfrmTransform few(nullptr, 9);
    few.AfterConstruction();
    few.SetPatternIndex(-1);
    EXPECT_EQ(few.SelectedIndex(), 0);
    few.PanelClick(8);
    EXPECT_EQ(few.SelectedIndex(), 8);
    few.PanelClick(9);
    EXPECT_EQ(few.SelectedIndex(), 8);
}

using ShadowPage = PropertyFixture;

TEST_F(ShadowPage, LoadingDerivesButtonAndDistanceAndReportsThem)
{
    TfrmShadowSample page(nullptr);
    page.AfterConstruction();
    std::vector<std::array<int, 3>> reports;
    page.OnShadowChange = [&](int code, int x, int y) { reports.push_back({code, x, y}); };
    page.LoadShadow(3, 7, -7);
    EXPECT_TRUE(page.btnDirections[6]->Down());
    EXPECT_EQ(page.TrackBar1->Position(), 7);
    EXPECT_EQ(reports.back(), (std::array<int, 3>{3, 7, -7}));
    page.LoadShadow(9, 0, -12);
    EXPECT_TRUE(page.btnDirections[5]->Down());
    EXPECT_EQ(page.TrackBar1->Position(), 12);
    page.LoadShadow(9, 0, 0);
    EXPECT_TRUE(page.btnDirections[5]->Down());
    EXPECT_EQ(reports.back(), (std::array<int, 3>{2, 0, -12}));
    // distance 40 to the left: the sample's shadow is a quarter of it
    page.btnDirections[3]->SetDown(true);
    page.TrackBar1->SetPosition(40);
    EXPECT_EQ(reports.back(), (std::array<int, 3>{4, -40, 0}));
    EXPECT_EQ(page.SampleText->ShadowOffsetX(), -10);
    EXPECT_EQ(page.SampleText->ShadowOffsetY(), 0);
}

TEST_F(ShadowPage, OffsetsOfTheirOwnStayUntilTheUserChangesThem)
{
    TfrmShadowSample page(nullptr);
    page.AfterConstruction();
    struct {
        int X, Y;
    } const cases[] = {{5, -12}, {60, 60}, {-3, 41}};
    for (const auto& c : cases) {
        page.LoadShadow(9, c.X, c.Y);
        EXPECT_EQ(page.OffsetX(), c.X);
        EXPECT_EQ(page.OffsetY(), c.Y);
    }
    page.TrackBar1->SetPosition(10);
    EXPECT_EQ(page.Direction(), 6);
    EXPECT_EQ(page.OffsetX(), -10);
    EXPECT_EQ(page.OffsetY(), 10);
}

} // namespace
