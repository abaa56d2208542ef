/*
 * Drives the product dialog over a scratch product database and checks the outcome by reading the
 * records again. Open shows the dialog for one record, then typing, button clicks and row drags
 * change the database through it. Message boxes are answered from a script, so ExpectMessage has
 * to come before the action that raises the box, in the order the boxes appear. Grid rows count
 * from 1 because row 0 is fixed, while record numbers count from 0: row n shows record n - 1.
 */
#include "editor/properties/FProduct.h"

#include "ProductDBFixture.h"

#include "platform/ui/BitBtn.h"
#include "platform/ui/DrawGrid.h"

#include <QMouseEvent>

namespace {

class ProductDialogTest : public ProductDBFixture {
protected:
    // The dialog goes first, because the base TearDown finalizes ProductDB and destroys the
    // application frame.
    void TearDown() override
    {
        Dialog.reset();
        ProductDBFixture::TearDown();
    }
    // Products whose main titles are Titles (an empty title: no line).
    std::vector<vcl::TGUID> AddProducts(const QStringList& titles)
    {
        // The GUIDs come back in the order the records were added, so a test can still tell the
        // records apart after they have moved.
        std::vector<vcl::TGUID> guids;
        for (const QString& title : titles) {
            auto record = Record({title});
            ProductDB->WriteInfo(*record);
            guids.push_back(record->GUID());
        }
        return guids;
    }
    TfrmProduct& Open(TProductInfo& product)
    {
        // The new dialog is built before the assignment destroys a previous one, so tests that
        // open twice reset Dialog in between.
        Dialog = std::make_unique<TfrmProduct>(nullptr);
        Dialog->AfterConstruction();
        Dialog->SetProduct(product, nullptr);
        Dialog->show();
        return *Dialog;
    }
    // Reads record n afresh into an object of its own, so each call sees what the database holds
    // at that moment and not what the dialog has pending.
    static std::unique_ptr<TProductInfo> Product(int n)
    {
        auto record = std::make_unique<TProductInfo>(nullptr);
        ProductDB->ReadProduct(n, *record);
        return record;
    }
    static QString Title(int n)
    {
        const auto record = Product(n);
        const vcl::TStrings& lines = *record->Items()->GetItem(0)->Info();
        // The marker tells an item without lines from one whose first line is empty.
        return lines.Count() > 0 ? lines.Strings(0) : QStringLiteral("<none>");
    }
    static QStringList Titles()
    {
        QStringList titles;
        for (int i = 0; i < ProductDB->GetProductCount(); ++i)
            titles << Title(i);
        return titles;
    }
    // A press on the fixed cell of row From, a release on row To.
    void DragRow(int from, int to)
    {
        vcl::TDrawGrid* grid = Dialog->gridProduct;
        const vcl::TRect a = grid->CellRect(0, from);
        const vcl::TRect b = grid->CellRect(0, to);
        // Both points lie 5 pixels inside the corner of the cell in column 0, clear of the grid
        // lines. No move event is sent between press and release.
        QTest::mousePress(grid, Qt::LeftButton, {}, QPoint(a.Left + 5, a.Top + 5));
        QTest::mouseRelease(grid, Qt::LeftButton, {}, QPoint(b.Left + 5, b.Top + 5));
    }

