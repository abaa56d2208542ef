// The text menu's creator and product commands: their dialogs on the document's records,
// then the texts bound to the fields.

#include "LayoutFixture.h"

#include "editor/properties/FField.h"
#include "editor/properties/FProduct.h"

#include "document/papers/UProductDB.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Edit.h"

#include <QLineEdit>

namespace {

// Checks that accepting the creator or product dialog updates the document's record and, from
// there, the texts on the site bound to its fields. SetUp loads a product database from a file of
// the test's own, as the dialogs also enter accepted records there. The tests put bound texts on
// the site, type into the dialog from a WhenModal handler and compare record, text and database.
class LayoutFieldDialogsTest : public LayoutFixture {
protected:
    void SetUp() override
    {
        LayoutFixture::SetUp();
        // The path is set before the database is initialised and loaded, so that the test works on
        // its own file.
        Frame->Macro()->SetValues(QStringLiteral("ProductDB"), File(QStringLiteral("products.cdb")));
        InitializeProductDB();
        ProductDB->Load();
    }
    void TearDown() override
    {
        FinalizeProductDB();
        LayoutFixture::TearDown();
    }
    TLOText* BoundText(TFieldType kind, int fieldNo)
    {
        TLOText* text = AddText({100, 100, 600, 200});
        text->SetFieldType(kind);
        // Field numbers count from one and the records' items from zero: field 1 shows item 0,
        // which the first edit box fills.
        text->SetFieldNo(fieldNo);
        return text;
    }
    static void Replace(vcl::TEdit* edit, const QString& text)
    {
        auto* line = edit->findChild<QLineEdit*>();
        // Selecting everything first makes the insert replace the old text instead of adding to
        // it.
        line->selectAll();
        line->insert(text);
    }
};

TEST_F(LayoutFieldDialogsTest, CreatorDialogOkUpdatesTheRecordsAndTheBoundTexts)
{
    TLOText* japanese = BoundText(TFieldType::ftCreatorJapanese, 1);
    // A text of another kind serves as the control: it must not take the creator's name although
    // its field number is the same.
    TLOText* product = BoundText(TFieldType::ftProduct, 1);
    WhenModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmField*>(modal);
        // A fatal assertion in a lambda leaves only the lambda, and the test body goes on after
        // Execute.
        ASSERT_NE(dialog, nullptr);
        Replace(dialog->JapaneseEdits[0], QStringLiteral("株式会社試験"));
        dialog->btnOk->click();
    });
    Layout()->actCreator->Execute();
    EXPECT_EQ(Document()->CreatorInfoJ()->Items()->GetItem(0)->Info()->Strings(0), QStringLiteral("株式会社試験"));
    EXPECT_EQ(japanese->Text()->Strings(0), QStringLiteral("株式会社試験"));
    EXPECT_NE(product->Text()->Strings(0), QStringLiteral("株式会社試験"));
    EXPECT_GE(ProductDB->IndexOfInfo(*Document()->CreatorInfoJ()), 0);
}

TEST_F(LayoutFieldDialogsTest, ProductDialogYesTakesTheRecordAndUpdatesTheBoundTexts)
{
    TLOText* title = BoundText(TFieldType::ftProduct, 1);
    const QStringList original = {title->Text()->Strings(0)};
    const auto run = [this](vcl::TModalResult answer) {
        // The answer is queued before the command runs, since the question comes up while Execute
        // is still working.
        ExpectMessage(QStringLiteral("ﾗﾍﾞﾙ上のﾌﾟﾛﾀﾞｸﾄ項目を更新します"), answer);
        WhenModal([](QWidget* modal) {
            auto* dialog = dynamic_cast<TfrmProduct*>(modal);
            ASSERT_NE(dialog, nullptr);
            Replace(dialog->ProductEdits[0], QStringLiteral("題名"));
            dialog->btnOk->click();
        });
        Layout()->actProduct->Execute();
    };
    // Answering No still changes the document's record and only keeps the bound text as it was.
    run(vcl::mrNo);
    EXPECT_EQ(Document()->ProductInfo()->Items()->GetItem(0)->Info()->Strings(0), QStringLiteral("題名"));
    EXPECT_EQ(title->Text()->Strings(0), original[0]);
    run(vcl::mrYes);
    EXPECT_EQ(title->Text()->Strings(0), QStringLiteral("題名"));
    // The same title was accepted twice, yet the database holds it once.
    EXPECT_EQ(ProductDB->GetProductCount(), 1);
}

} // namespace
