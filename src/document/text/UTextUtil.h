#pragma once
// Text measuring and alignment under the text engine: the ABC widths of the
// characters of a line, their positions within a length by one of four alignments,
// the laid-out line (TCharLayout) drawn straight, turned about its centre or along a
// circular arc, underline and strike-out bars as filled quadrilaterals, the vertical
// ("@") form of a font, the start-up classification of the installed fonts with the
// fallbacks for an unusable one, and rectangles pushed against the inside of a region.
//
// A character is one code point of the text (a surrogate pair counts as one); the
// coordinates are the logical units of the canvas used. Alignments: 0 start,
// 1 centre (any value other than 0, 2 and 3), 2 end, 3 even distribution.

#include "foundation/JapaneseStrings.h"

#include "platform/core/Strings.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Region.h"
#include "platform/graphics/Text.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class TStroke;

using TABCArray = std::vector<vcl::TABC>;
// The positions and widths these routines work on. The name is also the streamable integer
// array's (printing/UArrayData.h), so it lives in this unit's namespace.
namespace UTextUtil {
using TIntArray = std::vector<int32_t>;
}

// One laid-out line: the widths and pen positions of its characters, relative to the
// line's reference edge, the ink extent after alignment, the font's cell height.
struct TCharLayout {
    TABCArray ABCs;
    UTextUtil::TIntArray Positions;
    int Start = 0;
    int End = 0;
    int Height = 0;
    QString Text;
};

// Bars measured downward from the top of the character cell.
struct TDecoMetrics {
    int UnderlineTop = 0;
    int UnderlineSize = 0;
    int StrikeTop = 0;
    int StrikeSize = 0;
};

// Positions (one per ABC entry) and Extent.Left/Right of the aligned ink; Top and
// Bottom of Extent stay. Spacing is added after every character except under even
// distribution, which spreads Length - ink width over the gaps.
void AlignPositionsABC(UTextUtil::TIntArray& positions, const TABCArray& abcs, int length, int align, int spacing,
                       vcl::TRect& extent);
// The same for plain widths (ABC entries 0, width, 0).
void AlignPositions(UTextUtil::TIntArray& positions, const UTextUtil::TIntArray& widths, int length, int align, int spacing,
                    vcl::TRect& extent);

// Bytes of the CP932 character that starts with FirstByte: 2 for a lead byte, else 1.
int CharByteLen(uint8_t firstByte);
// The characters of Text, each as its one or two UTF-16 units.
std::vector<QStringView> SplitChars(QStringView text);

// The ABC widths of one character on the canvas's current font; a tab is the width of "0".
void GetCharABC(vcl::TCanvas& canvas, QStringView ch, vcl::TABC& abc);
// One entry per character; a tab reaches the next stop of eight "0" widths.
void MeasureChars(TABCArray& abcs, vcl::TCanvas& canvas, const QString& text);
// Measures and aligns Text: L complete.
void LayoutLine(vcl::TCanvas& canvas, TCharLayout& l, const QString& text, int length, int align, int spacing);
// Aligns again with the widths already in L.
void RealignLine(TCharLayout& l, int length, int align, int spacing);
// The characters of L whose ink lies within From .. To (units from the line's origin),
// at the positions they have in L; Start and End span their ink.
TCharLayout CharsWithin(const TCharLayout& l, double from, double to);

vcl::TRect LineRectHorizontal(const vcl::TRect& rect, const TCharLayout& l);
vcl::TRect LineRectVertical(const vcl::TRect& rect, const TCharLayout& l);
// Character by character, each cell's top left at its position (a tab is never drawn).
void DrawLineHorizontal(vcl::TCanvas& canvas, const vcl::TRect& lineRect, const TCharLayout& l);
// The cells run down from LineRect's top right corner (an "@" font at escapement 2700).
void DrawLineVertical(vcl::TCanvas& canvas, const vcl::TRect& lineRect, const TCharLayout& l);
// The line turned by Angle degrees (clockwise on the page) about (X, Y), the centre of its box.
void DrawLineRotated(vcl::TCanvas& canvas, const TCharLayout& l, double x, double y, double angle);
// The line along the circle inscribed in Box, one character at a time, from StartAngle
// over Sweep (radians); Vertical turns the canvas font's "@" form.
void DrawLineOnArc(vcl::TCanvas& canvas, const vcl::TRect& box, const TCharLayout& l, double startAngle,
                   double sweep, bool vertical, bool clockwise);

// The underline and strike-out bars of the canvas's current font.
void GetDecorationMetrics(vcl::TCanvas& canvas, TDecoMetrics& m);
// Appends the underline and strike-out quadrilaterals of one line (as Style asks) to Stroke.
void AddDecorationsHorizontal(TStroke& stroke, const vcl::TRect& rect, const TCharLayout& l, vcl::TFontStyles style,
                              const TDecoMetrics& m);
void AddDecorationsVertical(TStroke& stroke, const vcl::TRect& rect, const TCharLayout& l, vcl::TFontStyles style,
                            const TDecoMetrics& m);
void DrawDecorationsHorizontal(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCharLayout& l,
                               vcl::TFontStyles style, const TDecoMetrics& m);
void DrawDecorationsVertical(vcl::TCanvas& canvas, const vcl::TRect& rect, const TCharLayout& l,
                             vcl::TFontStyles style, const TDecoMetrics& m);
// Fills every complete group of four points as a polygon in the font colour.
void FillStrokeQuads(vcl::TCanvas& canvas, const TStroke& stroke);

// The font's "@" face (the plain one when no vertical form is listed) at escapement
// and orientation 2700 - Angle10.
void SetVerticalFont(vcl::TFont& font, int angle10);
// Escapement and orientation -Angle10.
void SetFontEscapement(vcl::TFont& font, int angle10);

// The font lists and fallback names of the start-up, made after the GUI application
// and freed before it goes.
void InitializeTextUtil();
void FinalizeTextUtil();

// True for a face that is not TrueType or not installed.
bool IsFontUnusable(const QString& name);
// Replaces an unusable canvas font by the first usable fallback and sets its character set.
void CheckCanvasFont(vcl::TCanvas& canvas);
bool IsTrueTypeFont(vcl::HDC dc, const QString& name);
// DEFAULT_CHARSET when the face does not enumerate.
vcl::TFontCharset GetFontCharset(const QString& name);
// The horizontal TrueType faces, sorted.
void GetTrueTypeFontNames(vcl::TStrings& strings);

// Result is Rect moved against one side of the region, at the innermost row (or
// column) Rect crosses; Rect itself when the region is empty or not crossed.
void AlignRectLeftInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result);
void AlignRectRightInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result);
void AlignRectTopInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result);
void AlignRectBottomInRegion(const vcl::HRGN& region, const vcl::TRect& rect, vcl::TRect& result);
