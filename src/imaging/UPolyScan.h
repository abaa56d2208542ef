#pragma once
// Scan conversion of convex polygons into horizontal pixel spans. Each vertex
// carries up to three attributes (texture coordinates, shades) that are
// interpolated linearly along the edges and across every span; pixel centres lie
// at half-integer positions.

#include "platform/core/Types.h"

#include <array>
#include <span>

// Up to three interpolated values; only those selected by an attribute mask are
// filled in (bit 0 the first, bit 1 the second, bit 2 the third), the rest are 0.
using TScanAttributes = std::array<double, 3>;

struct TScanVertex {
    double X = 0;
    double Y = 0;
    TScanAttributes Attr{};
};

// Receives one span: the columns First..Last of Row (inclusive), the attribute
// values at the centre of column First and their increments per column.
using TSpanCallback = void (*)(void* Context, int Row, int First, int Last, const TScanAttributes& Start,
                               const TScanAttributes& Step);

// Scans the convex polygon whose vertices, in order around it, are Vertices (a
// quadrilateral passes four); nothing happens for fewer than three. Spans are
// reported top to bottom for the rows ClipRect.Top..ClipRect.Bottom only, clipped to
// the columns ClipRect.Left..ClipRect.Right (all inclusive). A row is covered where
// its centre line lies between the two edges, a pixel where its centre does.
void ScanConvexPolygon(std::span<const TScanVertex> Vertices, int AttrMask, const vcl::TRect& ClipRect,
                       TSpanCallback Callback, void* Context);