    std::unique_ptr<TfrmProduct> Dialog;
};

TEST_F(ProductDialogTest, OpensOnTheLabelsRecordAndAppendsAnUnknownOne)
{
    const auto guids = AddProducts({"A", "B", "C", "D", "E"});
    auto product = Product(3);
    Open(*product);
    // Record 3 is on row 4, and five records with the fixed row make six rows.
    EXPECT_EQ(Dialog->gridProduct->Row(), 4);
    EXPECT_EQ(Dialog->gridProduct->RowCount(), 6);
    EXPECT_EQ(Dialog->ProductEdits[0]->Text(), QStringLiteral("D"));
    Dialog.reset();

    // This record was never written to the database, so opening the dialog on it must append it:
    // the count goes from 5 to 6, and index 5 is row 6.
    auto stranger = Record({QStringLiteral("外")});
    Open(*stranger);
    EXPECT_EQ(ProductDB->GetProductCount(), 6);
    EXPECT_EQ(ProductDB->IndexOfProduct(*stranger), 5);
    EXPECT_EQ(Dialog->gridProduct->Row(), 6);
    EXPECT_EQ(Dialog->ProductEdits[0]->Text(), QStringLiteral("外"));
}

TEST_F(ProductDialogTest, EditsAreSavedWhenAnotherRowIsChosen)
{
    AddProducts({"A", "B"});
    auto product = Product(0);
    Open(*product);
    Type(Dialog->ProductEdits[0], QStringLiteral("新題"));
    Type(Dialog->ProductEdits[1], QString()); // had no line: unchanged
    Type(Dialog->ProductEdits[5], QStringLiteral("2026"));
    // Choosing another row is what writes the typed texts to record 0; until then they exist in
    // the edits alone.
    Dialog->gridProduct->SetRow(2);
    EXPECT_EQ(Title(0), QStringLiteral("新題"));
    EXPECT_EQ(Product(0)->Items()->GetItem(5)->Info()->Strings(0), QStringLiteral("2026"));
    EXPECT_EQ(Dialog->ProductEdits[0]->Text(), QStringLiteral("B"));
    // Emptying a field leaves its item with no lines.
    Type(Dialog->ProductEdits[0], QString());
    Dialog->gridProduct->SetRow(1);
    EXPECT_EQ(Product(1)->Items()->GetItem(0)->Info()->Count(), 0);
}

TEST_F(ProductDialogTest, DraggingARowMovesItsRecordAndKeepsEveryGUID)
{
    // The first title is empty so that the question has to name the record by its position; a
    // titled record such as E is named by its title.
    const auto guids = AddProducts({"", "B", "C", "D", "E"});
    auto product = Product(0);
    Open(*product);
    ExpectMessage(QStringLiteral("1番目のプロダクト情報を3番目に移動します。"), vcl::mrOk);
    DragRow(1, 3);
    // Record 0 lands at index 2, and B and C each move up by one to fill the gap.
    EXPECT_EQ(Titles(), QStringList({"B", "C", "<none>", "D", "E"}));
    EXPECT_EQ(Dialog->gridProduct->Row(), 3);
    // The GUIDs follow the same permutation as the titles, so a record keeps its identity when its
    // position changes.
    const std::vector<vcl::TGUID> order = {guids[1], guids[2], guids[0], guids[3], guids[4]};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Product(i)->GUID(), order[static_cast<size_t>(i)]) << i;
    // The label's record is still found: opening again appends nothing.
    Dialog.reset();
    Open(*product);
    EXPECT_EQ(ProductDB->GetProductCount(), 5);
    EXPECT_EQ(Dialog->gridProduct->Row(), 3);

    // A cancelled question leaves the order as it was.
    ExpectMessage(QStringLiteral("「E」を1番目に移動します。"), vcl::mrCancel);
    DragRow(5, 1);
    EXPECT_EQ(Titles(), QStringList({"B", "C", "<none>", "D", "E"}));
}

TEST_F(ProductDialogTest, PendingEditsStayWithTheirRecordWhenRowsMove)
{
    AddProducts({"A", "B", "C"});
    auto product = Product(0);
    Open(*product);
    // Typed without leaving the row, so the text is still pending when the drag starts.
    Type(Dialog->ProductEdits[1], QStringLiteral("Aの副題"));
    ExpectMessage(QStringLiteral("「C」を1番目に移動します。"), vcl::mrOk);
    DragRow(3, 1);
    EXPECT_EQ(Titles(), QStringList({"C", "A", "B"}));
    // A has moved from record 0 to record 1, and its text must go with it. Saved by the old
    // position it would land in C, which the next line rules out.
    EXPECT_EQ(Product(1)->Items()->GetItem(1)->Info()->Strings(0), QStringLiteral("Aの副題"));
    EXPECT_EQ(Product(0)->Items()->GetItem(1)->Info()->Count(), 0);
    EXPECT_EQ(Dialog->ProductEdits[0]->Text(), QStringLiteral("C"));
}

