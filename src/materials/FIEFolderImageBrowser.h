#pragma once
// TfrmIEFolderImageBrowser: the explorer's folder pane. The picture files of one folder (the
// folder chosen in the explorer's folder tree) as thumbnails captioned with their names; a
// double click shows the picture in the picture viewer. Its pictures can be sent to the face
// as images or as the background.

#include "materials/ExplorerPanes.h"

#include "platform/ui/Form.h"

class TFolderImagePack;
class TFormPanel;
class TLabelEx;
class TfrmImageBrowser;

namespace vcl {
class TAction;
class TActionList;
class TPanel;
} // namespace vcl

class TfrmIEFolderImageBrowser : public vcl::TForm, public IExplorerPane {
    Q_OBJECT
    VCL_CLASS(TfrmIEFolderImageBrowser, vcl::TForm)

    explicit TfrmIEFolderImageBrowser(vcl::TComponent* owner);
    ~TfrmIEFolderImageBrowser() override;

    // Shows the folder's pictures; an empty path (no file-system folder) shows none.
    void SetFolder(const QString& path);
    const QString& Folder() const { return FFolder; }

    // IExplorerPane
    void SetViewStyle(uint8_t style) override;
    uint8_t GetViewStyle() override;
    void SetThumbnailSize(int size) override;
    int GetThumbnailSize() override;
    void SortBy(uint8_t column) override;
    void GetSelectedFileName(QString& name) override;
    bool HasSelection() override;

    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TFolderImagePack* FolderImagePack1 = nullptr;
    vcl::TActionList* ActionList1 = nullptr;
    // The browser's double click: the selected picture in the modal picture viewer.
    vcl::TAction* actDoubleClick = nullptr;
    TfrmImageBrowser* Browser = nullptr;

private:
    void Refresh();
    void ShowSelectedPicture();

    QString FFolder;
};
