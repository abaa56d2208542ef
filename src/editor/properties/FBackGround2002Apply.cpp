// The background dialog's choices: loading, the method's page and kind, applying a picture,
// the apply-to buttons, frame width, picture options, colour, OK, clear.

#include "editor/properties/FBackGround2002.h"

#include "editor/properties/FBackImageBrowser.h"
#include "editor/properties/FGradationSelector.h"
#include "editor/properties/FPreviewBackImage.h"

#include "materials/FImageFileBrowser2004.h"
#include "materials/FPluginImprt.h"
#include "materials/FTwain.h"

#include "controls/UColorGrid.h"
#include "controls/UImagePanel.h"
#include "controls/UMiscUtils.h"
#include "controls/USpinEdit.h"
#include "document/objects/UBackPosition.h"
#include "document/objects/ULOBackImage.h"
#include "foundation/USupportUtil.h"
#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UPictureEx.h"
#include "platform/core/Exceptions.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/BitBtn.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Label.h"
#include "platform/ui/Notebook.h"
#include "platform/ui/Panel.h"
#include "platform/ui/RadioButton.h"
#include "platform/ui/SpeedButton.h"

#include <QScopedValueRollback>

// Null until SetBackImage has run, which callers reached from the constructor must allow for. The
// result follows the apply-to button, so it must be fetched again after that button changes.
TColorSpec* TfrmBackGround2002::Target() const
{
    if (!FImage)
        return nullptr;
    return IsFillTarget() ? FImage->FillColor() : FImage->FrameColor();
}

// The companion of Target for flips and rotation; both choose by the same button, so they always
// refer to the same part, fill or frame.
TBackImagePicture* TfrmBackGround2002::TargetPicture() const
{
    if (!FImage)
        return nullptr;
    return IsFillTarget() ? FImage->FillBackImage() : FImage->FrameBackImage();
}

// The image must not be null, as it is used without a check. Call SetNotOnSite first if it is
// needed, because the current picture is located here.
void TfrmBackGround2002::SetBackImage(TLOBackImage2004* image)
{
    // Keeps the width, tiling and transform handlers from writing back while the controls are
    // being filled; the old value returns when the function ends.
    const QScopedValueRollback loading(FLoading, true);
    FImage = image;
    // The width to go back to when a frame is switched on. An object without a frame starts from
    // 100, which is 10.0 mm.
    FLastFrameWidth = image->FrameWidth() > 0 ? image->FrameWidth() : 100;
    seFrameWidth->SetValue(image->FrameWidth());
    LocateCurrentPicture();
    LoadPictureOptions();
    Preview->SetBackImage(image);
    PluginImprt->OnImageReady = [this] {
        // A plug-in picture that arrives while another method is chosen is not applied.
        if (GetMethod() == bmPlugin)
            ApplySelection();
    };
    GradationSelector->OnChange = [this](vcl::TObject*) {
        if (Target() && GetMethod() == bmGradation) {
            Target()->Assign(GradationSelector->ColorSpec());
            RefreshPreview();
        }
    };
    if (Target()) {
        ColorGrid->SetDefaultColor(Target()->Color());
        GradationSelector->SetColorSpec(Target());
    }
    if (image->FrameWidth() == 0 && !IsFillTarget()) {
        // The remembered button may be "枠線" while the object has no frame; the constructor could
        // not deal with that, having no object. Loading is switched off early because
        // FrameWidthChanged would otherwise return at once. An object with width 0 thus gets 100,
        // or 10.0 mm.
        FLoading = false;
        seFrameWidth->SetValue(FLastFrameWidth);
        FrameWidthChanged();
    }
}

void TfrmBackGround2002::LocateCurrentPicture()
{
    const int method = GetMethod();
    TFaceInfo* face = FImage->GetFaceInfo();
    if (method == bmCollection)
        BackBrowser->SelectPurpose(face->FacePurpose);
    // Only the collection and image methods look for the current picture; a remembered colour or
    // capture method is kept.
    if ((method == bmCollection || method == bmImage || method == bmArranged) && !FNotOnSite) {
        const TPictureEx* picture = Target()->ImageData()->Picture();
        if (!IsPictureEmpty(picture)) {
            // Upper case makes the folder test ignore case, so an ID with "\Data\BackGrnd\" in it
            // counts as a collection picture. The browsers are given the ID as it was stored.
            const QString id = picture->ImageID().toUpper();
            if (id.contains(QStringLiteral("\\DATA\\BACKGRND\\"))) {
                BackBrowser->LocateFile(picture->ImageID());
                btnSourceCollection->SetDown(true);
            } else if (id.isEmpty()) {
                // A picture of no file (made by "作成", scanned, pasted) keeps the choice of 画像.
                btnSourceImage->SetDown(true);
            } else {
                btnSourceImage->SetDown(true);
                // A single file belongs to the whole-picture mode, so a remembered arranged mode
                // gives way here.
                rbWhole->SetChecked(true);
                FileBrowser->ShowFolderOfFile(picture->ImageID());
            }
        }
    }
    PageChanged();
}

