/*
 * Checks, completes and draws EAN-8 and EAN-13 symbols. Draw paints the background, then walks
 * across the symbol module by module, each pattern starting where the one before it ended, and
 * adds the digits last. Every position is a module number that ModuleLeft scales to the rectangle,
 * and every shape passes through the rotator, so the drawing code itself works as if the symbol
 * were upright. The canvas's pen, brush and font are shared by all steps, which makes their order
 * matter.
 */
#include "document/text/UJANCode.h"

#include "document/text/UTextUtil.h"

#include "foundation/UGeometry.h"

#include "imaging/UTransformer.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"

#include <array>
#include <string_view>
#include <vector>

namespace {

// The module counts in the header include these zones: 7 + 3 + 6 x 7 + 5 + 6 x 7 + 3 + 7 = 109 for
// EAN-13, and with 4 digits a side 81 for EAN-8.
constexpr int QuietModules = 7;
constexpr int DigitModules = 7;
// Units between the frame and the modules when a frame is drawn (1 mm).
constexpr int FrameMargin = 10;
constexpr int FrameWidth = 3;

constexpr std::string_view SideGuard = "101";
constexpr std::string_view CentreGuard = "01010";

// The left-hand odd-parity (L) codes; the right-hand (R) codes are their complements
// and the even-parity (G) codes the R codes reversed.
constexpr std::array<const char*, 10> LCodes{"0001101", "0011001", "0010011", "0111101", "0100011",
                                             "0110001", "0101111", "0111011", "0110111", "0001011"};
// Which left-hand digits of an EAN-13 take G codes, by its first digit ('G').
constexpr std::array<const char*, 10> FirstDigitParity{"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                       "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

bool IsDigit(QChar c)
{
    // Only ASCII digits count, not full-width ones, because DigitOf subtracts '0' and its result
    // indexes the code tables.
    return c >= u'0' && c <= u'9';
}

bool AllDigits(const QString& code)
{
    // An empty string passes, so callers check the length as well.
    for (QChar c : code)
        if (!IsDigit(c))
            return false;
    return true;
}

int DigitOf(QChar c)
{
    return c.unicode() - u'0';
}

bool IsDrawable(const QString& code)
{
    return (code.size() == 8 || code.size() == 13) && AllDigits(code);
}

std::array<char, DigitModules> DigitCode(QChar digit, char parity)
{
    std::array<char, DigitModules> bits{};
    const char* l = LCodes[static_cast<size_t>(DigitOf(digit))];
    for (int i = 0; i < DigitModules; ++i) {
        // All three codes derive from L. For digit 0, L is 0001101, its complement R is 1110010,
        // and G is R written backwards, 0100111.
        const char r = l[i] == '1' ? '0' : '1';
        switch (parity) {
        case 'L': bits[static_cast<size_t>(i)] = l[i]; break;
        case 'R': bits[static_cast<size_t>(i)] = r; break;
        default: bits[static_cast<size_t>(DigitModules - 1 - i)] = r; break;
        }
    }
    return bits;
}

std::string_view DigitView(const std::array<char, DigitModules>& bits)
{
    // The view does not own the bits, so the array must outlive it; a temporary array lasts until
    // the end of the full expression that uses it.
    return std::string_view(bits.data(), bits.size());
}

} // namespace

VCL_DEFINE_CLASS(TJANCode, "TJANCode")

TJANCode::TJANCode(vcl::TCanvas& canvas, const vcl::TRect& r, int angle, bool showNumber)
    : FCanvas(canvas), FRect(r), FRotator(std::make_unique<TRotator>()), FShowNumber(showNumber)
{
    // Draw may later inset the rectangle, but equally on all sides, so this centre stays right.
    FRotator->Center = RectCenter(r);
    FRotator->SetAngle(angle);
}

TJANCode::~TJANCode() = default;

int TJANCode::ModuleLeft(int module) const
{
    // Each edge is computed from the left side and not added up step by step, so rounding errors
    // do not accumulate and neighbouring modules share an edge. With a width of 300 and 109
    // modules, module 7 starts at 19 and module 10 at 28.
    return FRect.Left + vcl::MulDiv(module, RectWidth(FRect), FModuleCount);
}

void TJANCode::PolygonTurned(const vcl::TRect& corners)
{
    std::vector<vcl::TPoint> points{{corners.Left, corners.Top},
                                    {corners.Right, corners.Top},
                                    {corners.Right, corners.Bottom},
                                    {corners.Left, corners.Bottom}};
    FRotator->Transform(points);
    FCanvas.Polygon(points);
}

void TJANCode::DrawBackground(bool showFrame)
{
    vcl::TBrush& brush = *FCanvas.Brush();
    brush.SetColor(vcl::clWhite);
    brush.SetStyle(vcl::TBrushStyle::bsSolid);
    vcl::TPen& pen = *FCanvas.Pen();
    pen.SetMode(vcl::TPenMode::pmCopy);
    pen.SetStyle(vcl::TPenStyle::psInsideFrame);
    pen.SetColor(showFrame ? vcl::clBlack : vcl::clWhite);
    pen.SetWidth(showFrame ? FrameWidth : 0);
    // The outline covers its corner points, so the right and bottom edges are pulled in by one to
    // stay inside the rectangle.
    PolygonTurned(vcl::TRect{FRect.Left, FRect.Top, FRect.Right - 1, FRect.Bottom - 1});
}

int TJANCode::DrawPattern(int firstModule, std::string_view bits, int bottom)
{
    const int length = static_cast<int>(bits.size());
    for (int i = 0; i < length;) {
        if (bits[static_cast<size_t>(i)] != '1') {
            ++i;
            continue;
        }
        // A run of black modules is painted as one polygon, so no seam can show inside a bar when
        // it is turned. "0111101" gives one bar of four modules and one of a single module.
        int end = i;
        while (end < length && bits[static_cast<size_t>(end)] == '1')
            ++end;
        PolygonTurned(vcl::TRect{ModuleLeft(firstModule + i), FRect.Top, ModuleLeft(firstModule + end), bottom});
        i = end;
    }
    return firstModule + length;
}

void TJANCode::DrawDigit(int firstModule, QChar digit)
{
    const QString text(digit);
    const int a = ModuleLeft(firstModule);
    const int b = ModuleLeft(firstModule + DigitModules);
    const int w = FCanvas.TextWidth(text);
    // A text 12 wide in a 20 wide cell is set in by 4. One that fills or exceeds the cell starts 1
    // unit in.
    int offset = w < b - a ? (b - a - w) / 2 : 0;
    if (offset == 0)
        offset = 1;
    vcl::TPoint p{a + offset, FRect.Bottom - FTextHeight - 1};
    // Only the anchor point is turned here; the digit itself is turned by the font escapement that
    // Draw has set.
    FRotator->TransformPoint(p);
    FCanvas.TextOut(p.X, p.Y, text);
}

void TJANCode::DrawDigits(const QString& code)
{
    // The digits share their row with the lower ends of the guard bars, which a filled text
    // background would wipe out.
    FCanvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
    const bool ean13 = code.size() == 13;
    // The first digit of an EAN-13 has no bars of its own, so it stands in the left quiet zone.
    if (ean13)
        DrawDigit(0, code[0]);
    const int first = ean13 ? 1 : 0;
    const int half = ean13 ? 6 : 4;
    int module = QuietModules + 3;
    for (int i = 0; i < half; ++i, module += DigitModules)
        DrawDigit(module, code[first + i]);
    // Skips the centre guard: in an EAN-13 the left digits span modules 10 to 51 and the right
    // ones start at 57.
    module += 5;
    for (int i = 0; i < half; ++i, module += DigitModules)
        DrawDigit(module, code[first + half + i]);
}

void TJANCode::Draw(const QString& code, bool showFrame)
{
    // Beyond this point the digits index tables, so the check must come first. The check digit is
    // not compared: a wrong one is drawn as given.
    if (!IsDrawable(code))
        return;
    const bool ean13 = code.size() == 13;
    FModuleCount = ean13 ? EAN13ModuleCount : EAN8ModuleCount;
    // Brings the angle into 0 to 359 before converting it to tenths of a degree: -90 becomes 270
    // and then 2700.
    if (FShowNumber)
        SetFontEscapement(*FCanvas.Font(), ((FRotator->Angle() % 360) + 360) % 360 * 10);
    DrawBackground(showFrame);
    FCanvas.Pen()->SetColor(vcl::clBlack);
    FCanvas.Pen()->SetWidth(0);
    // The frame has already been painted at full size; bars and digits are placed from the inset
    // rectangle.
    if (showFrame)
        vcl::InflateRect(FRect, -FrameMargin, -FrameMargin);

    FTextHeight = FShowNumber ? FCanvas.TextHeight(QStringLiteral("0")) : 0;
    // With a bottom of 200 and a text height of 30, digit bars end at 168 and guard bars at 183,
    // halfway down the digit row.
    const int barBottom = FShowNumber ? FRect.Bottom - FTextHeight - 2 : FRect.Bottom;
    const int guardBottom = FShowNumber ? FRect.Bottom - FTextHeight / 2 - 2 : FRect.Bottom;
    // A bar is the filled area of its modules, without an outline: so its edges fall on
    // the module edges at every scale, and bars and spaces keep their widths.
    FCanvas.Brush()->SetColor(vcl::clBlack);
    FCanvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
    FCanvas.Pen()->SetStyle(vcl::TPenStyle::psClear);

    const int first = ean13 ? 1 : 0;
    const int half = ean13 ? 6 : 4;
    // The first digit of an EAN-13 is encoded only by the mix of L and G codes on the left: a 4
    // gives LGLLGG. An EAN-8 uses L codes throughout.
    const char* parity = ean13 ? FirstDigitParity[static_cast<size_t>(DigitOf(code[0]))] : "LLLL";
    int module = DrawPattern(QuietModules, SideGuard, guardBottom);
    for (int i = 0; i < half; ++i)
        module = DrawPattern(module, DigitView(DigitCode(code[first + i], parity[i])), barBottom);
    module = DrawPattern(module, CentreGuard, guardBottom);
    for (int i = 0; i < half; ++i)
        module = DrawPattern(module, DigitView(DigitCode(code[first + half + i], 'R')), barBottom);
    DrawPattern(module, SideGuard, guardBottom);

    if (FShowNumber)
        DrawDigits(code);
}

int JANCheckDigit(const QString& code)
{
    const auto length = code.size();
    const int count = length >= 12 ? 12 : length == 7 || length == 8 ? 7 : 0;
    if (count == 0)
        return -1;
    // Right-aligned in 13 positions; the even positions weigh 3.
    std::array<int, 13> positions{};
    // Right alignment gives the last digit used the weight 3 for both lengths: 12 digits fill
    // positions 1 to 12, and 7 digits fill 6 to 12.
    const int start = static_cast<int>(positions.size()) - count;
    for (int i = 0; i < count; ++i) {
        if (!IsDigit(code[i]))
            return -1;
        positions[static_cast<size_t>(start + i)] = DigitOf(code[i]);
    }
    int sumEven = 0;
    int sumOdd = 0;
    for (size_t i = 0; i < positions.size(); ++i)
        (i % 2 == 0 ? sumEven : sumOdd) += positions[i];
    // Adding 9 and subtracting from 9 yields 0 for a multiple of 10 without a second modulo. For
    // 123456789012 the sum is 26 + 3 x 22 = 92, so the digit is 9 - 101 % 10 = 8.
    return 9 - (sumOdd + 3 * sumEven + 9) % 10;
}

bool IsValidJANCode(const QString& code)
{
    // IsDrawable comes first because it rules out an empty code, which has no last character.
    return IsDrawable(code) && JANCheckDigit(code) == DigitOf(code.back());
}

QString CompleteJANCode(const QString& code)
{
    const auto length = code.size();
    if ((length != 7 && length != 8 && length != 12 && length != 13) || !AllDigits(code))
        return QString();
    // With all characters known to be digits, JANCheckDigit cannot answer -1 here. "1234567"
    // becomes "12345670"; for 8 or 13 digits the last one is replaced.
    return code.left(length <= 8 ? 7 : 12) + QChar(static_cast<char16_t>(u'0' + JANCheckDigit(code)));
}

void DrawJANCode(vcl::TCanvas& canvas, const QString& code, const vcl::TRect& r, bool showFrame, bool showNumber,
                 int angle)
{
    TJANCode jan(canvas, r, angle, showNumber);
    jan.Draw(code, showFrame);
}
