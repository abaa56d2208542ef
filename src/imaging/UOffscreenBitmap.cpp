#include "imaging/UOffscreenBitmap.h"

#include "imaging/UCanvas.h"
#include "platform/graphics/Blitting.h"
#include "platform/graphics/Clipping.h"
#include "platform/graphics/Mapping.h"
#include "platform/graphics/RasterOps.h"

#include <algorithm>

namespace {

// The device rectangle of a logical one, with its corners ordered.
vcl::TRect DeviceRect(vcl::HDC dc, const vcl::TRect& logical)
{
    vcl::TRect device = logical;
    vcl::LPtoDP(dc, device);
    return vcl::TRect{std::min(device.Left, device.Right), std::min(device.Top, device.Bottom),
                      std::max(device.Left, device.Right), std::max(device.Top, device.Bottom)};
}

} // namespace

std::unique_ptr<vcl::TBitmap> CreateOffscreenBitmap(vcl::TCanvas& canvas, const vcl::TRect& rect,
                                                    vcl::TPixelFormat pixelFormat, int margin, bool copyPixels,
                                                    const vcl::HPALETTE& palette)
{
    vcl::HDC dc = canvas.Handle();
    vcl::TRect clip;
    vcl::GetClipBox(dc, clip);
    vcl::InflateRect(clip, margin, margin);
    vcl::TRect area;
    vcl::IntersectRect(area, clip, rect);
    const vcl::TRect device = DeviceRect(dc, area);
    vcl::TPoint anchor{area.Left, area.Top};
    vcl::LPtoDP(dc, &anchor, 1);

    auto bitmap = std::make_unique<vcl::TBitmap>();
    bitmap->SetPixelFormat(pixelFormat);
    if (palette)
        bitmap->SetPalette(vcl::CopyPalette(palette));
    bitmap->SetSize(device.Right - device.Left, device.Bottom - device.Top);
    if (copyPixels && !bitmap->Empty()) {
        vcl::TIntf<vcl::IUnknown> saved = SaveCanvasState(canvas, true);
        TCoordMap::ResetMapping(canvas);
        vcl::BitBlt(bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(), canvas.SourceHandle(),
                    device.Left, device.Top, vcl::SRCCOPY);
    }
    TCoordMap map;
    map.Capture(canvas);
    map.SetOrigin(area.Left, area.Top, anchor.X - device.Left, anchor.Y - device.Top);
    map.ApplyTo(*bitmap->Canvas());
    bitmap->Canvas()->Font()->SetPixelsPerInch(canvas.Font()->PixelsPerInch());
    return bitmap;
}
