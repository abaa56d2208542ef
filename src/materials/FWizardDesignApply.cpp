// What the design page applies to the selected face: templates, background pictures and
// their placement, each shown on the previews with the frame's progress bar.
#include "materials/FWizardDesign.h"

#include "materials/FImageBrowser.h"
#include "materials/UTemplateList.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDOUtil.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperSite.h"
#include "document/objects/ULOBackImage.h"
#include "document/papers/UPaperInfo.h"

#include "controls/UMiscUtils.h"

#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"

#include "platform/ui/Menus.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ProgressBar.h"

#include <QScopeGuard>

namespace {

constexpr int ProgressStep = 33;

void StepProgress(vcl::TProgressBar& bar)
{
    // The bar wraps to 0 instead of passing its maximum. With a maximum of 100, three steps give
    // 33, 66 and 99, and a fourth would give 132 and so starts again at 0.
    bar.SetPosition(bar.Position() + ProgressStep > bar.Max() ? 0 : bar.Position() + ProgressStep);
}

vcl::TRect AtOrigin(vcl::TRect rect)
{
    // Keeps the size and drops the position: {100, 50, 300, 250} becomes {0, 0, 200, 200}.
    return {0, 0, rect.Right - rect.Left, rect.Bottom - rect.Top};
}

} // namespace

void TfrmWizardDesign::ApplyWithProgress(const std::function<void()>& apply)
{
    const auto watch = CreateWatchCursor();
    vcl::TProgressBar& bar = *FService->GetProgressBar();
    bar.SetPosition(0);
    bar.SetVisible(true);
    // The guard hides the bar on every way out, also when the applied function throws.
    const auto hide = qScopeGuard([&bar] { bar.SetVisible(false); });
    // An empty function is allowed and only refreshes the views. The change has to be in the
    // document before the face is marked stale, and the face marked before it is redrawn.
    if (apply)
        apply();
    StepProgress(bar);
    Preview.MarkStale(SelectedFace());
    StepProgress(bar);
    ShowChange();
    StepProgress(bar);
}

void TfrmWizardDesign::ShowChange()
{
    if (Preview.LabelViewShown())
        Preview.RefreshLabelView(*FService->GetLabelData());
    else
        Preview.PaperSite->Repaint();
}

void TfrmWizardDesign::ApplyTemplate(int index)
{
    // An index outside the filtered list is ignored, which covers -1 for no selection.
    if (index < 0 || index >= static_cast<int>(FFiltered.size()))
        return;
    const TTemplateInfo entry = *FTemplateList->GetItem(FFiltered[static_cast<size_t>(index)]);
    TLabelData& document = *FService->GetLabelData();
    const int face = SelectedFace();
    // The face's bounds on the sheet are the target the template is read for, so the document must
    // have a paper here.
    vcl::TRect target;
    document.GetPaperInfo()->GetFaceBounds(face, target);
    TDOList objects;
    // The list does not free its objects by itself; the guard does, also when reading or writing
    // throws.
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    ReadTemplateObjects(entry, target, objects);
    document.SetCurrentLabelNo(face);
    document.WriteFace(face, objects);
    FService->ResetImageSlot(face);
}

void TfrmWizardDesign::ApplyBackgroundFile(const QString& fileName)
{
    TPictureEx picture;
    picture.LoadFromFile(fileName);
    // A file that yields no graphic, or an empty one, leaves the present background in place.
    if (picture.Graphic() && !picture.Graphic()->Empty())
        SetBackgroundPicture(&picture);
}

// Reads the face into a temporary list, lets the callback edit it, then writes the whole list
// back. The write happens even if the callback returns without changing anything.
void TfrmWizardDesign::ChangeFaceObjects(const std::function<void(TDOList& objects, TLOBackImage* back)>& change)
{
    TLabelData& document = *FService->GetLabelData();
    const int face = SelectedFace();
    TDOList objects;
    const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
    document.ReadFace(face, objects);
    TLOBackImage* back = nullptr;
    // The search stops at the first background found. A failed cast sets the pointer back to null,
    // so null after the loop means the face has none.
    for (TDrawObject* obj : objects)
        if ((back = dynamic_cast<TLOBackImage*>(obj)))
            break;
    change(objects, back);
    // The callback sees the bottom-most object first, and the list is turned round before writing.
    // A callback must therefore keep that order, or the stacking on the face changes.
    ReverseObjectList(objects);
    document.WriteFace(face, objects);
    FService->ResetImageSlot(face);
}

