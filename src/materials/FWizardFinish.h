#pragma once
// TfrmWizardFinish ("作成データの確認"): the label wizard's last page. It shows the whole
// sheet as the editor will get it and asks whether to finish; with faces designed
// separately on a paper of several faces it leads back to the design page for another face.
//
// TLOFaceWithPreview: the face of the design and text pages' sheet previews. Besides its
// outline it paints the face's current design (the document's preview of the face),
// clipped to the face's shape; a page marks it stale after changing the face.

#include "materials/FWizardBase.h"

#include "document/label/ULOFace.h"

#include "platform/ui/Form.h"

#include <memory>

class TBitmapButton;
class TDrawSite;
class TExScrollBox;
class TLabelData;
class TPictureEx;

namespace vcl {
class TAction;
class TBitmap;
class TBitBtn;
class TLabel;
} // namespace vcl

class TLOFaceWithPreview : public TLOFace {
    VCL_CLASS(TLOFaceWithPreview, TLOFace)

    explicit TLOFaceWithPreview(vcl::TComponent* owner);
    ~TLOFaceWithPreview() override;

    // Without a service only the outline is painted.
    void SetService(ImWizService* service) { FService = service; }
    // The design changed since the preview was made.
    bool Stale() const { return FStale; }
    void SetStale(bool value) { FStale = value; }
    // The design as last rendered; null before the first paint with a service.
    const TPictureEx* Preview() const { return FPreview.get(); }

protected:
    // The preview brought up to date, then drawn into the margin rectangle within the face's
    // shape on white; the outline (blue and two pixels wide when picked), the cut line dotted
    // and the caption over it.
    void Paint() override;

private:
    void UpdatePreview();

    std::unique_ptr<TPictureEx> FPreview;
    ImWizService* FService = nullptr;
    bool FStale = false;
};

// Hands the service to every preview face of the site.
void SetServiceOfPreviewFaces(TDrawSite* site, ImWizService* service);
// Marks the preview face N of the site stale (nothing when it is none).
void MarkPreviewFaceStale(TDrawSite* site, int n);

// Face N of Document rendered as the sheet will print it: a 24-bit bitmap of the face's
// rectangle at scale 50, the paper images of the face (turned on a landscape paper) under
// the face's objects.
std::unique_ptr<vcl::TBitmap> RenderWizardFace(TLabelData& document, int n);

class TfrmWizardFinish : public vcl::TForm, public ImWizPage {
    Q_OBJECT
    VCL_CLASS(TfrmWizardFinish, vcl::TForm)

    explicit TfrmWizardFinish(vcl::TComponent* owner);
    ~TfrmWizardFinish() override;

    void Attach(ImWizService& service) override;

    TExScrollBox* ScrollBox1 = nullptr;
    TDrawSite* DrawSite1 = nullptr;
    vcl::TLabel* lblQuestion = nullptr;
    TBitmapButton* btnDone = nullptr;
    TBitmapButton* btnPrev = nullptr;
    TBitmapButton* btnGoNext = nullptr;
    vcl::TAction* actGoFinish = nullptr;
    vcl::TAction* actGoNext = nullptr;
    vcl::TAction* actFinish = nullptr;
    vcl::TAction* actNext = nullptr;

protected:
    // The matching-set wizard's confirmation: its own question and help context, no way to
    // design another face.
    TfrmWizardFinish(vcl::TComponent* owner, bool sheetWizard);
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildControls(bool sheetWizard);
    void BuildSheetPreview();
    void FitSheetPreview();
    void PaintFaceLines();
    bool CanDesignAnother() const;

    ImWizService* FService = nullptr;
};
