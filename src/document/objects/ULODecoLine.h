#pragma once
// TLODecoLine: a straight line along which a pattern picture is repeated. The pattern
// is stretched into copies of natural proportions that fill the line's length, laid
// into a strip one logical unit per pixel, and the strip is mapped onto the band of
// the line; that rendered picture is kept until an endpoint, the width or the
// pattern changes, and moves with the line.

#include "document/objects/ULOLine.h"

#include "imaging/UPictureEx.h"
#include "imaging/UStroke.h"

#include "platform/pictures/Picture.h"

#include <memory>

// The number of pattern copies of natural proportions along a strip of Length x
// Width units: Length x pattern height div (pattern width x Width), at least 1.
int DecoPatternCopies(int length, int patternWidth, int patternHeight, int width);

class TLODecoLine : public TLOLine {
    VCL_CLASS(TLODecoLine, TLOLine)

    explicit TLODecoLine(vcl::TComponent* owner);
    ~TLODecoLine() override;

    vcl::TPicture* Image() const { return FImage.get(); }
    void SetImage(const vcl::TPicture* value) { FImage->Assign(value); }
    // The picture painted: empty until the next paint builds it.
    TPictureEx* RenderedPicture() const { return FRenderedPicture.get(); }
    // The rendered picture's box less the normalised endpoint rectangle, edge by edge.
    const vcl::TRect& PlacementOffset() const { return FPlacementOffset; }

    // Six pattern tiles at 180 pixels per inch from (0, 0) to the right, as wide as
    // the pattern is high.
    void AdjustToImage();
    // The closed band of the line, 4 units wider than LineWidth, flat at the ends:
    // corner 0 at the start on the side left of the direction, 1 opposite it, then 2
    // and 3 at the end.
    void GetOutlineStroke(TStroke& stroke);

    // A differing endpoint drops the rendered picture.
    void SetStartPoint(const vcl::TPoint& p) override;
    void SetEndPoint(const vcl::TPoint& p) override;
    // At least 1; a differing width drops the rendered picture.
    void SetLineWidth(int value) override;
    // Keeps the rendered picture.
    void MoveBy(int dx, int dy) override;
    void DrawOutline(vcl::TCanvas& canvas) override;

protected:
    // The line's copy, then the pattern, the rendered picture and its offset.
    void AssignTo(vcl::TPersistent* dest) const override;
    void Paint() override;

private:
    void ImageChanged();
    void DropRenderedPicture();
    // Lays the pattern copies into the strip and maps it onto the band.
    void RenderPicture();

    std::unique_ptr<vcl::TPicture> FImage;
    vcl::TRect FPlacementOffset;
    std::unique_ptr<TPictureEx> FRenderedPicture;
};
