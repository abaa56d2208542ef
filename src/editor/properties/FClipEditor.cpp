/*
 * Holds a private copy of a frame picture, draws it as the clip rectangle and ties the clip's
 * aspect to its size. The host supplies the frame through SetFramePicture, or the user picks one
 * through ChooseFrame, which either clears the frame or hands the file to TakeFrameFile. Both ways
 * key the frame's background colour according to whether it is soft-edged, and a user's choice is
 * reported through OnChange.
 */
#include "editor/properties/FClipEditor.h"

#include "editor/properties/FSelectFrame.h"
#include "editor/properties/UClipEditor.h"

#include "controls/FormParts.h"
#include "controls/UMiscUtils.h"
#include "foundation/USupportUtil.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/ui/SpeedButton.h"

VCL_DEFINE_CLASS(TfrmClipEditor, "TfrmClipEditor")

TfrmClipEditor::TfrmClipEditor(vcl::TComponent* owner)
    : TClipPage(owner, 8), FFramePicture(std::make_unique<TPictureEx>())
{
    SetName(QStringLiteral("frmClipEditor"));
    btnFrame = AddCaptionedControl<vcl::TSpeedButton>(this, this, QStringLiteral("btnFrame"),
                                                      QStringLiteral("フレーム選択"), {290, 230, 74, 24});
    btnFrame->setVisible(false);
    btnFrame->OnClick = [this](vcl::TObject*) { ChooseFrame(); };
}

TfrmClipEditor::~TfrmClipEditor() = default;

void TfrmClipEditor::DisableFrameSelection()
{
    // The flag is kept as well as hiding the button, because SetFramePicture sets the button's
    // visibility anew on each call.
    FFrameSelectionDisabled = true;
    btnFrame->setVisible(false);
}

void TfrmClipEditor::SetFramePicture(const vcl::TPicture* picture)
{
    btnFrame->setVisible(!FFrameSelectionDisabled);
    FFramePicture->Assign(picture);
    // Keying follows the assignment because it acts on the graphic now held; a colour set earlier
    // would belong to the previous one.
    KeyFrame(AlphaFrame ? SoftFrameKey : PlainFrameKey);
    ClipEditor->SetKeepAspect(!IsPictureEmpty(FFramePicture.get()));
    ClipEditor->SetFixedAspectMode(false);
    ClipEditor->update();
}

void TfrmClipEditor::KeyFrame(vcl::TColor key)
{
    vcl::TGraphic* graphic = FFramePicture->Graphic();
    if (!graphic)
        return;
    // Only a bitmap takes a key colour here; another kind of graphic is just marked transparent.
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(graphic))
        bitmap->SetTransparentColor(key);
    graphic->SetTransparent(true);
}

void TfrmClipEditor::DrawFrame(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    if (!IsPictureEmpty(FFramePicture.get())) {
        canvas.StretchDraw(rect, FFramePicture->Graphic());
        return;
    }
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
}

void TfrmClipEditor::ResetClip()
{
    // An aspect of 0 by 0 stands for no fixed proportions. A frame of 200 by 100 passes its own
    // size, giving a 2 to 1 clip.
    if (IsPictureEmpty(FFramePicture.get()))
        ImageData()->SetClipAspect(0, 0);
    else
        ImageData()->SetClipAspect(FFramePicture->Width(), FFramePicture->Height());
}

void TfrmClipEditor::ChooseFrame()
{
    const auto picker = std::make_unique<TfrmSelectFrame>(this);
    picker->AfterConstruction();
    picker->SelectFile(FFramePicture->ImageID());
    if (picker->ShowModal() != vcl::mrOk)
        return;
    QString fileName;
    picker->GetFileName(fileName);
    // An accepted dialog with an empty name means no frame. The clip rectangle is left as it is
    // and only its aspect lock is released.
    if (fileName.isEmpty()) {
        FFramePicture->Assign(nullptr);
        ClipEditor->SetKeepAspect(false);
        ClipEditor->SetFixedAspectMode(false);
        ClipEditor->update();
        if (OnChange)
            OnChange(this);
        return;
    }
    TakeFrameFile(fileName, picker->CanSoftEdge());
}

void TfrmClipEditor::TakeFrameFile(const QString& fileName, bool soft)
{
    // Loading into a local picture leaves the current frame untouched when the file cannot be
    // read.
    TPictureEx picture;
    if (!LoadPictureFromFile(this, &picture, fileName))
        return;
    FFramePicture->Assign(&picture);
    KeyFrame(soft ? SoftFrameKey : PlainFrameKey);
    ClipEditor->SetKeepAspect(true);
    ClipEditor->SetFixedAspectMode(false);
    AlphaFrame = soft;
    // The flag is already set when OnChange runs, so a handler can read AlphaFrame. For a soft
    // frame it also finds the clip reset, while for a plain frame the reset follows the handler.
    if (soft) {
        ResetClip();
        if (OnChange)
            OnChange(this);
    } else {
        if (OnChange)
            OnChange(this);
        ResetClip();
    }
    ClipEditor->update();
}
