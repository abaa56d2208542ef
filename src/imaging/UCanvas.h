#pragma once
// Canvas helpers shared by the draw site, the draw objects, the layouts and printing:
// resolution and device questions about any canvas, guards that put canvas state back
// when their last reference goes, a memory canvas with a resolution of its own, a
// snapshot of a coordinate mapping, and a bitmap over the DIB section selected into a DC.
//
// A guard is held in a local for the duration of a drawing step; locals are released
// in reverse order, so nested guards restore in reverse order of acquisition. A guard
// must be released while its canvas is alive; it restores the DC only while the
// canvas still has the DC the guard saved.

#include "platform/core/Interface.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

#include <memory>

// LOGPIXELSY of the screen.
int GetScreenDPI();
// The device context whose properties count for Canvas: a memory canvas's reference
// DC, any other canvas's own handle.
vcl::HDC GetCanvasDC(vcl::TCanvas& canvas);
// Pixels per inch: a memory canvas's non-zero Resolution, else LOGPIXELSY of GetCanvasDC.
int GetCanvasDPI(vcl::TCanvas& canvas);
// True when GetCanvasDC reports a plotter or a raster printer.
bool IsPrinterCanvas(vcl::TCanvas& canvas);
// Refreshes Dest, then copies CopyMode, Font, Pen and Brush from Source.
void CopyCanvasAttributes(vcl::TCanvas& dest, vcl::TCanvas& source);

// Font (with its PixelsPerInch), pen, brush and copy mode; with SaveDC also the DC's
// state (SaveDC/RestoreDC).
vcl::TIntf<vcl::IUnknown> SaveCanvasState(vcl::TCanvas& canvas, bool saveDC);
// The clip region of the canvas's DC, or that it had none.
vcl::TIntf<vcl::IUnknown> SaveClipRegion(vcl::TCanvas& canvas);
// While held, the device contexts of bitmap canvases are not reclaimed
// (BitmapCanvasesProtected answers true).
vcl::TIntf<vcl::IUnknown> ProtectBitmapCanvases();
bool BitmapCanvasesProtected();
// For font, brush and pen whose change handler someone replaced, chains the canvas's
// own change handling after the handler found there; on release the handlers found
// are put back.
vcl::TIntf<vcl::IUnknown> AdjustCanvasEvents(vcl::TCanvas& canvas);

// Fills the application frame's bitmap-canvas protector slot.
void InstallCanvasHooks();

// A canvas over a memory DC whose bitmap a descendant provides. Its fonts are sized
// for the reference DC (the screen when none is set), and it reports Resolution as its
// pixels per inch when that is not 0.
class TMemoryCanvas : public vcl::TCanvas {
    VCL_CLASS(TMemoryCanvas, vcl::TCanvas)

    TMemoryCanvas();
    ~TMemoryCanvas() override;

    // A different reference frees the context; the next drawing makes a new one.
    void SetReferenceDC(vcl::HDC dc);
    // The reference DC, else the screen's.
    vcl::HDC GetReferenceDC();
    int Resolution() const { return FResolution; }
    void SetResolution(int value) { FResolution = value; }

    // Selecting first deselects; deselecting puts back what was selected before.
    void SelectBitmap(const vcl::HBITMAP& bitmap);
    void DeselectBitmap();
    bool HasSelectedBitmap() const { return FBitmapSelected; }
    // Deselects the bitmap, detaches and deletes the memory DC and the screen DC.
    void FreeContext();

protected:
    // The bitmap selected when the DC is created.
    virtual vcl::HBITMAP GetBitmapHandle() = 0;
    void CreateHandle() override;

private:
    vcl::HDC FReferenceDC = nullptr;
    std::unique_ptr<vcl::TDeviceContext> FMemoryDC;
    vcl::HBITMAP FOldBitmap;
    bool FBitmapSelected = false;
    std::unique_ptr<vcl::TDeviceContext> FScreenDC;
    int FResolution = 0;
};

// A coordinate mapping taken from a canvas, to be put on another with its logical
// origin moved onto a device point.
class TCoordMap {
public:
    // Map mode, extents, and the origins: viewport into the device origin, window
    // into the logical origin.
    void Capture(vcl::TCanvas& canvas);
    // The logical point and the device point that ApplyTo makes coincide.
    void SetOrigin(int logX, int logY, int devX, int devY);
    void ApplyTo(vcl::TCanvas& canvas) const;
    // MM_TEXT, both origins 0,0.
    static void ResetMapping(vcl::TCanvas& canvas);

    int MapMode() const { return FMapMode; }
    vcl::TSize WindowExt() const { return FWindowExt; }
    vcl::TSize ViewportExt() const { return FViewportExt; }
    vcl::TPoint LogOrigin() const { return FLogOrigin; }
    vcl::TPoint DevOrigin() const { return FDevOrigin; }

private:
    int FMapMode = vcl::MM_TEXT;
    vcl::TSize FWindowExt{1, 1};
    vcl::TSize FViewportExt{1, 1};
    vcl::TPoint FLogOrigin;
    vcl::TPoint FDevOrigin;
};

// True when the DC's current bitmap is a DIB section (it has pixel memory of its own).
bool IsDIBSelected(vcl::HDC dc);

// A bitmap over the DIB section selected into a DC, for reading and writing its scan
// lines directly; a 0 x 0 placeholder stands in the DC meanwhile. Replacing the
// handle raises. When destroyed, the DIB section goes back into the DC.
class TBitmapRelatedDC : public vcl::TBitmap {
    VCL_CLASS(TBitmapRelatedDC, vcl::TBitmap)

    explicit TBitmapRelatedDC(vcl::HDC dc);
    ~TBitmapRelatedDC() override;
    // Whether the DC had a DIB section to adopt; callers do nothing otherwise.
    bool IsRelated() const { return FRelated; }

protected:
    void Changed() override;

private:
    vcl::HDC FDC;
    vcl::HBITMAP FBitmap;
    vcl::HBITMAP FPlaceholder;
    bool FRelated = false;
};
