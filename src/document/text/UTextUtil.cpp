/*
 * Measures a line of text character by character, aligns the pen positions within a length and
 * draws each character separately, straight, turned or along an arc. The work passes through
 * TCharLayout: measuring fills the widths, alignment turns them into positions and an ink extent,
 * and drawing pairs the characters of Text with Positions by index, so the arrays must stay
 * parallel. Widths and height come from the font the canvas holds at that moment, so it must be
 * set before LayoutLine. DrawLineOnArc turns that font itself; the other drawing routines leave it
 * as it is.
 */
#include "document/text/UTextUtil.h"

#include "foundation/USupportUtil.h"

#include "platform/core/Cp932.h"

#include <cmath>
#include <numbers>

namespace {

bool IsTab(QStringView ch)
{
    return ch.size() == 1 && ch[0] == u'\t';
}

char32_t CodeOf(QStringView ch)
{
    if (ch.size() == 2 && ch[0].isHighSurrogate() && ch[1].isLowSurrogate())
        return QChar::surrogateToUcs4(ch[0], ch[1]);
    return ch.isEmpty() ? 0 : ch[0].unicode();
}

// The share of Slack that falls after character I of N (N > 1).
int64_t SlackAfter(int64_t slack, int i, int n)
{
    // The difference of two running totals, so the rounding never accumulates and the gaps add up
    // to exactly Slack: 10 over 4 characters gives 3, 3 and 4.
    return slack * (i + 1) / (n - 1) - slack * i / (n - 1);
}

} // namespace

void AlignPositionsABC(UTextUtil::TIntArray& positions, const TABCArray& abcs, int length, int align, int spacing,
                       vcl::TRect& extent)
{
    // The pen runs in 64 bits, so that long lines and large lengths do not overflow.
    const int n = static_cast<int>(abcs.size());
    positions.resize(abcs.size());
    if (align == 3)
        spacing = 0;
    // P is the pen, C the leftmost and E the rightmost ink so far. Minimum and maximum are needed
    // because a negative A or C lets a character reach past its neighbours.
    int64_t p = 0, c = 0, e = 0;
    for (int i = 0; i < n; ++i) {
        const vcl::TABC& abc = abcs[static_cast<size_t>(i)];
        positions[static_cast<size_t>(i)] = static_cast<int32_t>(p);
        p += abc.abcA;
        c = i == 0 ? p : std::min(c, p);
        p += abc.abcB;
        // Taken before C and the spacing are added, so the spacing after the last character never
        // counts as ink.
        e = i == 0 ? p : std::max(e, p);
        p += abc.abcC + spacing;
    }
    if (align == 3) {
        extent.Left = 0;
        extent.Right = length;
        const int64_t slack = length - (e - c);
        // Starting at -C puts the leftmost ink of the unspread line at 0. A single character stays
        // there, yet the extent still reports the full length.
        p = -c;
        for (int i = 0; i < n; ++i) {
            const vcl::TABC& abc = abcs[static_cast<size_t>(i)];
            positions[static_cast<size_t>(i)] = static_cast<int32_t>(p);
            // B is unsigned; without the widening a negative A would be converted to unsigned and
            // wrap.
            p += abc.abcA + static_cast<int64_t>(abc.abcB) + abc.abcC;
            if (n > 1)
                p += SlackAfter(slack, i, n);
        }
        return;
    }
    int64_t shift;
    if (align == 0)
        shift = -c;
    else if (align == 2)
        shift = length - e;
    else
        shift = (length - e - c) / 2;
    extent.Left = static_cast<int32_t>(c + shift);
    extent.Right = static_cast<int32_t>(e + shift);
    for (int32_t& position : positions)
        position = static_cast<int32_t>(position + shift);
}

void AlignPositions(UTextUtil::TIntArray& positions, const UTextUtil::TIntArray& widths, int length, int align, int spacing,
                    vcl::TRect& extent)
{
    TABCArray abcs(widths.size());
    // A and C stay zero, so the ink of each character fills its whole advance.
    for (size_t i = 0; i < widths.size(); ++i)
        abcs[i].abcB = static_cast<uint32_t>(widths[i]);
    AlignPositionsABC(positions, abcs, length, align, spacing, extent);
}

int CharByteLen(uint8_t firstByte)
{
    return vcl::IsCp932LeadByte(firstByte) ? 2 : 1;
}

