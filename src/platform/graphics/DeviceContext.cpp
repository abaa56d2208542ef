/*
 * Creates drawing contexts, stores what is selected into them and maps points between logical and
 * device units. The free functions read and write the public State of the context passed in, and
 * none of them draws. Drawing goes through Target(), which builds its renderer on first use and,
 * for memory DCs, again once the selected bitmap or palette differs from the one it was built for.
 * Selecting or restoring therefore only has to change State, and SaveDC and RestoreDC can treat
 * that State as one copyable value.
 */
#include "platform/graphics/DeviceContext.h"

#include "platform/graphics/RenderTarget.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPainter>
#include <QScreen>

#include <cmath>

namespace vcl {

// The first call decides the value for the rest of the run, so it has to come after the
// QGuiApplication is created. A call made earlier, or in a process with only a QCoreApplication,
// settles on 96.
int ScreenLogPixels()
{
    // Read once, as the platform fixes it for the session.
    static const int pixels = [] {
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            return 96;
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : 96;
    }();
    return pixels;
}

namespace {

// Sets pen, brush and font only. The bitmap is left to CreateMemory, since a painter DC has none.
void SelectStockObjects(TDCState& state)
{
    state.Pen = GetStockPen(TStockObject::BlackPen);
    state.Brush = GetStockBrush(TStockObject::WhiteBrush);
    state.Font = GetStockFont(TStockObject::SystemFont);
}

} // namespace

TDeviceContext::~TDeviceContext()
{
    // The target draws through the painter, so it has to go before the painter is ended. A painter
    // passed to CreateOnPainter is not ended here, as its owner may go on using it.
    FTarget.reset();
    if (FOwnedPainter)
        FOwnedPainter->end();
}

std::unique_ptr<TDeviceContext> TDeviceContext::CreateMemory(int logPixelsX, int logPixelsY)
{
    // The constructor is private, which rules out make_unique. The unique_ptr takes the object at
    // once, so it is freed if CreateBitmap throws below.
    std::unique_ptr<TDeviceContext> dc(new TDeviceContext());
    dc->FLogPixelsX = logPixelsX;
    dc->FLogPixelsY = logPixelsY;
    SelectStockObjects(dc->State);
    dc->State.Bitmap = CreateBitmap(1, 1, 1);
    return dc;
}

void TDeviceContext::SetMemoryDevice(int technology, int logPixelsX, int logPixelsY)
{
    // A painter DC keeps the values it was created with, and the call does nothing.
    if (!IsMemoryDC())
        return;
    FTechnology = technology;
    FLogPixelsX = logPixelsX;
    FLogPixelsY = logPixelsY;
}

std::unique_ptr<TDeviceContext> TDeviceContext::CreateOnPainter(QPainter& painter, QSize size, int logPixelsX,
                                                                int logPixelsY, int technology)
{
    std::unique_ptr<TDeviceContext> dc(new TDeviceContext());
    dc->FPainter = &painter;
    dc->FPainterSize = size;
    dc->FLogPixelsX = logPixelsX;
    dc->FLogPixelsY = logPixelsY;
    dc->FTechnology = technology;
    SelectStockObjects(dc->State);
    return dc;
}

std::unique_ptr<TDeviceContext> TDeviceContext::CreateOnDevice(QPaintDevice& device, int technology)
{
    auto painter = std::make_unique<QPainter>(&device);
    // Recording devices (pictures) have no size of their own: any pixel may be drawn.
    const QSize size = device.width() > 0 && device.height() > 0 ? QSize(device.width(), device.height())
                                                                 : QSize(32767, 32767);
    std::unique_ptr<TDeviceContext> dc =
        CreateOnPainter(*painter, size, device.logicalDpiX(), device.logicalDpiY(), technology);
    // CreateOnPainter has stored the painter's address in FPainter. Moving the unique_ptr hands
    // over ownership but leaves the painter where it is on the heap, so that pointer stays valid.
    dc->FOwnedPainter = std::move(painter);
    return dc;
}

QRect TDeviceContext::DeviceBounds() const
{
    if (FPainter)
        return QRect(QPoint(0, 0), FPainterSize);
    // A memory DC without a bitmap has empty bounds, which also makes its EffectiveClip empty.
    return State.Bitmap ? QRect(0, 0, State.Bitmap->Width(), State.Bitmap->Height()) : QRect();
}

TRenderTarget& TDeviceContext::Target()
{
    if (FPainter) {
        if (!FTarget)
            FTarget = CreatePainterTarget(*FPainter, FPainterSize);
        return *FTarget;
    }
    // Selections do not notify the cached target; the change is found here by comparison.
    // FTargetBitmap is a shared pointer of its own, so the bitmap drawn on stays alive after
    // another is selected, and a new bitmap cannot turn up at the old address and pass for the
    // cached one.
    if (!FTarget || FTargetBitmap != State.Bitmap || FTargetPalette != State.Palette) {
        FTargetBitmap = State.Bitmap;
        FTargetPalette = State.Palette;
        FTarget = CreateRasterTarget(*FTargetBitmap, State.Palette);
    }
    return *FTarget;
}

double TDeviceContext::ScaleX() const
{
    return static_cast<double>(State.ViewportExt.cx) / State.WindowExt.cx;
}

double TDeviceContext::ScaleY() const
{
    return static_cast<double>(State.ViewportExt.cy) / State.WindowExt.cy;
}

QPointF TDeviceContext::ToDevice(double x, double y) const
{
    // Subtract the window origin, scale, then add the viewport origin. With a window extent of
    // 100, a viewport extent of 50 and a viewport origin of 10, logical 30 gives 30 * 0.5 + 10 =
    // 25. ToLogical runs the same steps backwards.
    return QPointF((x - State.WindowOrg.X) * ScaleX() + State.ViewportOrg.X,
                   (y - State.WindowOrg.Y) * ScaleY() + State.ViewportOrg.Y);
}

QPointF TDeviceContext::ToLogical(double x, double y) const
{
    return QPointF((x - State.ViewportOrg.X) / ScaleX() + State.WindowOrg.X,
                   (y - State.ViewportOrg.Y) / ScaleY() + State.WindowOrg.Y);
}

namespace {

// (V - Origin) * Num / Den + Offset in integers, rounded half away from zero.
int32_t MapInteger(int64_t v, int64_t origin, int64_t num, int64_t den, int64_t offset)
{
    int64_t n = (v - origin) * num;
    // Mirrored axes have extents of opposite sign. Moving the sign to the numerator keeps the
    // denominator positive, which the rounding below depends on.
    if (den < 0) {
        n = -n;
        den = -den;
    }
    // Integer division drops the fraction, so half the denominator is added first, with everything
    // doubled to keep odd denominators exact. Negative values are rounded as positive ones and
    // negated: 5/2 gives 12/4 = 3, and -5/2 gives -3.
    const int64_t q = n >= 0 ? (2 * n + den) / (2 * den) : -((-2 * n + den) / (2 * den));
    return static_cast<int32_t>(q + offset);
}

} // namespace

QPoint TDeviceContext::ToDevicePoint(const TPoint& p) const
{
    return QPoint(MapInteger(p.X, State.WindowOrg.X, State.ViewportExt.cx, State.WindowExt.cx, State.ViewportOrg.X),
                  MapInteger(p.Y, State.WindowOrg.Y, State.ViewportExt.cy, State.WindowExt.cy, State.ViewportOrg.Y));
}

TPoint TDeviceContext::ToLogicalPoint(const QPoint& p) const
{
    // The inverse of ToDevicePoint, with the origins and the extents exchanging places. Both
    // directions round, so a round trip need not return the starting point when the scale is not
    // 1.
    return TPoint{MapInteger(p.x(), State.ViewportOrg.X, State.WindowExt.cx, State.ViewportExt.cx, State.WindowOrg.X),
                  MapInteger(p.y(), State.ViewportOrg.Y, State.WindowExt.cy, State.ViewportExt.cy, State.WindowOrg.Y)};
}

QRegion TDeviceContext::EffectiveClip() const
{
    const QRegion device(DeviceBounds());
    return State.Clip ? State.Clip->intersected(device) : device;
}

std::unique_ptr<TDeviceContext> CreateCompatibleDC(HDC reference)
{
    // Only the resolution is taken from the reference. The technology stays DT_RASDISPLAY until
    // SetMemoryDevice changes it.
    const int x = reference ? reference->LogPixelsX() : ScreenLogPixels();
    const int y = reference ? reference->LogPixelsY() : ScreenLogPixels();
    return TDeviceContext::CreateMemory(x, y);
}

HBITMAP CreateBitmap(int width, int height, int bitCount)
{
    auto bitmap = std::make_shared<TDibSection>(width, height, bitCount == 1 ? TPixelFormat::pf1bit : TPixelFormat::pf32bit);
    // CreateCompatibleBitmap looks at this mark to recognise the initial bitmap of a memory DC.
    bitmap->SetDevice(true);
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height)
{
    // The initial bitmap is recognised by its properties: a 1 x 1 one-bit device bitmap in a
    // memory DC with nothing saved. Once a larger or 32-bit bitmap is selected, or SaveDC has been
    // called, the result has 32 bits. A null DC gives 32 bits too.
    const bool mono = dc && dc->IsMemoryDC() && dc->State.Bitmap && dc->State.Bitmap->IsDevice() &&
                      dc->State.Bitmap->Format() == TPixelFormat::pf1bit && dc->SavedStates.empty() &&
                      dc->State.Bitmap->Width() == 1 && dc->State.Bitmap->Height() == 1;
    return CreateBitmap(width, height, mono ? 1 : 32);
}

int SaveDC(HDC dc)
{
    dc->SavedStates.push_back(dc->State);
    return static_cast<int>(dc->SavedStates.size());
}

bool RestoreDC(HDC dc, int level)
{
    const int count = static_cast<int>(dc->SavedStates.size());
    // With three saved states, -1 becomes 3 + -1 + 1 = 3, the newest, and -3 becomes 1, the
    // oldest. Level 0 stays 0 and is refused by the range check.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return false;
    // The state is copied out before the stack shrinks, because the resize drops the restored
    // level along with the newer ones. Restoring level 2 of 3 leaves one saved state.
    dc->State = dc->SavedStates[static_cast<size_t>(target - 1)];
    dc->SavedStates.resize(static_cast<size_t>(target - 1));
    return true;
}

HPEN SelectObject(HDC dc, const HPEN& pen)
{
    if (!pen)
        return nullptr;
    HPEN old = dc->State.Pen;
    dc->State.Pen = pen;
    return old;
}

HBRUSH SelectObject(HDC dc, const HBRUSH& brush)
{
    if (!brush)
        return nullptr;
    HBRUSH old = dc->State.Brush;
    dc->State.Brush = brush;
    return old;
}

HFONT SelectObject(HDC dc, const HFONT& font)
{
    if (!font)
        return nullptr;
    HFONT old = dc->State.Font;
    dc->State.Font = font;
    return old;
}

HBITMAP SelectObject(HDC dc, const HBITMAP& bitmap)
{
    // Painter DCs are refused because their surface is fixed by the painter. The returned bitmap
    // is the one to select again when the caller is done.
    if (!bitmap || !dc->IsMemoryDC())
        return nullptr;
    HBITMAP old = dc->State.Bitmap;
    dc->State.Bitmap = bitmap;
    return old;
}

HPALETTE SelectPalette(HDC dc, const HPALETTE& palette, bool)
{
    // Null is accepted here, unlike in SelectObject, so a caller can put back whatever an earlier
    // call returned, even when no palette was selected.
    HPALETTE old = dc->State.Palette;
    dc->State.Palette = palette;
    return old;
}

int RealizePalette(HDC dc)
{
    return GetPaletteEntryCount(dc->State.Palette);
}

HPEN GetCurrentPen(HDC dc) { return dc->State.Pen; }
HBRUSH GetCurrentBrush(HDC dc) { return dc->State.Brush; }
HFONT GetCurrentFont(HDC dc) { return dc->State.Font; }
HBITMAP GetCurrentBitmap(HDC dc) { return dc->IsMemoryDC() ? dc->State.Bitmap : nullptr; }

namespace {

template <class T>
T Exchange(T& field, T value)
{
    T old = field;
    field = value;
    return old;
}

} // namespace

TColor SetTextColor(HDC dc, TColor color) { return Exchange(dc->State.TextColor, color); }
TColor GetTextColor(HDC dc) { return dc->State.TextColor; }
TColor SetBkColor(HDC dc, TColor color) { return Exchange(dc->State.BkColor, color); }
TColor GetBkColor(HDC dc) { return dc->State.BkColor; }

int SetBkMode(HDC dc, int mode)
{
    // An unknown mode changes nothing and returns 0, which is neither of the two modes, so a
    // caller can tell refusal from a previous value. SetROP2, SetStretchBltMode and
    // SetArcDirection follow the same pattern.
    return mode == TRANSPARENT || mode == OPAQUE ? Exchange(dc->State.BkMode, mode) : 0;
}
int GetBkMode(HDC dc) { return dc->State.BkMode; }

int SetROP2(HDC dc, int rop2)
{
    return rop2 >= 1 && rop2 <= 16 ? Exchange(dc->State.Rop2, rop2) : 0;
}
int GetROP2(HDC dc) { return dc->State.Rop2; }

int SetPolyFillMode(HDC dc, int mode)
{
    return mode == ALTERNATE || mode == WINDING ? Exchange(dc->State.PolyFillMode, mode) : 0;
}
int GetPolyFillMode(HDC dc) { return dc->State.PolyFillMode; }

int SetStretchBltMode(HDC dc, int mode)
{
    return mode >= BLACKONWHITE && mode <= HALFTONE ? Exchange(dc->State.StretchMode, mode) : 0;
}
int GetStretchBltMode(HDC dc) { return dc->State.StretchMode; }

uint32_t SetTextAlign(HDC dc, uint32_t align) { return Exchange(dc->State.TextAlign, align); }
uint32_t GetTextAlign(HDC dc) { return dc->State.TextAlign; }
int SetTextCharacterExtra(HDC dc, int extra) { return Exchange(dc->State.TextCharExtra, extra); }

int SetArcDirection(HDC dc, int direction)
{
    return direction == AD_CLOCKWISE || direction == AD_COUNTERCLOCKWISE ? Exchange(dc->State.ArcDirection, direction)
                                                                          : 0;
}

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous)
{
    if (previous)
        *previous = dc->State.BrushOrg;
    dc->State.BrushOrg = TPoint{x, y};
    return true;
}

