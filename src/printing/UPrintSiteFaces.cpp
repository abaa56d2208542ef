// The objects of the face being printed: read from the document, with the paper's pictures
// when asked, and placed on the sheet.
#include "printing/UPrintSite.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDOList.h"
#include "document/faces/UFaceInfo.h"
#include "document/label/ULabelData.h"
#include "document/label/UPaperImages.h"
#include "document/objects/ULOBackImage.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"

#include <QScopeGuard>

namespace {

// An object gets its owner through InsertComponent, so this frees just those that never reached
// the site.
void FreeUnowned(const TDOList& list)
{
    for (TDrawObject* obj : list)
        if (!obj->Owner())
            delete obj;
}

} // namespace

void TPrintSite::ClearObjects()
{
    // The loop runs over a copy, so it stays valid when a deleted object leaves the site's own
    // list.
    const std::vector<TDrawObject*> objects = DrawObjects();
    for (TDrawObject* obj : objects)
        delete obj;
}

void TPrintSite::LoadPrintFace(int faceNo)
{
    ClearObjects();
    TDOList list;
    // Matters when something throws before all objects are inserted; after a full run each one has
    // the site as owner and nothing is freed.
    auto freeUnplaced = qScopeGuard([&] { FreeUnowned(list); });
    FDocument.ReadFace(faceNo, list);
    FitObjectsToPrintFace(list, faceNo);
    if (FPrintSpec.PrintPaperImage) {
        TDOList images;
        auto freeImages = qScopeGuard([&] { FreeUnowned(images); });
        FDocument.GetImagePaperInfo()->CopyFaceImages(faceNo, images);
        // Pictures are fitted in their own list, because the moves are relative and the objects in
        // list have already had theirs.
        FitObjectsToPrintFace(images, faceNo);
        if (FDocument.GetPaperInfo()->Landscape())
            TurnPaperImagesForLandscape(images, faceNo);
        for (TDrawObject* obj : images) {
            obj->SetLayerGroup(PaperImageLayerGroup);
            list.Add(obj);
        }
        // From here the guard of list covers the pictures; with both guards active they could be
        // deleted twice.
        freeImages.dismiss();
    }
    for (TDrawObject* obj : list) {
        InsertComponent(obj);
        obj->SetSelectable(false);
        obj->SetEnabled(false);
        AddObject(obj);
    }
}

// The background takes the size and place of the grown print rectangle. Other objects move by the
// paper's own face bounds, so OuterOffset does not shift them.
void TPrintSite::FitObjectsToPrintFace(const TDOList& list, int faceNo) const
{
    const vcl::TRect printRect = GetPrintFaceRect(faceNo);
    vcl::TRect bounds;
    FDocument.GetPaperInfo()->GetFaceBounds(faceNo, bounds);
    for (TDrawObject* obj : list) {
        const vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(obj);
        if (auto* back = dynamic_cast<TLOBackImage*>(obj)) {
            TFaceInfo face;
            GetPrintFaceInfo(faceNo, face);
            back->SetFaceInfo(&face);
            back->SetWidth(printRect.Right - printRect.Left);
            back->SetHeight(printRect.Bottom - printRect.Top);
            if (enclose)
                enclose->MoveBy(printRect.Left, printRect.Top);
        } else if (enclose) {
            enclose->MoveBy(bounds.Left, bounds.Top);
        }
    }
}

// Turns each picture a quarter about the face centre; the pictures must already be placed on the
// sheet. The centre's offset from the middle of t, the face in the other orientation, is carried
// over to p: down becomes right, right becomes up. With p 300 x 200 and t 200 x 300, both at 0,0,
// centre (50, 100) lies (-50, -50) off the middle and lands on (100, 150).
void TPrintSite::TurnPaperImagesForLandscape(const TDOList& list, int faceNo) const
{
    TPaperInfo& paper = *FDocument.GetPaperInfo();
    const vcl::TRect p = GetPrintFaceRect(faceNo);
    vcl::TRect t;
    {
        paper.SetLandscape(!paper.Landscape());
        // The paper belongs to the document, so its orientation is put back even when the query
        // throws.
        const auto restore = qScopeGuard([&] { paper.SetLandscape(!paper.Landscape()); });
        t = GetPrintFaceRect(faceNo);
    }
    for (TDrawObject* obj : list) {
        if (const vcl::TIntf<IDOEncloseBounds> enclose = GetCapability<IDOEncloseBounds>(obj)) {
            vcl::TRect b;
            enclose->GetEncloseBounds(b);
            const int sx = b.Left + b.Right;
            const int sy = b.Top + b.Bottom;
            const int dx = (sy - 2 * p.Top + 2 * t.Top - (t.Top + t.Bottom) + (p.Left + p.Right) - sx + 1) / 2;
            const int dy = ((p.Top + p.Bottom) - (sx - 2 * p.Left + 2 * t.Left - (t.Left + t.Right)) - sy + 1) / 2;
            enclose->MoveBy(dx, dy);
        }
        // The remainder keeps its sign: angle 0 becomes -90, not 270.
        if (const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj))
            rotate->SetAngle((rotate->GetAngle() - 90) % 360);
    }
}
