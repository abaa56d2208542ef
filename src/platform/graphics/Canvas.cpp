/*
 * Draws on a device context while keeping the DC's selected font, pen and brush in step with the
 * canvas's own objects. FState records which of them the DC currently holds; a change to one
 * clears its flag, and RequiredState selects again just the parts that the next operation needs.
 * The drawing methods announce Changing, bring the state up to date, call the DC function of the
 * same kind and then announce Changed. Measuring and reading methods skip the announcements.
 * TPainterCanvas supplies a DC of its own, made on a painter or a paint device.
 */
#include "platform/graphics/Canvas.h"

#include "platform/core/Exceptions.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Drawing.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Text.h"

#include <QPainter>

namespace vcl {

VCL_DEFINE_CLASS(TCanvas, "TCanvas")
VCL_DEFINE_CLASS(TPainterCanvas, "TPainterCanvas")

TCanvas::TCanvas()
{
    // A change to a tool only marks it as stale; the DC is not touched until an operation requires
    // that part. Several changes in a row therefore cost one selection.
    FFont.OnChange = [this](TObject*) { FontChanged(); };
    FPen.OnChange = [this](TObject*) { PenChanged(); };
    FBrush.OnChange = [this](TObject*) { BrushChanged(); };
}

TCanvas::~TCanvas() = default;

// Leaves FHandle null, so RequiredState throws unless a derived class overrides this or SetHandle
// was called beforehand.
void TCanvas::CreateHandle()
{
}

void TCanvas::Changing()
{
    if (OnChanging)
        OnChanging(this);
}

void TCanvas::Changed()
{
    if (OnChange)
        OnChange(this);
}

namespace {

constexpr TCanvasStates AllStates{TCanvasState::csHandleValid, TCanvasState::csFontValid, TCanvasState::csPenValid,
                                  TCanvasState::csBrushValid};

} // namespace

// The whole state is made valid because the caller draws with the DC directly, outside
// RequiredState's control.
HDC TCanvas::Handle()
{
    Changing();
    RequiredState(AllStates);
    return FHandle;
}

HDC TCanvas::SourceHandle()
{
    RequiredState(AllStates);
    return FHandle;
}

void TCanvas::SetHandle(HDC dc)
{
    if (FHandle == dc)
        return;
    if (FHandle) {
        // This must run while FHandle is still set, since DeselectHandles does nothing without
        // one. It frees the old DC from the canvas's objects and clears their flags, so that they
        // are selected afresh into the next DC.
        DeselectHandles();
        // The pen position lives in the DC, so it is saved here and handed to the next one: a pen
        // left at (5, 7) starts at (5, 7) there.
        FPenPos = FHandle->State.CurrentPosition;
        FHandle = nullptr;
        FState.Exclude(TCanvasState::csHandleValid);
    }
    if (dc) {
        FHandle = dc;
        FState.Include(TCanvasState::csHandleValid);
        MoveToEx(dc, FPenPos.X, FPenPos.Y, nullptr);
    }
}

// Callers name csHandleValid together with any other part, because the selections below use
// FHandle without testing it. Parts that are already valid are skipped.
void TCanvas::RequiredState(TCanvasStates required)
{
    const TCanvasStates needed = required - FState;
    if (needed.Empty())
        return;
    if (needed.Contains(TCanvasState::csHandleValid)) {
        // CreateHandle reports success only through FHandle. When it stays null the exception
        // leaves before any selection, though a drawing method has already announced Changing by
        // then.
        CreateHandle();
        if (!FHandle)
            throw EInvalidOperation(QStringLiteral("キャンバスに描画できません"));
    }
    if (needed.Contains(TCanvasState::csFontValid)) {
        SelectObject(FHandle, FFont.Handle());
        // The colour is not part of the font object, so it is set on the DC separately; ColorToRGB
        // first resolves system colours.
        SetTextColor(FHandle, ColorToRGB(FFont.Color()));
        FState.Include(TCanvasState::csFontValid);
    }
    if (needed.Contains(TCanvasState::csPenValid)) {
        SelectObject(FHandle, FPen.Handle());
        // The pen's mode is likewise a setting of the DC, and it stays in force for later drawing
        // until the pen is selected again.
        SetROP2(FHandle, PenModeToRop2(FPen.Mode()));
        FState.Include(TCanvasState::csPenValid);
    }
    if (needed.Contains(TCanvasState::csBrushValid)) {
        SelectObject(FHandle, FBrush.Handle());
        if (FBrush.Style() == TBrushStyle::bsSolid) {
            SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
            SetBkMode(FHandle, OPAQUE);
        } else {
            // Nothing uses the background colour in transparent mode; hatches need it
            // to differ from the brush colour.
            SetBkColor(FHandle, ~ColorToRGB(FBrush.Color()) & 0xFFFFFF);
            SetBkMode(FHandle, TRANSPARENT);
        }
        FState.Include(TCanvasState::csBrushValid);
    }
}

void TCanvas::DeselectHandles()
{
    if (!FHandle)
        return;
    // Stock objects take the places of the canvas's pen, brush and font, so the DC no longer has
    // those selected.
    SelectObject(FHandle, GetStockPen(TStockObject::BlackPen));
    SelectObject(FHandle, GetStockBrush(TStockObject::WhiteBrush));
    SelectObject(FHandle, GetStockFont(TStockObject::SystemFont));
    // Intersecting the sets keeps csHandleValid if it was there and drops the three tool flags;
    // the DC itself remains attached.
    FState = FState * TCanvasStates{TCanvasState::csHandleValid};
}

void TCanvas::Refresh()
{
    DeselectHandles();
}

void TCanvas::FontChanged()
{
    FState.Exclude(TCanvasState::csFontValid);
}

void TCanvas::PenChanged()
{
    FState.Exclude(TCanvasState::csPenValid);
}

void TCanvas::BrushChanged()
{
    FState.Exclude(TCanvasState::csBrushValid);
}

namespace {

// The set for outlines and filled shapes. The font is left out, so a font change costs nothing
// until text or a copy needs it.
constexpr TCanvasStates PenAndBrush{TCanvasState::csHandleValid, TCanvasState::csPenValid,
                                    TCanvasState::csBrushValid};

} // namespace

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Arc(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Chord(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Pie(FHandle, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& canvas, const TRect& source)
{
    Changing();
    // The copy writes no text, but requiring the font sets the DC's text colour, and requiring the
    // brush sets its background colour along with the pattern. The source canvas is asked through
    // SourceHandle, so it announces no change.
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csFontValid, TCanvasState::csBrushValid});
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Right - dest.Left, dest.Bottom - dest.Top, canvas.SourceHandle(),
               source.Left, source.Top, source.Right - source.Left, source.Bottom - source.Top,
               static_cast<uint32_t>(FCopyMode));
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // The rectangle has the graphic's own width and height, so nothing is scaled: a 16 by 16
    // graphic at (10, 20) gets (10, 20, 26, 36).
    StretchDraw(TRect{x, y, x + graphic->Width(), y + graphic->Height()}, graphic);
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    Changing();
    RequiredState({TCanvasState::csHandleValid});
    // Only the handle was required, so both colours are set directly here, without selecting the
    // font or the brush.
    SetBkColor(FHandle, ColorToRGB(FBrush.Color()));
    SetTextColor(FHandle, ColorToRGB(FFont.Color()));
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csBrushValid});
    vcl::DrawFocusRect(FHandle, rect);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Ellipse(FHandle, x1, y1, x2, y2);
    Changed();
}

