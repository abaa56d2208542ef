/*
 * Lays out and draws a block of text lines, horizontal or vertical, straight, turned or bent along
 * an arc. The lines pass through two caches: the converted text, and the layouts measured on one
 * shared canvas; the setters clear just the cache their value affects. CalcTextRect aligns the
 * measured lines in place, and Render relies on this before it hands them to one of three drawing
 * methods. BuildPath sends the same drawing into a path instead of onto a surface.
 * InitializeSimpleText must have run before an engine measures anything.
 */
#include "document/text/USimpleText.h"

#include "foundation/JapaneseStrings.h"
#include "foundation/UGeometry.h"
#include "imaging/UCurveUtil.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UStroke.h"
#include "imaging/UTransformer.h"
#include "platform/core/ScopeExit.h"
#include "platform/graphics/Paths.h"
#include "platform/graphics/Region.h"
#include "platform/text/MathUtil.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr int MaxInt = std::numeric_limits<int>::max();
// At 254 pixels per inch one pixel is a tenth of a millimetre, so layouts come out in that unit
// whatever the output device.
constexpr int MeasureDPI = 254;
constexpr double TwoPi = 2 * std::numbers::pi;

// What the engine shows for a text without lines.
std::unique_ptr<vcl::TStringList> EmptyTextLines;
// The canvas every engine measures on: its font works at 254 pixels per inch.
std::unique_ptr<TSafetyBitmap> MeasureBitmap;
// InitializeSimpleText and FinalizeSimpleText count their callers here, so the shared objects live
// from the first user to the last.
int SimpleTextUsers = 0;

vcl::TCanvas& MeasureCanvas()
{
    // The canvas is shared, so whatever font another engine left on it is still selected: apply
    // the font before measuring.
    return *MeasureBitmap->Canvas();
}

// The shifts of the lines of a block slanted by the line-feed angle: the block leans
// away from the aligned edge and never passes it. Centred and spread lines are not slanted.
class TFeedShift {
public:
    TFeedShift(int feedAngle, int align, int pitch, int lineCount)
    {
        // With a pitch of 100 and 3 lines, an angle of -30 gives s = 0.5 and shifts of 0, 50 and
        // 100 for align 0. An angle of 30 starts at 100 and comes back to 0, so no line passes the
        // left edge. Align 2 mirrors this with shifts of 0 or below.
        const double s = std::sin(-feedAngle * std::numbers::pi / 180.0);
        const double last = s * -pitch * (lineCount - 1);
        if (align == 0) {
            FShift = s >= 0 ? 0 : last;
            FStep = s * pitch;
        } else if (align == 2) {
            FShift = s >= 0 ? last : 0;
            FStep = s * pitch;
        }
    }

    // The shift of the next line.
    int Next()
    {
        // Only the answer is rounded; the running sum stays exact, so errors do not build up over
        // many lines.
        const int shift = static_cast<int>(vcl::Round(FShift));
        FShift += FStep;
        return shift;
    }

private:
    double FShift = 0;
    double FStep = 0;
};

// Widens the span [Low, High] by [From, To].
void Widen(int32_t& low, int32_t& high, int32_t from, int32_t to)
{
    low = std::min(low, from);
    high = std::max(high, to);
}

// The line laid out again on Canvas, its characters filling exactly the measured extent.
TCharLayout FitToMeasured(vcl::TCanvas& canvas, const TCharLayout& measured)
{
    TCharLayout fitted;
    // Glyph widths on the output canvas can differ from the measured ones. Spreading the
    // characters (alignment 3) over the measured length keeps the line exactly as long as the
    // layout expects.
    LayoutLine(canvas, fitted, measured.Text, measured.End - measured.Start, 3, 0);
    return fitted;
}

} // namespace

// ---- TPointBasedFont ----

const vcl::TClassInfo& TPointBasedFont::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TPointBasedFont>, QStringLiteral("TPointBasedFont"),
                                      [](auto& p) {
                                          // Only Size is stored, because a height in pixels would
                                          // mean another text size at another resolution.
                                          p.Integer(QStringLiteral("Height"), &vcl::TFont::Height,
                                                    &vcl::TFont::SetHeight)
                                              .Stored(false);
                                          p.Integer(QStringLiteral("Size"), &vcl::TFont::Size, &vcl::TFont::SetSize);
                                      });
    return info;
}

// ---- TSimpleText ----

