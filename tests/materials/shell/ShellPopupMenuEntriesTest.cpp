#include "materials/shell/ShellPopupMenuFixture.h"

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellIDFunc.h"
#include "materials/shell/ShellVerbs.h"

#include "platform/ui/Form.h"
#include "platform/ui/SentInput.h"

#include <QClipboard>
#include <QMimeData>
#include <QUrl>

#include <optional>
#include <utility>
#include <vector>

namespace {

class ShellPopupMenuEntriesTest : public ShellPopupMenuFixture {
protected:
    // Once the menu is up: walks its entries with the arrow key (as far as Steps), noting
    // each entry selected with the application's hint then, and then presses F1 when Help.
    void WalkWhenShown(int steps, bool help = false)
    {
        WhenModal([this, steps, help](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            for (int i = 0; i < steps; ++i) {
                SendKey(menu, Qt::Key_Down);
                ASSERT_NE(menu->activeAction(), nullptr);
                Hints.emplace_back(menu->activeAction()->text(), vcl::Application->Hint());
            }
            if (help)
                SendKey(menu, Qt::Key_F1);
            menu->close();
        });
    }
    vcl::TMenuItem* AddItem(const QString& caption, const QString& hint = {})
    {
        auto* item = new vcl::TMenuItem(Menu.get());
        item->SetCaption(caption);
        item->SetHint(hint);
        Menu->Items()->Add(item);
        return item;
    }
    static void PutFilesOnClipboard(const QString& path)
    {
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(path)});
        QGuiApplication::clipboard()->setMimeData(data);
    }

    std::vector<std::pair<QString, QString>> Hints;
};

TEST_F(ShellPopupMenuEntriesTest, EachContextTypeOffersWhatTheObjectsAllow)
{
    struct TCase {
        TShellContextType Type;
        bool ReadOnly;
        QStringList Objects;
        bool FilesOnClipboard;
        QStringList Entries;
    };
    const QStringList fileMenu{"開く", "-", "切り取り", "コピー", "-", "削除", "名前の変更"};
    const QStringList folderMenu{"開く", "-", "切り取り", "コピー", "貼り付け", "-", "削除"};
    const TCase cases[] = {
        {TShellContextType::shctExplore, false, {"a.txt"}, false, fileMenu},
        {TShellContextType::shctNormal, false, {"a.txt"}, false, fileMenu},
        {TShellContextType::shctExplore, true, {"dir"}, true, folderMenu},
        {TShellContextType::shctNormal, true, {"dir"}, true, folderMenu},
        {TShellContextType::shctNormal, false, {"a.txt", "dir"}, true, {"開く", "-", "切り取り", "コピー", "-", "削除"}},
        {TShellContextType::shctDefaultOnly, false, {"dir"}, true, {"開く"}},
        {TShellContextType::shctDefaultOnly, false, {"a.txt", "dir"}, false, {"開く"}},
    };
    for (const TCase& c : cases) {
        QGuiApplication::clipboard()->clear();
        if (c.FilesOnClipboard)
            PutFilesOnClipboard(Namespace.Path("home/a.txt"));
        Menu->SetContextType(c.Type);
        Menu->SetReadOnly(c.ReadOnly);
        Shown.clear();
        Default.clear();
        Show(c.Objects, "");
        EXPECT_EQ(Shown, c.Entries) << static_cast<int>(c.Type) << ' ' << c.Objects.join(',').toStdString();
        EXPECT_EQ(Default, QStringLiteral("開く"));
    }
}

TEST_F(ShellPopupMenuEntriesTest, ARootFolderOffersNeitherCutCopyDeleteNorRename)
{
    // Home sits on the desktop: it cannot be moved, copied, deleted or renamed.
    const TItemIDList home = GetIDListFromPath(Namespace.Path(QStringLiteral("home")));
    ASSERT_EQ(home.Count(), 1);
    TShellIDList list(GetSpecialFolderIDList(sfDesktop));
    list.Add(home);
    PutFilesOnClipboard(Namespace.Path("home/a.txt"));
    Menu->SetReadOnly(false);
    ChooseWhenShown("");
    Menu->ShowContextMenu(&list, vcl::TPoint{0, 0});
    EXPECT_EQ(Shown, QStringList({"開く", "-", "貼り付け"}));
}

TEST_F(ShellPopupMenuEntriesTest, TheHintFollowsTheSelectedEntry)
{
    AddItem("独自", "独自の項目の説明");
    AddItem("無印");
    Menu->SetInsertPos(1);
    Menu->SetReadOnly(false);
    vcl::Application->SetHint(QStringLiteral("前の説明"));
    const auto list = ListOf({"a.txt"});
    WalkWhenShown(8);
    Menu->ShowContextMenu(list.get(), vcl::TPoint{10, 10});
    const std::vector<std::pair<QString, QString>> expected{
        {"独自", "独自の項目の説明"},
        {"開く", ShellVerbHelpText(ShellVerbOpen)},
        {"切り取り", ShellVerbHelpText(ShellVerbCut)},
        {"コピー", ShellVerbHelpText(ShellVerbCopy)},
        {"削除", ShellVerbHelpText(ShellVerbDelete)},
        {"名前の変更", ShellVerbHelpText(ShellVerbRename)},
        {"無印", ""}, // an own item without a hint blanks it
        {"独自", "独自の項目の説明"},
    };
    EXPECT_EQ(Hints, expected);
    for (const int verb : {ShellVerbOpen, ShellVerbCut, ShellVerbCopy, ShellVerbPaste, ShellVerbDelete, ShellVerbRename}) {
        EXPECT_FALSE(ShellVerbHelpText(verb).isEmpty()) << verb;
        EXPECT_LE(ShellVerbHelpText(verb).size(), 200) << verb;
    }
}

TEST_F(ShellPopupMenuEntriesTest, HelpOnAnEntryShowsTheTopicOfTheItemTheMenuOrTheActiveForm)
{
    struct TCase {
        int32_t Item, Menu, Form;
        int Steps; // 1: the own item, 2: "開く"
        std::optional<int32_t> Shown;
    };
    const TCase cases[] = {
        {11, 22, 33, 1, 11}, {0, 22, 33, 1, 22}, {11, 22, 33, 2, 22},
        {0, 0, 33, 1, 33},   {11, 0, 33, 2, 33}, {0, 0, 0, 1, std::nullopt},
    };
    vcl::TMenuItem* item = AddItem("独自");
    Menu->SetInsertPos(1);
    vcl::TForm form(nullptr);
    form.Show();
    RunEventsFor(20);
    ASSERT_EQ(vcl::Screen->ActiveForm(), &form);
    std::optional<int32_t> shown;
    vcl::Application->OnHelp = [&shown](uint16_t command, int32_t data, bool& callHelp) {
        EXPECT_EQ(command, vcl::HELP_CONTEXT);
        shown = data;
        callHelp = false;
        return true;
    };
    const auto list = ListOf({"a.txt"});
    for (const TCase& c : cases) {
        item->SetHelpContext(c.Item);
        Menu->SetHelpContext(c.Menu);
        form.SetHelpContext(c.Form);
        shown.reset();
        Hints.clear();
        WalkWhenShown(c.Steps, true);
        EXPECT_EQ(Menu->ShowContextMenu(list.get(), vcl::TPoint{10, 10}), 0) << "F1 chooses nothing";
        EXPECT_EQ(shown, c.Shown) << c.Item << ' ' << c.Menu << ' ' << c.Form << ' ' << c.Steps;
    }
}

} // namespace
