#pragma once
// TShellPopupMenu: the context menu of a set of shell objects (a TShellIDList). It shows
// the component's own visible items with our verbs (ShellVerbs.h) among them at
// InsertPos, the first verb as the default, and answers what was chosen: an own item's
// command number (the items are numbered 1, 2, ... depth first), or the verb's offset.
// Renaming (19) is answered without being done, for the control to rename in place.
//
// The verbs offered: "開く" always; with shctExplore and shctNormal also "切り取り",
// "コピー", "貼り付け" (for one folder, while the clipboard holds files), "削除" and, unless
// ReadOnly, "名前の変更" for one object that can be renamed. shctDefaultOnly offers
// "開く" alone.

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
    // Our verbs for Items of Folder, inserted into Menu before Before (null: at the end);
    // OwnBefore: own items come before them.
    void InsertVerbs(QMenu& menu, QAction* before, bool ownBefore, const TShellFolder& folder,
                     const std::vector<TItemIDList>& items) const;

    int FInsertPos = 0;
    bool FReadOnly = true;
    TShellContextType FContextType = TShellContextType::shctExplore;
};
