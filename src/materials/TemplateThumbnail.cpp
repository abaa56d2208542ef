/*
 * Supplies a template browser with its pictures. The placeholder mark is taken once from a
 * resource pack and then handed as a plain image to the thumbnail pack, whose callbacks read the
 * template list and draw or load each entry on demand. The browser is laid over that pack and asks
 * the same list for file names, so an index means the same entry in both.
 */
#include "materials/TemplateThumbnail.h"

#include "materials/FImageBrowser.h"
#include "materials/UTemplateList.h"

#include "document/label/ULabelData.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"

#include "controls/UFormPanel.h"

#include "platform/graphics/Bitmap.h"

TMatrixImagePack* AddPlaceholderPack(vcl::TComponent* owner)
{
    auto* pack = new TMatrixImagePack(owner);
    pack->SetName(QStringLiteral("MatrixImagePack1"));
    pack->ImageLoader()->SetResFile(QStringLiteral("Images.res"));
    pack->ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    pack->ImageLoader()->SetResName(QStringLiteral("VER1MARK"));
    return pack;
}

// Loads the resource only while the pack is empty, so repeated calls reuse the picture already
// there.
QImage PlaceholderMark(TMatrixImagePack& pack)
{
    if (!pack.Image()->Graphic() || pack.Image()->Graphic()->Empty())
        pack.ImageLoader()->LoadImage();
    TPictureEx mark;
    // The deep copy is needed because mark, which owns the bitmap, ends with this function.
    if (pack.GetCount() > 0 && pack.GetImage(mark, 0) && mark.Bitmap())
        return mark.Bitmap()->Image().copy();
    return QImage();
}

void GetTemplateThumbnail(const TTemplateInfo& entry, const QImage& mark, TPictureEx& picture)
{
    // A whole-file entry stands for no single face, so it returns before any preview is looked up.
    if (entry.WholeFile) {
        vcl::TBitmap* bitmap = picture.Bitmap();
        bitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
        bitmap->SetSize(100, 100);
        bitmap->Canvas()->Brush()->SetColor(vcl::clWhite);
        bitmap->Canvas()->FillRect(vcl::TRect{0, 0, 100, 100});
        return;
    }
    LoadPreviewFromFile(entry.FileName, entry.SheetNo, entry.FaceNo, picture);
    // With a null mark the picture simply stays empty.
    if ((picture.Graphic() == nullptr || picture.Graphic()->Empty()) && !mark.isNull())
        picture.Bitmap()->AssignImage(mark);
}

TCustomImagePack* AddTemplateImagePack(vcl::TComponent* owner, const TTemplateList& templates, const QImage& mark)
{
    auto* pack = new TCustomImagePack(owner);
    pack->SetName(QStringLiteral("CustomImagePack1"));
    // The count is read from the list at each request, so a list filled later needs no new pack.
    pack->OnGetCount = [&templates](vcl::TObject*, int& count) { count = templates.GetCount(); };
    pack->OnGetImage = [&templates, &mark](vcl::TObject*, TPictureEx* picture, int index) {
        GetTemplateThumbnail(*templates.GetItem(index), mark, *picture);
    };
    return pack;
}

TfrmImageBrowser* AddTemplateBrowser(vcl::TComponent* owner, TFormPanel* host, TCustomImagePack* pack,
                                     const TTemplateList& templates)
{
    auto* browser = new TfrmImageBrowser(owner);
    browser->AfterConstruction();
    host->EmbedForm(browser);
    browser->SetImagePack(pack);
    browser->OnGetFileName = [&templates](int index, QString& fileName) {
        // An index outside the list leaves the caller's fileName as it was.
        if (index >= 0 && index < templates.GetCount())
            fileName = templates.GetItem(index)->FileName;
    };
    return browser;
}
