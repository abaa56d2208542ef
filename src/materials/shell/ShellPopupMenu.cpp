#include "materials/shell/ShellPopupMenu.h"

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDList.h"
#include "materials/shell/ShellVerbs.h"
#include "materials/shell/internal/MenuHelpKey.h"

#include "platform/ui/Application.h"
#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"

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

std::vector<int> TShellPopupMenu::OfferedVerbs(const TShellFolder& folder, const std::vector<TItemIDList>& items) const
{
    if (FContextType == TShellContextType::shctDefaultOnly)
        return {ShellVerbOpen};
    const uint32_t can = folder.GetAttributesOf(items, SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANDELETE | SFGAO_CANRENAME |
                                                           SFGAO_DROPTARGET | SFGAO_FOLDER);
    const bool one = items.size() == 1;
    const auto offer = [can](uint32_t needed, bool also) { return (can & needed) == needed && also; };
    // 0 sets groups apart.
    std::vector<int> verbs{ShellVerbOpen, 0};
    if (offer(SFGAO_CANMOVE, true))
        verbs.push_back(ShellVerbCut);
    if (offer(SFGAO_CANCOPY, true))
        verbs.push_back(ShellVerbCopy);
    if (offer(SFGAO_FOLDER | SFGAO_DROPTARGET, one && ClipboardHasShellFiles()))
        verbs.push_back(ShellVerbPaste);
    verbs.push_back(0);
    if (offer(SFGAO_CANDELETE, true))
        verbs.push_back(ShellVerbDelete);
    if (offer(SFGAO_CANRENAME, one && !FReadOnly))
        verbs.push_back(ShellVerbRename);
    // No separator at the end or next to another.
    std::vector<int> shown;
    for (const int verb : verbs)
        if (verb != 0 || (shown.back() != 0))
            shown.push_back(verb);
    if (shown.back() == 0)
        shown.pop_back();
    return shown;
}

void TShellPopupMenu::InsertVerbs(QMenu& menu, QAction* before, bool ownBefore, const std::vector<int>& verbs) const
{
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
        // Shown on the status line (the application's hint) while the verb is selected.
        action->setStatusTip(ShellVerbHelpText(verb));
        menu.insertAction(before, action);
        if (verb == ShellVerbOpen)
            menu.setDefaultAction(action);
    }
    if (before)
        menu.insertSeparator(before);
}

int32_t TShellPopupMenu::EntryHelpContext(const vcl::TMenuItem* item) const
{
    if (item && item->HelpContext() != 0)
        return item->HelpContext();
    if (HelpContext() != 0)
        return HelpContext();
    const vcl::TCustomForm* form = vcl::Screen ? vcl::Screen->ActiveForm() : nullptr;
    return form ? form->HelpContext() : 0;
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
    InsertVerbs(menu, position < own.size() ? own[position] : nullptr, position > 0, OfferedVerbs(*folder, items));

    const TMenuHelpKey help([this, &commands](QAction* entry) {
        const auto it = commands.find(entry);
        const int32_t context = EntryHelpContext(it != commands.end() ? it->second.Item : nullptr);
        // Called from an event filter, which nothing may leave by an exception.
        if (context != 0 && vcl::Application)
            vcl::Application->GuardEvent(this, [context] { vcl::Application->HelpContext(context); });
    });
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
