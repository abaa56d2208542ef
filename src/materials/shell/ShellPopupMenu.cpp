#include "materials/shell/ShellPopupMenu.h"

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellVerbs.h"

#include <QAction>
#include <QMenu>

#include <algorithm>

VCL_DEFINE_CLASS(TShellPopupMenu, "TShellPopupMenu")

TShellPopupMenu::TShellPopupMenu(vcl::TComponent* owner) : vcl::TPopupMenu(owner) {}

int TShellPopupMenu::InsertPos() const
{
    return std::clamp(FInsertPos, 0, Items()->Count());
}

void TShellPopupMenu::NumberOwnItems(vcl::TMenuItem* parent, std::map<QAction*, TOwnCommand>& commands, int& highest) const
{
    for (int i = 0; i < parent->Count(); ++i) {
        vcl::TMenuItem* item = parent->Items(i);
        commands[item->MenuAction()] = TOwnCommand{item, ++highest};
        NumberOwnItems(item, commands, highest);
    }
}

void TShellPopupMenu::InsertVerbs(QMenu& menu, QAction* before, bool ownBefore, const TShellFolder& folder,
                                  const std::vector<TItemIDList>& items) const
{
    std::vector<int> verbs{ShellVerbOpen};
    if (FContextType != TShellContextType::shctDefaultOnly) {
        const bool one = items.size() == 1;
        verbs.insert(verbs.end(), {0, ShellVerbCut, ShellVerbCopy});
        if (one && folder.GetAttributesOf(items, SFGAO_FOLDER) != 0 && ClipboardHasShellFiles())
            verbs.push_back(ShellVerbPaste);
        verbs.insert(verbs.end(), {0, ShellVerbDelete});
        if (!FReadOnly && one && folder.GetAttributesOf(items, SFGAO_CANRENAME) != 0)
            verbs.push_back(ShellVerbRename);
    }
    // Own items before and after the verbs are set apart from them.
    if (ownBefore)
        menu.insertSeparator(before);
    for (const int verb : verbs) {
        if (verb == 0) {
            menu.insertSeparator(before);
            continue;
        }
        auto* action = new QAction(ShellVerbCaption(verb), &menu);
        action->setData(verb);
        menu.insertAction(before, action);
        if (verb == ShellVerbOpen)
            menu.setDefaultAction(action);
    }
    if (before)
        menu.insertSeparator(before);
}

int TShellPopupMenu::ShowContextMenu(TShellIDList* list, const vcl::TPoint& pt)
{
    if (!list || list->Count() == 0)
        return 0;
    const TShellFolder* folder = list->GetParentFolder();
    if (!folder)
        return 0;
    bool allowPopup = true;
    if (OnShBeforPopup)
        OnShBeforPopup(this, list, pt, allowPopup);
    if (!allowPopup)
        return 0;
    const std::vector<TItemIDList>& items = list->ItemList();

    std::map<QAction*, TOwnCommand> commands;
    int highest = 0;
    NumberOwnItems(Items(), commands, highest);
    QMenu menu;
    std::vector<QAction*> own;
    for (int i = 0; i < Items()->Count(); ++i)
        if (Items()->Items(i)->Visible())
            own.push_back(Items()->Items(i)->MenuAction());
    menu.addActions(QList<QAction*>(own.begin(), own.end()));
    const size_t position = std::min(static_cast<size_t>(InsertPos()), own.size());
    InsertVerbs(menu, position < own.size() ? own[position] : nullptr, position > 0, *folder, items);

    QAction* chosen = menu.exec(QPoint(pt.X, pt.Y));
    if (!chosen)
        return 0;
    if (const auto it = commands.find(chosen); it != commands.end()) {
        // The item's action clicked it already.
        if (OnShAfterPopup)
            OnShAfterPopup(this, it->second.Item, list);
        return it->second.Command;
    }
    const int offset = chosen->data().toInt();
    if (offset == ShellVerbRename)
        return offset;
    return InvokeShellVerb(offset, list->GetPaths()) ? offset : 0;
}