std::vector<QStringView> SplitChars(QStringView text)
{
    // The views point into the caller's string, which must outlive them and stay unchanged.
    std::vector<QStringView> chars;
    for (qsizetype i = 0; i < text.size();) {
        const int units = CharUnitLen(text, i);
        chars.push_back(text.mid(i, units));
        i += units;
    }
    return chars;
}

void GetCharABC(vcl::TCanvas& canvas, QStringView ch, vcl::TABC& abc)
{
    abc = vcl::TABC{};
    if (IsTab(ch)) {
        abc.abcB = static_cast<uint32_t>(canvas.TextWidth(QStringLiteral("0")));
        return;
    }
    const char32_t code = CodeOf(ch);
    if (vcl::GetCharABCWidths(canvas.Handle(), code, code, &abc))
        return;
    // Clears whatever the failed call may have left, then takes the whole text width as ink
    // without side bearings.
    abc = vcl::TABC{};
    abc.abcB = static_cast<uint32_t>(canvas.TextWidth(ch.toString()));
}

void MeasureChars(TABCArray& abcs, vcl::TCanvas& canvas, const QString& text)
{
    const std::vector<QStringView> chars = SplitChars(text);
    abcs.resize(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        GetCharABC(canvas, chars[i], abcs[i]);
        // The column is the character's index in the line, and an earlier tab counts as one: a tab
        // at index 3 gets 5 widths of "0", one at index 8 gets 8.
        if (IsTab(chars[i]))
            abcs[i].abcB *= static_cast<uint32_t>(8 - i % 8);
    }
}

void RealignLine(TCharLayout& l, int length, int align, int spacing)
{
    // Only Left and Right of the extent are used; Text, Height and the widths stay, so a line can
    // be aligned again without a canvas.
    vcl::TRect extent;
    AlignPositionsABC(l.Positions, l.ABCs, length, align, spacing, extent);
    l.Start = extent.Left;
    l.End = extent.Right;
}

void LayoutLine(vcl::TCanvas& canvas, TCharLayout& l, const QString& text, int length, int align, int spacing)
{
    MeasureChars(l.ABCs, canvas, text);
    RealignLine(l, length, align, spacing);
    l.Text = text;
    vcl::TTextMetric tm;
    vcl::GetTextMetrics(canvas.Handle(), &tm);
    l.Height = tm.tmHeight;
}

TCharLayout CharsWithin(const TCharLayout& l, double from, double to)
{
    const std::vector<QStringView> chars = SplitChars(l.Text);
    const size_t n = std::min({chars.size(), l.Positions.size(), l.ABCs.size()});
    TCharLayout within;
    within.Height = l.Height;
    for (size_t j = 0; j < n; ++j) {
        const vcl::TABC& abc = l.ABCs[j];
        const int left = l.Positions[j] + abc.abcA;
        const int right = left + static_cast<int>(abc.abcB);
        // A character that is only partly inside is dropped whole.
        if (left < from || right > to)
            continue;
        // An empty Text marks the first character kept, so Text may grow only after Start and End
        // are set. If none is kept, both stay 0.
        within.Start = within.Text.isEmpty() ? left : std::min(within.Start, left);
        within.End = within.Text.isEmpty() ? right : std::max(within.End, right);
        within.Text += chars[j];
        within.Positions.push_back(l.Positions[j]);
        within.ABCs.push_back(abc);
    }
    return within;
}

vcl::TRect LineRectHorizontal(const vcl::TRect& rect, const TCharLayout& l)
{
    return vcl::TRect{rect.Left + l.Start, rect.Top, rect.Left + l.End, rect.Top + l.Height};
}

vcl::TRect LineRectVertical(const vcl::TRect& rect, const TCharLayout& l)
{
    return vcl::TRect{rect.Right - l.Height, rect.Top + l.Start, rect.Right, rect.Top + l.End};
}

namespace {

// Calls Draw(character, its position) for every character of L but tabs; a layout
// with fewer positions than characters draws those it has.
template <typename Draw>
void ForEachDrawnChar(const TCharLayout& l, Draw draw)
{
    const std::vector<QStringView> chars = SplitChars(l.Text);
    const size_t n = std::min(chars.size(), l.Positions.size());
    for (size_t i = 0; i < n; ++i)
        if (!IsTab(chars[i]))
            draw(chars[i].toString(), l.Positions[i]);
}

} // namespace