const vcl::TClassInfo& TSimpleText::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TSimpleText>, QStringLiteral("TSimpleText"), [](auto& p) {
        p.template Object<vcl::TStrings>(QStringLiteral("Text"), &TSimpleText::Text, &TSimpleText::SetText);
        p.template Object<vcl::TFont>(QStringLiteral("Font"), &TSimpleText::Font, &TSimpleText::SetFont);
        p.Integer(QStringLiteral("Align"), &TSimpleText::Align, &TSimpleText::SetAlign);
        p.Boolean(QStringLiteral("Vertical"), &TSimpleText::Vertical, &TSimpleText::SetVertical);
        p.Integer(QStringLiteral("CharSpacing"), &TSimpleText::CharSpacing, &TSimpleText::SetCharSpacing);
        p.Integer(QStringLiteral("LineSpacing"), &TSimpleText::LineSpacing, &TSimpleText::SetLineSpacing);
        p.Integer(QStringLiteral("Bulge"), &TSimpleText::Bulge, &TSimpleText::SetBulge);
        p.Integer(QStringLiteral("Angle"), &TSimpleText::Angle, &TSimpleText::SetAngle);
        p.Boolean(QStringLiteral("HanToZen"), &TSimpleText::HanToZen, &TSimpleText::SetHanToZen);
        p.Boolean(QStringLiteral("NumToKnj"), &TSimpleText::NumToKnj, &TSimpleText::SetNumToKnj);
        p.Boolean(QStringLiteral("MinusExc"), &TSimpleText::MinusExc, &TSimpleText::SetMinusExc);
        p.Integer(QStringLiteral("FeedAngle"), &TSimpleText::FeedAngle, &TSimpleText::SetFeedAngle).Default(0);
    });
    return info;
}

TSimpleText::TSimpleText()
    : FConvertedLines(std::make_unique<vcl::TStringList>()), FText(std::make_unique<vcl::TStringList>()),
      FFont(std::make_unique<TPointBasedFont>())
{
    // Text and font can also be edited directly through their own objects, without a setter. These
    // handlers catch that too, so the caches are cleared either way.
    FText->OnChange = [this](vcl::TObject* sender) { TextChanged(sender); };
    FFont->OnChange = [this](vcl::TObject* sender) { FontChanged(sender); };
}

TSimpleText::~TSimpleText() = default;

void TSimpleText::AssignTo(vcl::TPersistent* dest) const
{
    auto* other = dynamic_cast<TSimpleText*>(dest);
    if (!other) {
        inherited::AssignTo(dest);
        return;
    }
    // The bracket gathers all the setters' changes into at most one OnChange, and the scope guard
    // closes it even if a setter throws.
    other->BeginUpdate();
    const vcl::TScopeExit endUpdate([other] { other->EndUpdate(); });
    other->SetText(FText.get());
    other->SetFont(FFont.get());
    other->SetAlign(FAlign);
    other->SetVertical(FVertical);
    other->SetCharSpacing(FCharSpacing);
    other->SetLineSpacing(FLineSpacing);
    other->SetBulge(FBulge);
    other->SetAngle(FAngle);
    other->SetHanToZen(FHanToZen);
    other->SetNumToKnj(FNumToKnj);
    other->SetMinusExc(FMinusExc);
    // Must come after the text and the conversion flags, whose setters clear this cache. The feed
    // angle set below leaves it alone.
    other->FConvertedLines->Assign(FConvertedLines.get());
    other->SetFeedAngle(FFeedAngle);
}

void TSimpleText::BeginUpdate()
{
    ++FUpdateCount;
}

void TSimpleText::EndUpdate()
{
    // An unmatched call does nothing, and a bracket in which nothing changed ends without an
    // event.
    if (FUpdateCount == 0 || --FUpdateCount > 0 || FChangeCount == 0)
        return;
    // Cleared before the event, so that a change made by the handler is counted afresh.
    FChangeCount = 0;
    if (OnChange)
        OnChange(this);
}

void TSimpleText::Changed(vcl::TObject*)
{
    // Outside a bracket the pair below takes the count from 0 to 1 and back, which fires OnChange
    // at once. Inside one, the change is only noted: three setters between BeginUpdate and
    // EndUpdate cause one event.
    ++FChangeCount;
    BeginUpdate();
    EndUpdate();
}

