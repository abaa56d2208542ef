#pragma once
// The painters of the drawing kinds, each turning a drawing line into its picture:
//   figure      a shape filled (and outlined) on a plain ground: illustrations, lists;
//   mask        a shape white on black: shade masks and the windows of soft frames;
//   frame       a coloured band round a window of the shape ($F0F0F0), $607090 outside;
//   blend       grey background frames: band, roundband, corners, vignette;
//   background  gradation, spots, stripes, dots, checks, grain;
//   strip       the patterns of decorated lines: dots, double, wave, zigzag, chain,
//               stars, hearts, rope.
// Each reads its settings from the drawing (a setting it does not know fails the line).

#include <QImage>

class TDrawing;

QImage PaintFigure(const TDrawing& drawing);
QImage PaintMask(const TDrawing& drawing);
QImage PaintFrame(const TDrawing& drawing);
QImage PaintBlend(const TDrawing& drawing);
QImage PaintBackground(const TDrawing& drawing);
QImage PaintStrip(const TDrawing& drawing);
