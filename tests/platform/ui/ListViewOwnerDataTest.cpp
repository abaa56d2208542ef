#include "support/ApplicationFixture.h"

#include "platform/ui/SentInput.h"

#include "platform/ui/ListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTreeView>

#include <set>

using namespace vcl;

namespace {

// A list view with owner data over a vector of names; each row's size text is its
// index. Asked records the rows OnData filled.
class ListViewOwnerDataTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        View = std::make_unique<TListView>(nullptr);
        View->SetOwnerData(true);
        View->SetViewStyle(TViewStyle::vsReport);
        View->AddColumn()->SetCaption("名前");
        TListColumn* size = View->AddColumn();
        size->SetCaption("サイズ");
        size->SetAlignment(TAlignment::taRightJustify);
        View->OnData = [this](TObject* sender, TListItem* item) {
            EXPECT_EQ(sender, View.get());
            Asked.insert(item->Index());
            item->SetCaption(Names.at(static_cast<size_t>(item->Index())));
            item->SubItems()->Add(QString::number(item->Index()));
        };
        View->resize(300, 200);
    }
    void TearDown() override
    {
        View.reset();
        ApplicationFixture::TearDown();
    }
    void SetNames(const QStringList& names)
    {
        Names = names;
        View->Items()->SetCount(static_cast<int>(names.size()));
    }
    QTreeView* Report() const { return View->findChild<QTreeView*>(); }
    QString Shown(int row, int column) const { return Report()->model()->index(row, column).data().toString(); }

    std::unique_ptr<TListView> View;
    QStringList Names;
    std::set<int> Asked;
};

TEST_F(ListViewOwnerDataTest, RowsAreAskedOfOnDataOnlyAsTheyAreShownOrAskedFor)
{
    QStringList names;
    for (int i = 0; i < 5000; ++i)
        names << QStringLiteral("item %1").arg(i);
    SetNames(names);
    View->show();
    QApplication::processEvents();
    EXPECT_EQ(View->Items()->Count(), 5000);
    EXPECT_EQ(Report()->model()->rowCount(), 5000);
    EXPECT_FALSE(Asked.empty());
    EXPECT_LT(Asked.size(), 200u);
    EXPECT_EQ(View->Items()->Item(4321)->Caption(), QStringLiteral("item 4321"));
    EXPECT_EQ(Shown(4321, 1), QStringLiteral("4321"));
    EXPECT_EQ(Report()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(Report()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("サイズ"));

    // The owner's data changed: the item last filled shows it after UpdateItems.
    EXPECT_EQ(View->Items()->Item(7)->Caption(), QStringLiteral("item 7"));
    Names[7] = "renamed";
    EXPECT_EQ(View->Items()->Item(7)->Caption(), QStringLiteral("item 7"));
    View->UpdateItems(7, 7);
    EXPECT_EQ(View->Items()->Item(7)->Caption(), QStringLiteral("renamed"));
}

TEST_F(ListViewOwnerDataTest, SelectionAndFocusGoByRowAndANewCountClearsThem)
{
    SetNames({"a", "b", "c", "d"});
    View->SetMultiSelect(true);
    QStringList reports;
    View->OnSelectItem = [&](TObject*, TListItem* item, bool selected) {
        reports << QStringLiteral("%1%2").arg(selected ? '+' : '-').arg(item->Caption());
    };
    View->Items()->Item(3)->SetSelected(true);
    View->Items()->Item(1)->SetSelected(true);
    View->SetItemFocused(View->Items()->Item(2));
    EXPECT_EQ(reports, QStringList({"+d", "+b"}));
    EXPECT_EQ(View->SelectedIndexes(), (std::vector<int>{1, 3}));
    EXPECT_EQ(View->SelCount(), 2);
    EXPECT_EQ(View->Selected()->Index(), 1);
    EXPECT_EQ(View->ItemFocused()->Caption(), QStringLiteral("c"));
    EXPECT_TRUE(View->Items()->Item(3)->Selected());
    EXPECT_FALSE(View->Items()->Item(2)->Selected());

    SetNames({"x", "y"});
    EXPECT_EQ(View->SelCount(), 0);
    EXPECT_EQ(View->ItemFocused(), nullptr);
    EXPECT_EQ(View->Items()->Item(1)->Caption(), QStringLiteral("y"));
}

TEST_F(ListViewOwnerDataTest, TypingFindsTheNextRowWhoseCaptionStartsWithTheText)
{
    SetNames({"apple", "banana", "Berry", "cherry", "blue"});
    View->show();
    QWidget* viewport = Report();
    SendKey(viewport, Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(View->ItemFocused()->Caption(), QStringLiteral("banana"));
    SendKey(viewport, Qt::Key_E, Qt::NoModifier, "e");
    EXPECT_EQ(View->ItemFocused()->Caption(), QStringLiteral("Berry"));
    EXPECT_EQ(View->SelectedIndexes(), (std::vector<int>{2}));
}

TEST_F(ListViewOwnerDataTest, AnEditedCaptionGoesToOnEdited)
{
    SetNames({"old", "other"});
    View->show();
    QString edited;
    View->OnEdited = [&](TObject*, TListItem* item, QString& text) {
        edited = QStringLiteral("%1:%2").arg(item->Index()).arg(text);
        Names[item->Index()] = text;
    };
    View->SetItemFocused(View->Items()->Item(0));
    View->Items()->Item(0)->EditCaption();
    auto* editor = Report()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("old"));
    editor->setText("new");
    SendKey(editor, Qt::Key_Return);
    // The editor commits once it has seen the key.
    QApplication::processEvents();
    EXPECT_EQ(edited, QStringLiteral("0:new"));
    EXPECT_EQ(Shown(0, 0), QStringLiteral("new"));
}

TEST_F(ListViewOwnerDataTest, ADeletedColumnLeavesTheOthersAndAWidthTheUserGaveIsTheColumns)
{
    SetNames({"a"});
    Report()->header()->resizeSection(1, 77);
    EXPECT_EQ(View->Columns(1)->Width(), 77);
    View->Columns(0)->SetWidth(90);
    EXPECT_EQ(Report()->header()->sectionSize(0), 90);
    EXPECT_EQ(View->Columns(1)->Width(), 77);
    View->DeleteColumn(1);
    EXPECT_EQ(View->ColumnCount(), 1);
    EXPECT_EQ(Report()->model()->columnCount(), 1);
    EXPECT_EQ(Report()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名前"));
}

} // namespace
