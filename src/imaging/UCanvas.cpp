/*
 * Answers resolution and device questions about canvases, makes the guards that put canvas state
 * back, and implements the memory canvas, the coordinate mapping and the bitmap over a selected
 * DIB section. A guard takes effect in its constructor and undoes it in its destructor; the
 * factory functions return it as a counted reference, so the last release does the restoring.
 * Guards that restore a DC first check that the canvas still has the one they saved. The memory
 * canvas gets its DC on demand in CreateHandle and loses it in FreeContext.
 */
#include "imaging/UCanvas.h"

#include "foundation/UAppFrameHooks.h"
#include "foundation/UInterfacedObject.h"
#include "platform/core/Exceptions.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"

#include <atomic>
#include <typeinfo>

int GetScreenDPI()
{
    return vcl::ScreenLogPixels();
}

// A memory canvas's own DC is made compatible with the screen, so asking it would give screen
// values even when its reference is a printer.
vcl::HDC GetCanvasDC(vcl::TCanvas& canvas)
{
    if (auto* memory = dynamic_cast<TMemoryCanvas*>(&canvas))
        return memory->GetReferenceDC();
    return canvas.SourceHandle();
}

// With Resolution 300 a memory canvas answers 300 whatever its reference DC says; with 0 over a 96
// DPI reference it answers 96.
int GetCanvasDPI(vcl::TCanvas& canvas)
{
    if (auto* memory = dynamic_cast<TMemoryCanvas*>(&canvas); memory && memory->Resolution() > 0)
        return memory->Resolution();
    return vcl::GetDeviceCaps(GetCanvasDC(canvas), vcl::LOGPIXELSY);
}

bool IsPrinterCanvas(vcl::TCanvas& canvas)
{
    const int technology = vcl::GetDeviceCaps(GetCanvasDC(canvas), vcl::TECHNOLOGY);
    return technology == vcl::DT_PLOTTER || technology == vcl::DT_RASPRINTER;
}

void CopyCanvasAttributes(vcl::TCanvas& dest, vcl::TCanvas& source)
{
    dest.Refresh();
    dest.SetCopyMode(source.CopyMode());
    dest.SetFont(source.Font());
    dest.SetPen(source.Pen());
    dest.SetBrush(source.Brush());
}

namespace {

// The DC a guard saved, when the canvas still has it.
bool StillHasDC(vcl::TCanvas& canvas, vcl::HDC dc)
{
    return dc && canvas.HandleAllocated() && canvas.SourceHandle() == dc;
}

// A count rather than a flag, so overlapping protectors may end in any order; protection lasts
// until it is back at 0.
std::atomic<int> BitmapCanvasProtectors{0};

} // namespace

class TCanvasSaver : public TInterfacedObjectEx {
    VCL_CLASS(TCanvasSaver, TInterfacedObjectEx)

    TCanvasSaver(vcl::TCanvas& canvas, bool saveDC) : FCanvas(canvas)
    {
        SetAutoFree(true);
        // The resolution is set on the storing font before the copy, and on the canvas's font
        // before the copy back, so both fonts have equal pixels per inch at each copy.
        FPixelsPerInch = canvas.Font()->PixelsPerInch();
        FAttributes.Font()->SetPixelsPerInch(FPixelsPerInch);
        CopyCanvasAttributes(FAttributes, canvas);
        if (saveDC) {
            canvas.Refresh();
            FDC = canvas.Handle();
            FSaveLevel = vcl::SaveDC(FDC);
        }
    }

    ~TCanvasSaver() override
    {
        FCanvas.Font()->SetPixelsPerInch(FPixelsPerInch);
        CopyCanvasAttributes(FCanvas, FAttributes);
        // Level 0 means that no DC state was asked for or that SaveDC failed. RestoreDC also
        // changes the objects selected in the DC, so Refresh makes the canvas select its own again
        // at the next drawing.
        if (FSaveLevel > 0 && StillHasDC(FCanvas, FDC)) {
            FCanvas.Refresh();
            vcl::RestoreDC(FDC, FSaveLevel);
        }
    }

private:
    vcl::TCanvas& FCanvas;
    vcl::TCanvas FAttributes;
    int FPixelsPerInch;
    vcl::HDC FDC = nullptr;
    int FSaveLevel = 0;
};

