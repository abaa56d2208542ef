#pragma once
// TImageData: a source picture with a fixed filter chain (clip, blur, light and
// monotone) and a transparent colour. The filtered picture is rendered on demand and
// kept until the source, a filter or the transparent colour changes; every such change
// reaches the image data's listeners as one change notification.

#include "imaging/UImageFilter.h"

#include "foundation/UBroadcaster.h"
#include "foundation/UChangeNotify.h"

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TPicture;
}
class TPictureEx;

// Sent whenever the source picture changes; the sender is the image data.
inline constexpr vcl::TGUID ImageDataPictureChanged = vcl::Guid("{3C2CDFD1-5C80-11D3-AD58-00500463098A}");
// Sent when a new source picture differs from the former one in width and in height,
// after the clip rectangle was reset to the whole picture; the sender is the image data.
inline constexpr vcl::TGUID ImageDataPictureResized = vcl::Guid("{386FA8F1-5C4E-11D3-AD57-00500463098A}");

class TImageData : public vcl::TPersistent {
    VCL_CLASS(TImageData, vcl::TPersistent)

    TImageData();
    ~TImageData() override;

    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    IChangeNotify& ChangeNotify() { return FNotifier; }

    // The source picture; setting assigns into it.
    TPictureEx* Picture() const { return FPicture.get(); }
    void SetPicture(const vcl::TPicture* value);
    TClipFilter* ClipFilter() const { return FClipFilter.get(); }
    void SetClipFilter(const TClipFilter* value);
    TBlurFilter* BlurFilter() const { return FBlurFilter.get(); }
    void SetBlurFilter(const TBlurFilter* value);
    TLightFilter* LightFilter() const { return FLightFilter.get(); }
    void SetLightFilter(const TLightFilter* value);
    TMonotoneFilter* MonotoneFilter() const { return FMonotoneFilter.get(); }
    void SetMonotoneFilter(const TMonotoneFilter* value);
    // The colour made transparent in raster pictures; clNone for none.
    vcl::TColor TransparentColor() const { return FTransparentColor; }
    void SetTransparentColor(vcl::TColor value);

    // Removes the source graphic.
    void Clear();
    // The source holds no graphic or an empty one.
    bool IsEmpty() const;
    // The source graphic is a bitmap, a PNG or a JPEG image (descendants included).
    bool IsRasterPicture() const;
    bool IsTransparent() const;
    // Sets the clip rectangle to the largest Width:Height rectangle centred in the
    // picture, or to the whole picture when either is 0 or the picture is empty.
    void SetClipAspect(int width, int height);

    // The filtered picture, rendered first when the cache was dropped. Painting code
    // always draws this picture.
    TPictureEx* GetFilteredPicture();

protected:
    // Onto another image data: the picture, filters and transparent colour in one
    // update of it, then the cached rendering, so the copy draws without rendering.
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    void Notification(vcl::TObject* sender, const vcl::TGUID& id);
    void SourceChanged();
    void DropFilteredPicture();
    void RenderFilteredPicture();

    TListener FListener;
    std::unique_ptr<TClipFilter> FClipFilter;
    std::unique_ptr<TBlurFilter> FBlurFilter;
    std::unique_ptr<TLightFilter> FLightFilter;
    std::unique_ptr<TMonotoneFilter> FMonotoneFilter;
    TChangeNotify FNotifier;
    std::unique_ptr<TPictureEx> FPicture;
    std::unique_ptr<TPictureEx> FResult;
    vcl::TColor FTransparentColor = vcl::clNone;
    int32_t FLastWidth = 0;
    int32_t FLastHeight = 0;
};
