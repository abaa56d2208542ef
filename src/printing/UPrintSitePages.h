#pragma once
// Band pages: the way a face reaches the printer canvas. Without banding the face is drawn
// straight onto the target; with banding the area is cut into bands of at most BandPixelLimit
// pixels (15 MB at 24 bits, whatever the printer's resolution), each rendered into a memory
// bitmap at the band resolution and stretched onto its device rectangle. The bands tile the
// area exactly. Use: while NextBand answers true, paint into GetCanvas; then free the page,
// which puts the target's DC state back.

#include "imaging/UCanvas.h"

#include "platform/core/Interface.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class TSafetyBitmap;
class TStretchPrintPage;

inline constexpr int BandPixelLimit = 0x500000;

class TPrintPageBase : public vcl::TObject {
    VCL_CLASS(TPrintPageBase, vcl::TObject)

    // The canvas the current band is painted into.
    virtual vcl::TCanvas& GetCanvas() = 0;
    // Flushes the finished band to the target and prepares the next; False when none is left.
    virtual bool NextBand() = 0;
};

// The memory canvas of a page's bands, over the page's band bitmap. Its DC answers as a
// printer of the band resolution, so that whoever wraps the DC in a canvas of its own draws at
// that resolution and knows it prints.
class TBandCanvas : public TMemoryCanvas {
    VCL_CLASS(TBandCanvas, TMemoryCanvas)

    explicit TBandCanvas(TStretchPrintPage& page);

protected:
    vcl::HBITMAP GetBitmapHandle() override;
    void CreateHandle() override;

private:
    TStretchPrintPage& FPage;
};

class TStretchPrintPage : public TPrintPageBase {
    VCL_CLASS(TStretchPrintPage, TPrintPageBase)

    struct TBand {
        int Width = 0;  // band pixels
        int Height = 0;
        vcl::TRect DeviceRect;
    };

    // Area: the device rectangle to cover; DeviceOffset shifts the target's content right and
    // down; BandDPI 0 takes the target's resolution. An area without width or height has no
    // band.
    TStretchPrintPage(vcl::TCanvas& target, const vcl::TRect& area, const vcl::TPoint& deviceOffset, bool banding,
                      int bandDPI);
    // A band never flushed is not printed.
    ~TStretchPrintPage() override;

    vcl::TCanvas& GetCanvas() override;
    bool NextBand() override;

    int BandCount() const { return FBandCount; }
    const std::vector<TBand>& Bands() const { return FBands; }
    // Combine bands with SRCAND instead of SRCCOPY (stays set for the page's life).
    bool AndMode() const { return FAndMode; }
    void SetAndMode(bool value) { FAndMode = value; }
    TSafetyBitmap* BandBitmap() const { return FBandBitmap.get(); }

private:
    void FlushBand();
    void PrepareBand(const TBand& band);

    std::unique_ptr<TSafetyBitmap> FBandBitmap;
    int FBandCount = 0;
    int FNextBand = 0;
    bool FAndMode = false;
    std::unique_ptr<TBandCanvas> FBandCanvas;
    vcl::TCanvas& FTarget;
    vcl::TRect FArea;
    int FTargetDPI = 0;
    int FBandDPI = 0;
    bool FBanding = false;
    std::vector<TBand> FBands;
    vcl::TIntf<vcl::IUnknown> FTargetState;
};

// A page whose bands go through a tone curve before they are flushed: a positive factor
// darkens, a negative one lightens, 255 stays 255. A factor other than 0 without banding
// renders bands at 254 dpi.
class TGammaPrintPage : public TStretchPrintPage {
    VCL_CLASS(TGammaPrintPage, TStretchPrintPage)

    TGammaPrintPage(vcl::TCanvas& target, const vcl::TRect& area, const vcl::TPoint& deviceOffset, bool banding,
                    int bandDPI, long double toneFactor);

    bool NextBand() override;

private:
    long double FToneFactor;
};

// Entry j of the tone curve: ((j / 255)(Factor + 1) - Factor) 255, rounded half to even and
// clamped to 0..255.
std::array<uint8_t, 256> MakeToneTable(long double factor);
