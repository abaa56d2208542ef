#pragma once
// Device contexts: the drawing state that GDI keeps per DC (mapping, clipping, selected
// objects, colours and modes, current position, path), the SaveDC stack, and the
// target the DC draws on: a selected bitmap (memory DCs) or a QPainter (widget paint
// events, printers, any QPaintDevice). HDC is a plain pointer to a context that its
// creator owns.

#include "platform/core/Types.h"
#include "platform/graphics/GdiObjects.h"
#include "platform/graphics/GdiPath.h"
#include "platform/graphics/Palette.h"
#include "platform/graphics/Region.h"

#include <QPointF>
#include <QRegion>

#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QPaintDevice;

namespace vcl {

class TRenderTarget;

inline constexpr int MM_TEXT = 1;
inline constexpr int MM_ISOTROPIC = 7;
inline constexpr int MM_ANISOTROPIC = 8;

inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

inline constexpr int BLACKONWHITE = 1;
inline constexpr int WHITEONBLACK = 2;
inline constexpr int COLORONCOLOR = 3;
inline constexpr int HALFTONE = 4;
inline constexpr int STRETCH_ANDSCANS = BLACKONWHITE;
inline constexpr int STRETCH_ORSCANS = WHITEONBLACK;
inline constexpr int STRETCH_DELETESCANS = COLORONCOLOR;
inline constexpr int STRETCH_HALFTONE = HALFTONE;

inline constexpr int AD_COUNTERCLOCKWISE = 1;
inline constexpr int AD_CLOCKWISE = 2;

inline constexpr uint32_t TA_NOUPDATECP = 0;
inline constexpr uint32_t TA_UPDATECP = 1;
inline constexpr uint32_t TA_LEFT = 0;
inline constexpr uint32_t TA_RIGHT = 2;
inline constexpr uint32_t TA_CENTER = 6;
inline constexpr uint32_t TA_TOP = 0;
inline constexpr uint32_t TA_BOTTOM = 8;
inline constexpr uint32_t TA_BASELINE = 24;

// Device technologies and capability indexes of GetDeviceCaps.
inline constexpr int DT_PLOTTER = 0;
inline constexpr int DT_RASDISPLAY = 1;
inline constexpr int DT_RASPRINTER = 2;
inline constexpr int TECHNOLOGY = 2;
inline constexpr int HORZSIZE = 4;
inline constexpr int VERTSIZE = 6;
inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int NUMCOLORS = 24;
inline constexpr int RASTERCAPS = 38;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int PHYSICALWIDTH = 110;
inline constexpr int PHYSICALHEIGHT = 111;
inline constexpr int PHYSICALOFFSETX = 112;
inline constexpr int PHYSICALOFFSETY = 113;
inline constexpr int RC_BITBLT = 0x0001;
inline constexpr int RC_PALETTE = 0x0100;
inline constexpr int RC_STRETCHBLT = 0x0800;

// The drawing state that SaveDC saves and RestoreDC brings back.
struct TDCState {
    int MapMode = MM_TEXT;
    TPoint WindowOrg;
    TSize WindowExt{1, 1};
    TPoint ViewportOrg;
    TSize ViewportExt{1, 1};
    std::optional<QRegion> Clip; // device units; none: the whole device
    HPEN Pen;
    HBRUSH Brush;
    HFONT Font;
    HPALETTE Palette;
    HBITMAP Bitmap; // memory DCs: the selected bitmap
    TColor TextColor = clBlack;
    TColor BkColor = clWhite;
    int BkMode = OPAQUE;
    int Rop2 = 13; // R2_COPYPEN
    int PolyFillMode = ALTERNATE;
    int StretchMode = BLACKONWHITE;
    uint32_t TextAlign = TA_LEFT | TA_TOP;
    int TextCharExtra = 0;
    int ArcDirection = AD_COUNTERCLOCKWISE;
    TPoint BrushOrg;
    TPoint CurrentPosition; // logical units
    TGdiPath Path;
};

// A printer page as GetDeviceCaps reports it, in device pixels: the paper's size and the
// offset of the printable area (the DC's own pixels) on it.
struct TPrinterPage {
    int PhysicalWidth = 0;
    int PhysicalHeight = 0;
    int OffsetX = 0;
    int OffsetY = 0;
};

class TDeviceContext {
public:
    ~TDeviceContext();
    TDeviceContext(const TDeviceContext&) = delete;
    TDeviceContext& operator=(const TDeviceContext&) = delete;

