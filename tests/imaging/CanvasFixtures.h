#pragma once
// Canvases for the document-layer tests: a memory canvas over a 32-bit DIB section
// of its own.

#include "imaging/UCanvas.h"
#include "platform/graphics/DibSection.h"

class TDibCanvas : public TMemoryCanvas {
public:
    explicit TDibCanvas(int resolution = 0, int width = 64, int height = 64)
        : FDib(std::make_shared<vcl::TDibSection>(width, height, vcl::TPixelFormat::pf32bit))
    {
        SetResolution(resolution);
    }
    const vcl::HBITMAP& Dib() const { return FDib; }

protected:
    vcl::HBITMAP GetBitmapHandle() override { return FDib; }

private:
    vcl::HBITMAP FDib;
};
