#pragma once
// What a device context hands its target: shapes in device units, already
// transformed, with the paint resolved from the DC's state. Memory DCs draw with the
// pixel-exact raster target over their bitmap; painter DCs translate to QPainter.

#include "platform/graphics/DibSection.h"
#include "platform/graphics/GdiObjects.h"

#include <QPainterPath>
#include <QPoint>
#include <QRegion>

#include <vector>

namespace vcl {

// Paint for areas: a solid colour, a hatch (colour on background) or a pattern.
struct TFillPaint {
    enum class TKind { Solid, Hatch, Pattern } Kind = TKind::Solid;
    TColor Color = 0;   // a COLORREF; PALETTEINDEX picks a colour-table entry
    int Hatch = 0;
    HBITMAP Pattern;
    QPoint Origin;      // brush origin in device units
    TColor BkColor = clWhite;
    bool OpaqueBk = true;
    TColor TextColor = clBlack; // monochrome patterns: 0 bits take the text colour, 1 bits the background
    int Rop2 = 13;
};

// Paint for one-pixel lines: Dashes alternates drawn and skipped pixel counts
// (empty: solid); skipped pixels take the background colour when OpaqueBk.
struct TLinePaint {
    TColor Color = 0;
    std::vector<int> Dashes;
    TColor BkColor = clWhite;
    bool OpaqueBk = false;
    int Rop2 = 13;
};

// What a bit-block transfer needs besides the pixels.
struct TBltParams {
    uint32_t Rop = 0x00CC0020; // SRCCOPY
    int StretchMode = 3;       // COLORONCOLOR
    TFillPaint Brush;          // the pattern of raster operations that use one
    // Monochrome sources: 0 bits become DestTextColor, 1 bits DestBkColor.
    TColor DestTextColor = clBlack;
    TColor DestBkColor = clWhite;
    // Colour sources into monochrome targets: pixels of SourceBkColor become 1.
    TColor SourceBkColor = clWhite;
    // Pixels of this colour are left out (clNone: none are).
    TColor TransparentColor = clNone;
};

class TRenderTarget {
public:
    virtual ~TRenderTarget();
    virtual QRect Bounds() const = 0;
    // Fills the path (device units, pixel (x, y) being the square [x, x + 1) x
    // [y, y + 1); a pixel is inside when its centre is) with its fill rule.
    virtual void FillPath(const QPainterPath& path, const TFillPaint& paint, const QRegion& clip) = 0;
    virtual void FillRegion(const QRegion& region, const TFillPaint& paint, const QRegion& clip) = 0;
    // One-pixel lines through Points; each segment leaves out its end point.
    virtual void DrawThinLines(const std::vector<QPoint>& points, const TLinePaint& paint, const QRegion& clip) = 0;
    // Glyph outlines in the text colour, smoothed where the target and Antialias allow.
    virtual void FillText(const QPainterPath& glyphs, TColor color, bool antialias, const QRegion& clip) = 0;
    // Copies Source's SrcRect into DestRect (a negative width or height mirrors).
    virtual void StretchBlt(const QRect& destRect, const TDibSection& source, const QRect& srcRect,
                            const TBltParams& params, const QRegion& clip) = 0;
    virtual TColor GetPixel(int x, int y) const = 0;
    virtual void SetPixel(int x, int y, TColor color, const QRegion& clip) = 0;
};

// The raster target over a bitmap.
std::unique_ptr<TRenderTarget> CreateRasterTarget(TDibSection& dib, const HPALETTE& palette);
// The target over an active painter.
std::unique_ptr<TRenderTarget> CreatePainterTarget(QPainter& painter, QSize size);

} // namespace vcl
