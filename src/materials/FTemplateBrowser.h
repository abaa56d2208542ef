#pragma once
// TfrmTemplateBrowser: the template dialog's page over the template catalogue
// (Data\Template\Template.dat): the groups of the face's purpose in a drop-down list, the
// faces of the chosen group that fit the face as thumbnails, and the jump to a template by
// its material ID. The group shown last is kept for the run (LastGroupIndex).

#include "platform/ui/Form.h"

#include <QImage>

#include <memory>

class TCustomImagePack;
class TFaceInfo;
class TFormPanel;
class TFramedSpeedButton;
class TImageIDList;
class TLabelEx;
class TMatrixImagePack;
class TPanelEx;
class TStringHolder;
class TTemplateGroup;
class TTemplateList;
class TfrmImageBrowser;
class TframeSaveImage;
struct TTemplateInfo;

namespace vcl {
class TBasicAction;
class TComboBox;
class TEdit;
class TLabel;
class TPanel;
class TRadioGroup;
} // namespace vcl

// The group shown last by any template page of the run.
extern int LastGroupIndex;

class TfrmTemplateBrowser : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmTemplateBrowser, vcl::TForm)

    explicit TfrmTemplateBrowser(vcl::TComponent* owner);
    ~TfrmTemplateBrowser() override;

    // Selected at the first show; not copied.
    void SetInitialSelection(const TTemplateInfo* info) { FInitialSelection = info; }
    // The face to fit: the groups of its purpose, and group LastGroupIndex shown.
    void SetFaceInfo(const TFaceInfo& face);
    // The selected entry, owned by the list; only with a selection.
    TTemplateInfo* GetSelected() const;
    bool HasSelection() const;
    void SetDblClickAction(vcl::TBasicAction* action);
    // The group holding the entry's file is shown with the entry's face selected; false when
    // no group holds the file or the face does not fit.
    bool SelectTemplate(const TTemplateInfo& info);
    // Group Index of the list becomes the one shown (-1 shows nothing).
    void ShowGroup(int index);

    const TTemplateList& Templates() const { return *FTemplates; }

    vcl::TPanel* Panel1 = nullptr;
    vcl::TLabel* Label1 = nullptr;
    vcl::TComboBox* cmbGenre = nullptr;
    TPanelEx* pnlImageID = nullptr;
    vcl::TLabel* Label3 = nullptr;
    vcl::TEdit* edtImageID = nullptr;
    TFramedSpeedButton* btnImageID = nullptr;
    // Shown only in the advanced paper mode (as it is when the page is made): converts the
    // listed templates' previews, named by their material IDs.
    TframeSaveImage* frameSaveImage1 = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    vcl::TRadioGroup* rgSize = nullptr;
    vcl::TPanel* pnlWarning = nullptr;
    TLabelEx* lblWarning = nullptr;
    TStringHolder* shDataNothing = nullptr;
    TCustomImagePack* CustomImagePack1 = nullptr;
    TMatrixImagePack* MatrixImagePack1 = nullptr;
    TfrmImageBrowser* Browser = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void SearchID();

    std::unique_ptr<TTemplateGroup> FGroup;
    std::unique_ptr<TTemplateList> FTemplates;
    std::unique_ptr<TFaceInfo> FFilter;
    std::unique_ptr<TImageIDList> FIDList;
    const TTemplateInfo* FInitialSelection = nullptr;
    // Image 0 of MatrixImagePack1, read on the GUI thread for the loader thread.
    QImage FMark;
    bool FPainted = false;
};
