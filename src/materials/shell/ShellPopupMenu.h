#pragma once
// TShellPopupMenu: the context menu of a set of shell objects (a TShellIDList). It shows
// the component's own visible items with our verbs (ShellVerbs.h) among them at
// InsertPos, the first verb as the default, and answers what was chosen: an own item's
// command number (the items are numbered 1, 2, ... depth first), or the verb's offset.
// Renaming (19) is answered without being done, for the control to rename in place.
//
// The verbs offered: "開く", the default, always; with shctExplore and shctNormal also what
// the objects allow: "切り取り" (all can move), "コピー" (all can be copied), "貼り付け" (one
// folder that takes drops, while the clipboard holds files), "削除" (all can be deleted) and,
// unless ReadOnly, "名前の変更" (one object that can be renamed). shctDefaultOnly offers
// "開く" alone. Explore and normal menus are alike: opening a folder is the one way of
// showing it that the desktop offers.
//
// While an entry is selected the application's hint is the own item's hint or the verb's
// help text (blank when it has none). F1 on an entry shows the help topic of the own item,
// else of the menu, else of the active form (none for 0).

#include "platform/ui/Menus.h"

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class TItemIDList;
class TShellFolder;
class TShellIDList;

enum class TShellContextType { shctExplore, shctNormal, shctDefaultOnly };

// AllowPopup starts True; Pt is the screen point the menu is shown at.
using TShellBeforPopupEvent =
    std::function<void(vcl::TObject* sender, TShellIDList* list, const vcl::TPoint& pt, bool& allowPopup)>;
using TShellAfterPopupEvent = std::function<void(vcl::TObject* sender, vcl::TMenuItem* item, TShellIDList* list)>;

class TShellPopupMenu : public vcl::TPopupMenu {
    VCL_CLASS(TShellPopupMenu, vcl::TPopupMenu)

    explicit TShellPopupMenu(vcl::TComponent* owner);

    // Where the verbs go among the own top-level items; read clamped to their count.
    int InsertPos() const;
    void SetInsertPos(int insertPos) { FInsertPos = insertPos; }
    // True at creation: no "名前の変更".
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    TShellContextType ContextType() const { return FContextType; }
    void SetContextType(TShellContextType type) { FContextType = type; }

    // Shows the menu for the objects of List at the screen point Pt and waits for the
    // choice: the own item's command number (after its OnClick and OnShAfterPopup), the
    // offset of a verb that ran, 0 when nothing was chosen, the verb failed, the list is
    // empty or OnShBeforPopup refused.
    int ShowContextMenu(TShellIDList* list, const vcl::TPoint& pt);

    TShellBeforPopupEvent OnShBeforPopup;
    TShellAfterPopupEvent OnShAfterPopup;

private:
    // The own items' actions with their command numbers, depth first.
    struct TOwnCommand {
        vcl::TMenuItem* Item;
        int Command;
    };
    void NumberOwnItems(vcl::TMenuItem* parent, std::map<QAction*, TOwnCommand>& commands, int& highest) const;
    // The verbs offered for Items of Folder in menu order, 0 between groups.
    std::vector<int> OfferedVerbs(const TShellFolder& folder, const std::vector<TItemIDList>& items) const;
    // Inserts Verbs into Menu before Before (null: at the end); OwnBefore: own items come
    // before them.
    void InsertVerbs(QMenu& menu, QAction* before, bool ownBefore, const std::vector<int>& verbs) const;
    // The help topic of F1 on an entry: Item's (null for a verb), the menu's, the active form's.
    int32_t EntryHelpContext(const vcl::TMenuItem* item) const;

    int FInsertPos = 0;
    bool FReadOnly = true;
    TShellContextType FContextType = TShellContextType::shctExplore;
};