void TCanvas::FillRect(const TRect& rect)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csBrushValid});
    vcl::FillRect(FHandle, rect, FBrush.Handle());
    Changed();
}

void TCanvas::FrameRect(const TRect& rect)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csBrushValid});
    vcl::FrameRect(FHandle, rect, FBrush.Handle());
    Changed();
}

void TCanvas::LineTo(int x, int y)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::LineTo(FHandle, x, y);
    Changed();
}

void TCanvas::MoveTo(int x, int y)
{
    // Moving the pen draws nothing, so no change is announced.
    RequiredState({TCanvasState::csHandleValid});
    MoveToEx(FHandle, x, y, nullptr);
}

void TCanvas::PolyBezier(const std::vector<TPoint>& points)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::PolyBezier(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::PolyBezierTo(const std::vector<TPoint>& points)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::PolyBezierTo(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Polygon(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Polyline(FHandle, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::Rectangle(FHandle, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    Changing();
    RequiredState(PenAndBrush);
    vcl::RoundRect(FHandle, x1, y1, x2, y2, x3, y3);
    Changed();
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csFontValid, TCanvasState::csBrushValid});
    ExtTextOut(FHandle, x, y, 0, nullptr, text);
    // The pen moves before Changed, so an OnChange handler already sees the new position: text 30
    // units wide written at x = 10 leaves the pen at x = 40, on the same y.
    MoveTo(x + TextWidth(text), y);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, const QString& text)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csFontValid, TCanvasState::csBrushValid});
    // Clipping applies for every brush style; the opaque fill is added unless the style is
    // bsClear.
    uint32_t options = ETO_CLIPPED;
    if (FBrush.Style() != TBrushStyle::bsClear)
        options |= ETO_OPAQUE;
    ExtTextOut(FHandle, x, y, options, &rect, text);
    Changed();
}

