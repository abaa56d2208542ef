// Faces rendered with their objects into bitmaps and thumbnails.
#include "document/draw/UDOUtil.h"

#include "document/draw/UDOList.h"
#include "document/draw/UDrawSite.h"
#include "document/faces/UFaceInfo.h"
#include "foundation/UGeometry.h"
#include "imaging/UCanvas.h"
#include "imaging/UImageUtil.h"

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Clipping.h"
#include "platform/pictures/PNGImage.h"
#include "platform/text/MathUtil.h"
#include "platform/ui/Form.h"

#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace {

constexpr int FaceUnitsPerInch = 254;
constexpr int FullScale = 100;

// Makes the site the owner of every listed object and places them in list order. An
// object that cannot be taken is freed with those after it, so none is left unowned.
void AdoptObjects(TDrawSite& site, const TDOList& objects)
{
    // The pointers are copied so that the guard and both loops walk one fixed sequence, whatever
    // happens to the list meanwhile.
    const std::vector<TDrawObject*> items(objects.begin(), objects.end());
    size_t adopted = 0;
    // The count adopted marks how far ownership has gone. If InsertComponent throws at index 2 of
    // 5 objects, 2, 3 and 4 are deleted here, while 0 and 1 already belong to the site.
    auto freeRest = qScopeGuard([&] {
        for (size_t i = adopted; i < items.size(); ++i)
            delete items[i];
    });
    for (TDrawObject* obj : items) {
        site.InsertComponent(obj);
        ++adopted;
    }
    freeRest.dismiss();
    // Placing starts after the last ownership transfer, so a failure here leaves each object with
    // an owner that frees it.
    for (TDrawObject* obj : items)
        site.AddObject(obj);
}

// Blanks with the canvas brush what lies outside the face shape and inside its hole.
void ClearOutsideFace(TDrawSite& site, const TFaceInfo& faceInfo, vcl::TCanvas& canvas)
{
    // A copy is shifted, as the caller's face is const. The bitmap starts at the margin's top-left
    // corner, so with a margin Left of 100 a face Left of 120 becomes 20.
    TFaceInfo face;
    face.Assign(&faceInfo);
    vcl::TRect margin;
    face.GetMarginRect(margin);
    vcl::OffsetRect(face.FaceRect, -margin.Left, -margin.Top);
    // The mapping and the clip go back with the DC's state.
    const vcl::TIntf<vcl::IUnknown> state = SaveCanvasState(canvas, true);
    site.Scaler()->ApplyTo(canvas);
    // RGN_DIFF subtracts the face region from the clip, which leaves just the surroundings and the
    // hole paintable.
    const vcl::HRGN faceRegion = face.CreateRegion(&canvas, true);
    const int complexity = vcl::ExtSelectClipRgn(canvas.Handle(), faceRegion, vcl::RGN_DIFF);
    // An empty clip means there is nothing to blank; an error result also ends here, before the
    // fill could paint over the face.
    if (complexity != vcl::SIMPLEREGION && complexity != vcl::COMPLEXREGION)
        return;
    vcl::TRect box;
    vcl::GetClipBox(canvas.Handle(), box);
    canvas.FillRect(box);
}

} // namespace

void DrawFaceToBitmap(const TFaceInfo& faceInfo, TDOList& objects, vcl::TBitmap& bitmap, int scale)
{
    // Declared before the form, this guard runs after the form has gone with its site and the
    // adopted objects, so the list keeps no dangling pointers. It also covers the early return.
    const auto emptyList = qScopeGuard([&objects] { objects.Clear(); });
    const vcl::TIntf<vcl::IUnknown> protection = ProtectBitmapCanvases();
    vcl::TForm form(nullptr);
    form.AfterConstruction();
    auto* site = new TDrawSite(&form);
    site->setParent(&form);
    site->SetBorder(false);
    site->Scaler()->SetUnitDPI(FaceUnitsPerInch);
    site->Scaler()->SetScale(scale);
    vcl::TRect margin;
    faceInfo.GetMarginRect(margin);
    site->SetLogSize(RectWidth(margin), RectHeight(margin));

    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(site->Width(), site->Height());
    // An empty list still yields a bitmap of the right size, but nothing is drawn or blanked.
    if (objects.Count() == 0)
        return;
    AdoptObjects(*site, objects);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    site->DrawTo(canvas, vcl::TPoint{0, 0}, site->Scaler()->Scale());
    ClearOutsideFace(*site, faceInfo, canvas);
}

int GetThumbnailScale(const TFaceInfo& faceInfo, int width, int height, int oversample)
{
    if (oversample == -1)
        return FullScale;
    vcl::TRect margin;
    faceInfo.GetMarginRect(margin);
    const vcl::TRect fitted = AspectFitRect(margin, width, height);
    // A face 2540 units wide is 960 pixels at 96 dpi and full scale. For a fitted width of 96 and
    // an Oversample of 200 this gives 96 * 50800 / 243840 = 20 percent, which is 192 pixels.
    return std::min(FullScale, vcl::MulDiv(RectWidth(fitted), oversample * FaceUnitsPerInch,
                                           RectWidth(margin) * GetScreenDPI()));
}

void MakeFaceThumbnail(const TFaceInfo& faceInfo, TDOList& objects, vcl::TPNGImage& png, int width, int height,
                       int oversample)
{
    vcl::TBitmap rendered;
    DrawFaceToBitmap(faceInfo, objects, rendered, GetThumbnailScale(faceInfo, width, height, oversample));
    // The fit starts from the rendered pixel size, so the thumbnail keeps the proportions of the
    // actual bitmap.
    const vcl::TRect fitted = AspectFitRect(vcl::TRect{0, 0, rendered.Width(), rendered.Height()}, width, height);
    vcl::TBitmap thumbnail;
    thumbnail.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    thumbnail.SetSize(RectWidth(fitted), RectHeight(fitted));
    ResampleBitmap(&thumbnail, &rendered, rfLinear);
    png.Assign(&thumbnail);
}
