#pragma once
// The filters of an image's fixed chain: the clip filter cuts the picture to a
// rectangle (filling what lies outside the source), the effect filters run one pixel
// effect each (blur or sharpen, brightness and contrast, monotone). Each filter is a
// small persistent object that announces changes of its settings through its own
// change notifier, whose broadcaster interface it answers itself.

#include "foundation/UChangeNotify.h"

#include "platform/core/Persistent.h"
#include "platform/core/Types.h"
#include "platform/graphics/Color.h"

#include <cstdint>
#include <memory>

namespace vcl {
class TPicture;
}
class TGREffector;

class TImageFilter : public vcl::TPersistent {
    VCL_CLASS(TImageFilter, vcl::TPersistent)

    TImageFilter();

    bool GetInterface(const vcl::TGUID& iid, void** out) override;
    IChangeNotify& ChangeNotify() { return FNotifier; }

    // The inherited assignment inside one update: one change notification at most.
    void Assign(const vcl::TPersistent* source) override;

    // Whether the filter can process the picture's graphic.
    virtual bool CanFilter(const vcl::TPicture& picture) const = 0;
    // Renders Source filtered into Dest; Rect becomes the bounds of Dest's graphic.
    virtual void Execute(const vcl::TPicture& source, vcl::TPicture& dest, vcl::TRect& rect) = 0;
    // Whether running the filter on the picture would change it.
    virtual bool IsEffective(const vcl::TPicture& picture) const = 0;

protected:
    // Nothing: assigning between filters of different classes changes nothing.
    void AssignTo(vcl::TPersistent* dest) const override;
    void Changed() { FNotifier.Changed(); }

private:
    TChangeNotify FNotifier;
};

class TClipFilter : public TImageFilter {
    VCL_CLASS(TClipFilter, TImageFilter)

    const vcl::TRect& ClipRect() const { return FClipRect; }
    void SetClipRect(const vcl::TRect& value);
    // The colour of what lies outside the source (not stored).
    vcl::TColor FillColor() const { return FFillColor; }
    void SetFillColor(vcl::TColor value) { FFillColor = value; }
    // Whether the clip always renders a bitmap filled outside the source (not stored).
    bool FillOutside() const { return FFillOutside; }
    void SetFillOutside(bool value) { FFillOutside = value; }

    // Every graphic.
    bool CanFilter(const vcl::TPicture& picture) const override;
    // Cuts Source to ClipRect (the whole source when it is empty) into a safety
    // bitmap filled with FillColor where the rectangle leaves the source; a picture
    // that needs neither cutting nor filling is copied as it is.
    void Execute(const vcl::TPicture& source, vcl::TPicture& dest, vcl::TRect& rect) override;
    // ClipRect cuts the picture, or FillOutside asks for a bitmap it does not hold yet.
    bool IsEffective(const vcl::TPicture& picture) const override;

    // "ClipRect": a list of Left, Top, Right, Bottom, written unless the rectangle is
    // empty; reading it stores the values without a change notification.
    void DefineProperties(vcl::TFiler& filer) override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    vcl::TRect FClipRect;
    vcl::TColor FFillColor = vcl::clWhite;
    bool FFillOutside = false;
};

// A filter that runs one pixel effect on bitmaps and JPEG images.
class TGREFilter : public TImageFilter {
    VCL_CLASS(TGREFilter, TImageFilter)

    // A bitmap or a JPEG image (descendants included).
    bool CanFilter(const vcl::TPicture& picture) const override;
    // Runs the effect on a 24-bit copy of Source into a safety bitmap in Dest; without
    // an effect Dest becomes a copy of Source.
    void Execute(const vcl::TPicture& source, vcl::TPicture& dest, vcl::TRect& rect) override;
    // The effect of the current settings; null when they change nothing.
    virtual std::unique_ptr<TGREffector> CreateEffector() const = 0;
};

class TBlurFilter : public TGREFilter {
    VCL_CLASS(TBlurFilter, TGREFilter)

    // Positive: blur radius; negative: sharpening amount.
    int32_t BlurCount() const { return FBlurCount; }
    void SetBlurCount(int32_t value);

    bool IsEffective(const vcl::TPicture& picture) const override;
    // A blur of radius BlurCount, or for a negative count an unsharp mask of amount -BlurCount.
    std::unique_ptr<TGREffector> CreateEffector() const override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    int32_t FBlurCount = 0;
};

class TLightFilter : public TGREFilter {
    VCL_CLASS(TLightFilter, TGREFilter)

    int32_t Brightness() const { return FBrightness; }
    void SetBrightness(int32_t value);
    int32_t Contrast() const { return FContrast; }
    void SetContrast(int32_t value);

    bool IsEffective(const vcl::TPicture& picture) const override;
    std::unique_ptr<TGREffector> CreateEffector() const override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    int32_t FContrast = 0;
    int32_t FBrightness = 0;
};

class TMonotoneFilter : public TGREFilter {
    VCL_CLASS(TMonotoneFilter, TGREFilter)

    // The tint of the monotone picture; clNone for none.
    vcl::TColor RefColor() const { return FRefColor; }
    void SetRefColor(vcl::TColor value);

    bool IsEffective(const vcl::TPicture& picture) const override;
    std::unique_ptr<TGREffector> CreateEffector() const override;

protected:
    void AssignTo(vcl::TPersistent* dest) const override;

private:
    vcl::TColor FRefColor = vcl::clNone;
};
