#pragma once
// TShellFolderItem: the data of one node of the shell tree view, a folder of the
// namespace. It knows its node, and through it its index; renaming it renames the folder
// and brings the node and its siblings in step.

#include "materials/shell/ShellDataItem.h"

#include <memory>

namespace vcl {
class TTreeNode;
}

class TShellFolderItem : public TShellDataItem {
public:
    // The desktop: its absolute list is the desktop's, its relative list the desktop
    // folder's.
    static std::unique_ptr<TShellFolderItem> Desktop();
    // The object of Relative (one item) in the folder of the absolute list Parent.
    TShellFolderItem(TItemIDList parent, TItemIDList relative);

    vcl::TTreeNode* Node() const { return FNode; }
    // Stores Node and gives it the has-children mark (the object has sub-folders) and the
    // overlay.
    void AttachNode(vcl::TTreeNode* node);
    // Stores Node alone, for marks given later (ApplyMarks).
    void SetNode(vcl::TTreeNode* node) { FNode = node; }
    // The attributes the marks come from. Once the parent folder and the lists are built
    // (PrepareMarks, on the GUI thread) it only asks the file system, from any thread.
    void PrepareMarks();
    uint32_t MarkAttributes();
    // Gives Node the marks of Attributes.
    static void ApplyMarks(vcl::TTreeNode* node, uint32_t attributes);

    // The node's absolute index; -1 without node.
    int GetIndex() const override;
    int GetLevel() override;
    // The desktop's list for level 1; all but the last item of the absolute list deeper.
    const TItemIDList& GetParentIDList() override;
    const TItemIDList& GetAbsoluteIDList() override;
    bool IsValid() const override;

    // Renames the folder (only one that may be renamed, below the desktop): the item takes
    // the new lists and forgets its name, the node's children are read again, its siblings
    // sorted again and the node expanded again when it was. The node's text becomes the
    // item's display name in every case. Whether the folder was renamed.
    bool Rename(const QString& newName);

private:
    TShellFolderItem() = default;

    bool FDesktop = false;
    vcl::TTreeNode* FNode = nullptr;
};
