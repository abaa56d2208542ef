// How a face gets from the document into the layout editor's site and back.

#include "editor/FLayout.h"

#include "editor/FMain.h"

#include "controls/URuler.h"
#include "document/draw/UAction.h"
#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/draw/UDrawSiteEx.h"
#include "document/draw/UGhost.h"
#include "document/draw/UGuide.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/papers/UPaperInfo.h"
#include "document/label/UPaperSite.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabControl.h"

namespace {

// Moves one face at a time between the document and the draw site. LoadFace sizes the site, rulers
// and guides to the document's current face and fills the site; StoreFace writes the site's
// objects back if they were modified. A change of sheet tab or a click on another face of the
// paper picture runs the same three steps: store, change the number in the document, load. Both
// directions take the face number from the document, so it may change only between them.
void ClearHistory()
{
    if (ActionHistory)
        ActionHistory->Clear();
}

// The texts whose widths give the status bar's first five panels.
const char* const StatusPanelSamples[] = {
    "ﾏｳｽ-(999.9mm,999.9mm)", "位置-(999.9mm,999.9mm),ｻｲｽﾞ-(999.9mm,999.9mm)", "固定しない", "印刷しない", "999%",
};
// One more than the samples above: the sixth panel gets no measured width.
constexpr int StatusPanelCount = 6;
constexpr int StatusPanelPadding = 8;

} // namespace

void TfrmLayout::ShowDocument()
{
    TLabelData* document = frmMain->Document();
    // A sheet number out of range falls back to the first sheet before the tabs and the face rely
    // on it: with two sheets, number 3 becomes 0.
    if (document->CurrentSheetNo() < 0 || document->CurrentSheetNo() >= document->GetSheetCount())
        document->SetCurrentSheetNo(0);
    vcl::TStringList names;
    document->GetSheetNames(names);
    TabControl1->Tabs()->Assign(&names);
    TabControl1->SetTabIndex(document->CurrentSheetNo());
    LoadFace();
    SetUpStatusPanels();
    DrawSite1->setVisible(true);
    DrawSite1->setFocus();
}

void TfrmLayout::SetUpStatusPanels()
{
    FStatusBar = dynamic_cast<vcl::TStatusBar*>(frmMain->FindComponent(u"StatusBar"));
    if (!FStatusBar)
        return;
    // The samples are measured in the status bar's own font, so the widths fit the text shown
    // there.
    vcl::TBitmap measure;
    measure.Canvas()->SetFont(FStatusBar->Font());
    vcl::TStatusPanels& panels = *FStatusBar->Panels();
    panels.Clear();
    for (int i = 0; i < StatusPanelCount; ++i) {
        vcl::TStatusPanel* panel = panels.Add();
        if (i < static_cast<int>(std::size(StatusPanelSamples)))
            panel->SetWidth(measure.Canvas()->TextWidth(QString::fromUtf8(StatusPanelSamples[i])) + StatusPanelPadding);
    }
}

void TfrmLayout::LoadFace()
{
    TLabelData& document = *frmMain->Document();
    TPaperInfo* paper = document.GetPaperInfo();
    const int faceCount = paper ? paper->GetFaceCount() : 0;
    // A face number the paper does not have (a changed paper, a damaged file) is face 0,
    // settled before anything is emptied.
    if (document.CurrentLabelNo() < 0 || document.CurrentLabelNo() >= faceCount)
        document.SetCurrentLabelNo(0);
    const int faceNo = document.CurrentLabelNo();

    PaperSite1->SetPaper(paper);
    PaperSite1->SelectFace(faceNo);
    if (paper)
        PlacePaperImages(PaperSite1, *paper, *document.GetImagePaperInfo());

    if (faceCount > 0)
        paper->GetFaceInfo(faceNo, *FFaceInfo);
    else {
        // With no face to describe, a default-constructed info replaces what an earlier face left
        // in FFaceInfo.
        const TFaceInfo none;
        FFaceInfo->Assign(&none);
    }
    vcl::TRect margin;
    FFaceInfo->GetMarginRect(margin);
    const int width = margin.Right - margin.Left;
    const int height = margin.Bottom - margin.Top;
    DrawSite1->SetLogSize(width, height);
    // Lengths on the face are tenths of a millimetre and the rulers take whole millimetres: 859
    // gives 85.
    rlrHorizontal->SetRulerLength(width / 10);
    rlrVertical->SetRulerLength(height / 10);

    LoadPaperImageToDrawSite(DrawSite1, document);
    DrawSite1->SetModified(false);
    ClearHistory();

    if (faceCount > 0)
        PlaceFaceObjects();
    // Placing the objects must count neither as an edit nor as an undo step, so the flag and the
    // history are reset once more.
    DrawSite1->SetModified(false);
    ClearHistory();

    document.Guide()->ClipToRect(vcl::TRect{0, 0, width, height});
    ResizeStep();
    frmMain->UpdateExplorerFace(false);
}

void TfrmLayout::PlaceFaceObjects()
{
    TLabelData& document = *frmMain->Document();
    TDOList objects;
    document.ReadFace(document.CurrentLabelNo(), objects);
    for (TDrawObject* obj : objects)
        obj->SetPopupMenu(popupObject);
    AddObjectsToDrawSite(DrawSite1, objects);
}

void TfrmLayout::StoreFace()
{
    if (!IsFaceModified())
        return;
    if (GhostList)
        GhostList->CancelDrag();
    TDOList all;
    DrawSite1->GetObjects(all, false);
    TDOList objects;
    // Paper images stay out of the stored face, as LoadFace puts them on the site separately.
    for (TDrawObject* obj : all)
        if (obj->LayerGroup() != PaperImageLayerGroup)
            objects.Add(obj);
    ClearHistory();
    TLabelData& document = *frmMain->Document();
    document.WriteFace(document.CurrentLabelNo(), objects);
    DrawSite1->SetModified(false);
}

bool TfrmLayout::IsFaceModified()
{
    return DrawSite1->Modified();
}

void TfrmLayout::SetFaceModified(bool value)
{
    DrawSite1->SetModified(value);
}

// WriteFace gets no sheet number, so the store has to happen while the document still names the
// old sheet.
void TfrmLayout::TabChange(vcl::TObject*)
{
    StoreFace();
    frmMain->Document()->SetCurrentSheetNo(TabControl1->TabIndex());
    LoadFace();
}

void TfrmLayout::PaperSiteFaceClick(vcl::TObject*)
{
    TLabelData& document = *frmMain->Document();
    const int clicked = PaperSite1->GetSelectedFaceNo();
    // A click on the face being edited unpicks it on the picture; it stays the face.
    if (clicked < 0 || clicked == document.CurrentLabelNo()) {
        PaperSite1->SelectFace(document.CurrentLabelNo());
        return;
    }
    // With face 2 open and 5 clicked, the objects go to 2 before the number becomes 5.
    StoreFace();
    document.SetCurrentLabelNo(clicked);
    LoadFace();
}