TEST_F(ProductDialogTest, AddCopyAndDeleteKeepAtLeastOneRecord)
{
    AddProducts({"A"});
    auto product = Product(0);
    Open(*product);
    // Still pending when the copy button is clicked, yet found in the copy: the edits are saved
    // before the record is duplicated.
    Type(Dialog->ProductEdits[2], QStringLiteral("担当"));
    ExpectMessage(QStringLiteral("選択中のプロダクト情報を最後尾に追加複写します。"), vcl::mrOk);
    Dialog->btnCopy->click();
    ASSERT_EQ(ProductDB->GetProductCount(), 2);
    EXPECT_EQ(Title(1), QStringLiteral("A"));
    EXPECT_EQ(Product(1)->Items()->GetItem(2)->Info()->Strings(0), QStringLiteral("担当"));
    // The copy needs a GUID of its own, or looking a label's record up by it could not tell the
    // two apart.
    EXPECT_NE(Product(1)->GUID(), Product(0)->GUID());
    EXPECT_EQ(Dialog->gridProduct->Row(), 2);

    ExpectMessage(QStringLiteral("新しいプロダクト情報を最後尾に追加します。"), vcl::mrOk);
    Dialog->btnNew->click();
    EXPECT_EQ(ProductDB->GetProductCount(), 3);
    EXPECT_EQ(Dialog->gridProduct->Row(), 3);
    EXPECT_EQ(Dialog->ProductEdits[0]->Text(), QString());

    // Deleting the last row selects the new last row and drops its pending edits.
    Type(Dialog->ProductEdits[0], QStringLiteral("消える"));
    ExpectMessage(QStringLiteral("このプロダクト情報を削除してよろしいですか？"), vcl::mrOk);
    Dialog->btnDelete->click();
    EXPECT_EQ(Titles(), QStringList({"A", "A"}));
    EXPECT_EQ(Dialog->gridProduct->Row(), 2);
    // Two more deletions for the two records left. The first leaves one A; the second leaves one
    // record without a title, so the grid still has its fixed row and one more.
    for (int i = 0; i < 2; ++i) {
        ExpectMessage(QStringLiteral("このプロダクト情報を削除してよろしいですか？"), vcl::mrOk);
        Dialog->btnDelete->click();
    }
    EXPECT_EQ(ProductDB->GetProductCount(), 1);
    EXPECT_EQ(Titles(), QStringList({"<none>"}));
    EXPECT_EQ(Dialog->gridProduct->RowCount(), 2);
}

TEST_F(ProductDialogTest, ClosingAsksWhetherToUpdateAndHandsTheShownRecordOver)
{
    AddProducts({"A", "B"});
    auto product = Product(0);
    Open(*product);
    // Open has already shown the dialog; it is hidden so that ShowModal can bring it up as a modal
    // one.
    Dialog->hide();
    // The question comes twice. Escape gets Cancel, which keeps the dialog open; Return gets No,
    // which closes it, so ShowModal returns mrNo.
    ExpectMessage(QStringLiteral("ﾗﾍﾞﾙ上のﾌﾟﾛﾀﾞｸﾄ項目を更新します"), vcl::mrCancel);
    ExpectMessage(QStringLiteral("ﾗﾍﾞﾙ上のﾌﾟﾛﾀﾞｸﾄ項目を更新します"), vcl::mrNo);
    // Escape and Return reach the dialog's buttons only once it is the active window.
    WhenModalActive([this](QWidget*) {
        Dialog->gridProduct->SetRow(2);
        Type(Dialog->ProductEdits[0], QStringLiteral("B2"));
        QTest::keyClick(Dialog->ProductEdits[0]->findChild<QLineEdit*>(), Qt::Key_Escape);
        EXPECT_TRUE(Dialog->isVisible());
        QTest::keyClick(Dialog->ProductEdits[0]->findChild<QLineEdit*>(), Qt::Key_Return);
    });
    ASSERT_EQ(Dialog->ShowModal(), vcl::mrNo);
    Dialog->GetProduct(*product);
    // The dialog was opened on record 0 but closed on row 2, so product is overwritten with record
    // 1, including the title typed just before closing.
    EXPECT_EQ(product->GUID(), Product(1)->GUID());
    EXPECT_EQ(product->Items()->GetItem(0)->Info()->Strings(0), QStringLiteral("B2"));
}

TEST_F(ProductDialogTest, MovingARecordBackwardShiftsTheOthersDown)
{
    AddProducts({"A", "B", "C", "D", "E"});
    // Takes record numbers, not grid rows. E goes from 4 to 1 and B, C and D each move down one
    // place; the opposite call restores the order.
    MoveProductRecord(4, 1);
    EXPECT_EQ(Titles(), QStringList({"A", "E", "B", "C", "D"}));
    MoveProductRecord(1, 4);
    EXPECT_EQ(Titles(), QStringList({"A", "B", "C", "D", "E"}));
}

} // namespace
