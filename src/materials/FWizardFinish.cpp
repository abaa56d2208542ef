/*
 * Shows the finished sheet and asks whether to complete the wizard. Attach stores the service and
 * builds the preview: each face is rendered to a bitmap by RenderWizardFace and placed as an image
 * at its bounds on DrawSite1, and the face outlines are painted over them after each repaint. The
 * scale is fitted once the sheet is built and again at every resize. Update and paint handlers may
 * run before Attach, so they check FService first.
 */
#include "materials/FWizardFinish.h"

#include "materials/FWizardDesign.h"

#include "document/draw/UDrawSite.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/objects/ULOImage.h"
#include "document/papers/UPaperInfo.h"

#include "materials/WizardButtons.h"

#include "controls/FormParts.h"
#include "controls/UBitmapButton.h"
#include "controls/UScaleScrollBox.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/Anchors.h"
#include "platform/ui/ClientActionLinks.h"
#include "platform/pictures/Picture.h"

#include <QScopeGuard>

VCL_DEFINE_CLASS(TfrmWizardFinish, "TfrmWizardFinish")

std::unique_ptr<vcl::TBitmap> RenderWizardFace(TLabelData& document, int n)
{
    // The document must have a paper, and n must be one of its faces. The drawing is done on a
    // temporary site that is never shown, at a fixed scale that does not depend on the window.
    TPaperInfo& paper = *document.GetPaperInfo();
    vcl::TRect bounds;
    paper.GetFaceBounds(n, bounds);
    TDrawSite site(nullptr);
    site.SetBorder(false);
    site.Scaler()->SetUnitDPI(254);
    site.Scaler()->SetScale(50);
    site.SetLogSize(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // The bitmap takes the site's pixel size, so unit, scale and logical size have to be set
    // before this.
    bitmap->SetSize(site.width(), site.height());
    // The paper's own images go onto the site ahead of the face's objects. On landscape paper they
    // are turned first, while they are still only in the list.
    if (const TImagePaperInfo* record = document.GetImagePaperInfo()) {
        TDOList images;
        record->CopyFaceImages(n, images);
        if (paper.Landscape())
            TurnObjectsForLandscape(images, paper, n, true);
        AddObjectsToDrawSite(&site, images);
        for (TDrawObject* image : images)
            if (image->LayerGroup() == PaperImageLayerGroup) {
                image->SetEnabled(false);
                image->SetSelectable(false);
            }
    }
    TDOList objects;
    document.ReadFace(n, objects);
    AddObjectsToDrawSite(&site, objects);
    site.DrawTo(*bitmap->Canvas(), vcl::TPoint{0, 0}, site.Scaler()->Scale());
    return bitmap;
}

// Without the flag the page takes its label wizard form, the one that offers another label.
TfrmWizardFinish::TfrmWizardFinish(vcl::TComponent* owner) : TfrmWizardFinish(owner, false) {}

TfrmWizardFinish::TfrmWizardFinish(vcl::TComponent* owner, bool sheetWizard) : vcl::TForm(owner)
{
    SetName(QStringLiteral("frmWizardFinish"));
    SetCaption(QStringLiteral("作成データの確認"));
    // The flag selects the help topic here, and the question and the visibility of btnGoNext in
    // BuildControls.
    SetHelpContext(sheetWizard ? 3003 : 2003);
    resize(733, 440);
    SetDialogFont(this);
    BuildControls(sheetWizard);
    OnClose = [](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::TCloseAction::caFree; };
}

TfrmWizardFinish::~TfrmWizardFinish()
{
    DestroyComponents();
}

void TfrmWizardFinish::BuildControls(bool sheetWizard)
{
    ScrollBox1 = AddControl<TExScrollBox>(this, this, QStringLiteral("ScrollBox1"), {8, 8, 717, 356});
    // The box paints no background of its own: the window's fills it.
    ScrollBox1->setAttribute(Qt::WA_OpaquePaintEvent, false);
    ScrollBox1->setAutoFillBackground(true);
    ScrollBox1->SetAnchors({vcl::TAnchorKind::akLeft, vcl::TAnchorKind::akTop, vcl::TAnchorKind::akRight,
                            vcl::TAnchorKind::akBottom});
    // The size is provisional; BuildSheetPreview sets the real one from the paper.
    DrawSite1 = AddControl<TDrawSite>(this, ScrollBox1, QStringLiteral("DrawSite1"), {0, 0, 100, 100});
    DrawSite1->Scaler()->SetUnitDPI(254);
    DrawSite1->SetEnabled(false);
    // The lines are painted after the objects, so the face images cannot cover them.
    DrawSite1->OnPaintAfter = [this](vcl::TObject*) { PaintFaceLines(); };
    ScrollBox1->SetBaseControl(DrawSite1);
    lblQuestion = AddLabel(this, this, QStringLiteral("lblQuestion"),
                           sheetWizard ? QStringLiteral("ぴこりんナビを終了しますか？") : QStringLiteral("ぴこりんナビを完了しますか？"),
                           {8, 384});

    const auto addAction = [this](const QString& name, vcl::TNotifyEvent execute, vcl::TNotifyEvent update = {}) {
        return AddWizardAction(this, name, std::move(execute), std::move(update));
    };
    // Shared by actNext, which the service receives, and actGoNext behind the button, so both are
    // enabled under the same condition.
    const vcl::TNotifyEvent whileAnother = [this](vcl::TObject* sender) {
        static_cast<vcl::TAction*>(sender)->SetEnabled(CanDesignAnother());
    };
    actFinish = addAction(QStringLiteral("actFinish"), [](vcl::TObject*) {}, {});
    actNext = addAction(QStringLiteral("actNext"), [](vcl::TObject*) {}, whileAnother);
    actGoFinish = addAction(QStringLiteral("actGoFinish"), [this](vcl::TObject*) { FService->ClickFinish(); }, {});
    actGoFinish->SetCaption(QStringLiteral("      完了"));
    actGoFinish->SetHint(QStringLiteral("ウィザードを完了してラベル編集画面を表示します"));
    actGoNext = addAction(QStringLiteral("actGoNext"), [this](vcl::TObject*) { FService->ClickNext(); }, whileAnother);
    actGoNext->SetCaption(QStringLiteral("    別のラベル作成"));
    actGoNext->SetHint(QStringLiteral("デザインの選択画面に戻り別のラベルを作成できます"));

    btnPrev = AddWizardButton(this, this, QStringLiteral("btnPrev"), {466, 372, 68, 40}, TWizardButton::wbPrev,
                              QStringLiteral("      戻る"));
    btnPrev->setToolTip(QStringLiteral("文字の入力画面に戻ります"));
    btnPrev->OnClick = [this](vcl::TObject*) { FService->ClickPrev(); };
    btnDone = AddWizardButton(this, this, QStringLiteral("btnDone"), {656, 372, 69, 40}, TWizardButton::wbDone, {},
                              actGoFinish);
    btnGoNext = AddWizardButton(this, this, QStringLiteral("btnGoNext"), {540, 372, 110, 40}, TWizardButton::wbOther, {},
                                actGoNext);
    // The sheet wizard hides the button for another label, though its action still exists.
    btnGoNext->SetVisible(!sheetWizard);
    for (TBitmapButton* button : {btnPrev, btnDone, btnGoNext})
        vcl::SetAnchorsOf(button, {vcl::TAnchorKind::akRight, vcl::TAnchorKind::akBottom});
}

void TfrmWizardFinish::Attach(ImWizService& service)
{
    // The service has to be stored before BuildSheetPreview, which reads the document through it.
    FService = &service;
    // The page after this one is the design page again, which lets the user go round once more for
    // another face.
    service.PushNextPage(&NewWizardPage<TfrmWizardDesign>);
    BuildSheetPreview();
    service.SetFinishAction(actFinish);
    service.SetNextAction(actNext);
}

bool TfrmWizardFinish::CanDesignAnother() const
{
    const TLabelData* document = FService ? FService->GetLabelData() : nullptr;
    // Another label makes sense only if faces are designed separately and there is more than one:
    // a sheet with a single face gives false. A missing service, document or paper gives false as
    // well.
    return document && document->SeparatelyDesign() && document->GetPaperInfo()
           && document->GetPaperInfo()->GetFaceCount() > 1;
}

void TfrmWizardFinish::BuildSheetPreview()
{
    TLabelData& document = *FService->GetLabelData();
    const TPaperInfo* paper = document.GetPaperInfo();
    // The loop walks a copy of the list, so deleting an object cannot upset the iteration if the
    // site's own list shrinks. It runs before the paper test, so a document without paper shows an
    // empty site rather than old faces.
    for (TDrawObject* obj : std::vector<TDrawObject*>(DrawSite1->DrawObjects()))
        delete obj;
    if (!paper)
        return;
    DrawSite1->SetLogSize(paper->GetWidth(), paper->GetHeight());
    std::unique_ptr<vcl::TBitmap> shared;
    for (int n = 0; n < paper->GetFaceCount(); ++n) {
        // With one common design, face 0 is rendered once and the bitmap reused; with separate
        // designs each face is rendered. A sheet of 12 faces takes 1 rendering in the first case
        // and 12 in the second.
        if (document.SeparatelyDesign() || !shared)
            shared = RenderWizardFace(document, document.SeparatelyDesign() ? n : 0);
        auto* image = new TLOImage(DrawSite1);
        image->SetImageSource(TImageSource::isFile);
        vcl::TPicture picture;
        picture.SetGraphic(shared.get());
        image->SetPicture(&picture);
        vcl::TRect bounds;
        paper->GetFaceBounds(n, bounds);
        // Bounds are in sheet coordinates, which match the logical size given to DrawSite1 above.
        image->SetLogRect(bounds);
        image->SetSelectable(false);
        image->SetEnabled(false);
        DrawSite1->AddObject(image);
    }
    FitSheetPreview();
}

void TfrmWizardFinish::resizeEvent(QResizeEvent* event)
{
    vcl::TForm::resizeEvent(event);
    FitSheetPreview();
}

void TfrmWizardFinish::FitSheetPreview()
{
    // A resize can arrive before the controls exist or before a paper has given the site a size;
    // there is nothing to fit then.
    if (!DrawSite1 || DrawSite1->LogWidth() <= 0 || DrawSite1->LogHeight() <= 0)
        return;
    const int edge = ScrollBox1->Edge();
    // The box's edge is taken off on all four sides: with an edge of 4 and a client area of 700 by
    // 340, the room is {4, 4, 696, 336}.
    const vcl::TRect room{edge, edge, ScrollBox1->ClientWidth() - edge, ScrollBox1->ClientHeight() - edge};
    // A window too small to leave any room keeps the last scale, and the lower limit of 1 prevents
    // a scale of 0.
    if (room.Right > room.Left && room.Bottom > room.Top)
        DrawSite1->Scaler()->SetScale(std::max(1, DrawSite1->GetFitScale(*DrawSite1->Canvas(), room, true, true)));
}

void TfrmWizardFinish::PaintFaceLines()
{
    const TPaperInfo* paper = FService ? FService->GetLabelData()->GetPaperInfo() : nullptr;
    if (!paper)
        return;
    vcl::TCanvas& canvas = *DrawSite1->GetDrawCanvas();
    // The clear brush keeps the outlines from filling the faces and hiding the images beneath.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    for (int n = 0; n < paper->GetFaceCount(); ++n) {
        TFaceInfo face;
        paper->GetFaceInfo(n, face);
        // The pen style is set anew for each part of each face: dotted for the cut line, then
        // solid for the face outline drawn after it.
        canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
        face.DrawCutLine(canvas, false);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        face.DrawFace(canvas, false, false);
    }
}
