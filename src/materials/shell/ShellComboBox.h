#pragma once
// TShellComboBox: a drop-down of the folder hierarchy, like an address box: the desktop,
// its children, the children of its first child, and the folders along the path of the
// current folder (temporary entries, which go again when another entry is chosen). Each
// entry follows its parent, children in the folder's order, and is drawn indented by its
// level with its icon and name; the field shows the chosen entry's path (its name when it
// has none, and always for the desktop). Choosing an entry moves the linked tree. Files
// dropped onto the box go into the chosen entry's folder when it takes drops (the desktop
// folder for the desktop), on a thread of their own, never over an existing name.
//
// The entries' strings stay empty: the entries are TShellComboItems, parallel to them.

#include "materials/shell/ShellComboItem.h"
#include "materials/shell/ShellTreeLink.h"
#include "materials/shell/ShellVirtualItems.h"

#include "platform/ui/ComboBox.h"

class TShellComboBox : public vcl::TCustomComboBox {
    Q_OBJECT
    VCL_CLASS(TShellComboBox, vcl::TCustomComboBox)

    // Builds the entries and chooses the desktop.
    explicit TShellComboBox(vcl::TComponent* owner);
    ~TShellComboBox() override;

    bool IncludeHidden() const { return FIncludeHidden; }
    void SetIncludeHidden(bool includeHidden) { FIncludeHidden = includeHidden; }
    TShVirtuaItems ShVirtuaItems() const { return FShVirtuaItems; }
    void SetShVirtuaItems(TShVirtuaItems items) { FShVirtuaItems = items; }
    // Null for none.
    void SetShellTreeLink(TShellTreeLink* tree) { FTreeLink = tree; }

    // Removes the temporary entries, makes the desktop's entry when there is none, reads
    // the children of the desktop and of its first child, and chooses the desktop when
    // nothing is chosen.
    void Rebuild();
    // Chooses the entry of an absolute list, made (temporary) where missing, unless it is
    // the chosen one; the temporary entries of another path go.
    void SelectIDList(const TItemIDList& list);
    // The absolute list of the chosen entry (null when none).
    TItemIDList GetSelectedIDList() const;

    int EntryCount() const { return static_cast<int>(FEntries.size()); }
    TShellComboItem* Entry(int index) const { return FEntries.at(static_cast<size_t>(index)).get(); }

protected:
    // The user chose an entry: temporaries go as the entry says, the tree follows.
    void Change() override;
    void DrawItem(int index, const vcl::TRect& rect, vcl::TOwnerDrawState state) override;
    // The font height times 1.2, at least 18 pixels.
    void MeasureItem(int index, int& height) override;
    // Drops of files; other drags are the control's.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // One past the last entry below Index.
    int SubtreeEnd(int index) const;
    // The direct children of entry Index, in order.
    std::vector<int> Children(int index) const;
    // Reads the children of entry Index and merges them with its existing ones.
    void ReadChildren(int index);
    // The entry of an absolute list, made temporary where missing; -1 when it names nothing.
    int FindOrAdd(const TItemIDList& list);
    // Removes the temporary entries below Index (of all entries for -1).
    void RemoveTemporaries(int index = -1);
    // The folder files dropped go into; empty when the chosen entry takes none.
    QString DropFolder();
    // The strings follow the entries; Chosen is chosen.
    void EntriesChanged(int chosen);

    TShellComboList FEntries;
    bool FIncludeHidden = true;
    TShVirtuaItems FShVirtuaItems = DefaultShVirtuaItems();
    TShellTreeLink* FTreeLink = nullptr;
};