void TfrmWizardDesign::SetBackgroundPicture(const vcl::TPicture* picture)
{
    TFaceInfo face;
    FService->GetLabelData()->GetPaperInfo()->GetFaceInfo(SelectedFace(), face);
    ChangeFaceObjects([&](TDOList& objects, TLOBackImage* back) {
        TColorSpec fill;
        if (picture) {
            if (back) {
                back->SetFrameWidth(0);
            } else {
                // A face without a background gets a new one, held by the unique_ptr until the
                // list contains it. After release() the guard in ChangeFaceObjects frees it with
                // the rest.
                auto made = std::make_unique<TLOBackImage2004>(nullptr);
                // Objects of a face are placed relative to the face, not the sheet, so the
                // rectangle starts at 0, 0.
                made->SetLogRect(AtOrigin(face.FaceRect));
                made->SetEnabled(false);
                made->SetSelectable(false);
                made->SetFaceInfo(&face);
                // The background goes under everything the face holds.
                TDOList reordered;
                reordered.Add(made.get());
                for (TDrawObject* obj : objects)
                    reordered.Add(obj);
                // The guard refers to this same list, so replacing its contents also puts the new
                // object under its care.
                objects = reordered;
                back = made.release();
            }
            // Work starts from a copy of the current fill, so settings not touched here carry
            // over. Tiling is switched off, so a new picture does not inherit an earlier tiled
            // placement.
            fill.Assign(back->FillColor());
            fill.SetTile(false);
            fill.ImageData()->SetPicture(picture);
            fill.SetKind(TColorSpecKind::cskBitmap);
        } else {
            // Nothing to clear: no background object is created just to be white.
            if (!back)
                return;
            back->SetFrameWidth(0);
            fill.Assign(back->FillColor());
            fill.ImageData()->Clear();
            fill.SetKind(TColorSpecKind::cskSolid);
            fill.SetColor(vcl::clWhite);
        }
        FitClipToFace(*fill.ImageData(), face);
        back->SetFillColor(&fill);
    });
}

void TfrmWizardDesign::PlaceBackground(TBackPosition position)
{
    TFaceInfo face;
    FService->GetLabelData()->GetPaperInfo()->GetFaceInfo(SelectedFace(), face);
    ChangeFaceObjects([&](TDOList&, TLOBackImage* back) {
        // Only a picture fill can be placed; a solid one is left as it is.
        if (!back || back->FillColor()->Kind() != TColorSpecKind::cskBitmap)
            return;
        TColorSpec fill;
        fill.Assign(back->FillColor());
        PlaceBackgroundFill(fill, face, position);
        back->SetFillColor(&fill);
    });
}

void TfrmWizardDesign::UpdatePlacementMenu()
{
    // The captions start from left and right at each pop-up, because an earlier one may have left
    // them as top and bottom.
    BackPositionItems[1]->SetCaption(QStringLiteral("イメージの左端"));
    BackPositionItems[2]->SetCaption(QStringLiteral("イメージの右端"));
    // Images 0 to 2 are the sideways set, and 6 belongs to tiling in both cases. For a picture cut
    // vertically, 3 to 5 replace the first three below.
    const int images[] = {0, 1, 2, 6};
    for (size_t i = 0; i < BackPositionItems.size(); ++i)
        BackPositionItems[i]->SetImageIndex(images[i]);
    bool enabled = false;
    TLabelData& document = *FService->GetLabelData();
    const int face = SelectedFace();
    if (document.GetPaperInfo() && document.FaceHasData(face)) {
        TDOList objects;
        const auto freeObjects = qScopeGuard([&objects] { objects.FreeObjects(); });
        document.ReadFace(face, objects);
        for (TDrawObject* obj : objects) {
            auto* back = dynamic_cast<TLOBackImage*>(obj);
            if (!back)
                continue;
            const TColorSpec& fill = *back->FillColor();
            // The first background alone decides, the same one ChangeFaceObjects would pick, and
            // the loop ends after it. A face without data or without a background leaves all items
            // disabled.
            enabled = fill.Kind() == TColorSpecKind::cskBitmap && !fill.ImageData()->IsEmpty();
            if (enabled) {
                TFaceInfo info;
                document.GetPaperInfo()->GetFaceInfo(face, info);
                if (IsClipCutVertically(*fill.ImageData(), info)) {
                    BackPositionItems[1]->SetCaption(QStringLiteral("イメージの上端"));
                    BackPositionItems[2]->SetCaption(QStringLiteral("イメージの下端"));
                    BackPositionItems[0]->SetImageIndex(3);
                    BackPositionItems[1]->SetImageIndex(4);
                    BackPositionItems[2]->SetImageIndex(5);
                }
            }
            break;
        }
    }
    for (vcl::TMenuItem* item : BackPositionItems)
        item->SetEnabled(enabled);
}