void TSimpleText::TextChanged(vcl::TObject* sender)
{
    // New text invalidates both caches. Measure compares only the number of lines, so layouts left
    // in place would be taken as current.
    FLines.clear();
    FConvertedLines->Clear();
    Changed(sender);
}

void TSimpleText::FontChanged(vcl::TObject* sender)
{
    // The converted text does not depend on the font and is kept.
    FLines.clear();
    Changed(sender);
}

void TSimpleText::LayoutChanged()
{
    FLines.clear();
    Changed(this);
}

void TSimpleText::ConversionChanged()
{
    // Layouts are made from the converted text, so they have to go with it.
    FConvertedLines->Clear();
    LayoutChanged();
}

void TSimpleText::SetText(const vcl::TStrings* value)
{
    // The value must not be null. Equal text is not assigned, which spares both the caches and the
    // event.
    if (!FText->Equals(*value))
        FText->Assign(value);
}

void TSimpleText::SetFont(const vcl::TFont* value)
{
    FFont->Assign(value);
}

void TSimpleText::SetAlign(int value)
{
    if (FAlign == value)
        return;
    FAlign = value;
    // The layouts stay valid, because CalcTextRect aligns them anew on each call.
    Changed(this);
}

void TSimpleText::SetVertical(bool value)
{
    if (FVertical == value)
        return;
    FVertical = value;
    LayoutChanged();
}

void TSimpleText::SetCharSpacing(int value)
{
    if (FCharSpacing == value)
        return;
    FCharSpacing = value;
    // Character spacing goes into each line's measured layout, unlike line spacing, which is
    // applied only when the lines are stacked.
    LayoutChanged();
}

void TSimpleText::SetLineSpacing(int value)
{
    if (FLineSpacing == value)
        return;
    FLineSpacing = value;
    Changed(this);
}

void TSimpleText::SetBulge(int value)
{
    if (FBulge == value)
        return;
    FBulge = value;
    Changed(this);
}

void TSimpleText::SetAngle(int value)
{
    if (FAngle == value)
        return;
    FAngle = value;
    Changed(this);
}

void TSimpleText::SetHanToZen(bool value)
{
    if (FHanToZen == value)
        return;
    FHanToZen = value;
    ConversionChanged();
}

void TSimpleText::SetNumToKnj(bool value)
{
    if (FNumToKnj == value)
        return;
    FNumToKnj = value;
    ConversionChanged();
}

void TSimpleText::SetMinusExc(bool value)
{
    if (FMinusExc == value)
        return;
    FMinusExc = value;
    ConversionChanged();
}

void TSimpleText::SetFeedAngle(int value)
{
    if (FFeedAngle == value)
        return;
    FFeedAngle = value;
    Changed(this);
}

vcl::TStrings& TSimpleText::GetDisplayLines()
{
    // An empty text shows the shared placeholder line. The list returned is live, not a copy.
    vcl::TStrings& source = FText->Count() > 0 ? *FText : *EmptyTextLines;
    if (!FHanToZen && !FNumToKnj)
        return source;
    // The source always has a line, so an empty cache is one to fill.
    if (FConvertedLines->Count() == 0) {
        FConvertedLines->Assign(&source);
        if (FHanToZen && FMinusExc)
            HanToZenStringsExcept(*FConvertedLines, QLatin1Char('-'));
        else if (FHanToZen)
            HanToZenStrings(*FConvertedLines);
        // Runs second, so it works on text that has already been through the width conversion.
        if (FNumToKnj)
            NumToKnjStrings(*FConvertedLines);
    }
    return *FConvertedLines;
}

void TSimpleText::ApplyFont(vcl::TCanvas& canvas)
{
    vcl::TFont& font = *canvas.Font();
    font.Assign(FFont.get());
    // A height of 0 would make the device choose a size of its own: the smallest
    // height keeps a zero-sized text within its rectangle.
    if (font.Height() == 0)
        font.SetHeight(-1);
    font.SetColor(FFontColor);
    // The engine draws underline and strike-out itself; left in the font, the device would draw
    // them as well.
    font.SetStyle(font.Style() - vcl::TFontStyles{vcl::TFontStyle::fsUnderline, vcl::TFontStyle::fsStrikeOut});
    CheckCanvasFont(canvas);
    if (FVertical)
        SetVerticalFont(font, 0);
    // The quality is changed on a copy of the finished font description, after the vertical
    // setting, so that the new handle keeps everything applied so far.
    vcl::TLogFont lf = font.Handle()->LogFont;
    lf.lfQuality = vcl::ANTIALIASED_QUALITY;
    font.SetHandle(vcl::CreateFontIndirect(lf));
}

