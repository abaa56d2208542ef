#include "editor/properties/ClipPage.h"

#include "editor/properties/UClipEditor.h"

#include "controls/FormParts.h"
#include "controls/UPaintPanel.h"
#include "controls/USpinEdit.h"
#include "document/draw/UDOUtil.h"
#include "document/draw/UGhost.h"
#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"
#include "imaging/UImageData.h"
#include "imaging/UImageFilter.h"
#include "imaging/UPictureEx.h"
#include "platform/ui/SpeedButton.h"

namespace {

// Speed buttons as the page places them.
constexpr auto AddButton = &AddCaptionedControl<vcl::TSpeedButton>;

} // namespace

VCL_DEFINE_CLASS(TClipPage, "TClipPage")

TClipPage::TClipPage(vcl::TComponent* owner, int editorTop)
    : vcl::TForm(owner),
      FListener(std::make_unique<TListener>([this](vcl::TObject*, const vcl::TGUID& id) {
          if (id == NID_Changed)
              ImageDataChanged(false);
          else if (id == ImageDataPictureChanged && FImageData)
              ClipEditor->SetPicture(FImageData->Picture());
          else if (id == ImageDataPictureResized && FImageData)
              ResetClip();
          else if (id == NID_Destroyed)
              FImageData = nullptr;
      }))
{
    setWindowFlags(Qt::Widget);
    SetDialogFont(this);
    resize(372, editorTop + 280);
    const int bottom = editorTop + 184;
    pnlEditor = AddControl<TPaintPanel>(this, this, QStringLiteral("pnlEditor"), {8, editorTop, 356, 180});
    pnlEditor->SetColor(vcl::clBtnShadow);
    ClipEditor = new TClipEditor(this);
    ClipEditor->setParent(pnlEditor);
    ClipEditor->SetOnDrawFrame([this](vcl::TCanvas& canvas, const vcl::TRect& rect) { DrawFrame(canvas, rect); });
    ClipEditor->OnClearGhost = [this](vcl::TObject*) { StoreEditorRect(); };
    pnlEditor->OnResize = [this](vcl::TObject*) { ClipEditor->FitToParent(); };

    lblMove = AddLabel(this, this, QStringLiteral("lblMove"), QStringLiteral("移動(mm)"), {8, bottom + 4});
    seStep = AddControl<TExSpinEdit>(this, this, QStringLiteral("seStep"), {36, bottom + 46, 48, 22});
    seStep->SetValueRatio(10);
    seStep->SetDisplayFormat(QStringLiteral("%.1f"));
    seStep->SetMinValue(1);
    seStep->SetMaxValue(1000);
    seStep->SetIncrement(10);
    seStep->SetValue(10);
    struct {
        vcl::TSpeedButton*& Button;
        const char* Name;
        const char* Caption;
        QRect Bounds;
        TClipMove Move;
    } const buttons[] = {
        {btnUp, "btnUp", "↑", {48, bottom + 22, 24, 22}, TClipMove::Up},
        {btnDown, "btnDown", "↓", {48, bottom + 70, 24, 22}, TClipMove::Down},
        {btnLeft, "btnLeft", "←", {10, bottom + 46, 24, 22}, TClipMove::Left},
        {btnRight, "btnRight", "→", {86, bottom + 46, 24, 22}, TClipMove::Right},
        {btnTop, "btnTop", "上端", {120, bottom + 28, 40, 24}, TClipMove::ToTop},
        {btnBottom, "btnBottom", "下端", {162, bottom + 28, 40, 24}, TClipMove::ToBottom},
        {btnLeftEdge, "btnLeftEdge", "左端", {204, bottom + 28, 40, 24}, TClipMove::ToLeft},
        {btnRightEdge, "btnRightEdge", "右端", {246, bottom + 28, 40, 24}, TClipMove::ToRight},
    };
    for (const auto& b : buttons) {
        b.Button = AddButton(this, this, QString::fromLatin1(b.Name), QString::fromUtf8(b.Caption), b.Bounds);
        const TClipMove move = b.Move;
        b.Button->OnClick = [this, move](vcl::TObject*) { MoveClipRect(move); };
    }
    lblEdge = AddLabel(this, this, QStringLiteral("lblEdge"), QStringLiteral("端に移動"), {120, bottom + 10});
    btnReset = AddButton(this, this, QStringLiteral("btnReset"), QStringLiteral("リセット"), {290, bottom + 66, 74, 24});
    btnReset->OnClick = [this](vcl::TObject*) {
        if (FImageData)
            ResetClip();
    };
}

