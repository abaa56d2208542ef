/*
 * Cuts the area into bands when the page is constructed, then works through them one NextBand call
 * at a time. Each call first stretches the finished bitmap onto the target, then makes a new one
 * whose coordinates match the target's. Whether a band bitmap exists decides which canvas
 * GetCanvas returns, so NextBand has to come before any painting. The tone page adds one step,
 * changing the pixels just before the base class flushes them.
 */
#include "printing/UPrintSitePages.h"

#include "imaging/USafetyBitmap.h"

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Mapping.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <cmath>

VCL_DEFINE_CLASS(TPrintPageBase, "TPrintPageBase")
VCL_DEFINE_CLASS(TBandCanvas, "TBandCanvas")
VCL_DEFINE_CLASS(TStretchPrintPage, "TStretchPrintPage")
VCL_DEFINE_CLASS(TGammaPrintPage, "TGammaPrintPage")

TBandCanvas::TBandCanvas(TStretchPrintPage& page) : FPage(page) {}

vcl::HBITMAP TBandCanvas::GetBitmapHandle()
{
    return FPage.BandBitmap() ? FPage.BandBitmap()->Handle() : vcl::HBITMAP{};
}

void TBandCanvas::CreateHandle()
{
    // The base class makes the DC first; then it is given the target's technology and the band
    // resolution in both directions.
    TMemoryCanvas::CreateHandle();
    Handle()->SetMemoryDevice(vcl::GetDeviceCaps(GetReferenceDC(), vcl::TECHNOLOGY), Resolution(), Resolution());
}

TStretchPrintPage::TStretchPrintPage(vcl::TCanvas& target, const vcl::TRect& area, const vcl::TPoint& deviceOffset,
                                     bool banding, int bandDPI)
    : FTarget(target), FArea(area), FTargetDPI(GetCanvasDPI(target)), FBanding(banding)
{
    // Saved before the origin is shifted below, so that releasing it undoes the shift as well.
    FTargetState = SaveCanvasState(target, true);
    FBandDPI = bandDPI != 0 ? bandDPI : FTargetDPI;
    FBandCanvas = std::make_unique<TBandCanvas>(*this);
    FBandCanvas->SetResolution(FBandDPI);
    vcl::OffsetWindowOrgEx(target.Handle(), -deviceOffset.X, -deviceOffset.Y, nullptr);
    if (!banding) {
        FBandCount = 1;
        return;
    }
    const int areaWidth = area.Right - area.Left;
    const int areaHeight = area.Bottom - area.Top;
    const int width = vcl::MulDiv(areaWidth, FBandDPI, FTargetDPI);
    const int height = vcl::MulDiv(areaHeight, FBandDPI, FTargetDPI);
    if (width <= 0 || height <= 0)
        return; // nothing to cover
    // A width of 2100 allows 5242880 / 2100 = 2496 rows, so a height of 2970 needs two bands of
    // 1485 rows.
    const int rowsPerBand = BandPixelLimit / width;
    FBandCount = rowsPerBand < height ? (height + rowsPerBand - 1) / rowsPerBand : 1;
    FBands.resize(static_cast<size_t>(FBandCount));
    for (int e = 0; e < FBandCount; ++e) {
        TBand& band = FBands[static_cast<size_t>(e)];
        band.Width = width;
        // Each band ends where the next begins, since both come from the same formula; 10 rows in
        // 3 bands give 3, 3 and 4. The 64-bit products cannot overflow.
        band.Height = static_cast<int>((static_cast<int64_t>(e) + 1) * height / FBandCount -
                                       static_cast<int64_t>(e) * height / FBandCount);
        const int top = area.Top + static_cast<int>(static_cast<int64_t>(e) * areaHeight / FBandCount);
        const int bottom = area.Top + static_cast<int>((static_cast<int64_t>(e) + 1) * areaHeight / FBandCount);
        band.DeviceRect = vcl::TRect{area.Left, top, area.Right, bottom};
    }
}

TStretchPrintPage::~TStretchPrintPage()
{
    // The canvas goes before the bitmap its DC works on.
    FBandCanvas.reset();
    FBandBitmap.reset();
    FTargetState = nullptr; // the target's DC goes back
}