int TSimpleText::GetLineHeight()
{
    vcl::TCanvas& canvas = MeasureCanvas();
    // Selects this engine's font on the shared canvas. The height therefore comes in measuring
    // units, not in those of the canvas being drawn on.
    ApplyFont(canvas);
    vcl::TTextMetric tm;
    vcl::GetTextMetrics(canvas.Handle(), &tm);
    return tm.tmHeight;
}

void TSimpleText::Measure()
{
    vcl::TStrings& lines = GetDisplayLines();
    // There is at least one display line, so cleared layouts never match. A matching count means
    // up to date only because every change that affects a layout clears FLines.
    if (static_cast<size_t>(lines.Count()) == FLines.size())
        return;
    FLines.resize(static_cast<size_t>(lines.Count()));
    vcl::TCanvas& canvas = MeasureCanvas();
    ApplyFont(canvas);
    for (int i = 0; i < lines.Count(); ++i)
        LayoutLine(canvas, FLines[static_cast<size_t>(i)], lines.Strings(i), 0, 0, FCharSpacing);
}

void TSimpleText::CalcTextRect(const vcl::TRect& rect, bool forAutoSize, vcl::TRect& r)
{
    Measure();
    // A spread line would always fill the given length, so for auto-sizing the natural length is
    // measured instead.
    const int align = forAutoSize && FAlign == 3 ? 0 : FAlign;
    const int h = GetLineHeight();
    const int pitch = h + FLineSpacing;
    const int n = static_cast<int>(FLines.size());
    // There is one gap fewer than there are lines: 3 lines of 40 with a spacing of 10 take 3 x 50
    // - 10 = 140.
    const int blockDepth = n * pitch - FLineSpacing;
    const int length = FVertical ? rect.Bottom - rect.Top : rect.Right - rect.Left;
    TFeedShift feed(FFeedAngle, align, pitch, n);

    // The extent along the lines starts inside out, so the first line widened into it sets both
    // ends. If no line takes part, the checks at the end put in the edges of the given rectangle.
    if (FVertical)
        r = vcl::TRect{0, MaxInt, blockDepth, -MaxInt};
    else
        r = vcl::TRect{MaxInt, 0, -MaxInt, blockDepth};
    for (TCharLayout& line : FLines) {
        // Without a slant, lines without characters take no part in the extent.
        if (FFeedAngle == 0 && line.ABCs.empty())
            continue;
        // This changes the cached layout itself, and the drawing methods later read these
        // positions.
        RealignLine(line, length, align, FCharSpacing);
        // With a slant even an empty line uses up its step; skipping it would pull the lines after
        // it out of the slope.
        if (FFeedAngle != 0)
            ShiftLine(line, feed.Next());
        if (FVertical) {
            const vcl::TRect lineRect = LineRectVertical(rect, line);
            Widen(r.Top, r.Bottom, lineRect.Top, lineRect.Bottom);
        } else {
            const vcl::TRect lineRect = LineRectHorizontal(rect, line);
            Widen(r.Left, r.Right, lineRect.Left, lineRect.Right);
        }
    }
    if (FVertical) {
        // The first line is the rightmost; the block ends at Rect's right edge.
        const int dx = rect.Right - r.Right;
        r.Left += dx;
        r.Right += dx;
    } else {
        r.Top += rect.Top;
        r.Bottom += rect.Top;
    }
    if (r.Left == MaxInt)
        r.Left = rect.Left;
    if (r.Right == -MaxInt)
        r.Right = rect.Right;
    if (r.Top == MaxInt)
        r.Top = rect.Top;
    if (r.Bottom == -MaxInt)
        r.Bottom = rect.Bottom;
}

void TSimpleText::Draw(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    Render(canvas, rect, true);
}

void TSimpleText::BuildPath(TStroke& stroke, const vcl::TRect& rect, bool withDecorations)
{
    vcl::TCanvas& canvas = MeasureCanvas();
    // A filled text background would add its own outlines to the path.
    canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
    canvas.Pen()->SetWidth(0);
    const vcl::HDC dc = canvas.Handle();
    // With winding fill, overlapping strokes of a glyph stay solid instead of cancelling each
    // other out.
    vcl::SetPolyFillMode(dc, vcl::WINDING);
    vcl::BeginPath(dc);
    // Between BeginPath and EndPath the drawing is recorded and not painted. The path can be read
    // only once it has been closed.
    Render(canvas, rect, withDecorations);
    vcl::EndPath(canvas.Handle());
    stroke.AppendPath(canvas.Handle());
}