// Besides turning the page, this changes the working object, so it must run after every change of
// method. Without a target it only adjusts the controls.
void TfrmBackGround2002::PageChanged()
{
    const int method = GetMethod();
    const int page = btnSourceImage->Down() ? 1 : btnSourceColor->Down() ? 2 : btnSourceCapture->Down() ? 3
                     : btnSourcePlugin->Down()                          ? 4
                                                                        : 0;
    Notebook1->SetPageIndex(page);
    ColorGrid->setVisible(method != bmGradation);
    GradationSelector->parentWidget()->setVisible(method == bmGradation);
    for (QWidget* control : std::initializer_list<QWidget*>{pnlTwain, btnTwain})
        control->setVisible(method != bmClipboard);
    pnlClipboard->setVisible(method == bmClipboard);
    if (TColorSpec* target = Target()) {
        if (method == bmSolid) {
            // Choosing a colour method drops the target's picture from the working copy. Going
            // back to a picture method sets the kind only; the picture returns when one is applied
            // again.
            target->ImageData()->Clear();
            target->SetKind(TColorSpecKind::cskSolid);
            ColorGrid->SetDefaultColor(target->Color());
        } else if (method == bmGradation) {
            target->ImageData()->Clear();
            target->SetKind(TColorSpecKind::cskGradation);
            // Loaded after the kind is set, so the selector receives the target already as a
            // gradation.
            GradationSelector->SetColorSpec(target);
        } else {
            target->SetKind(TColorSpecKind::cskBitmap);
        }
        RefreshPreview();
    }
    UpdateControls();
}

// Collects the picture from the source of the current method, then writes it to the target. When
// the source has none, the target keeps the picture it had.
void TfrmBackGround2002::ApplySelection()
{
    TColorSpec* target = Target();
    if (!target)
        return;
    const int method = GetMethod();
    TPictureEx picture;
    bool taken = false;
    if (method == bmCollection && BackBrowser->HasSelection()) {
        // The file names the picture, so that the next dialog shows it where it was chosen.
        const QString fileName = BackBrowser->GetSelectedFileName();
        taken = LoadPictureFromFile(this, &picture, fileName);
        picture.SetImageID(fileName);
    } else if (method == bmImage && FileBrowser->HasSelection()) {
        taken = FileBrowser->GetSelectedPicture(this, &picture);
        picture.SetImageID(FileBrowser->GetSelectedFileName());
    } else if (method == bmClipboard && !IsPictureEmpty(FClipboardPicture)) {
        // No file name is set for a captured picture, unlike the two file sources above.
        picture.Assign(FClipboardPicture);
        taken = true;
    } else if (method == bmTwain && !IsPictureEmpty(pnlTwain->Picture())) {
        picture.Assign(pnlTwain->Picture());
        taken = true;
    } else if (method == bmPlugin && PluginImprt->HasImage()) {
        picture.Assign(PluginImprt->GetPicture());
        taken = true;
    }
    if (taken) {
        target->ImageData()->SetPicture(&picture);
        target->SetKind(TColorSpecKind::cskBitmap);
    }
    // Runs even when no new picture was taken, so the clip is fitted to the face again in either
    // case.
    FitClipToFace(*target->ImageData(), *FImage->GetFaceInfo());
    if (method == bmCollection) {
        // A collection picture brings its own tiling flag, which replaces the user's; the check
        // boxes are then reloaded to show it.
        target->SetTile(BackBrowser->GetTileFlag());
        LoadPictureOptions();
    }
    RefreshPreview();
    // A scan, a clipboard or a plug-in picture enables "画質調整 >>".
    UpdateControls();
}

void TfrmBackGround2002::ClipboardChanged()
{
    // Read into a local picture first, so a failed or empty read leaves the last good clipboard
    // picture in place.
    vcl::TPicture picture;
    try {
        picture.Assign(vcl::Clipboard());
    } catch (const vcl::Exception&) {
        // Nothing the picture classes read: the panel keeps what it shows.
        return;
    }
    if (IsPictureEmpty(&picture))
        return;
    FClipboardPicture->Assign(&picture);
    pnlClipboard->SetPicture(FClipboardPicture);
    pnlClipboard->update();
    // Under another method the picture is only kept and shown on its panel.
    if (GetMethod() == bmClipboard)
        ApplySelection();
}

void TfrmBackGround2002::AcquireFromTwain()
{
    // The scan goes straight into the panel's picture, from which ApplySelection then takes it.
    if (!AcquireTwainPicture(this, *pnlTwain->Picture()))
        return;
    pnlTwain->update();
    ApplySelection();
}

void TfrmBackGround2002::ArrangeModeClicked()
{
    const bool arranged = rbArranged->Checked();
    btnMake->setEnabled(arranged);
    FileBrowser->SetMultiSelect(arranged);
    // The arranged and whole modes share a page, but their option panels differ; PageChanged swaps
    // them through UpdateControls.
    PageChanged();
}

