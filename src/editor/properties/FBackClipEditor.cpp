/*
 * Edits a clip rectangle that keeps the proportions of a label face and is drawn as that face's
 * outline. SetFaceInfo takes a private copy of the face, and until it has run DrawFrame and
 * ResetClip do nothing. DrawFrame stretches the copy to the rectangle it is given, while ShowClip
 * turns the rectangle into the position text and passes it on to the clip editor.
 */
#include "editor/properties/FBackClipEditor.h"

#include "editor/properties/UClipEditor.h"

#include "controls/FormParts.h"
#include "document/faces/UFaceInfo.h"
#include "foundation/UGeometry.h"
#include "imaging/UImageData.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/Region.h"
#include "platform/text/Format.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/SpeedButton.h"

#include <QScopedValueRollback>

VCL_DEFINE_CLASS(TfrmBackClipEditor, "TfrmBackClipEditor")

TfrmBackClipEditor::TfrmBackClipEditor(vcl::TComponent* owner) : TClipPage(owner, 38)
{
    SetName(QStringLiteral("frmBackClipEditor"));
    lblGuide = AddLabel(this, this, QStringLiteral("lblGuide"), QStringLiteral("※マウスで背景型を移動します"), {8, 4});
    lblPosition = AddLabel(this, this, QStringLiteral("lblPosition"), QString(), {140, 20});
    btnReset->SetHint(QStringLiteral("標準の位置にリセットします"));
}

TfrmBackClipEditor::~TfrmBackClipEditor() = default;

void TfrmBackClipEditor::SetFaceInfo(const TFaceInfo* face)
{
    FFace = std::make_unique<TFaceInfo>();
    FFace->Assign(face);
    // With no margin in the copy, ResetClip takes its proportions from the face without an inset.
    FFace->FaceMargin = 0;
    ClipEditor->SetKeepAspect(true);
    ClipEditor->SetFixedAspectMode(true);
}

void TfrmBackClipEditor::ShowClip(const vcl::TRect& clip)
{
    // A call that arrives while the clip editor is being set returns here, so the two cannot call
    // each other endlessly.
    if (FShowing)
        return;
    const QScopedValueRollback showing(FShowing, true);
    if (clip != FShownRect) {
        // Coordinates are tenths of a millimetre: a Left of 123 shows as 12.3.
        lblPosition->SetCaption(vcl::Format(QStringLiteral("左:%3.1f 上:%3.1f / 幅:%3.1f 高:%3.1f(mm)"),
                                            {clip.Left / 10.0, clip.Top / 10.0, RectWidth(clip) / 10.0,
                                             RectHeight(clip) / 10.0}));
        FShownRect = clip;
    }
    ClipEditor->SetClipRect(FShownRect);
}

void TfrmBackClipEditor::DrawFrame(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    if (!FFace || RectWidth(FFace->FaceRect) <= 0 || RectHeight(FFace->FaceRect) <= 0)
        return;
    TFaceInfo face;
    face.Assign(FFace.get());
    // The hole scales with the face: a 100 wide hole in a 500 wide face becomes 50 in a 250 wide
    // rectangle. The early return above keeps the divisors from being zero.
    face.CutCenterWidth = vcl::MulDiv(FFace->CutCenterWidth, RectWidth(rect), RectWidth(FFace->FaceRect));
    face.CutCenterHeight = vcl::MulDiv(FFace->CutCenterHeight, RectHeight(rect), RectHeight(FFace->FaceRect));
    face.FaceRect = rect;
    // The rectangle less the face (its hole left out of the face) is blanked: the region
    // in device units, as the canvas maps the rectangle.
    vcl::TRect device = rect;
    vcl::LPtoDP(canvas.Handle(), device);
    const vcl::HRGN blank = vcl::CreateRectRgnIndirect(device);
    vcl::CombineRgn(blank, blank, face.CreateRegion(&canvas, true), vcl::RGN_DIFF);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    canvas.Brush()->SetColor(vcl::clWhite);
    vcl::FillRgn(canvas.Handle(), blank, canvas.Brush()->Handle());
    canvas.Pen()->SetColor(vcl::clBlack);
    canvas.Pen()->SetWidth(1);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    face.DrawFace(canvas, false, false);
}

void TfrmBackClipEditor::ResetClip()
{
    if (!FFace)
        return;
    vcl::TRect margin;
    FFace->GetMarginRect(margin);
    ImageData()->SetClipAspect(RectWidth(margin), RectHeight(margin));
}