VCL_DEFINE_CLASS(TCanvasSaver, "TCanvasSaver")

class TClipSaver : public TInterfacedObjectEx {
    VCL_CLASS(TClipSaver, TInterfacedObjectEx)

    explicit TClipSaver(vcl::TCanvas& canvas)
        : FCanvas(canvas), FDC(canvas.Handle()), FRegion(vcl::CreateRectRgn(0, 0, 0, 0))
    {
        SetAutoFree(true);
        // GetClipRgn fills an existing region, hence the empty one made above. It returns 1 when
        // there is a clip region; 0 (none) and -1 (error) both count as none.
        FHadNoClip = vcl::GetClipRgn(FDC, FRegion) != 1;
    }

    // Selecting a null region removes the clipping, whereas selecting the empty region would clip
    // away everything.
    ~TClipSaver() override
    {
        if (StillHasDC(FCanvas, FDC))
            vcl::SelectClipRgn(FDC, FHadNoClip ? vcl::HRGN() : FRegion);
    }

private:
    vcl::TCanvas& FCanvas;
    vcl::HDC FDC;
    vcl::HRGN FRegion;
    bool FHadNoClip = false;
};

VCL_DEFINE_CLASS(TClipSaver, "TClipSaver")

// Our bitmap canvases keep their DCs for their lifetime; the protector is the count
// that whatever reclaims DCs of idle bitmap canvases has to respect.
class TBitmapCanvasProtector : public TInterfacedObjectEx {
    VCL_CLASS(TBitmapCanvasProtector, TInterfacedObjectEx)

    TBitmapCanvasProtector()
    {
        SetAutoFree(true);
        ++BitmapCanvasProtectors;
    }

    ~TBitmapCanvasProtector() override { --BitmapCanvasProtectors; }
};

VCL_DEFINE_CLASS(TBitmapCanvasProtector, "TBitmapCanvasProtector")

class TCanvasEventAdjuster : public TAutoFreeInterface {
    VCL_CLASS(TCanvasEventAdjuster, TAutoFreeInterface)

    explicit TCanvasEventAdjuster(vcl::TCanvas& canvas)
        : FCanvas(canvas), FFontHandler(canvas.Font()->OnChange), FBrushHandler(canvas.Brush()->OnChange),
          FPenHandler(canvas.Pen()->OnChange)
    {
        vcl::TCanvas& reference = ReferenceCanvas();
        Chain(canvas.Font()->OnChange, FFontHandler, reference.Font()->OnChange);
        Chain(canvas.Brush()->OnChange, FBrushHandler, reference.Brush()->OnChange);
        Chain(canvas.Pen()->OnChange, FPenHandler, reference.Pen()->OnChange);
    }

    // Puts the handlers back unconditionally, so one assigned while the guard was held is dropped.
    // The chained lambdas refer to this guard and must not outlive it.
    ~TCanvasEventAdjuster() override
    {
        FCanvas.Font()->OnChange = FFontHandler;
        FCanvas.Brush()->OnChange = FBrushHandler;
        FCanvas.Pen()->OnChange = FPenHandler;
    }

private:
    // The handlers every canvas gives its font, brush and pen (a canvas made here
    // tells their types).
    static vcl::TCanvas& ReferenceCanvas()
    {
        static vcl::TCanvas reference;
        return reference;
    }

    // Unless Found is the canvas's own handler of the kind that Standard shows,
    // Slot gets a handler that calls Found and then has the canvas select its
    // objects afresh before the next drawing, as its own handling does.
    void Chain(vcl::TNotifyEvent& slot, const vcl::TNotifyEvent& found, const vcl::TNotifyEvent& standard)
    {
        // Two std::function objects cannot be compared, only the types of their targets. An empty
        // handler passes on to the chaining below and yields one that just refreshes.
        if (found && found.target_type() == standard.target_type())
            return;
        slot = [this, found](vcl::TObject* sender) {
            if (found)
                found(sender);
            FCanvas.Refresh();
        };
    }