void TSimpleText::Render(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations)
{
    vcl::TRect textRect;
    // The rectangle is not used; the call is needed because it measures and aligns the lines that
    // the drawing methods read.
    CalcTextRect(rect, false, textRect);
    ApplyFont(canvas);
    // The bulge is tested first because DrawBulged deals with the angle itself. It takes no
    // decorations.
    if (FBulge != 0)
        DrawBulged(canvas, rect);
    else if (FAngle != 0)
        DrawRotated(canvas, rect, withDecorations);
    else
        DrawStraight(canvas, rect, withDecorations);
}

void TSimpleText::DrawStraight(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations)
{
    TDecoMetrics metrics;
    GetDecorationMetrics(canvas, metrics);
    const vcl::TFontStyles style = FFont->Style();
    vcl::TRect running = rect;
    for (const TCharLayout& line : FLines) {
        // The measured line decides the position and the decorations; the fitted one supplies the
        // characters to draw.
        const TCharLayout fitted = FitToMeasured(canvas, line);
        if (FVertical) {
            DrawLineVertical(canvas, LineRectVertical(running, line), fitted);
            if (withDecorations)
                DrawDecorationsVertical(canvas, running, line, style, metrics);
            // Vertical lines run from right to left, so taking the column off the right edge
            // places the next one beside it.
            running.Right -= line.Height + FLineSpacing;
        } else {
            DrawLineHorizontal(canvas, LineRectHorizontal(running, line), fitted);
            if (withDecorations)
                DrawDecorationsHorizontal(canvas, running, line, style, metrics);
            running.Top += line.Height + FLineSpacing;
        }
    }
}

void TSimpleText::DrawRotated(vcl::TCanvas& canvas, const vcl::TRect& rect, bool withDecorations)
{
    TDecoMetrics metrics;
    GetDecorationMetrics(canvas, metrics);
    const vcl::TFontStyles style = FFont->Style();
    TRotator rotator;
    rotator.SetAngle(FAngle);
    rotator.Center = RectCenter(rect);
    if (FVertical)
        SetVerticalFont(*canvas.Font(), FAngle * 10);
    else
        SetFontEscapement(*canvas.Font(), FAngle * 10);

    // The decoration bars are collected upright and turned together after the loop, about the same
    // centre as the lines.
    TStroke bars;
    vcl::TRect running = rect;
    for (const TCharLayout& line : FLines) {
        const TCharLayout fitted = FitToMeasured(canvas, line);
        // Each line is placed by its centre: that point is turned about the centre of the whole
        // rectangle, and the line is then drawn round it at the angle.
        vcl::TPoint centre = RectCenter(FVertical ? LineRectVertical(running, line) : LineRectHorizontal(running, line));
        rotator.TransformPoint(centre);
        DrawLineRotated(canvas, fitted, centre.X, centre.Y, FVertical ? FAngle + 90 : FAngle);
        if (FVertical) {
            if (withDecorations)
                AddDecorationsVertical(bars, running, line, style, metrics);
            running.Right -= line.Height + FLineSpacing;
        } else {
            if (withDecorations)
                AddDecorationsHorizontal(bars, running, line, style, metrics);
            running.Top += line.Height + FLineSpacing;
        }
    }
    Transform(rotator, bars);
    FillStrokeQuads(canvas, bars);
}

