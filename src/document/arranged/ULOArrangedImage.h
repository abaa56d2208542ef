#pragma once
// TLOArrangedImage: an image object whose picture is composed from a list of pictures
// laid out by a style (around a ring, in rows, scattered, or at the fixed positions of
// a style catalogue). Composing makes one square 24-bit image and an 8-bit coverage
// mask: the image becomes the object's picture, the mask its alpha frame, so that
// everything outside the placed pictures is transparent. The stored object shows the
// composed result without composing again.
//
// ULOArrangedImage.cpp holds the object and the rectangular and fixed layouts;
// UArrangeRing.cpp the ring layouts; ULOArrangedImagePrepare.cpp the picture
// preparation routines.

#include "document/objects/ULOImage.h"

#include "platform/pictures/Picture.h"

#include <vector>

class TFixedPosition;
class TPhasedProgressBase;

enum class TArrangeStyle { asNone, asCirCircum, asCirContinue, asCirDoughnut, asCirCircle, asRectTile, asRectRandom, asFixed };
const vcl::TEnumInfo& ArrangeStyleTypeInfo();

// The pictures to arrange, in order; not owned.
using TArrangePictures = std::vector<vcl::TPicture*>;

class TLOArrangedImage : public TLOImage {
    VCL_CLASS(TLOArrangedImage, TLOImage)

    explicit TLOArrangedImage(vcl::TComponent* owner);

    // ---- stored properties (the setters only store) ----
    int32_t BaseWidth() const { return FBaseWidth; }
    void SetBaseWidth(int32_t value) { FBaseWidth = value; }
    int32_t BaseHeight() const { return FBaseHeight; }
    void SetBaseHeight(int32_t value) { FBaseHeight = value; }
    TArrangeStyle ArrangeStyle() const { return FArrangeStyle; }
    void SetArrangeStyle(TArrangeStyle value) { FArrangeStyle = value; }
    bool Transform() const { return FTransform; }
    void SetTransform(bool value) { FTransform = value; }
    bool Reverse() const { return FReverse; }
    void SetReverse(bool value) { FReverse = value; }
    bool Rotate() const { return FRotate; }
    void SetRotate(bool value) { FRotate = value; }
    bool TileRepeat() const { return FTileRepeat; }
    void SetTileRepeat(bool value) { FTileRepeat = value; }
    // Receives the progress of a composition; not owned, may be null.
    TPhasedProgressBase* Progress() const { return FProgress; }
    void SetProgress(TPhasedProgressBase* value) { FProgress = value; }

    // ---- composing ----
    // The square composed, in pixels at 180 dpi of the smaller base side.
    void GetImageSize(int& width, int& height) const;
    // Image: a white 24-bit DIB of the image size; Mask: a black 8-bit grey bitmap of
    // that size with a white brush.
    void InitImages(vcl::TBitmap& image, vcl::TBitmap& mask) const;
    // Composes Pictures by the arrange style (asNone and asFixed change nothing) and
    // installs the result as picture and alpha frame.
    void BuildImage(const TArrangePictures& pictures);
    // The same for asFixed with the positions of Style (other styles change nothing).
    void BuildFixedImage(const TArrangePictures& pictures, const TFixedPosition& style);

    // Rows of equal height, each picture scaled to it; Image (and Mask) end cut to the
    // part used.
    static void ArrangeTile(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                            TPhasedProgressBase* progress, bool tileRepeat);
    // A grid of k x k cells, each with one picture slightly turned and enlarged; every
    // picture is used at least once.
    static void ArrangeRandom(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                              TPhasedProgressBase* progress);
    // Picture i at position i of Style, as far as both reach.
    static void DrawFixedPositions(vcl::TBitmap& image, vcl::TBitmap* mask, const TArrangePictures& pictures,
                                   const TFixedPosition& style, TPhasedProgressBase* progress);

protected:
    // The image object's copy, then the base size and the style settings.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    // Installs Image as the picture (clip filter reset) and Mask as the alpha frame.
    void InstallImages(vcl::TBitmap& image, vcl::TBitmap& mask);

    int32_t FBaseWidth = 0;
    int32_t FBaseHeight = 0;
    TArrangeStyle FArrangeStyle = TArrangeStyle::asNone;
    bool FTransform = false;
    bool FReverse = false;
    bool FRotate = false;
    bool FTileRepeat = false;
    TPhasedProgressBase* FProgress = nullptr;
};

// ---- picture preparation ----
// Cuts Picture to the largest part of aspect W:H (Mode 1 centred; 2 at the right end
// when W < H, else at the bottom; otherwise the top-left corner), as a 24-bit bitmap.
// Nothing when it has that aspect already.
void CropPictureToAspect(vcl::TPicture& picture, int w, int h, int mode);
// Replaces each picture differing in both sides from its size fitted into W x H by a
// 24-bit bitmap of the fitted size.
void ScalePicturesToFit(const TArrangePictures& pictures, int w, int h);