void TfrmBackGround2002::ApplyToClicked()
{
    const bool whole = btnApplyAll->Down();
    for (QWidget* control : std::initializer_list<QWidget*>{lblFrameWidth, seFrameWidth, lblMillimetre})
        control->setEnabled(!whole);
    if (!FImage)
        return;
    // The button is already down, so Target now means the newly chosen part, and the colour
    // controls must be loaded from it.
    ColorGrid->SetDefaultColor(Target()->Color());
    GradationSelector->SetColorSpec(Target());
    if (whole) {
        // The whole background has no frame, so its width becomes 0. FLastFrameWidth is left
        // alone: going from "枠線" at 50 to "全体" and back gives 0 and then 50 again.
        FImage->SetFrameWidth(0);
        seFrameWidth->SetValue(0);
    } else if (FImage->FrameWidth() == 0) {
        FImage->SetFrameWidth(FLastFrameWidth);
        seFrameWidth->SetValue(FLastFrameWidth);
    }
    LoadPictureOptions();
    RefreshPreview();
}

void TfrmBackGround2002::FrameWidthChanged()
{
    // An entry the spin edit cannot read as a valid number leaves the object's width unchanged.
    if (!FImage || FLoading || seFrameWidth->IsInvalidValue())
        return;
    const int width = seFrameWidth->Value();
    FImage->SetFrameWidth(width);
    if (width > 0)
        FLastFrameWidth = width;
    RefreshPreview();
}

void TfrmBackGround2002::LoadPictureOptions()
{
    if (!FImage)
        return;
    // Without this, checking the first box could run TilingClicked, which would store the old
    // state of the second box in the new target. Inside SetBackImage the flag is already true and
    // is restored to true.
    const QScopedValueRollback loading(FLoading, true);
    cbTile->SetChecked(Target()->Tile());
    cbTileShift->SetChecked(Target()->TileShift());
    cbReverseHorz->SetChecked(TargetPicture()->ReverseHorz());
    cbReverseVert->SetChecked(TargetPicture()->ReverseVert());
    cmbRotate->SetItemIndex(static_cast<int>(TargetPicture()->RotateImage()));
}

void TfrmBackGround2002::TilingClicked()
{
    if (!FImage || FLoading)
        return;
    Target()->SetTile(cbTile->Checked());
    // The offset counts only with tiling. Clearing "並べる" stores false for it but leaves its box
    // checked, so checking "並べる" again brings the offset back.
    Target()->SetTileShift(cbTile->Checked() && cbTileShift->Checked());
    RefreshPreview();
    UpdateControls();
}

void TfrmBackGround2002::TransformClicked()
{
    if (!FImage || FLoading)
        return;
    TargetPicture()->SetReverseHorz(cbReverseHorz->Checked());
    TargetPicture()->SetReverseVert(cbReverseVert->Checked());
    // With no item selected the index is -1, which is raised to 0, the unrotated entry.
    TargetPicture()->SetRotateImage(static_cast<TRotateStyle>(std::max(cmbRotate->ItemIndex(), 0)));
    RefreshPreview();
}

void TfrmBackGround2002::ColorChosen(unsigned color)
{
    if (!Target())
        return;
    Target()->SetColor(static_cast<vcl::TColor>(color));
    RefreshPreview();
}

// Only the capture and plug-in methods need a picture at hand. The others can be accepted without
// a new selection, since the target may keep what it has.
bool TfrmBackGround2002::CanOk() const
{
    switch (GetMethod()) {
    case bmTwain:
        return !IsPictureEmpty(pnlTwain->Picture());
    case bmClipboard:
        return !IsPictureEmpty(FClipboardPicture);
    case bmPlugin:
        return PluginImprt->HasImage();
    default:
        return true;
    }
}

void TfrmBackGround2002::UpdateControls()
{
    const int method = GetMethod();
    const bool picture = method != bmSolid && method != bmGradation;
    for (QWidget* control : std::initializer_list<QWidget*>{cbTile, cbReverseHorz, cbReverseVert, cmbRotate,
                                                            rbArrangeTile, rbArrangeRandom})
        control->setEnabled(picture);
    pnlArrangedOptions->setVisible(method == bmArranged);
    pnlSingleOptions->setVisible(method != bmArranged);
    cbTileShift->setEnabled(picture && cbTile->Checked());
    const bool ok = CanOk();
    // A solid colour or gradation can go to the image editor only as the fill; a picture can go
    // from the fill or the frame. For example, a solid colour with "枠線" down disables the button.
    btnImageEditor->setEnabled(ok && (picture || IsFillTarget()));
}

void TfrmBackGround2002::Clear()
{
    if (FImage) {
        FImage->Clear();
        // Both parts are emptied, whichever one the apply-to button points at.
        for (TColorSpec* spec : {FImage->FillColor(), FImage->FrameColor()}) {
            spec->ImageData()->Clear();
            spec->SetTile(false);
            spec->SetTileShift(false);
        }
    }
    // Clearing counts as accepting: the code is rcOk, so the caller treats the emptied object like
    // any other confirmed choice.
    FResultCode = rcOk;
    SetModalResult(vcl::mrOk);
}

void TfrmBackGround2002::RefreshPreview()
{
    if (FImage)
        Preview->UpdateBackImage(FImage);
}
