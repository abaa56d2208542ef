#pragma once
// TfrmShadowSample: the shadow direction part of the "影" page: eight direction buttons
// round a sample letter and the distance in percent of the character size (0 to 40). Every
// change is reported through OnShadowChange. Until the user changes something, the
// offsets read back are the ones loaded, even where they lie beyond 40 % or off the eight
// directions.

#include "platform/ui/Form.h"

#include <array>
#include <functional>

class TDrawSite;
class TExSpinEdit;
class TLOText;

namespace vcl {
class TSpeedButton;
class TTrackBar;
} // namespace vcl

using TShadowChangeEvent = std::function<void(int code, int offsetX, int offsetY)>;

class TfrmShadowSample : public vcl::TForm {
    Q_OBJECT
    VCL_CLASS(TfrmShadowSample, vcl::TForm)

    static constexpr int MaxDistance = 40;
    static constexpr int DefaultDistance = 7;

    explicit TfrmShadowSample(vcl::TComponent* owner);

    // By tag: right-bottom, bottom, left-bottom, left, left-top, top, right-top, right.
    std::array<vcl::TSpeedButton*, 8> btnDirections{};
    TDrawSite* dsSample = nullptr;
    TLOText* SampleText = nullptr;
    vcl::TTrackBar* TrackBar1 = nullptr;
    TExSpinEdit* seShadowDistance = nullptr;

    void LoadShadow(int code, int x, int y);
    int Direction() const { return FDirection; }
    int OffsetX() const { return FOffsetX; }
    int OffsetY() const { return FOffsetY; }

    TShadowChangeEvent OnShadowChange;

private:
    // The direction and offsets from the buttons and the slider, then the report.
    void SliderChange();
    void DownButton(int code);
    void Report();

    int FDirection = 8;
    int FOffsetX = DefaultDistance;
    int FOffsetY = DefaultDistance;
    // Set while the loaded offsets stand for the controls.
    bool FKeepLoaded = false;
    bool FLoading = false;
};
