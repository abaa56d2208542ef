/*
 * Fills image holders for forms from bitmap resources: an image list gets the strip through a
 * temporary picture, while an image pack loads it through its own loader.
 */
#include "controls/ResourceImages.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "platform/graphics/Bitmap.h"
#include "platform/ui/ImageList.h"

vcl::TImageList* AddResourceImageList(vcl::TComponent* owner, const QString& name, const QString& resName, int width,
                                      int height)
{
    auto* list = new vcl::TImageList(owner);
    list->SetName(name);
    // Set before the strip is added, because AddMasked is given no cell size of its own.
    list->SetSize(width, height);
    TPictureEx picture;
    TResourceImageLoader loader(&picture);
    loader.SetResType(QStringLiteral("RT_BITMAP"));
    loader.SetResName(resName);
    loader.LoadImage();
    // The mask colour is read from pixel (0, 0), so the bitmap must exist and have pixels;
    // otherwise the list is returned without images.
    if (auto* bitmap = dynamic_cast<vcl::TBitmap*>(picture.Graphic()); bitmap && !bitmap->Empty())
        list->AddMasked(bitmap, bitmap->Canvas()->Pixels(0, 0));
    return list;
}

TMatrixImagePack* AddResourceImagePack(vcl::TComponent* owner, const QString& name, const QString& resName,
                                       int columns, int rows)
{
    auto* pack = new TMatrixImagePack(owner);
    pack->SetName(name);
    // File, type and name must be in place before LoadImage, which takes no arguments.
    pack->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    pack->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    pack->ImageLoader()->SetResName(resName);
    pack->ImageLoader()->LoadImage();
    pack->SetCountCol(columns);
    pack->SetCountRow(rows);
    return pack;
}
