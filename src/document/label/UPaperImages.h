#pragma once
// Paper images on a draw site: the objects already printed on a sheet, shown under
// the user's design as fixed objects (not selectable, not enabled) in their own layer
// group. They are designed per face in portrait orientation, in coordinates relative
// to the face's top-left corner (margin included), and turned with the sheet when the
// paper is used in landscape. These routines put them on sites, load them from a
// label document and turn objects for landscape use.

#include "document/draw/UDOList.h"

#include <QString>

class TDrawSite;
class TImagePaperInfo;
class TLabelData;
class TPaperInfo;

// The layer group of paper images on a site (the background lies at -100, the user's
// objects at 0).
inline constexpr int PaperImageLayerGroup = -50;

// Replaces the site's objects by copies of the paper images of Document's current
// face, relative to the face and turned when the paper is used in landscape; every
// paper image on the site is then fixed. The layout editor adds the face's own
// objects afterwards.
void LoadPaperImageToDrawSite(TDrawSite* site, TLabelData& document);
// Replaces Record's images by the designs of the label document FileName (its current
// sheet) as paper images, one list per face, and takes over its SeparatelyDesign and
// its paper's face count as LabelCount. The paper editors import documents so. A
// document that cannot be read raises and leaves Record as it was.
void LoadPaperImages(const QString& fileName, TImagePaperInfo& record);
// Each listed object, in list order, becomes owned by Site and is added to it.
void AddObjectsToDrawSite(TDrawSite* site, const TDOList& list);
// Copies of face N's images of Record on Site, placed on face N of Paper in the
// orientation used: moved by the top-left corner of the face's bounds, turned when
// the paper is used in landscape, fixed.
void PlacePaperImagesOnFace(TDrawSite* site, TPaperInfo& paper, const TImagePaperInfo& record, int n);
// PlacePaperImagesOnFace for every face of Paper, in face order.
void PlacePaperImages(TDrawSite* site, TPaperInfo& paper, const TImagePaperInfo& record);
// Walking the site's objects from the bottom-most to the topmost, every paper image
// goes to layer group 0 and to the front of it, so that the images end above the
// other objects there in their previous order.
void BringPaperImagesToFront(TDrawSite* site);
// For a paper used in landscape (nothing otherwise): every listed object with
// enclosing bounds is carried from face N's portrait placement to its landscape one,
// its centre (u, v) from the face's top-left corner going to (v, W - u) for the
// face's portrait width W, up to half a unit; its size is kept. Objects that turn
// are turned a quarter turn back (angle - 90, keeping the sign of the remainder).
// Without FaceRelative the objects lie on the sheet at face N; with it they are
// relative to the face's top-left corner. Paper's orientation is inverted for a
// moment, for the face's portrait bounds, and restored.
void TurnObjectsForLandscape(const TDOList& list, TPaperInfo& paper, int n, bool faceRelative);
