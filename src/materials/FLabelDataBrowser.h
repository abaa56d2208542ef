#pragma once
// TfrmLabelDataBrowser: the label documents and templates of one folder, as face
// thumbnails read from the files (every fitting non-empty face one thumbnail; a document
// without one a whole-file entry when every purpose is accepted) or as a file list
// ("詳細表示"). The folder row keeps a history of the folders chosen through "参照".
// In fixed mode (SetFixedThumbnails) only thumbnails are shown and the view setting is
// neither used nor written.

#include "platform/ui/Form.h"

#include <QImage>

#include <memory>

class TCustomImagePack;
class TFaceInfo;
class TFolderPathBar;
class TFormPanel;
class TLabelEx;
class TMatrixImagePack;
class TTemplateList;
class TfrmImageBrowser;
struct TTemplateInfo;

namespace vcl {
class TBasicAction;
class TCheckBox;
class TGroupBox;
class TPanel;
class TRadioGroup;
class TStrings;
} // namespace vcl

class TfrmLabelDataBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmLabelDataBrowser, vcl::TForm)

    explicit TfrmLabelDataBrowser(vcl::TComponent* owner);
    ~TfrmLabelDataBrowser() override;

    // The warning shown when the folder lists nothing; none without lines.
    void SetWarningLines(const vcl::TStrings* lines);
    void SetFixedThumbnails();
    // Selected at the first show; not copied.
    void SetInitialSelection(const TTemplateInfo* info) { FInitialSelection = info; }
    // The first entry with the same full path (compared exactly), sheet and face; nothing
    // for null or no match.
    void SelectInfo(const TTemplateInfo* info);
    // Rescans the path box's folder (or file mask).
    void Refresh();
    bool HasSelection() const;
    // The selected entry, owned by the list; only with a selection.
    TTemplateInfo* GetSelected() const;
    void SetDblClickAction(vcl::TBasicAction* action);
    // "*" accepts every purpose; takes effect at the next Refresh.
    void SetPurposeFilter(const QString& purposeID);

    const TTemplateList& Templates() const { return *FTemplates; }
    const QString& CurrentFolder() const { return FCurrentFolder; }
    bool FixedMode() const { return FFixedMode; }

    std::unique_ptr<TFolderPathBar> PathBar;
    TFormPanel* FormPanel1 = nullptr;
    vcl::TPanel* pnlBottom = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TGroupBox* gbViewStyle = nullptr;
    vcl::TCheckBox* cbViewReport = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TCustomImagePack* CustomImagePack1 = nullptr;
    TMatrixImagePack* MatrixImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FolderButton();
    void ViewReportClick();
    void LoadMark();

    std::unique_ptr<TTemplateList> FTemplates;
    std::unique_ptr<TFaceInfo> FFilter;
    QString FCurrentFolder;
    const TTemplateInfo* FInitialSelection = nullptr;
    // Image 0 of MatrixImagePack1, read on the GUI thread for the loader thread.
    QImage FMark;
    bool FMarkLoaded = false;
    bool FFixedMode = false;
    bool FPainted = false;
};