    vcl::TCanvas& FCanvas;
    vcl::TNotifyEvent FFontHandler;
    vcl::TNotifyEvent FBrushHandler;
    vcl::TNotifyEvent FPenHandler;
};

VCL_DEFINE_CLASS(TCanvasEventAdjuster, "TCanvasEventAdjuster")

namespace {

vcl::TIntf<vcl::IUnknown> AsGuard(TInterfacedObjectEx* guard)
{
    return vcl::TIntf<vcl::IUnknown>(static_cast<vcl::IUnknown*>(guard));
}

} // namespace

vcl::TIntf<vcl::IUnknown> SaveCanvasState(vcl::TCanvas& canvas, bool saveDC)
{
    return AsGuard(new TCanvasSaver(canvas, saveDC));
}

vcl::TIntf<vcl::IUnknown> SaveClipRegion(vcl::TCanvas& canvas)
{
    return AsGuard(new TClipSaver(canvas));
}

vcl::TIntf<vcl::IUnknown> ProtectBitmapCanvases()
{
    return AsGuard(new TBitmapCanvasProtector());
}

bool BitmapCanvasesProtected()
{
    return BitmapCanvasProtectors.load() > 0;
}

vcl::TIntf<vcl::IUnknown> AdjustCanvasEvents(vcl::TCanvas& canvas)
{
    return AsGuard(new TCanvasEventAdjuster(canvas));
}

void InstallCanvasHooks()
{
    AppFrameHooks().ProtectBitmapCanvases = [] { return ProtectBitmapCanvases(); };
}

// ---- TMemoryCanvas

VCL_DEFINE_CLASS(TMemoryCanvas, "TMemoryCanvas")

TMemoryCanvas::TMemoryCanvas() = default;

TMemoryCanvas::~TMemoryCanvas()
{
    FreeContext();
}

// The DC is not owned and must stay valid while it is the reference. Freeing the context makes
// CreateHandle run again, which fits the font to the new device.
void TMemoryCanvas::SetReferenceDC(vcl::HDC dc)
{
    if (dc == FReferenceDC)
        return;
    FreeContext();
    FReferenceDC = dc;
}

// The screen DC is kept until FreeContext, so a caller must not hold the result beyond that.
vcl::HDC TMemoryCanvas::GetReferenceDC()
{
    if (FReferenceDC)
        return FReferenceDC;
    if (!FScreenDC)
        FScreenDC = vcl::CreateCompatibleDC(nullptr);
    return FScreenDC.get();
}

// FMemoryDC is set before SelectBitmap is called, as SelectBitmap would otherwise ask for a handle
// and come back here.
void TMemoryCanvas::CreateHandle()
{
    FMemoryDC = vcl::CreateCompatibleDC(nullptr);
    SetHandle(FMemoryDC.get());
    const int referenceDPI = vcl::GetDeviceCaps(GetReferenceDC(), vcl::LOGPIXELSY);
    if (Font()->PixelsPerInch() != referenceDPI) {
        // The point size is read before the resolution changes and set again after it: 10 points
        // are about 13 pixels high at 96 DPI and about 83 at 600.
        const int size = Font()->Size();
        Font()->SetPixelsPerInch(referenceDPI);
        Font()->SetSize(size);
    }
    if (!FBitmapSelected)
        SelectBitmap(GetBitmapHandle());
}

void TMemoryCanvas::SelectBitmap(const vcl::HBITMAP& bitmap)
{
    // This runs CreateHandle, which may select the descendant's own bitmap; the deselection below
    // then takes it out in favour of the one passed in.
    if (!FMemoryDC)
        RequiredState({vcl::TCanvasState::csHandleValid});
    DeselectBitmap();
    if (!bitmap)
        return;
    FOldBitmap = vcl::SelectObject(FMemoryDC.get(), bitmap);
    FBitmapSelected = true;
}

void TMemoryCanvas::DeselectBitmap()
{
    if (!FBitmapSelected)
        return;
    vcl::SelectObject(FMemoryDC.get(), FOldBitmap);
    FOldBitmap.reset();
    FBitmapSelected = false;
}

