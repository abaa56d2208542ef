#include "editor/properties/FField.h"

#include "ProductDBFixture.h"

#include "controls/UTabPanel.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"

namespace {

class FieldDialogTest : public ProductDBFixture {
protected:
    void SetUp() override
    {
        ProductDBFixture::SetUp();
        Japanese = Record({QStringLiteral("会社"), QStringLiteral("部署")});
        Japanese->Items()->GetItem(1)->Info()->Add(QStringLiteral("二行目"));
        English = Record({QStringLiteral("Company")});
        Dialog = std::make_unique<TfrmField>(nullptr);
        Dialog->AfterConstruction();
        Dialog->SetInfos(nullptr, *Japanese, *English);
    }
    void TearDown() override
    {
        Dialog.reset();
        ProductDBFixture::TearDown();
    }
    void ClickTab(int index)
    {
        const vcl::TRect r = Dialog->TabbedPanel1->TabRects().at(static_cast<size_t>(index));
        QTest::mouseClick(Dialog->TabbedPanel1, Qt::LeftButton, {}, QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2));
    }

    std::unique_ptr<TProductInfo> Japanese;
    std::unique_ptr<TProductInfo> English;
    std::unique_ptr<TfrmField> Dialog;
};

TEST_F(FieldDialogTest, PagesSwitchByTheTabsAndKeepTheirEdits)
{
    Dialog->show();
    EXPECT_EQ(Dialog->Notebook1->PageIndex(), 0);
    EXPECT_TRUE(Dialog->pnlJapanese->isVisible());
    ASSERT_EQ(Dialog->JapaneseEdits.size(), 11u);
    ASSERT_EQ(Dialog->EnglishEdits.size(), 11u);
    EXPECT_EQ(Dialog->JapaneseEdits[0]->Text(), QStringLiteral("会社"));
    EXPECT_EQ(Dialog->EnglishEdits[0]->Text(), QStringLiteral("Company"));
    EXPECT_EQ(Dialog->EnglishEdits[10]->Tag(), 30);
    Type(Dialog->JapaneseEdits[2], QStringLiteral("03-1234"));
    ClickTab(1);
    EXPECT_EQ(Dialog->Notebook1->PageIndex(), 1);
    EXPECT_TRUE(Dialog->pnlEnglish->isVisible());
    Type(Dialog->EnglishEdits[4], QStringLiteral("100-0001"));
    ClickTab(0);
    EXPECT_EQ(Dialog->Notebook1->PageIndex(), 0);
    EXPECT_EQ(Dialog->JapaneseEdits[2]->Text(), QStringLiteral("03-1234"));
    EXPECT_EQ(Dialog->EnglishEdits[4]->Text(), QStringLiteral("100-0001"));
}

TEST_F(FieldDialogTest, OkStoresTypedFieldsOnlyAndWritesTheProductDatabase)
{
    Type(Dialog->JapaneseEdits[0], QString());         // emptied: one empty line
    Type(Dialog->JapaneseEdits[10], QStringLiteral("自由")); // beyond the record's items
    Type(Dialog->EnglishEdits[0], QStringLiteral("ACME"));
    WhenModal([this](QWidget*) { Dialog->btnOk->click(); });
    ASSERT_EQ(Dialog->ShowModal(), vcl::mrOk);
    Dialog->StoreInfos(nullptr, *Japanese, *English);

    const TProductItemCollection& items = *Japanese->Items();
    ASSERT_EQ(items.GetItem(0)->Info()->Count(), 1);
    EXPECT_EQ(items.GetItem(0)->Info()->Strings(0), QString());
    // Untouched: both lines survive, also the one the dialog never shows.
    ASSERT_EQ(items.GetItem(1)->Info()->Count(), 2);
    EXPECT_EQ(items.GetItem(1)->Info()->Strings(1), QStringLiteral("二行目"));
    ASSERT_GT(items.Count(), 10);
    EXPECT_EQ(items.GetItem(10)->Info()->Strings(0), QStringLiteral("自由"));

    // The database holds both records under their GUIDs, as a new document reads them.
    TProductInfo stored(nullptr);
    ASSERT_GE(ProductDB->IndexOfInfo(*English), 0);
    ProductDB->ReadInfo(ProductDB->IndexOfInfo(*English), stored);
    EXPECT_EQ(stored.GUID(), English->GUID());
    EXPECT_EQ(stored.Items()->GetItem(0)->Info()->Strings(0), QStringLiteral("ACME"));
    EXPECT_GE(ProductDB->IndexOfInfo(*Japanese), 0);
    EXPECT_TRUE(ProductDB->Modified());
}

TEST_F(FieldDialogTest, CancelAsksOnlyAfterTypingAndDecliningKeepsTheDialogOpen)
{
    Type(Dialog->EnglishEdits[1], QStringLiteral("Sales"));
    ExpectMessage(QStringLiteral("変更がすべて無効になりますがよろしいですか？"), vcl::mrCancel);
    ExpectMessage(QStringLiteral("変更がすべて無効になりますがよろしいですか？"), vcl::mrOk);
    WhenModal([this](QWidget*) {
        Dialog->btnCancel->click();
        EXPECT_TRUE(Dialog->isVisible());
        EXPECT_EQ(Dialog->EnglishEdits[1]->Text(), QStringLiteral("Sales"));
        Dialog->btnCancel->click();
    });
    EXPECT_EQ(Dialog->ShowModal(), vcl::mrCancel);
    EXPECT_EQ(English->Items()->GetItem(1)->Info()->Count(), 0);

    TfrmField untouched(nullptr);
    untouched.AfterConstruction();
    untouched.SetInfos(nullptr, *Japanese, *English);
    WhenModal([&untouched](QWidget*) { untouched.btnCancel->click(); });
    EXPECT_EQ(untouched.ShowModal(), vcl::mrCancel);
}

TEST_F(FieldDialogTest, NumberFieldsOfTheJapanesePageKeepTheInputMethodOff)
{
    const std::vector<int> off = {2, 3, 4, 7};
    for (int i = 0; i < 11; ++i) {
        const bool expectOff = std::find(off.begin(), off.end(), i) != off.end();
        EXPECT_EQ(Dialog->JapaneseEdits[static_cast<size_t>(i)]->findChild<QLineEdit*>()->testAttribute(
                      Qt::WA_InputMethodEnabled),
                  !expectOff)
            << i;
    }
}

} // namespace
