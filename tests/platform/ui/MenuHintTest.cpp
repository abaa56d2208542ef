#include "support/ApplicationFixture.h"

#include "platform/ui/Menus.h"
#include "platform/ui/SentInput.h"

#include <QMenu>

using namespace vcl;

namespace {
using MenuHintTest = ApplicationFixture;
}

TEST_F(MenuHintTest, TheApplicationsHintIsTheSelectedItemsHint)
{
    TPopupMenu menu(nullptr);
    for (const auto& [caption, hint] : {std::pair{"保存", "文書を保存します"}, std::pair{"閉じる", ""}}) {
        auto* item = new TMenuItem(&menu);
        item->SetCaption(caption);
        item->SetHint(hint);
        menu.Items()->Add(item);
    }
    Application->SetHint(QStringLiteral("前の説明"));
    menu.Popup(10, 10);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(shown, nullptr);
    QStringList hints;
    for (int i = 0; i < 3; ++i) {
        SendKey(shown, Qt::Key_Down);
        hints << Application->Hint();
    }
    shown->close();
    EXPECT_EQ(hints, QStringList({"文書を保存します", "", "文書を保存します"}));
}
