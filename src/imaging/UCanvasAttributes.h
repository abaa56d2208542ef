#pragma once
// Keeps the copy mode, font, pen and brush of a canvas while a painting step changes
// them, and puts them back when it goes out of scope.

#include "platform/graphics/Brush.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Pen.h"

class TCanvasAttributes {
public:
    explicit TCanvasAttributes(vcl::TCanvas& canvas) : FCanvas(canvas), FCopyMode(canvas.CopyMode())
    {
        FFont.Assign(canvas.Font());
        FPen.Assign(canvas.Pen());
        FBrush.Assign(canvas.Brush());
    }
    ~TCanvasAttributes()
    {
        FCanvas.SetCopyMode(FCopyMode);
        FCanvas.SetFont(&FFont);
        FCanvas.SetPen(&FPen);
        FCanvas.SetBrush(&FBrush);
    }
    TCanvasAttributes(const TCanvasAttributes&) = delete;
    TCanvasAttributes& operator=(const TCanvasAttributes&) = delete;

private:
    vcl::TCanvas& FCanvas;
    vcl::TCopyMode FCopyMode;
    vcl::TFont FFont;
    vcl::TPen FPen;
    vcl::TBrush FBrush;
};