TClipPage::~TClipPage()
{
    CancelDrag();
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
}

void TClipPage::SetImageData(TImageData* imageData)
{
    if (FImageData)
        FListener->Detach(vcl::Supports<IBroadcaster>(FImageData).Get());
    FImageData = imageData;
    if (FImageData)
        FListener->Attach(vcl::Supports<IBroadcaster>(FImageData).Get());
    ImageDataChanged(true);
}

bool TClipPage::CanClip() const
{
    return FImageData && FImageData->ClipFilter()->CanFilter(*FImageData->Picture());
}

void TClipPage::ImageDataChanged(bool newPicture)
{
    if (!FImageData)
        return;
    if (newPicture)
        ClipEditor->SetPicture(FImageData->Picture());
    vcl::TRect clip = FImageData->ClipFilter()->ClipRect();
    if (vcl::IsRectEmpty(clip))
        clip = vcl::TRect{0, 0, ClipEditor->PictureWidth(), ClipEditor->PictureHeight()};
    ShowClip(clip);
}

void TClipPage::ShowClip(const vcl::TRect& clip)
{
    ClipEditor->SetClipRect(clip);
}

void TClipPage::StoreEditorRect()
{
    if (!FImageData)
        return;
    vcl::TRect r;
    ClipEditor->GetClipRect(r);
    FImageData->ClipFilter()->SetClipRect(r);
}

void TClipPage::MoveClipRect(TClipMove move)
{
    if (!FImageData)
        return;
    const bool arrow = move == TClipMove::Up || move == TClipMove::Down || move == TClipMove::Left ||
                       move == TClipMove::Right;
    if (arrow && seStep->IsInvalidValue())
        return;
    vcl::TRect r = FImageData->ClipFilter()->ClipRect();
    if (vcl::IsRectEmpty(r))
        r = vcl::TRect{0, 0, ClipEditor->PictureWidth(), ClipEditor->PictureHeight()};
    const int step = seStep->Value();
    const int w = ClipEditor->PictureWidth();
    const int h = ClipEditor->PictureHeight();
    switch (move) {
    case TClipMove::Up: vcl::OffsetRect(r, 0, -step); break;
    case TClipMove::Down: vcl::OffsetRect(r, 0, step); break;
    case TClipMove::Left: vcl::OffsetRect(r, -step, 0); break;
    case TClipMove::Right: vcl::OffsetRect(r, step, 0); break;
    case TClipMove::ToTop: vcl::OffsetRect(r, 0, -r.Top); break;
    case TClipMove::ToBottom: vcl::OffsetRect(r, 0, h - r.Bottom); break;
    case TClipMove::ToLeft: vcl::OffsetRect(r, -r.Left, 0); break;
    case TClipMove::ToRight: vcl::OffsetRect(r, w - r.Right, 0); break;
    }
    // The centre stays at least 10 units inside the editor's area, margins included.
    const vcl::TRect limit{-ClipEditor->MarginX(), -ClipEditor->MarginY(), w + ClipEditor->MarginX(),
                           h + ClipEditor->MarginY()};
    vcl::TPoint d;
    GetKeepInsideOffset(r, limit, d);
    vcl::OffsetRect(r, d.X, d.Y);
    FImageData->ClipFilter()->SetClipRect(r);
}

void TClipPage::CancelDrag()
{
    if (GhostList && GhostList->Site() == ClipEditor && GhostList->Active())
        GhostList->CancelDrag();
}

void TClipPage::closeEvent(QCloseEvent* event)
{
    CancelDrag();
    vcl::TForm::closeEvent(event);
}
