#include "editor/properties/FLineProperty.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULOLine.h"
#include "imaging/UColorFill.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/Notebook.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace {

// The page each kind was last closed on, for the run.
int LinePage = 0;
int ArcPage = 0;

constexpr int MinLineWidth = 1;

bool IsStraightLine(const TLOLine* line)
{
    return line->ClassType().ClassName() == QLatin1String("TLOLine");
}

} // namespace

VCL_DEFINE_CLASS(TfrmLineProperty, "TfrmLineProperty")

TfrmLineProperty::TfrmLineProperty(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("線色"), QStringLiteral("位置")}, 5017)
{
    SetName(QStringLiteral("frmLineProperty"));
    BuildColorPage(Notebook1->Page(0));
    BuildPositionPage(Notebook1->Page(1));
}

TfrmLineProperty::~TfrmLineProperty()
{
    pnlLineColor->EmbedForm(nullptr);
}

void TfrmLineProperty::BuildColorPage(QWidget* page)
{
    seLineWidth = AddMillimetreEdit(this, page, QStringLiteral("seLineWidth"), {110, 8, 70, 22}, MinLineWidth, 200);
    AddLabel(this, page, QStringLiteral("lblLineWidth"), QStringLiteral("線の太さ(&F)"), {12, 12}, seLineWidth);
    AddLabel(this, page, QStringLiteral("lblLineWidthUnit"), QStringLiteral("mm"), {184, 12});
    seLineWidth->OnChange = [this](vcl::TObject*) {
        if (!seLineWidth->IsInvalidValue())
            RefreshPreview();
    };
    pnlLineColor = AddPlainPanel<TFormPanel>(this, page, QStringLiteral("pnlLineColor"), {8, 40, 356, 250});
    frmLineColor = new TfrmColorSpec(this);
    frmLineColor->SetName(QStringLiteral("frmLineColor"));
    frmLineColor->AfterConstruction();
    pnlLineColor->EmbedForm(frmLineColor);
    frmLineColor->OnChange = [this](vcl::TObject* sender) {
        if (FPreview)
            FPreview->SetLineColor(dynamic_cast<TColorSpec*>(sender));
    };
}

void TfrmLineProperty::BuildPositionPage(QWidget* page)
{
    Points.Build(this, page, 8, [this] { RefreshPreview(); });
    gbOption = AddCaptionedControl<vcl::TGroupBox>(this, page, QStringLiteral("gbOption"), QStringLiteral("オプション"),
                                                   {8, 164, 356, 56});
    seBlend = AddControl<TLoadedSpinEdit>(this, gbOption, QStringLiteral("seBlend"), {90, 22, 60, 22});
    seBlend->SetMinValue(0);
    seBlend->SetMaxValue(100);
    AddLabel(this, gbOption, QStringLiteral("lblBlend"), QStringLiteral("透過率(&E)"), {12, 26}, seBlend);
    AddLabel(this, gbOption, QStringLiteral("lblBlendUnit"), QStringLiteral("%"), {154, 26});
}

void TfrmLineProperty::LoadObject(TLOLine* line)
{
    {
        const QScopedValueRollback loading(FLoading, true);
        const bool straight = IsStraightLine(line);
        FPreview = straight ? new TLOLine(dsPreview) : new TLOCurve(dsPreview);
        FPreview->Assign(line);
        FPreview->SetBlendRatio(100);
        frmLineColor->SetColorSpec(line->LineColor());
        seLineWidth->LoadValue(line->LineWidth());
        Points.Load(*line);
        seBlend->LoadValue(line->BlendRatio());
        SetCaption(straight ? QStringLiteral("直線の設定") : QStringLiteral("円弧の設定"));
        UsePageMemory(straight ? &LinePage : &ArcPage, false);
        dsPreview->AddObject(FPreview);
    }
    RefreshPreview();
}

void TfrmLineProperty::StoreObject(TLOLine* line)
{
    line->SetLineColor(frmLineColor->GetColorSpec());
    line->SetLineWidth(std::max(seLineWidth->StoredValue(), MinLineWidth));
    Points.Store(*line);
    line->SetBlendRatio(seBlend->StoredValue());
}

void TfrmLineProperty::RefreshPreview()
{
    if (FLoading || !FPreview)
        return;
    FPreview->SetLineWidth(std::max(seLineWidth->StoredValue(), MinLineWidth));
    FPreview->SetStartX(Points.seStartX->StoredValue());
    FPreview->SetStartY(Points.seStartY->StoredValue());
    FPreview->SetEndX(Points.seEndX->StoredValue());
    FPreview->SetEndY(Points.seEndY->StoredValue());
    vcl::TRect bounds;
    FPreview->GetEncloseBounds(bounds);
    dsPreview->SetLogSize(std::max(1, bounds.Right - bounds.Left), std::max(1, bounds.Bottom - bounds.Top));
    FPreview->MoveBy(-bounds.Left, -bounds.Top);
    FitPreview();
}

VCL_DEFINE_CLASS(TDOLineEditor, "TDOLineEditor")

void RegisterLineEditor()
{
    DesignerList->RegisterDesigner(new TDOLineEditor());
}