void TSimpleText::DrawBulged(vcl::TCanvas& canvas, const vcl::TRect& rect)
{
    TRotator rotator;
    rotator.SetAngle(FAngle);
    rotator.Center = RectCenter(rect);
    const vcl::TPoint middle = RectCenter(rect);
    // The chord of the arc runs through the middle of the rectangle along the direction of the
    // lines, and is turned before the arc is derived from it.
    vcl::TPoint chordStart = FVertical ? vcl::TPoint{middle.X, rect.Top} : vcl::TPoint{rect.Left, middle.Y};
    vcl::TPoint chordEnd = FVertical ? vcl::TPoint{middle.X, rect.Bottom} : vcl::TPoint{rect.Right, middle.Y};
    rotator.TransformPoint(chordStart);
    rotator.TransformPoint(chordEnd);

    const int h = GetLineHeight();
    TArcInfo arcInfo;
    // A chord too short to carry an arc leaves nothing to draw along.
    if (!ArcFromBulge(arcInfo, chordStart, chordEnd, FBulge))
        return;
    // The arc found is the middle of the first line, and rho is that line's outer edge. With a
    // radius of 500 and a line height of 40, rho is 520 and the inner edge 480; with a spacing of
    // 10 the next line has 470.
    int rho = arcInfo.Radius + h / 2;
    const double q = FBulge < 1 ? arcInfo.EndAngle : arcInfo.StartAngle;
    double arc = arcInfo.EndAngle - arcInfo.StartAngle;
    // The end angle may lie past the zero direction: from 5.5 to 0.8 the difference is -4.7, which
    // becomes about 1.58.
    if (arc < 0)
        arc += TwoPi;
    const bool clockwise = FBulge > 0;
    const double direction = clockwise ? 1 : -1;

    vcl::TStrings& lines = GetDisplayLines();
    for (int i = 0; i < lines.Count(); ++i, rho -= h + FLineSpacing) {
        // A line that would reach the circle's centre has no arc left to follow.
        if (rho <= h)
            break;
        TCharLayout line;
        // The cached layouts are aligned for a straight rectangle, so each line is laid out afresh
        // with its natural spacing on the target canvas.
        LayoutLine(canvas, line, lines.Strings(i), 0, 0, FCharSpacing);
        // Units along the inner circle per radian, where the characters keep their spacing.
        const double radius = rho - h;
        const int width = line.End - line.Start;
        double start = q;
        // An arc's angle is its length divided by its radius: a width of 240 at radius 480 takes
        // 0.5 radians. On an arc of 1.5, a centred line then starts 0.5 in from the end.
        double sweep = width / radius;
        // A spread line runs from one chord end to the other; every other line, and a
        // spread one longer than the arc, keeps its natural spacing and may run past the
        // chord ends along the circle.
        if (FAlign == 3 && sweep <= arc)
            sweep = arc;
        else if (FAlign == 1)
            start = q + direction * (arc - sweep) / 2;
        else if (FAlign == 2)
            start = q + direction * (arc - sweep);
        if (sweep > TwoPi) {
            // Past a full turn the characters would lie on the first ones: one turn of them
            // is drawn, at the line's anchor.
            const double turn = TwoPi * radius;
            // A line aligned to the end keeps its last characters, a centred one its middle and
            // the others their beginning.
            const double from = FAlign == 2 ? width - turn : FAlign == 1 ? (width - turn) / 2 : 0;
            line = CharsWithin(line, line.Start + from, line.Start + from + turn);
            // Whole characters may fill less than the turn allowed, so the angle is taken from
            // what was kept.
            sweep = (line.End - line.Start) / radius;
        }
        const vcl::TRect box{arcInfo.CentreX - rho, arcInfo.CentreY - rho, arcInfo.CentreX + rho,
                             arcInfo.CentreY + rho};
        DrawLineOnArc(canvas, box, line, start, sweep, FVertical, clockwise);
    }
}

void ShiftLine(TCharLayout& l, int delta)
{
    for (int32_t& position : l.Positions)
        position += delta;
    // The ends move with the positions, so the line's length stays the same.
    l.Start += delta;
    l.End += delta;
}

void InitializeSimpleText()
{
    if (SimpleTextUsers++ > 0)
        return;
    EmptyTextLines = std::make_unique<vcl::TStringList>();
    EmptyTextLines->Add(QStringLiteral("未入力項目"));
    MeasureBitmap = std::make_unique<TSafetyBitmap>();
    MeasureBitmap->SetPixelFormat(vcl::TPixelFormat::pf24bit);
    // One pixel is enough, because the bitmap is never painted for its picture: its canvas serves
    // for measuring and for recording paths.
    MeasureBitmap->SetSize(1, 1);
    MeasureBitmap->Canvas()->Font()->SetPixelsPerInch(MeasureDPI);
}

void FinalizeSimpleText()
{
    // A surplus call does nothing. Once the last user is gone, no engine may measure or draw until
    // InitializeSimpleText runs again.
    if (SimpleTextUsers == 0 || --SimpleTextUsers > 0)
        return;
    MeasureBitmap.reset();
    EmptyTextLines.reset();
}
