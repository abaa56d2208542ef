#include "editor/properties/FRectProperty.h"

#include "editor/properties/FColorSpecPage.h"
#include "editor/properties/FPosition.h"
#include "editor/properties/LoadedSpinEdit.h"

#include "controls/FormParts.h"
#include "controls/UFormPanel.h"
#include "document/draw/UDrawSite.h"
#include "document/objects/ULORect.h"
#include "imaging/UColorFill.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/RadioButton.h"

namespace {

// The page each kind was last closed on, for the run.
int RectPage = 0;
int CirclePage = 0;

constexpr int MaxFrameWidth = 200;

bool IsRectangle(const TLORect* shape)
{
    return shape->ClassType().ClassName() == QLatin1String("TLORect");
}

} // namespace

VCL_DEFINE_CLASS(TfrmRectProperty, "TfrmRectProperty")

TfrmRectProperty::TfrmRectProperty(vcl::TComponent* owner)
    : TPropertyDialog(owner, {QStringLiteral("枠線"), QStringLiteral("塗り色"), QStringLiteral("位置")}, 5006)
{
    SetName(QStringLiteral("frmRectProperty"));
    QWidget* frame = Notebook1->Page(pgFrame);
    seFrameWidth = AddMillimetreEdit(this, frame, QStringLiteral("seFrameWidth"), {120, 8, 70, 22}, 0, MaxFrameWidth);
    AddLabel(this, frame, QStringLiteral("lblFrameWidth"), QStringLiteral("枠線の太さ(&F)"), {12, 12}, seFrameWidth);
    AddLabel(this, frame, QStringLiteral("lblFrameWidthUnit"), QStringLiteral("mm"), {194, 12});
    seFrameWidth->OnChange = [this](vcl::TObject*) {
        if (!FLoaded || seFrameWidth->IsInvalidValue())
            return;
        FPreview->SetFrameWidth(seFrameWidth->StoredValue());
        RefreshPreview();
    };
    cbRoundRect = AddCaptionedControl<vcl::TCheckBox>(this, frame, QStringLiteral("cbRoundRect"),
                                                      QStringLiteral("角を丸くする(&R)"), {230, 10, 130, 20});
    cbRoundRect->OnClick = [this](vcl::TObject*) {
        if (FLoaded)
            FPreview->SetRoundRect(cbRoundRect->Checked());
    };
    frmFrameColor = new TfrmColorSpec(this);
    frmFrameColor->SetName(QStringLiteral("frmFrameColor"));
    frmFrameColor->AfterConstruction();
    Embed(frame, frmFrameColor, {8, 40, 356, 250});
    frmFrameColor->OnChange = [this](vcl::TObject* sender) {
        if (FPreview)
            FPreview->SetFrameColor(dynamic_cast<TColorSpec*>(sender));
    };

    QWidget* fill = Notebook1->Page(pgFill);
    rbTransparent = AddCaptionedControl<vcl::TRadioButton>(this, fill, QStringLiteral("rbTransparent"),
                                                           QStringLiteral("透明にする(&T)"), {8, 8, 150, 20});
    rbFill = AddCaptionedControl<vcl::TRadioButton>(this, fill, QStringLiteral("rbFill"),
                                                    QStringLiteral("色で塗りつぶす(&F)"), {170, 8, 170, 20});
    rbTransparent->OnClick = [this](vcl::TObject*) { FillChanged(); };
    rbFill->OnClick = [this](vcl::TObject*) { FillChanged(); };
    frmFillColor = new TfrmColorSpec(this);
    frmFillColor->SetName(QStringLiteral("frmFillColor"));
    frmFillColor->AfterConstruction();
    Embed(fill, frmFillColor, {8, 40, 356, 250});
    frmFillColor->OnChange = [this](vcl::TObject* sender) {
        if (FPreview)
            FPreview->SetFillColor(dynamic_cast<TColorSpec*>(sender));
    };

    frmPosition = new TfrmPosition(this);
    frmPosition->AfterConstruction();
    Embed(Notebook1->Page(pgPosition), frmPosition, {0, 0, PageWidth, 300});
    frmPosition->OnPositionChange = [this](vcl::TObject*) {
        if (!FLoaded)
            return;
        const TPositionRecord rec = frmPosition->StorePosition();
        if (rec.Width <= 0 || rec.Height <= 0)
            return;
        FPreview->SetLogRect({rec.Left, rec.Top, rec.Left + rec.Width, rec.Top + rec.Height});
        RefreshPreview();
    };
}

TfrmRectProperty::~TfrmRectProperty()
{
    ReleaseEmbeddedForms();
}

void TfrmRectProperty::LoadObject(TLORect* shape)
{
    FLoaded = false;
    FCircle = !IsRectangle(shape);
    FPreview = FCircle ? new TLOCircle(dsPreview) : new TLORect(dsPreview);
    FPreview->Assign(shape);
    dsPreview->AddObject(FPreview);
    frmFrameColor->SetColorSpec(shape->FrameColor());
    frmFillColor->SetColorSpec(shape->FillColor());
    frmPosition->LoadPosition(GetPositionRecord(shape));
    FPreview->SetBlendRatio(100);
    FPreview->SetAngle(0);
    seFrameWidth->LoadValue(shape->FrameWidth());
    rbTransparent->SetChecked(!shape->FillInside());
    rbFill->SetChecked(shape->FillInside());
    frmFillColor->setEnabled(shape->FillInside());
    cbRoundRect->SetChecked(shape->RoundRect());
    cbRoundRect->setVisible(!FCircle);
    SetCaption(FCircle ? QStringLiteral("円図形の設定") : QStringLiteral("四角図形の設定"));
    UsePageMemory(FCircle ? &CirclePage : &RectPage, IsAddMode(shape));
    FLoaded = true;
    RefreshPreview();
}

void TfrmRectProperty::StoreObject(TLORect* shape)
{
    SetPositionRecord(shape, frmPosition->StorePosition());
    shape->SetFrameColor(frmFrameColor->GetColorSpec());
    shape->SetFillColor(frmFillColor->GetColorSpec());
    shape->SetFrameWidth(seFrameWidth->StoredValue());
    shape->SetFillInside(rbFill->Checked());
    shape->SetRoundRect(cbRoundRect->Checked());
}

void TfrmRectProperty::FillChanged()
{
    frmFillColor->setEnabled(rbFill->Checked());
    if (FLoaded)
        FPreview->SetFillInside(!rbTransparent->Checked());
}

void TfrmRectProperty::RefreshPreview()
{
    if (!FPreview)
        return;
    vcl::TRect bounds;
    FPreview->GetEncloseBounds(bounds);
    const int half = FPreview->FrameWidth() / 2;
    FPreview->MoveBy(half - bounds.Left, half - bounds.Top);
    // The frame is drawn centred on the outline: the site holds it whole.
    dsPreview->SetLogSize(std::max(1, bounds.Right - bounds.Left + 2 * half),
                          std::max(1, bounds.Bottom - bounds.Top + 2 * half));
    FitPreview();
}

VCL_DEFINE_CLASS(TDORectEditor, "TDORectEditor")

void RegisterRectEditor()
{
    DesignerList->RegisterDesigner(new TDORectEditor());
}