TSize TCanvas::TextExtent(const QString& text)
{
    // The extent depends on the selected font, so a stale font is selected before measuring. This
    // also means that a canvas without a DC creates one here, or throws.
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csFontValid});
    TSize size;
    GetTextExtentPoint32(FHandle, text, &size);
    return size;
}

void TCanvas::Lock()
{
    FLock.lock();
    // The count changes only while the lock is held, here and in Unlock; being atomic, it can be
    // read by LockCount without the lock. Nested locks by one thread count separately.
    ++FLockCount;
}

bool TCanvas::TryLock()
{
    if (!FLock.try_lock())
        return false;
    ++FLockCount;
    return true;
}

void TCanvas::Unlock()
{
    // The count goes down before the lock is released, so the next owner never finds this hold
    // still counted.
    --FLockCount;
    FLock.unlock();
}

TPoint TCanvas::PenPos()
{
    RequiredState({TCanvasState::csHandleValid});
    TPoint p;
    GetCurrentPositionEx(FHandle, &p);
    return p;
}

TRect TCanvas::ClipRect()
{
    RequiredState({TCanvasState::csHandleValid});
    TRect r;
    GetClipBox(FHandle, r);
    return r;
}

TColor TCanvas::Pixels(int x, int y)
{
    RequiredState({TCanvasState::csHandleValid});
    return GetPixel(FHandle, x, y);
}

void TCanvas::SetPixels(int x, int y, TColor color)
{
    Changing();
    RequiredState({TCanvasState::csHandleValid, TCanvasState::csPenValid});
    SetPixel(FHandle, x, y, ColorToRGB(color));
    Changed();
}

TPainterCanvas::TPainterCanvas(QPainter& painter, QSize size, int technology)
    : FDC(TDeviceContext::CreateOnPainter(painter, size, ScreenLogPixels(), ScreenLogPixels(), technology))
{
    // Attached from the start, the DC spares this class a CreateHandle of its own.
    SetHandle(FDC.get());
}

TPainterCanvas::TPainterCanvas(QPainter& painter, QSize size, int logPixels, int technology)
    : FDC(TDeviceContext::CreateOnPainter(painter, size, logPixels, logPixels, technology))
{
    KeepFontSizeAtDeviceResolution();
}

TPainterCanvas::TPainterCanvas(QPaintDevice& device, int technology)
    : FDC(TDeviceContext::CreateOnDevice(device, technology))
{
    KeepFontSizeAtDeviceResolution();
}

void TPainterCanvas::KeepFontSizeAtDeviceResolution()
{
    // The size is read before the resolution changes and set again afterwards; the DC is attached
    // last, with the font already adjusted.
    const int size = Font()->Size();
    Font()->SetPixelsPerInch(FDC->LogPixelsY());
    Font()->SetSize(size);
    SetHandle(FDC.get());
}

TPainterCanvas::~TPainterCanvas()
{
    // FDC is destroyed before the base class part, so the canvas must let go of the DC here, while
    // deselecting from it is still possible.
    SetHandle(nullptr);
}

} // namespace vcl