void DrawLineHorizontal(vcl::TCanvas& canvas, const vcl::TRect& lineRect, const TCharLayout& l)
{
    // Positions already contain the alignment, so LineRect.Left stands for the edge they were
    // counted from.
    ForEachDrawnChar(l, [&](const QString& ch, int position) {
        canvas.TextOut(lineRect.Left + position, lineRect.Top, ch);
    });
}

void DrawLineVertical(vcl::TCanvas& canvas, const vcl::TRect& lineRect, const TCharLayout& l)
{
    ForEachDrawnChar(l, [&](const QString& ch, int position) {
        canvas.TextOut(lineRect.Right, lineRect.Top + position, ch);
    });
}

void DrawLineRotated(vcl::TCanvas& canvas, const TCharLayout& l, double x, double y, double angle)
{
    const double theta = angle * std::numbers::pi / 180.0;
    const double co = std::cos(theta), si = std::sin(theta);
    // The offset from the line's centre to the top of the cell, negative because y grows downward.
    // Each top left corner (M, HH) is turned about (X, Y): at 90 degrees and height 20 the middle
    // of the top edge lies 10 to the right of X.
    const double hh = -l.Height / 2.0;
    const double middle = l.Start + (l.End - l.Start) / 2.0;
    ForEachDrawnChar(l, [&](const QString& ch, int position) {
        const double m = position - middle;
        // Floor rounds the same way on both sides of zero, where a plain cast would round negative
        // coordinates upward.
        canvas.TextOut(static_cast<int>(std::floor(x + m * co - hh * si)),
                       static_cast<int>(std::floor(y + m * si + hh * co)), ch);
    });
}

void DrawLineOnArc(vcl::TCanvas& canvas, const vcl::TRect& box, const TCharLayout& l, double startAngle,
                   double sweep, bool vertical, bool clockwise)
{
    const std::vector<QStringView> chars = SplitChars(l.Text);
    const size_t n = std::min({chars.size(), l.Positions.size(), l.ABCs.size()});
    const int w = l.End - l.Start;
    if (w == 0 || l.Height == 0 || n == 0)
        return;
    const double cx = (box.Left + box.Right) / 2.0, cy = (box.Top + box.Bottom) / 2.0;
    const double r = std::min(box.Right - box.Left, box.Bottom - box.Top) / 2.0;
    const double mid = r - l.Height / 2.0;
    // A box smaller than the cell height would turn the characters backwards: the
    // inner circle is at least one unit.
    const double inner = std::max(1.0, r - l.Height);
    // The angle left over once the ink is laid on the inner circle, shared among the gaps: ink 100
    // on radius 100 takes 1 radian, so a sweep of 1.5 with 6 characters adds 0.1 per gap. A line
    // too long for the sweep gets a negative step and is pushed together.
    const double step = n > 1 ? (sweep - w / inner) / static_cast<double>(n - 1) : 0.0;
    for (size_t j = 0; j < n; ++j) {
        if (IsTab(chars[j]))
            continue;
        const vcl::TABC& abc = l.ABCs[j];
        // The middle of the character's ink, so that it is the ink and not the cell that is
        // centred on its angle.
        const double k = abc.abcA + l.Positions[j] + abc.abcB / 2.0;
        const double theta = clockwise ? startAngle + static_cast<double>(j) * step + k / inner
                                       : startAngle - static_cast<double>(j) * step - k / inner;
        // The direction of the tangent: text is upright at the top of the circle (-90 degrees)
        // when clockwise and at the bottom (90) otherwise.
        const double g = theta * 180.0 / std::numbers::pi + (clockwise ? 90.0 : -90.0);
        if (vertical)
            SetVerticalFont(*canvas.Font(), RoundOff(g * 10) + 2700);
        else
            SetFontEscapement(*canvas.Font(), RoundOff(g * 10));
        TCharLayout single;
        // Measured after the font is turned. Start alignment without spacing makes a one-character
        // line whose ink centre DrawLineRotated places on the arc.
        LayoutLine(canvas, single, chars[j].toString(), 0, 0, 0);
        DrawLineRotated(canvas, single, cx + mid * std::cos(theta), cy + mid * std::sin(theta), g);
    }
}
