#pragma once
// TShellIDList: a selection of shell objects handed to context menus and to drag and
// drop: the absolute list of their parent folder and each object's list relative to it
// (one item; deeper when the objects lie in different folders and the parent is the
// desktop). The lists are values, so the list that owned its items (TShellIDList2)
// is the same class.

#include "materials/shell/ShellFolder.h"
#include "materials/shell/ShellIDFunc.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

class TShellIDList {
public:
    // No parent list and no items.
    TShellIDList() = default;
    explicit TShellIDList(TItemIDList parentIDList);

    const TItemIDList& ParentIDList() const { return FParentIDList; }
    void SetParentIDList(TItemIDList parentIDList);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TItemIDList& Items(int index) const { return FItems.at(static_cast<size_t>(index)); }
    const std::vector<TItemIDList>& ItemList() const { return FItems; }
    void Add(TItemIDList item) { FItems.push_back(std::move(item)); }
    void Clear() { FItems.clear(); }

    // The capabilities all items have (the SFGAO_CAPABILITYMASK bits: copy 1, move 2,
    // link 4 as drop effects); 0 without items or parent folder.
    uint32_t GetAllowedEffects();
    // The native path of item Index (parent list + item); empty outside the file system.
    QString GetPath(int index) const;
    QStringList GetPaths() const;
    // The desktop for the desktop's list, else the parent list's folder; bound on first
    // use and kept. Null when it cannot be bound.
    const TShellFolder* GetParentFolder();
    // Whether every item has every bit of attribute Index (ShellAttributeMasks).
    bool HasAttribute(int index);

private:
    TItemIDList FParentIDList;
    std::vector<TItemIDList> FItems;
    std::optional<TShellFolder> FParentFolder;
};

using TShellIDList2 = TShellIDList;
