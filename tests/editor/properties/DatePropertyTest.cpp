#include "PropertyFixture.h"

#include "editor/properties/Exclndr.h"
#include "editor/properties/FDateProperty.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "document/objects/ULOField.h"
#include "platform/text/DateTime.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/RadioGroup.h"

namespace {

class DateProperty : public PropertyFixture {
protected:
    void SetUp() override
    {
        PropertyFixture::SetUp();
        RegisterDateEditor();
    }
    // 9 February 2024, 13:05:42.
    static vcl::TDateTime FixedDate()
    {
        return vcl::EncodeDate(2024, 2, 9) + vcl::EncodeTime(13, 5, 42, 0);
    }
    TLODate* AddDate(const QString& format)
    {
        auto* date = new TLODate(Site);
        date->SetDate(FixedDate());
        date->SetFormat(format);
        date->SetLogRect({10, 10, 400, 100});
        Site->AddObject(date);
        return date;
    }
    bool Edit(TDrawObject* obj, std::function<void(TfrmDateProperty&)> action)
    {
        WhenModal([action](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmDateProperty*>(modal);
            ASSERT_NE(dialog, nullptr);
            action(*dialog);
        });
        return DesignerList->EditObject(obj);
    }
};

TEST_F(DateProperty, TheListShowsEachFormatWithTheObjectsOwnDate)
{
    TLODate* date = AddDate(TfrmDateProperty::Formats()[8]);
    Edit(date, [](TfrmDateProperty& dialog) {
        ASSERT_EQ(dialog.lbFormat->Count(), 41);
        EXPECT_EQ(dialog.lbFormat->ItemIndex(), 8);
        // Friday 9 February 2024, 13:05, in the era 令和 since 2019.
        const char* const expected[] = {
            "2月9日",
            "令和6年2月",
            "令和6年2月9日",
            "令和6年2月9日(金)",
            "令和6年2月9日(金曜日)",
            "令和6年2月9日 13時5分",
            "令和6年2月9日(金) 13時5分",
            "2024年2月",
            "2024年2月9日",
            "2024年2月9日 13時5分",
            "2024年2月9日(金) 13時5分",
            "2024/2",
            "2024/2/9",
            "2024/2/9 金",
            "2024/2/9 金曜日",
            "2024/2/9 13:05",
            "2024/2/9 1:05 PM",
            "2024/2/9 金 13:05",
            "2024/2/9 金 1:05 PM",
            "24/2",
            "24/2/9",
            "24/2/9 金",
            "24/2/9 金曜日",
            "24/2/9 13:05",
            "24/2/9 1:05 PM",
            "24/2/9 金 13:05",
            "24/2/9 金 1:05 PM",
            "2024-02-09",
            "February 9,2024",
            "Feb 9,2024",
            "FEB.9,2024",
            "February, 2024",
            "Feb, 2024",
            "FEB, 2024",
            "February, 24",
            "Feb-24",
            "9 February, 24",
            "9 February '24",
            "9 Feb ' 24",
            "9 FEB.'24",
            "9/02/24",
        };
        for (int i = 0; i < 41; ++i)
            EXPECT_EQ(dialog.lbFormat->Items()->Strings(i), QString::fromUtf8(expected[i])) << i;
        EXPECT_EQ(dialog.ExCalendar->Year(), 2024);
        EXPECT_EQ(dialog.ExCalendar->Month(), 2);
        EXPECT_EQ(dialog.ExCalendar->Day(), 9);
        EXPECT_EQ(dialog.seHour->StoredValue(), 13);
        EXPECT_EQ(dialog.seMinute->StoredValue(), 5);
        dialog.btnCancel->Click();
    });
}

TEST_F(DateProperty, AnUntouchedOkKeepsTheSecondsAndAFormatTheListDoesNotHold)
{
    TLODate* date = AddDate(QStringLiteral("yyyy.mm.dd"));
    EXPECT_TRUE(Edit(date, [](TfrmDateProperty& dialog) {
        EXPECT_EQ(dialog.lbFormat->ItemIndex(), 0);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(date->Date(), FixedDate());
    EXPECT_EQ(date->Format(), QStringLiteral("yyyy.mm.dd"));
    EXPECT_EQ(ActionHistory->Count(), 0);

    // A format chosen, a minute typed: both are stored, the seconds go.
    EXPECT_TRUE(Edit(date, [](TfrmDateProperty& dialog) {
        dialog.lbFormat->SetItemIndex(12);
        dialog.lbFormat->OnClick(dialog.lbFormat);
        dialog.seMinute->SetText(QStringLiteral("30"));
        dialog.rgUpdate->SetItemIndex(3);
        dialog.btnOk->Click();
    }));
    EXPECT_EQ(date->Format(), TfrmDateProperty::Formats()[12]);
    EXPECT_EQ(date->Date(), vcl::EncodeDate(2024, 2, 9) + vcl::EncodeTime(13, 30, 0, 0));
    EXPECT_EQ(date->UpdateFlag(), TDateUpdateFlag::dufSave);
    EXPECT_EQ(ActionHistory->Count(), 1);
}

TEST_F(DateProperty, TheNextMonthOfTheThirtyFirstIsTheLastDayOfFebruary)
{
    const struct {
        int Year;
        int LastDay;
    } cases[] = {{2024, 29}, {2023, 28}};
    for (const auto& c : cases) {
        TLODate* date = AddDate(TfrmDateProperty::Formats()[0]);
        date->SetDate(vcl::EncodeDate(c.Year, 1, 31));
        Edit(date, [&c](TfrmDateProperty& dialog) {
            dialog.btnNextMonth->Click();
            EXPECT_EQ(dialog.ExCalendar->Month(), 2);
            EXPECT_EQ(dialog.ExCalendar->Day(), c.LastDay);
            dialog.btnPrevMonth->Click();
            dialog.btnPrevMonth->Click();
            EXPECT_EQ(dialog.ExCalendar->Year(), c.Year - 1);
            EXPECT_EQ(dialog.ExCalendar->Month(), 12);
            dialog.btnOk->Click();
        });
        EXPECT_EQ(date->Date(), vcl::EncodeDate(c.Year - 1, 12, c.LastDay));
    }
}

TEST_F(DateProperty, ANewDateOpensOnTheDatePageInAddMode)
{
    auto date = std::make_unique<TLODate>(nullptr);
    date->SetDate(FixedDate());
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDateProperty*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Caption(), QStringLiteral("日付オブジェクトの追加"));
        EXPECT_EQ(dialog->PageIndex(), 0);
        // The calendar knows the holidays by the law.
        QString name;
        EXPECT_EQ(dialog->ExCalendar->GetDayState(2024, 2, 12, name), TExCalendar::dsHoliday);
        EXPECT_EQ(name, QStringLiteral("振替休日"));
        dialog->btnOk->Click();
    });
    EXPECT_TRUE(DesignerList->EditObject(date.get()));
    // A new date has no format: it takes the list's first, not an empty one.
    EXPECT_EQ(date->Format(), TfrmDateProperty::Formats()[0]);
    EXPECT_EQ(date->Date(), FixedDate());
}

} // namespace
