#include "document/UPaperImages.h"

#include "document/UDOInterfaces.h"
#include "document/UDrawSite.h"
#include "document/UExtraPaperInfo.h"
#include "document/UPaperInfo.h"

#include <QScopeGuard>

namespace {

// Moves every listed object with enclosing bounds by (Dx, Dy).
void MoveObjects(const TDOList& list, int dx, int dy)
{
    for (TDrawObject* obj : list)
        if (const vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj))
            bounds->MoveBy(dx, dy);
}

// Face N's bounds in the orientation not used.
vcl::TRect OtherOrientationBounds(TPaperInfo& paper, int n)
{
    const bool landscape = paper.Landscape();
    paper.SetLandscape(!landscape);
    const auto restore = qScopeGuard([&] { paper.SetLandscape(landscape); });
    vcl::TRect bounds;
    paper.GetFaceBounds(n, bounds);
    return bounds;
}

} // namespace

void AddObjectsToDrawSite(TDrawSite* site, const TDOList& list)
{
    for (TDrawObject* obj : list) {
        site->InsertComponent(obj);
        site->AddObject(obj);
    }
}

void PlacePaperImagesOnFace(TDrawSite* site, TPaperInfo& paper, const TImagePaperInfo& record, int n)
{
    TDOList images;
    record.CopyFaceImages(n, images);
    // The copies that did not reach the site.
    auto freeUnplaced = qScopeGuard([&] {
        for (TDrawObject* obj : images)
            if (!obj->Owner())
                delete obj;
    });
    vcl::TRect face;
    paper.GetFaceBounds(n, face);
    MoveObjects(images, face.Left, face.Top);
    for (TDrawObject* obj : images) {
        obj->SetSelectable(false);
        obj->SetEnabled(false);
    }
    TurnObjectsForLandscape(images, paper, n, false);
    AddObjectsToDrawSite(site, images);
    freeUnplaced.dismiss();
}

void PlacePaperImages(TDrawSite* site, TPaperInfo& paper, const TImagePaperInfo& record)
{
    for (int n = 0; n < paper.GetFaceCount(); ++n)
        PlacePaperImagesOnFace(site, paper, record, n);
}

void BringPaperImagesToFront(TDrawSite* site)
{
    TDOList objects;
    site->GetObjects(objects, false);
    for (int i = objects.Count() - 1; i >= 0; --i) {
        TDrawObject* obj = objects.GetItem(i);
        if (obj->LayerGroup() != PaperImageLayerGroup)
            continue;
        obj->SetLayerGroup(0);
        obj->BringToFrontInLayer();
    }
}

void TurnObjectsForLandscape(const TDOList& list, TPaperInfo& paper, int n, bool faceRelative)
{
    if (!paper.Landscape())
        return;
    vcl::TRect a;
    paper.GetFaceBounds(n, a);
    const vcl::TRect b = OtherOrientationBounds(paper, n);
    if (faceRelative)
        MoveObjects(list, a.Left, a.Top);
    for (TDrawObject* obj : list) {
        const vcl::TIntf<IDOEncloseBounds> bounds = GetCapability<IDOEncloseBounds>(obj);
        if (!bounds)
            continue;
        vcl::TRect r;
        bounds->GetEncloseBounds(r);
        const int x = r.Left + r.Right;
        const int y = r.Top + r.Bottom;
        const int dx = (y - 2 * a.Top + 2 * b.Top - (b.Top + b.Bottom) + (a.Left + a.Right) - x + 1) / 2;
        const int dy = ((a.Top + a.Bottom) - (x - 2 * a.Left + 2 * b.Left - (b.Left + b.Right)) - y + 1) / 2;
        bounds->MoveBy(dx, dy);
    }
    for (TDrawObject* obj : list)
        if (const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj))
            rotate->SetAngle((rotate->GetAngle() - 90) % 360);
    if (faceRelative)
        MoveObjects(list, -a.Left, -a.Top);
}
