#pragma once
// What playing a metafile into a device context needs, whatever its record form: the
// DC's state saved before and restored after playback, the playback's starting
// state, the table of objects the records create, the clip the playback may narrow
// but never leave, and the mapping of the metafile's logical units onto the DC's
// device units (axis-aligned: a scale and an offset per axis).

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/DibSection.h"

#include <QRegion>

#include <initializer_list>
#include <optional>
#include <variant>
#include <vector>

namespace vcl {

// One axis of a map: Scale * V + Offset.
struct TAxisMap {
    double Scale = 1;
    double Offset = 0;

    double Apply(double v) const { return Scale * v + Offset; }
    // This map after Inner: V goes through Inner first.
    TAxisMap After(const TAxisMap& inner) const { return {Scale * inner.Scale, Scale * inner.Offset + Offset}; }
};

// An entry of a metafile's object table; regions are in the DC's device units.
using TMetafileObject = std::variant<std::monostate, HPEN, HBRUSH, HFONT, HRGN>;

class TMetafilePlayback {
public:
    // Saves the DC's state and sets the starting state: black pen, white brush, the
    // system font, black text on an opaque white background, copy-pen mode, alternate
    // fill, top-left text alignment, the current position at the origin, no path.
    explicit TMetafilePlayback(HDC dc);
    // Restores the state the DC had before.
    ~TMetafilePlayback();
    TMetafilePlayback(const TMetafilePlayback&) = delete;
    TMetafilePlayback& operator=(const TMetafilePlayback&) = delete;

    HDC Dc() const { return FDc; }
    // Makes the DC map logical units by X and Y onto device units.
    void SetMapping(const TAxisMap& x, const TAxisMap& y);
    // Combines the clip with Region (device units) by Mode; RGN_COPY with a null
    // region goes back to the clip the playback began with, which no clip leaves.
    void CombineClip(const HRGN& region, int mode);
    // Narrows a clip that the DC's own clip routines changed to the starting clip.
    void KeepInsideInitialClip();
    // Selects a pen, brush or font of the table; other entries select nothing.
    void Select(const TMetafileObject& object);

private:
    HDC FDc;
    int FSavedLevel;
    std::optional<QRegion> FInitialClip;
};

// A region in device units carried through the maps, rectangle by rectangle.
QRegion MapRegion(const QRegion& region, const TAxisMap& x, const TAxisMap& y);

struct TMetafileDib {
    HBITMAP Dib;
    bool BottomUp = true; // the stored rows run from the bottom up (source y counts from the bottom)
};
// The bitmap of a DIB stored in a record (its BITMAPINFO and its pixel bytes); no
// bitmap when the parts are malformed or the picture is larger than playback draws.
// The pixel bytes may also follow the colour table in Info itself (Bits empty).
TMetafileDib DibOfRecordParts(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize);

// A rectangle of a bitmap record by origin and extent, as the record stores it.
struct TRecordExtent {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
// Stretches the Source rectangle of a record's bitmap over Dest (logical units) with
// the raster operation Rop; the source's Y counts from the bottom row when FromBottom is
// set and the stored rows run bottom-up. The source is worked out in 64 bits, and one
// without a pixel in the bitmap, or reaching beyond the device range (only damaged data
// does), draws nothing; an operation that takes no source fills Dest whatever the source.
// No bitmap draws nothing.
void PlayRecordBitmap(HDC dc, const TRecordExtent& dest, const TMetafileDib& dib, const TRecordExtent& source,
                      bool fromBottom, uint32_t rop);

} // namespace vcl

namespace vcl {

// Fills the polygons as one area (holes by the fill mode) and outlines each; inside
// a path bracket, adds them to the path.
void PlayPolyPolygon(HDC dc, const std::vector<std::vector<TPoint>>& polygons);
// Whether logical points (in the DC's mapping) lie in the range that any device can
// have, and the selected pen is no wider than it. The drawing routines work in 32-bit
// device units, so records reaching far beyond it (only damaged data does) are skipped.
bool OnDevice(HDC dc, std::initializer_list<QPointF> points);
bool OnDevice(HDC dc, const std::vector<TPoint>& points);
// SelectClipPath for a path cut to the device first: a damaged record may describe a
// path far larger than any device, and only its part on the device can clip.
bool PlaySelectClipPath(HDC dc, int mode);
// Whether the selected font is small enough on the device for playback to draw text
// with it (a damaged record may ask for a font of millions of pixels).
bool PlaybackFontFits(HDC dc);

} // namespace vcl
