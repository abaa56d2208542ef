#pragma once
// TfrmWizardDesign ("デザインの選択"): the label wizard's design page. The user picks a face
// on the sheet preview, then a template (whose objects replace the face's, scaled to it) and
// a background picture (from the background pane or a file), and places the background.
// Every click applies at once and the previews show the result.

#include "materials/FWizardBase.h"
#include "materials/WizardSheetPreview.h"

#include "document/faces/UFaceInfo.h"
#include "document/objects/UBackPosition.h"

#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <vector>

class TBitmapButton;
class TCustomImagePack;
class TFormPanel;
class TfrmImageBrowser;
class TLOBackImage;
class TPictureEx;
class TTemplateList;
class TfrmIEBackImageBrowser;

namespace vcl {
class TAction;
class TBitBtn;
class TComboBox;
class TImageList;
class TMenuItem;
class TPageControl;
class TPanel;
class TPicture;
class TPopupMenu;
class TTabSheet;
} // namespace vcl

class TfrmWizardDesign : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmWizardDesign, vcl::TForm)

    explicit TfrmWizardDesign(vcl::TComponent* owner);
    ~TfrmWizardDesign() override;

    void Attach(ImWizService& service) override;

    // The face picked on the sheet preview (face 0 when none).
    int SelectedFace() const;
    // Template index of each thumbnail.
    const std::vector<int>& FilteredTemplates() const { return FFiltered; }
    TTemplateList& Templates() const { return *FTemplateList; }
    // The face the templates are filtered for.
    const TFaceInfo& FaceFilter() const { return FFaceFilter; }

    // The template of thumbnail Index replaces the selected face's objects.
    void ApplyTemplate(int index);
    // The picture of the file becomes the selected face's background.
    void ApplyBackgroundFile(const QString& fileName);
    // The background picture of the selected face (null: cleared to white).
    void SetBackgroundPicture(const vcl::TPicture* picture);
    // Places the face's background picture; nothing without a picture fill.
    void PlaceBackground(TBackPosition position);
    // The placement menu's items for the face's background (what its pop-up shows).
    void UpdatePlacementMenu();

    TWizardSheetPreview Preview;
    vcl::TPageControl* TabbedPanel1 = nullptr;
    vcl::TTabSheet* tabTemplate = nullptr;
    vcl::TTabSheet* tabBackImage = nullptr;
    vcl::TComboBox* cmbGenre = nullptr;
    TFormPanel* FormPanel1 = nullptr;
    TFormPanel* FormPanel2 = nullptr;
    vcl::TComboBox* cmbBackImageMain = nullptr;
    vcl::TComboBox* cmbBackImageSub = nullptr;
    TfrmImageBrowser* TemplateBrowser = nullptr;
    // The background catalogue's pane, embedded the first time its page is shown.
    TfrmIEBackImageBrowser* BackImageBrowser = nullptr;
    vcl::TPanel* pnlNoData = nullptr;
    vcl::TBitBtn* btnFromFile = nullptr;
    vcl::TBitBtn* btnMaximize = nullptr;
    vcl::TBitBtn* btnMinimize = nullptr;
    vcl::TBitBtn* btnClearBack = nullptr;
    vcl::TBitBtn* btnBackPosition = nullptr;
    vcl::TPopupMenu* pmBackPosition = nullptr;
    std::vector<vcl::TMenuItem*> BackPositionItems;
    vcl::TImageList* ilBackPosAdjust = nullptr;
    TBitmapButton* btnNext = nullptr;
    TBitmapButton* btnDone = nullptr;
    TBitmapButton* btnPrev = nullptr;
    vcl::TAction* actGoNext = nullptr;
    vcl::TAction* actGoFinish = nullptr;
    vcl::TAction* actSingleClick = nullptr;
    vcl::TAction* actBackImageSglClick = nullptr;
    vcl::TAction* actMaximize = nullptr;
    vcl::TAction* actMinimize = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TAction* actNext = nullptr;

    // The thumbnail of a whole-file template, and of a template without a stored preview.
    static void TemplateThumbnail(const struct TTemplateInfo& entry, TPictureEx& picture);

private:
    void BuildControls();
    void BuildTemplatePage();
    void BuildBackImagePage();
    // Embeds the background pane when the page shows it for the first time.
    void PageChanged();
    void BuildActions();
    void FaceClick();
    void RefreshTemplates();
    void FilterTemplates();
    bool CurrentFaceHasData() const;
    // Applies on the tab shown, then shows the result; RefreshOnly only shows.
    void ApplyWithProgress(const std::function<void()>& apply);
    void ShowChange();
    // The selected face's objects (bottom-most first) and its first background, for Change;
    // the objects are written back as the face's afterwards.
    void ChangeFaceObjects(const std::function<void(class TDOList& objects, TLOBackImage* back)>& change);
    void Zoom(bool enlarge);
    int ShownThumbnailSize() const;
    // The image selector's file becomes the background.
    void FromFileClick();

    ImWizService* FService = nullptr;
    TFaceInfo FFaceFilter;
    std::unique_ptr<TTemplateList> FTemplateList;
    std::vector<int> FFiltered;
    TCustomImagePack* FThumbnails = nullptr;
};

// Image 0 of "VER1MARK": the thumbnail of a template without a preview.
const TPictureEx& WizardNoPreviewPicture();
// The thumbnail size after an enlarging or a reducing step of the design page.
int DesignZoomStep(int size, bool enlarge);
