#include "foundation/UHistoryManager.h"

#include "platform/registry/RegIniFile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Menus.h"

#include "support/ApplicationFixture.h"

#include <QAction>

#include <memory>

namespace {

const QString ParentKey = QStringLiteral("Software\\HistoryTest");
const QString ListKey = ParentKey + QStringLiteral("\\Files");

// A manager on an empty list; and a menu "File" with the items "Open" and "Recent",
// where "Recent" is the placeholder, and "Exit" behind it.
class HistoryManagerTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        vcl::TRegistry().DeleteKey(QStringLiteral("\\") + ParentKey);
        Manager.SetRegistryKey(ListKey);
        File = new vcl::TMenuItem(&Owner);
        for (const char* caption : {"Open", "Recent", "Exit"}) {
            auto* item = new vcl::TMenuItem(&Owner);
            item->SetCaption(QString::fromUtf8(caption));
            File->Add(item);
        }
        Recent = File->Items(1);
    }
    static QString Stored(int position)
    {
        return vcl::TRegIniFile(ParentKey).ReadString(QStringLiteral("Files"), QStringLiteral("Item%1").arg(position),
                                                      QStringLiteral("<none>"));
    }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < File->Count(); ++i)
            if (File->Items(i)->Visible())
                captions << File->Items(i)->Caption();
        return captions;
    }

    vcl::TComponent Owner{nullptr};
    THistoryManager Manager{nullptr};
    vcl::TMenuItem* File = nullptr;
    vcl::TMenuItem* Recent = nullptr;
};

} // namespace

TEST_F(HistoryManagerTest, AddingMovesAnEntryToTheTopAndTheListKeepsItsLimit)
{
    Manager.SetLimit(20);
    for (int i = 0; i < 12; ++i)
        Manager.Add(QStringLiteral("file%1").arg(i));
    QStringList expected;
    for (int i = 11; i >= 0; --i)
        expected << QStringLiteral("file%1").arg(i);
    EXPECT_EQ(Manager.GetItems(), expected);
    EXPECT_EQ(Stored(10), QStringLiteral("file1"));
    EXPECT_EQ(Stored(11), QStringLiteral("file0"));

    Manager.Add(QStringLiteral("FILE3")); // equal but for case: moved, not doubled
    EXPECT_EQ(Manager.GetItems().size(), 12);
    EXPECT_EQ(Manager.GetItems().first(), QStringLiteral("FILE3"));
    EXPECT_EQ(Manager.Remove(QStringLiteral("file11")), 1);
    EXPECT_EQ(Manager.Remove(QStringLiteral("file11")), -1);

    // A lower limit reads fewer entries and leaves the stored ones until the next change.
    Manager.SetLimit(3);
    EXPECT_EQ(Manager.GetItems(), (QStringList{"FILE3", "file10", "file9"}));
    EXPECT_EQ(Stored(10), QStringLiteral("file0"));
    Manager.Add(QStringLiteral("new"));
    EXPECT_EQ(Stored(3), QStringLiteral("<none>"));

    Manager.ClearHistory();
    EXPECT_TRUE(Manager.GetItems().isEmpty());
    EXPECT_EQ(Stored(0), QStringLiteral("<none>"));
}

TEST_F(HistoryManagerTest, EntriesAreReadInTheOrderOfTheirNumbersAndOtherNamesAreSkipped)
{
    vcl::TRegIniFile ini(ParentKey);
    const std::pair<const char*, const char*> values[] = {
        {"Item10", "ten"}, {"Item2", "two"}, {"Other", "other"}, {"Item", "bare"}, {"Itemx", "x"},
        {"Item0", "zero"}, {"Item-1", "minus"}, {"item1", "one"},
    };
    for (const auto& [name, value] : values)
        ini.WriteString(QStringLiteral("Files"), QString::fromUtf8(name), QString::fromUtf8(value));
    EXPECT_EQ(Manager.GetItems(), (QStringList{"zero", "one", "two", "ten"}));
    Manager.Add(QStringLiteral("new")); // written back as a clean list
    EXPECT_EQ(vcl::TRegIniFile(ParentKey).ReadSection(QStringLiteral("Files")).size(), 5);
}

TEST_F(HistoryManagerTest, AKeyWithoutParentOrSubkeyRaises)
{
    for (const QString& key : {QString(), QStringLiteral("Files"), QStringLiteral("\\Files"), ParentKey + "\\"}) {
        THistoryManager manager(nullptr);
        manager.SetRegistryKey(key);
        EXPECT_THROW(manager.GetItems(), EHistoryManager) << key.toStdString();
        EXPECT_THROW(manager.Add(QStringLiteral("x")), EHistoryManager) << key.toStdString();
    }
}

TEST_F(HistoryManagerTest, TheMenuShowsTheEntriesAfterThePlaceholder)
{
    Manager.SetClearHistoryCaption(QStringLiteral("履歴を消去"));
    Manager.SetLimit(11);
    for (int i = 0; i < 11; ++i)
        Manager.Add(QStringLiteral("f%1").arg(i));
    Manager.SetUseAccelerator(true); // no change of the list: the setter rebuilds the menu
    Manager.SetMenuItem(Recent);
    QStringList expected{"Open", "-"};
    for (int j = 0; j < 10; ++j)
        expected << QStringLiteral("&%1 f%2").arg(j).arg(10 - j);
    expected << "&A f0" << "-" << "履歴を消去" << "Exit";
    EXPECT_EQ(Captions(), expected);
    EXPECT_FALSE(Recent->Visible());
    EXPECT_EQ(File->Items(13)->Tag(), 10); // "&A f0", behind "Open", the placeholder and the separator

    // Without accelerators, with an ampersand kept as text; a first placeholder has no separator.
    Manager.SetUseAccelerator(false);
    Manager.SetMenuItem(File->Items(0));
    Manager.ClearHistory();
    Manager.Add(QStringLiteral("A&B"));
    EXPECT_EQ(Captions(), (QStringList{"A&&B", "-", "履歴を消去", "Exit"}));

    // The clear item empties the list and the menu.
    File->Items(3)->MenuAction()->trigger();
    EXPECT_TRUE(Manager.GetItems().isEmpty());
    EXPECT_EQ(Captions(), (QStringList{"Exit"}));
}

TEST_F(HistoryManagerTest, AChosenItemOpensTheEntryItShowsAfterAnotherManagerChangedTheList)
{
    Manager.Add(QStringLiteral("older"));
    Manager.Add(QStringLiteral("newer"));
    Manager.SetMenuItem(Recent);
    QStringList chosen;
    Manager.OnMenuClick = [&](vcl::TObject* sender, const QString& text) {
        EXPECT_EQ(sender, &Manager);
        chosen << text;
    };
    THistoryManager other(nullptr);
    other.SetRegistryKey(ListKey);
    other.Add(QStringLiteral("elsewhere")); // the menu still shows "newer", "older"

    File->Items(4)->MenuAction()->trigger(); // "older", behind the separator and "newer"
    EXPECT_EQ(chosen, (QStringList{"older"}));
    EXPECT_EQ(other.GetItems(), (QStringList{"older", "elsewhere", "newer"}));
    EXPECT_EQ(Captions(), (QStringList{"Open", "-", "older", "elsewhere", "newer", "Exit"}));
}
