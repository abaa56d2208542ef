#pragma once
// TCanvas: the class library's drawing surface over a device context, with its font,
// pen and brush, which it selects into the DC before each drawing as the class
// library does (text colour from the font, pen mode as the DC's ROP2, background
// colour and mode from the brush). Coordinates are logical units of the DC.
// OnChanging and OnChange bracket every drawing. Lock, TryLock and Unlock guard a
// canvas that several threads draw on (a recursive lock).

#include "platform/core/Set.h"
#include "platform/graphics/Brush.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

#include <QString>

#include <atomic>
#include <mutex>
#include <vector>

namespace vcl {

class TGraphic;

using TCopyMode = int32_t;
inline constexpr TCopyMode cmBlackness = 0x00000042;
inline constexpr TCopyMode cmDstInvert = 0x00550009;
inline constexpr TCopyMode cmMergeCopy = 0x00C000CA;
inline constexpr TCopyMode cmMergePaint = 0x00BB0226;
inline constexpr TCopyMode cmNotSrcCopy = 0x00330008;
inline constexpr TCopyMode cmNotSrcErase = 0x001100A6;
inline constexpr TCopyMode cmPatCopy = 0x00F00021;
inline constexpr TCopyMode cmPatInvert = 0x005A0049;
inline constexpr TCopyMode cmPatPaint = 0x00FB0A09;
inline constexpr TCopyMode cmSrcAnd = 0x008800C6;
inline constexpr TCopyMode cmSrcCopy = 0x00CC0020;
inline constexpr TCopyMode cmSrcErase = 0x00440328;
inline constexpr TCopyMode cmSrcInvert = 0x00660046;
inline constexpr TCopyMode cmSrcPaint = 0x00EE0086;
inline constexpr TCopyMode cmWhiteness = 0x00FF0062;

enum class TCanvasState { csHandleValid, csFontValid, csPenValid, csBrushValid };
using TCanvasStates = TSet<TCanvasState>;

class TCanvas : public TPersistent {
    VCL_CLASS(TCanvas, TPersistent)

    TCanvas();
    ~TCanvas() override;

    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // Copies Source of Canvas into Dest with CopyMode.
    void CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source);
    // The graphic at its own size with its top left at (X, Y); nothing for an empty one.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    void DrawFocusRect(const TRect& rect);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& rect) { Ellipse(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void FillRect(const TRect& rect);
    void FrameRect(const TRect& rect);
    void LineTo(int x, int y);
    void MoveTo(int x, int y);
    void PolyBezier(const std::vector<TPoint>& points);
    void PolyBezierTo(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void Polyline(const std::vector<TPoint>& points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& rect) { Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    // Text with its cell's top left at (X, Y); the pen moves to the text's end.
    void TextOut(int x, int y, const QString& text);
    // Text clipped to Rect, the rectangle filled with the brush unless it is clear.
    void TextRect(const TRect& rect, int x, int y, const QString& text);
    TSize TextExtent(const QString& text);
    int TextWidth(const QString& text) { return TextExtent(text).cx; }
    int TextHeight(const QString& text) { return TextExtent(text).cy; }
    // Selects stock objects into the DC; the next drawing selects the canvas's again.
    void Refresh();

    void Lock();
    bool TryLock();
    void Unlock();
    int LockCount() const { return FLockCount; }

    // The DC with the canvas's font, pen and brush selected, created by CreateHandle
    // when the canvas has none; EInvalidOperation "キャンバスに描画できません" when it
    // cannot have one. Whoever asks may draw on it, so the canvas announces a change
    // first (OnChanging: a bitmap makes its pixels its own).
    HDC Handle();
    // The same DC for reading (the source of a copy): no change is announced.
    HDC SourceHandle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* Font() { return &FFont; }
    void SetFont(TFont* font) { FFont.Assign(font); }
    TPen* Pen() { return &FPen; }
    void SetPen(TPen* pen) { FPen.Assign(pen); }
    TBrush* Brush() { return &FBrush; }
    void SetBrush(TBrush* brush) { FBrush.Assign(brush); }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }
    TPoint PenPos();
    void SetPenPos(const TPoint& p) { MoveTo(p.X, p.Y); }
    TRect ClipRect();
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

    // Makes the named parts valid: the handle, and the font, pen and brush selected.
    void RequiredState(TCanvasStates required);

protected:
    // Gives the canvas a handle (SetHandle) when it needs one; the base has none to give.
    virtual void CreateHandle();
    virtual void Changing();
    virtual void Changed();

private:
    void DeselectHandles();
    void FontChanged();
    void PenChanged();
    void BrushChanged();

    HDC FHandle = nullptr;
    TCanvasStates FState;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    std::recursive_mutex FLock;
    std::atomic<int> FLockCount{0};
};

// A canvas over a QPainter or a paint device of its own: widget paint events (a
// painter that the paint event began) and printers (the device).
class TPainterCanvas : public TCanvas {
    VCL_CLASS(TPainterCanvas, TCanvas)

    TPainterCanvas(QPainter& painter, QSize size, int technology = DT_RASDISPLAY);
    // On Painter at LogPixels pixels per inch; text keeps its point size at that resolution.
    TPainterCanvas(QPainter& painter, QSize size, int logPixels, int technology);
    TPainterCanvas(QPaintDevice& device, int technology);
    ~TPainterCanvas() override;

private:
    // Text keeps its point size at the device's resolution; then the canvas takes the DC.
    void KeepFontSizeAtDeviceResolution();

    std::unique_ptr<TDeviceContext> FDC;
};

} // namespace vcl
