#include "materials/WizardSheetPreview.h"

#include "materials/FWizardBase.h"
#include "materials/FWizardFinish.h"

#include "document/draw/UDrawSite.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"
#include "document/papers/UPaperInfo.h"

#include "controls/FormParts.h"
#include "controls/UScaleScrollBox.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"

#include <QScopeGuard>

#include <algorithm>

namespace {

// The guide's colour where faces cannot be picked.
constexpr vcl::TColor DisabledGuideColor = 0xC0C0C0;

} // namespace

void TWizardSheetPreview::Build(vcl::TComponent* owner, QWidget* parent, const QRect& bounds)
{
    GroupBox = AddCaptionedControl<vcl::TGroupBox>(owner, parent, QString(), QStringLiteral("プレビュー"), bounds);
    const QRect view{8, 18, bounds.width() - 16, bounds.height() - 48};
    pnlSheetView = AddPlainPanel(owner, GroupBox, QStringLiteral("SheetView"), view);
    PaperSite = AddControl<TPaperSite>(owner, pnlSheetView, QStringLiteral("PaperSite"), {0, 0, view.width(), view.height()});
    PaperSite->SetFaceClass(&TLOFaceWithPreview::StaticClassInfo());
    PaperSite->SetFaceColor(vcl::clSilver);
    PaperSite->SetHint(QStringLiteral("青枠で示されているのが現在選択しているラベルです"));
    lblSelectGuid = AddLabel(owner, GroupBox, QStringLiteral("lblSelectGuid"), QStringLiteral("※適用するラベルを選択してください"),
                             {8, bounds.height() - 24});
    sbxLabelView = AddControl<TExScrollBox>(owner, GroupBox, QStringLiteral("LabelView"), view);
    // The box paints no background of its own: the window's fills it.
    sbxLabelView->setAttribute(Qt::WA_OpaquePaintEvent, false);
    sbxLabelView->setAutoFillBackground(true);
    sbxLabelView->SetVisible(false);
    DrawSite1 = AddControl<TDrawSite>(owner, sbxLabelView, QStringLiteral("DrawSite1"), {0, 0, 100, 100});
    DrawSite1->Scaler()->SetUnitDPI(254);
    DrawSite1->SetEnabled(false);
    DrawSite1->OnPaintAfter = [this](vcl::TObject*) { PaintFaceLines(); };
    sbxLabelView->SetBaseControl(DrawSite1);
    cbPreviewMode = AddCaptionedControl<vcl::TCheckBox>(owner, parent, QStringLiteral("cbPreviewMode"),
                                                        QStringLiteral("対象ラベルだけを表示"),
                                                        {bounds.left(), bounds.bottom() + 4, bounds.width(), 20});
    cbPreviewMode->OnClick = [this](vcl::TObject*) {
        const bool labelView = cbPreviewMode->Checked();
        sbxLabelView->SetVisible(labelView);
        pnlSheetView->SetVisible(!labelView);
        if (labelView && FDocument)
            RefreshLabelView(*FDocument);
    };
}

void TWizardSheetPreview::ShowPaper(ImWizService& service, int face)
{
    TLabelData& document = *service.GetLabelData();
    FDocument = &document;
    PaperSite->SetPaper(document.GetPaperInfo());
    SetServiceOfPreviewFaces(PaperSite, &service);
    const bool separately = document.SeparatelyDesign();
    PaperSite->SetEnabled(separately);
    if (separately)
        PaperSite->SelectFace(face);
    else
        lblSelectGuid->Font()->SetColor(DisabledGuideColor);
}

bool TWizardSheetPreview::LabelViewShown() const
{
    return cbPreviewMode->Checked();
}

void TWizardSheetPreview::RefreshLabelView(TLabelData& document)
{
    FDocument = &document;
    for (TDrawObject* obj : std::vector<TDrawObject*>(DrawSite1->DrawObjects()))
        delete obj;
    const TPaperInfo* paper = document.GetPaperInfo();
    if (!paper || paper->GetFaceCount() == 0)
        return;
    const int face = document.CurrentLabelNo();
    vcl::TRect bounds;
    paper->GetFaceBounds(face, bounds);
    DrawSite1->SetLogSize(bounds.Right - bounds.Left, bounds.Bottom - bounds.Top);
    TDOList objects;
    document.ReadFace(face, objects);
    for (TDrawObject* obj : objects) {
        DrawSite1->InsertComponent(obj);
        obj->SetSelectable(false);
        obj->SetEnabled(false);
        DrawSite1->AddObject(obj);
    }
    FitLabelView();
}

void TWizardSheetPreview::FitLabelView()
{
    const int edge = sbxLabelView->Edge();
    const vcl::TRect room{edge, edge, sbxLabelView->ClientWidth() - edge, sbxLabelView->ClientHeight() - edge};
    if (DrawSite1->LogWidth() > 0 && DrawSite1->LogHeight() > 0 && room.Right > room.Left && room.Bottom > room.Top)
        DrawSite1->Scaler()->SetScale(std::max(1, DrawSite1->GetFitScale(*DrawSite1->Canvas(), room, true, true)));
}

void TWizardSheetPreview::MarkStale(int face)
{
    MarkPreviewFaceStale(PaperSite, face);
    PaperSite->Repaint();
}

void TWizardSheetPreview::PaintFaceLines()
{
    if (!DrawFaceLines || !FDocument || !FDocument->GetPaperInfo())
        return;
    TFaceInfo face;
    FDocument->GetPaperInfo()->GetFaceInfo(FDocument->CurrentLabelNo(), face);
    vcl::TCanvas& canvas = *DrawSite1->GetDrawCanvas();
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(0);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    face.DrawFace(canvas, true, false);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psDot);
    face.DrawCutLine(canvas, true);
}
