#pragma once
// The shared palettes of the program (a 256-entry default palette for 8-bit displays
// and a 256-level grey palette), the palette resource they may come from, and the
// conversions between palettes and DIB colour tables.

#include "platform/graphics/Palette.h"
#include "platform/graphics/PixelFormat.h"

#include <QByteArray>

// The shared default palette, made on first use and kept for the life of the process:
// the program's "DefaultPalette" resource of type "Palette" when it holds a valid
// palette, else the halftone palette; laid out to 256 entries (LayOutSystemPalette).
// The first use is on the main thread.
vcl::HPALETTE GetDefaultPalette();
// The shared grey palette: 256 entries, entry i = (i, i, i), flags 0.
vcl::HPALETTE GetGrayPalette();

// A palette from the bytes of a RIFF palette file ("RIFF", size, "PAL data", the data
// length, then a LOGPALETTE); null for another signature, data longer than 256 entries
// take, an entry count above 256 or beyond the data, or no entries.
vcl::HPALETTE PaletteFromRiffData(const QByteArray& data);
// The program's "DefaultPalette" resource of type "Palette" as a palette; null when
// the resource is absent or not a valid palette.
vcl::HPALETTE ReadDefaultPaletteResource();
// Resizes the palette to 256 entries in the layout of the system palette: the first
// half of the stock colours, the palette's own colours that differ from every stock
// colour and from each other (then red 0, green 0, blue 1, 2, ... to fill up), and
// the second half of the stock colours. Nothing for a null palette.
void LayOutSystemPalette(const vcl::HPALETTE& palette);

// Writes the palette's entries (at most 256) into Table as (blue, green, red, 0) and
// answers their number; a null palette writes nothing and answers 0.
int PaletteToColorTable(const vcl::HPALETTE& palette, vcl::TRGBQuad* table);
// A palette of Count entries made from the colour table (flags 0); null for Count < 1.
vcl::HPALETTE CreatePaletteFromColorTable(const vcl::TRGBQuad* table, int count);
