#pragma once
// The thumbnails of picture files, shared by the explorer's illustration and folder panes: a
// folder pack whose previews come from the thumbnail service, shown by a browser that names
// line N of the pack's file list and lets a thumbnail be dragged out.

#include <QString>

class TFolderImagePack;
class TFormPanel;
class TfrmImageBrowser;

namespace vcl {
class TComponent;
}

// Named FolderImagePack1.
TFolderImagePack* AddFolderImagePack(vcl::TComponent* owner);
// The browser over the pack, embedded in Host.
TfrmImageBrowser* AddFolderImageBrowser(vcl::TComponent* owner, TFormPanel* host, TFolderImagePack* pack);
// The file of the browser's selected thumbnail; empty without a selection.
QString SelectedPackFile(const TfrmImageBrowser& browser, TFolderImagePack& pack);
