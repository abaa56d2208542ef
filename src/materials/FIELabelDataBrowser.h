#pragma once
// TfrmIELabelDataBrowser: the explorer's label-document pane. The faces of the label documents
// and templates of one folder (the folder chosen in the explorer's label-data tree), every
// face of every paper, as thumbnails read from the files; in the file views (icon, list,
// details) each document is listed once. The main window opens the selected document at
// its face.

#include "materials/ExplorerPanes.h"

#include "platform/ui/Form.h"

#include <QImage>

#include <memory>

class TCustomImagePack;
class TFaceInfo;
class TFormPanel;
class TLabelEx;
class TMatrixImagePack;
class TTemplateList;
class TfrmImageBrowser;
struct TTemplateInfo;

namespace vcl {
class TPanel;
}

class TfrmIELabelDataBrowser : public vcl::TForm, public IExplorerPane {
    Q_OBJECT
    VCL_CLASS(TfrmIELabelDataBrowser, vcl::TForm)

    explicit TfrmIELabelDataBrowser(vcl::TComponent* owner);
    ~TfrmIELabelDataBrowser() override;

    // Lists the folder's documents; an empty path (no file-system folder) lists none.
    void SetFolder(const QString& path);
    // The folder with a trailing backslash; empty for none.
    const QString& Folder() const { return FFolder; }
    // The selected entry (owned by the pane); null without a selection.
    TTemplateInfo* GetSelectedTemplateInfo() const;

    // IExplorerPane
    void SetViewStyle(uint8_t style) override;
    uint8_t GetViewStyle() override;
    void SetThumbnailSize(int size) override;
    int GetThumbnailSize() override;
    void SortBy(uint8_t column) override;
    void GetSelectedFileName(QString& name) override;
    bool HasSelection() override;

    const TTemplateList& Templates() const { return *FTemplates; }

    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TCustomImagePack* CustomImagePack1 = nullptr;
    TMatrixImagePack* MatrixImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

private:
    void Refresh();

    std::unique_ptr<TTemplateList> FTemplates;
    std::unique_ptr<TFaceInfo> FFace;
    QString FFolder;
    // Image 0 of MatrixImagePack1, read on the GUI thread for the loader thread.
    QImage FMark;
};
