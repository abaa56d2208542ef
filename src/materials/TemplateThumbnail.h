#pragma once
// The thumbnails of template entries, shared by the template and label-document browsers: a
// whole-file entry is a white 100 x 100 square, a face its stored preview, and a face of a file
// without previews the placeholder mark ("VER1MARK" of Images.res).

#include <QImage>

class TCustomImagePack;
class TFormPanel;
class TfrmImageBrowser;
class TMatrixImagePack;
class TPictureEx;
class TTemplateList;
struct TTemplateInfo;

namespace vcl {
class TComponent;
}

// The placeholder's pack, named MatrixImagePack1; its resource is read by PlaceholderMark.
TMatrixImagePack* AddPlaceholderPack(vcl::TComponent* owner);
// Image 0 of the pack, loading the resource first while the pack's image is empty; a null
// image without the resource. GUI thread only.
QImage PlaceholderMark(TMatrixImagePack& pack);
// The entry's picture; Mark stands in when the file holds no preview of the face. Safe on a
// browser's loader thread.
void GetTemplateThumbnail(const TTemplateInfo& entry, const QImage& mark, TPictureEx& picture);
// The pack of a browser's thumbnails, named CustomImagePack1: the entries of Templates, each
// with Mark standing in as above. Both must outlive the pack.
TCustomImagePack* AddTemplateImagePack(vcl::TComponent* owner, const TTemplateList& templates, const QImage& mark);
// The thumbnail browser over the pack, embedded in Host, naming entry N's file of Templates.
TfrmImageBrowser* AddTemplateBrowser(vcl::TComponent* owner, TFormPanel* host, TCustomImagePack* pack,
                                     const TTemplateList& templates);
