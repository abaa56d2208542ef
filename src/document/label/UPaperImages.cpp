/*
 * Puts the fixed images of a paper on a draw site and fills an image record from a label document.
 * Copies come out of the record relative to their face, are turned for landscape and, on a whole
 * sheet, first moved to the face, and then pass into the site's ownership. Until then only a local
 * list holds them, so the placing routines keep a guard that frees copies without an owner. The
 * layer group tells these images from the other objects on a site.
 */
#include "document/label/UPaperImages.h"

#include "document/draw/UDOInterfaces.h"
#include "document/draw/UDrawSite.h"
#include "document/papers/UExtraPaperInfo.h"
#include "document/label/ULabelData.h"
#include "document/papers/UPaperInfo.h"

#include <QScopeGuard>

#include <memory>
#include <vector>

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
    // The flag is flipped on the caller's paper itself; the guard puts it back even if
    // GetFaceBounds raises.
    const bool landscape = paper.Landscape();
    paper.SetLandscape(!landscape);
    const auto restore = qScopeGuard([&] { paper.SetLandscape(landscape); });
    vcl::TRect bounds;
    paper.GetFaceBounds(n, bounds);
    return bounds;
}

// Frees the listed objects that no one owns.
void FreeUnowned(const TDOList& list)
{
    // Objects already inserted into a site are left to it. The list keeps the freed pointers, so
    // it must not be used afterwards.
    for (TDrawObject* obj : list)
        if (!obj->Owner())
            delete obj;
}

// Shown under the design, never picked or pressed.
void MakeFixed(TDrawObject* obj)
{
    obj->SetSelectable(false);
    obj->SetEnabled(false);
}

} // namespace

void LoadPaperImageToDrawSite(TDrawSite* site, TLabelData& document)
{
    const std::vector<TDrawObject*> objects = site->DrawObjects();
    for (TDrawObject* obj : objects)
        delete obj;
    TDOList images;
    document.GetImagePaperInfo()->CopyFaceImages(document.CurrentLabelNo(), images);
    auto freeUnplaced = qScopeGuard([&] { FreeUnowned(images); });
    if (TPaperInfo* paper = document.GetPaperInfo())
        TurnObjectsForLandscape(images, *paper, document.CurrentLabelNo(), true);
    AddObjectsToDrawSite(site, images);
    freeUnplaced.dismiss();
    for (TDrawObject* obj : site->DrawObjects())
        if (obj->LayerGroup() == PaperImageLayerGroup)
            MakeFixed(obj);
}

void LoadPaperImages(const QString& fileName, TImagePaperInfo& record)
{
    TLabelData document(nullptr);
    document.LoadFromFile(fileName);
    const TPaperInfo* paper = document.GetPaperInfo();
    const int faceCount = paper ? paper->GetFaceCount() : 0;
    // Every face is read before the record changes.
    std::vector<std::unique_ptr<TDOList>> faces;
    const auto freeFaces = qScopeGuard([&] {
        for (const auto& face : faces)
            face->FreeObjects();
    });
    for (int n = 0; n < faceCount; ++n) {
        // The list joins faces before it is filled, so objects read before a failure are freed by
        // the guard as well.
        faces.push_back(std::make_unique<TDOList>());
        document.ReadFace(n, *faces.back());
        for (TDrawObject* obj : *faces.back()) {
            obj->SetLayerGroup(PaperImageLayerGroup);
            obj->SetCursor(vcl::crDefault);
            MakeFixed(obj);
        }
    }
    record.ClearImages();
    record.SetSeparatelyDesign(document.SeparatelyDesign());
    record.SetLabelCount(faceCount);
    for (int n = 0; n < faceCount; ++n)
        record.SetFaceImages(n, *faces[static_cast<size_t>(n)]);
}

void AddObjectsToDrawSite(TDrawSite* site, const TDOList& list)
{
    for (TDrawObject* obj : list) {
        // Ownership comes first: if AddObject raises, FreeUnowned passes over this object because
        // the site owns it.
        site->InsertComponent(obj);
        site->AddObject(obj);
    }
}

void PlacePaperImagesOnFace(TDrawSite* site, TPaperInfo& paper, const TImagePaperInfo& record, int n)
{
    TDOList images;
    record.CopyFaceImages(n, images);
    auto freeUnplaced = qScopeGuard([&] { FreeUnowned(images); });
    vcl::TRect face;
    paper.GetFaceBounds(n, face);
    // The copies must lie on the sheet at face n before the turn, which is called with
    // faceRelative false.
    MoveObjects(images, face.Left, face.Top);
    for (TDrawObject* obj : images)
        MakeFixed(obj);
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
    // The list starts with the topmost object. Raising the bottom-most image first lets each later
    // one go above it, so image A below image B stays below it.
    for (int i = objects.Count() - 1; i >= 0; --i) {
        TDrawObject* obj = objects.GetItem(i);
        if (obj->LayerGroup() != PaperImageLayerGroup)
            continue;
        // BringToFrontInLayer works within the object's layer, so the group has to change first.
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
        // x and y are twice the centre, which avoids halves. Take a portrait face of 100 by 200 at
        // the origin and an object from (10, 20) to (30, 60): x = 40, y = 80, dx = (80 - 200 + 200
        // - 40 + 1) / 2 = 20 and dy = (100 + 60 - 80 + 1) / 2 = 40. The centre (20, 40) goes to
        // (40, 80).
        const int dx = (y - 2 * a.Top + 2 * b.Top - (b.Top + b.Bottom) + (a.Left + a.Right) - x + 1) / 2;
        const int dy = ((a.Top + a.Bottom) - (x - 2 * a.Left + 2 * b.Left - (b.Left + b.Right)) - y + 1) / 2;
        bounds->MoveBy(dx, dy);
    }
    // The angles change only after all moves, which work with the bounds of the unturned objects.
    for (TDrawObject* obj : list)
        if (const vcl::TIntf<IDORotate> rotate = GetCapability<IDORotate>(obj))
            rotate->SetAngle((rotate->GetAngle() - 90) % 360);
    if (faceRelative)
        MoveObjects(list, -a.Left, -a.Top);
}