    // A memory DC with a 1 x 1 monochrome bitmap selected, as GDI makes one.
    static std::unique_ptr<TDeviceContext> CreateMemory(int logPixelsX, int logPixelsY);
    // A DC drawing through Painter (not owned; it must stay active while the DC
    // draws) on a device of Size pixels.
    static std::unique_ptr<TDeviceContext> CreateOnPainter(QPainter& painter, QSize size, int logPixelsX,
                                                           int logPixelsY, int technology);
    // A DC that begins its own painter on Device and ends it when destroyed.
    static std::unique_ptr<TDeviceContext> CreateOnDevice(QPaintDevice& device, int technology);

    TDCState State;
    std::vector<TDCState> SavedStates;

    bool IsMemoryDC() const { return FPainter == nullptr; }
    QPainter* Painter() const { return FPainter; }
    int LogPixelsX() const { return FLogPixelsX; }
    int LogPixelsY() const { return FLogPixelsY; }
    int Technology() const { return FTechnology; }
    // A memory DC answers for the device it was made compatible with: its technology and
    // resolution (a printer's band rendered below the printer's resolution says so).
    void SetMemoryDevice(int technology, int logPixelsX, int logPixelsY);
    // Printer DCs: the page the job set; none on other devices (the paper is the DC's pixels).
    const std::optional<TPrinterPage>& PrinterPage() const { return FPrinterPage; }
    void SetPrinterPage(const TPrinterPage& page) { FPrinterPage = page; }
    // The device's pixels: the selected bitmap of a memory DC, else the painter's device.
    QRect DeviceBounds() const;
    // The target that draws; valid until the next selection of a bitmap.
    TRenderTarget& Target();

    // The mapping of the state, exact and rounded.
    QPointF ToDevice(double x, double y) const;
    QPointF ToLogical(double x, double y) const;
    QPoint ToDevicePoint(const TPoint& p) const;
    TPoint ToLogicalPoint(const QPoint& p) const;
    // Logical lengths along x and y in device units (signs kept).
    double ScaleX() const;
    double ScaleY() const;
    // The clip in device units, intersected with the device's pixels.
    QRegion EffectiveClip() const;

private:
    TDeviceContext() = default;

    QPainter* FPainter = nullptr;
    std::unique_ptr<QPainter> FOwnedPainter;
    QSize FPainterSize;
    int FLogPixelsX = 96;
    int FLogPixelsY = 96;
    int FTechnology = DT_RASDISPLAY;
    std::optional<TPrinterPage> FPrinterPage;
    std::unique_ptr<TRenderTarget> FTarget;
    HBITMAP FTargetBitmap;
    HPALETTE FTargetPalette;
};

using HDC = TDeviceContext*;

// The screen's logical resolution in pixels per inch (96 when no screen is known),
// read on first use.
int ScreenLogPixels();

// A memory DC with the reference DC's resolution (the screen's for null).
std::unique_ptr<TDeviceContext> CreateCompatibleDC(HDC reference);
// A bitmap for drawing on DC: 32 bits (device form), or one bit while the memory DC
// still has its initial monochrome bitmap selected.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A device bitmap of 1 or 32 bits per pixel (other bit counts give 32).
HBITMAP CreateBitmap(int width, int height, int bitCount);

// Save levels count from 1; RestoreDC takes a level or a negative offset from the
// newest (-1: the newest); false when there is no such level.
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);

HPEN SelectObject(HDC dc, const HPEN& pen);
HBRUSH SelectObject(HDC dc, const HBRUSH& brush);
HFONT SelectObject(HDC dc, const HFONT& font);
// Memory DCs only; null (and nothing selected) for other DCs or a null bitmap.
HBITMAP SelectObject(HDC dc, const HBITMAP& bitmap);
HPALETTE SelectPalette(HDC dc, const HPALETTE& palette, bool forceBackground);
// Palettes need no realizing on our devices; the number of entries mapped.
int RealizePalette(HDC dc);
HPEN GetCurrentPen(HDC dc);
HBRUSH GetCurrentBrush(HDC dc);
HFONT GetCurrentFont(HDC dc);
HBITMAP GetCurrentBitmap(HDC dc);

TColor SetTextColor(HDC dc, TColor color);
TColor GetTextColor(HDC dc);
TColor SetBkColor(HDC dc, TColor color);
TColor GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
uint32_t SetTextAlign(HDC dc, uint32_t align);
uint32_t GetTextAlign(HDC dc);
int SetTextCharacterExtra(HDC dc, int extra);
int SetArcDirection(HDC dc, int direction);
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* previous);
bool GetCurrentPositionEx(HDC dc, TPoint* point);
int GetDeviceCaps(HDC dc, int index);

} // namespace vcl