vcl::TCanvas& TStretchPrintPage::GetCanvas()
{
    if (FBandBitmap)
        return *FBandCanvas;
    return FTarget;
}

bool TStretchPrintPage::NextBand()
{
    // Must precede the increment: FlushBand finds the current band at FNextBand - 1.
    if (FBandBitmap)
        FlushBand();
    const int index = FNextBand++;
    // Without banding there is a single pass, straight onto the target.
    if (!FBanding)
        return index == 0;
    if (index >= FBandCount)
        return false;
    PrepareBand(FBands[static_cast<size_t>(index)]);
    return true;
}

void TStretchPrintPage::FlushBand()
{
    // The bitmap has to leave the band canvas's DC before it is drawn from, as GDI allows a bitmap
    // in one DC at a time.
    FBandCanvas->FreeContext();
    const vcl::TRect& rect = FBands[static_cast<size_t>(FNextBand - 1)].DeviceRect;
    FTarget.SetCopyMode(FAndMode ? vcl::cmSrcAnd : vcl::cmSrcCopy);
    FTarget.StretchDraw(rect, FBandBitmap.get());
    FTarget.SetCopyMode(vcl::cmSrcCopy);
    FBandBitmap.reset();
}

void TStretchPrintPage::PrepareBand(const TBand& band)
{
    FBandBitmap = std::make_unique<TSafetyBitmap>();
    FBandBitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    FBandCanvas->SetReferenceDC(FTarget.Handle());
    FBandBitmap->SetSize(band.Width, band.Height); // white, as every new pixel
    // Moves the origin to the band's corner in band pixels, so the face is drawn with the same
    // coordinates for every band. A band starting at row 3000 on a 600 dpi target has its origin
    // at 1270 for 254 dpi.
    vcl::SetWindowOrgEx(FBandCanvas->Handle(), vcl::MulDiv(band.DeviceRect.Left, FBandDPI, FTargetDPI),
                        vcl::MulDiv(band.DeviceRect.Top, FBandDPI, FTargetDPI), nullptr);
}

namespace {

// Tone mapping without banding would have nothing to map: such a page renders bands at 254 dpi.
bool BandingFor(bool banding, long double toneFactor)
{
    return banding || toneFactor != 0;
}

int BandDPIFor(bool banding, int bandDPI, long double toneFactor)
{
    return !banding && toneFactor != 0 ? 254 : bandDPI;
}

} // namespace

TGammaPrintPage::TGammaPrintPage(vcl::TCanvas& target, const vcl::TRect& area, const vcl::TPoint& deviceOffset,
                                 bool banding, int bandDPI, long double toneFactor)
    : TStretchPrintPage(target, area, deviceOffset, BandingFor(banding, toneFactor),
                        BandDPIFor(banding, bandDPI, toneFactor)),
      FToneFactor(toneFactor)
{
}

// The mapping must come before the base call, which flushes and frees the bitmap. On the first
// call there is no band yet and nothing is mapped. All three colour bytes use the same table, so
// their order does not matter.
bool TGammaPrintPage::NextBand()
{
    TSafetyBitmap* band = BandBitmap();
    if (FToneFactor != 0 && band && band->PixelFormat() == vcl::TPixelFormat::pf24bit) {
        const std::array<uint8_t, 256> table = MakeToneTable(FToneFactor);
        const size_t rowBytes = static_cast<size_t>(band->Width()) * 3;
        for (int y = 0; y < band->Height(); ++y) {
            uint8_t* row = band->ScanLine(y);
            for (size_t i = 0; i < rowBytes; ++i)
                row[i] = table[row[i]];
        }
    }
    return TStretchPrintPage::NextBand();
}

// With factor 0.5, entry 101 becomes 151.5 - 127.5 = 24, and entries below 85 fall under zero and
// are clamped to 0. With -0.5, entry 101 rises to 178.
std::array<uint8_t, 256> MakeToneTable(long double factor)
{
    std::array<uint8_t, 256> table{};
    for (int j = 0; j < 256; ++j) {
        const long double value = ((static_cast<long double>(j) / 255) * (factor + 1) - factor) * 255;
        const long double rounded = std::nearbyintl(value); // the default mode: half to even
        table[static_cast<size_t>(j)] = static_cast<uint8_t>(std::clamp<long double>(rounded, 0, 255));
    }
    return table;
}