// The order matters: the bitmap leaves while the DC exists, the canvas lets go of the handle, and
// only then is the DC deleted.
void TMemoryCanvas::FreeContext()
{
    DeselectBitmap();
    if (FMemoryDC) {
        SetHandle(nullptr);
        FMemoryDC.reset();
    }
    FScreenDC.reset();
}

// ---- TCoordMap

void TCoordMap::Capture(vcl::TCanvas& canvas)
{
    vcl::HDC dc = canvas.Handle();
    FMapMode = vcl::GetMapMode(dc);
    vcl::GetViewportExtEx(dc, &FViewportExt);
    vcl::GetViewportOrgEx(dc, &FDevOrigin);
    vcl::GetWindowExtEx(dc, &FWindowExt);
    vcl::GetWindowOrgEx(dc, &FLogOrigin);
}

void TCoordMap::SetOrigin(int logX, int logY, int devX, int devY)
{
    FLogOrigin = {logX, logY};
    FDevOrigin = {devX, devY};
}

// Finds where the logical origin lands with both origins at 0, then shifts the viewport by the
// difference. In MM_TEXT with logical 100,50 and device 20,10 it lands on 100,50, so the viewport
// origin becomes -80,-40 and the point falls on 20,10.
void TCoordMap::ApplyTo(vcl::TCanvas& canvas) const
{
    vcl::HDC dc = canvas.Handle();
    vcl::SetMapMode(dc, FMapMode);
    // MM_ISOTROPIC needs the window extent before the viewport extent, which is adjusted to it.
    vcl::SetWindowExtEx(dc, FWindowExt.cx, FWindowExt.cy, nullptr);
    vcl::SetViewportExtEx(dc, FViewportExt.cx, FViewportExt.cy, nullptr);
    vcl::SetWindowOrgEx(dc, 0, 0, nullptr);
    vcl::TPoint converted;
    if (FLogOrigin.X != 0 || FLogOrigin.Y != 0) {
        vcl::SetViewportOrgEx(dc, 0, 0, nullptr);
        converted = FLogOrigin;
        vcl::LPtoDP(dc, &converted, 1);
    }
    vcl::SetViewportOrgEx(dc, FDevOrigin.X - converted.X, FDevOrigin.Y - converted.Y, nullptr);
}

void TCoordMap::ResetMapping(vcl::TCanvas& canvas)
{
    vcl::HDC dc = canvas.Handle();
    vcl::SetMapMode(dc, vcl::MM_TEXT);
    vcl::SetWindowOrgEx(dc, 0, 0, nullptr);
    vcl::SetViewportOrgEx(dc, 0, 0, nullptr);
}

// ---- TBitmapRelatedDC

bool IsDIBSelected(vcl::HDC dc)
{
    const vcl::HBITMAP bitmap = vcl::GetCurrentBitmap(dc);
    return bitmap && !bitmap->IsDevice() && bitmap->Bits() != nullptr;
}

VCL_DEFINE_CLASS(TBitmapRelatedDC, "TBitmapRelatedDC")

TBitmapRelatedDC::TBitmapRelatedDC(vcl::HDC dc) : FDC(dc), FBitmap(vcl::GetCurrentBitmap(dc))
{
    if (!IsDIBSelected(dc))
        return;
    // A bitmap can be selected into only one DC at a time, so the placeholder frees it before this
    // object adopts it.
    FPlaceholder = vcl::CreateCompatibleBitmap(nullptr, 0, 0);
    vcl::SelectObject(FDC, FPlaceholder);
    FRelated = true;
    SetHandle(FBitmap);
}

TBitmapRelatedDC::~TBitmapRelatedDC()
{
    if (FRelated)
        vcl::SelectObject(FDC, FBitmap);
}

void TBitmapRelatedDC::Changed()
{
    inherited::Changed();
    // Adopting FBitmap in the constructor passes this test because the handle then equals it.
    if (FRelated && Handle() != FBitmap)
        throw vcl::Exception(QStringLiteral("TDCRelatedBitmap cannot change"));
}
