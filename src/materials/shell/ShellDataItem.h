#pragma once
// TShellDataItem: what a shell control attaches to a node, row or combo entry: one
// object of the namespace with the answers the control asks for again and again (its
// parent folder, display name, icons), each looked up once. The derived items
// (TShellFolderItem of the tree, TShellFileItem and TShellComboItem of the list and the
// combo box) say where the item stands: its index, level and lists.

#include "materials/shell/ShellCst.h"
#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDFunc.h"

#include <QString>

#include <optional>

class TShellDataItem {
public:
    virtual ~TShellDataItem();
    TShellDataItem(const TShellDataItem&) = delete;
    TShellDataItem& operator=(const TShellDataItem&) = delete;

    // The system image-list index of the normal icon (cached).
    virtual int GetIconIndex();
    // The item's position in its owner.
    virtual int GetIndex() const = 0;
    // Items in the absolute list: 0 for the desktop.
    virtual int GetLevel() = 0;
    virtual const TItemIDList& GetParentIDList() = 0;
    virtual const TItemIDList& GetAbsoluteIDList() = 0;
    // The system image-list index of the open (selected) icon (cached).
    virtual int GetOpenIconIndex();
    virtual bool IsValid() const = 0;

    // The list relative to the parent folder (one item; the desktop folder's list for
    // the desktop item).
    const TItemIDList& RelativeIDList() const { return FRelativeIDList; }
    // Levels 0 and 1: the desktop; deeper: the folder of the parent list, bound on
    // first use and kept. Null when it cannot be bound.
    const TShellFolder* GetParentFolder();
    // The parent's name for the item (cached until the lists change).
    QString GetDisplayName();
    // The native path; for the desktop item the desktop folder's; empty outside the
    // file system.
    QString GetPath();
    // Whether the item has every bit of attribute Index (ShellAttributeMasks).
    bool HasAttribute(int index);
    TShItemIDType GetItemType();
    // The overlay over the item's icon: 1 for a link, else -1.
    int GetOverlayIndex();

protected:
    explicit TShellDataItem(TItemIDList relative = TItemIDList());

    // The attribute and display-name questions go with this list: the absolute list
    // for the desktop item, else the relative one.
    const TItemIDList& AskedIDList();
    // Replaces the relative list (a rename), clears the absolute list, which the derived
    // item builds again, and forgets the cached name and icons.
    void SetRelativeIDList(TItemIDList relative);

    TItemIDList FRelativeIDList;
    TItemIDList FAbsoluteIDList; // built by the derived item on first use
    TItemIDList FParentIDList;   // built by the derived item on first use

private:
    std::optional<TShellFolder> FParentFolder;
    int FOpenIconIndex = -1;
    int FIconIndex = -1;
    QString FDisplayName;
};