bool GetCurrentPositionEx(HDC dc, TPoint* point)
{
    *point = dc->State.CurrentPosition;
    return true;
}

int GetDeviceCaps(HDC dc, int index)
{
    const QRect bounds = dc->DeviceBounds();
    switch (index) {
    case TECHNOLOGY: return dc->Technology();
    case HORZRES: return bounds.width();
    case VERTRES: return bounds.height();
    // Without a printer page the paper equals the DC's own pixels and the offsets are 0. With one,
    // HORZRES and VERTRES still report the DC's pixels, which are the printable area.
    case PHYSICALWIDTH: return dc->PrinterPage() ? dc->PrinterPage()->PhysicalWidth : bounds.width();
    case PHYSICALHEIGHT: return dc->PrinterPage() ? dc->PrinterPage()->PhysicalHeight : bounds.height();
    case PHYSICALOFFSETX: return dc->PrinterPage() ? dc->PrinterPage()->OffsetX : 0;
    case PHYSICALOFFSETY: return dc->PrinterPage() ? dc->PrinterPage()->OffsetY : 0;
    // Millimetres from pixels, at 25.4 to the inch: 960 pixels at 96 per inch give 254.
    case HORZSIZE: return static_cast<int>(std::lround(bounds.width() * 25.4 / dc->LogPixelsX()));
    case VERTSIZE: return static_cast<int>(std::lround(bounds.height() * 25.4 / dc->LogPixelsY()));
    case BITSPIXEL:
        return dc->IsMemoryDC() && dc->State.Bitmap ? dc->State.Bitmap->BitCount() : 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    // RC_PALETTE is left out, which agrees with the 0 reported for SIZEPALETTE.
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX: return dc->LogPixelsX();
    case LOGPIXELSY: return dc->LogPixelsY();
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

} // namespace vcl
