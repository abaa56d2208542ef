/*
 * Checks the text engine from the entered lines to the pixels: conversion, change notices,
 * storage, layout in a rectangle, and drawing in rows, columns and arcs. The layout tests call
 * CalcTextRect and then read Lines(), where Start and End are offsets along the line from the
 * rectangle's side; every new layout overwrites them. The drawing tests paint on a white page
 * whose canvas has the engine's resolution, so that ink bounds compare directly with layout units.
 * The text utilities are initialised before the engine and finalised after it, once for the whole
 * suite.
 */
#include "document/text/USimpleText.h"

#include "document/text/UTextUtil.h"
#include "imaging/USafetyBitmap.h"
#include "imaging/UStroke.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Paths.h"

#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// At 254 units per inch one unit is a tenth of a millimetre, and a font of 12 points is 12 * 254 /
// 72, about 42 units high.
constexpr int MeasureDPI = 254;
const QString FixedFace = QStringLiteral("ＭＳ ゴシック");

// A component that stores an engine, as the text objects do.
class TTextHolder : public vcl::TComponent {
    VCL_CLASS(TTextHolder, vcl::TComponent)
    using vcl::TComponent::TComponent;
    TSimpleText* Engine() const { return FEngine.get(); }
    // Copies the values into the engine the holder already owns. The argument stays with the
    // caller, and a pointer taken from Engine() remains valid.
    void SetEngine(TSimpleText* value) { FEngine->Assign(value); }

private:
    std::unique_ptr<TSimpleText> FEngine = std::make_unique<TSimpleText>();
};

} // namespace

const vcl::TClassInfo& TTextHolder::StaticClassInfo()
{
    static const vcl::TClassInfo info(std::in_place_type<TTextHolder>, QStringLiteral("TTextHolder"), [](auto& p) {
        // Registering the engine as an object property makes the stream store its values under
        // dotted names such as "Engine.Font.Size".
        p.template Object<TSimpleText>(QStringLiteral("Engine"), &TTextHolder::Engine, &TTextHolder::SetEngine);
    });
    return info;
}

namespace {

class SimpleText : public ::testing::Test {
protected:
    // The font classification takes a while: once for every case.
    static void SetUpTestSuite()
    {
        InitializeTextUtil();
        InitializeSimpleText();
    }
    static void TearDownTestSuite()
    {
        FinalizeSimpleText();
        FinalizeTextUtil();
    }

    // The other properties keep their defaults: horizontal, aligned at the start, no spacing,
    // bulge or angle. The caller owns the engine.
    static std::unique_ptr<TSimpleText> MakeText(const QStringList& lines, int size = 12)
    {
        auto text = std::make_unique<TSimpleText>();
        for (const QString& line : lines)
            text->Text()->Add(line);
        text->Font()->SetName(FixedFace);
        text->Font()->SetSize(size);
        return text;
    }

    // A white bitmap whose canvas works in the engine's units, and the ink drawn on it.
    struct TPage {
        TSafetyBitmap Bitmap;
        TPage(int width, int height)
        {
            Bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
            Bitmap.SetSize(width, height);
            // Without this resolution the canvas would turn point sizes into other pixel heights
            // than the engine measures, and ink could not be compared with the layout.
            Bitmap.Canvas()->Font()->SetPixelsPerInch(MeasureDPI);
        }
        // The bounds of every pixel that is not white (Right and Bottom exclusive);
        // all 0 for a blank page. Only pixels in [FromX, ToX) count.
        vcl::TRect Ink(int fromX = 0, int toX = -1) const
        {
            const QImage image = Bitmap.Image();
            if (toX < 0)
                toX = image.width();
            // The bounds start inside out, so the first inked pixel sets all four sides. Right
            // then is at least 1, which is why a Right of 0 can stand for a blank page.
            vcl::TRect ink{image.width(), image.height(), 0, 0};
            for (int y = 0; y < image.height(); ++y)
                for (int x = fromX; x < toX; ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                        ink.Left = std::min(ink.Left, x);
                        ink.Top = std::min(ink.Top, y);
                        ink.Right = std::max(ink.Right, x + 1);
                        ink.Bottom = std::max(ink.Bottom, y + 1);
                    }
            return ink.Right == 0 ? vcl::TRect{} : ink;
        }
        // The deep copy lets the picture outlive the page, which is a local of the function that
        // returns it in the arc test.
        QImage Image() const { return Bitmap.Image().copy(); }
    };

    // The ink of Stroke filled in black on a page.
    static vcl::TRect FilledInk(TStroke& stroke)
    {
        // Ink beyond 600 by 400 is cut off and not counted, so a path has to lie within that area
        // for its bounds to be right.
        TPage page(600, 400);
        vcl::TCanvas& canvas = *page.Bitmap.Canvas();
        canvas.Brush()->SetColor(vcl::clBlack);
        stroke.MakePath(canvas);
        vcl::FillPath(canvas.Handle());
        return page.Ink();
    }

    static void Draw(TSimpleText& text, TPage& page, const vcl::TRect& rect)
    {
        text.SetFontColor(vcl::clBlack);
        text.Draw(*page.Bitmap.Canvas(), rect);
    }
};

// The ink extent of each line aligned at the start: its width.
std::vector<int> InkWidths(TSimpleText& text)
{
    // Asking for the auto-size layout makes even spread text start-aligned, which gives the
    // natural widths. The call replaces the layout held in Lines(), so it has to come before the
    // layout a test wants to examine.
    vcl::TRect r;
    text.CalcTextRect(vcl::TRect{0, 0, 1000, 1000}, true, r);
    std::vector<int> widths;
    for (const TCharLayout& line : text.Lines())
        widths.push_back(line.End - line.Start);
    return widths;
}

TEST_F(SimpleText, DisplayLinesArePlaceholderOrConvertedText)
{
    TSimpleText empty;
    // An engine without lines still displays one, the placeholder, so measuring and drawing have
    // something to work on.
    ASSERT_EQ(empty.GetDisplayLines().Count(), 1);
    EXPECT_EQ(empty.GetDisplayLines().Strings(0), QStringLiteral("未入力項目"));

    auto text = MakeText({QStringLiteral("A-1 ｶﾞ"), QStringLiteral("2005")});
    // With no conversion switched on the entered lines themselves are returned and not a copy,
    // hence the comparison of addresses.
    EXPECT_EQ(&text->GetDisplayLines(), text->Text());

    text->SetHanToZen(true);
    text->SetMinusExc(true);
    text->SetNumToKnj(true);
    // The letter becomes full-width, the digit a kanji numeral, and the half-width kana with its
    // separate voicing mark one character. The hyphen stays half-width because MinusExc exempts
    // it, and the space is left alone.
    EXPECT_EQ(text->GetDisplayLines().Strings(0), QStringLiteral("Ａ-一 ガ"));
    // Digits are replaced one by one, not read as a number: 2005 gives four numerals without any
    // unit.
    EXPECT_EQ(text->GetDisplayLines().Strings(1), QStringLiteral("二〇〇五"));
    text->SetMinusExc(false);
    EXPECT_EQ(text->GetDisplayLines().Strings(0), QStringLiteral("Ａ－一 ガ"));
    text->SetNumToKnj(false);
    EXPECT_EQ(text->GetDisplayLines().Strings(1), QStringLiteral("２００５"));

    // A new text is converted afresh; the entered lines stay as they were.
    text->Text()->Put(1, QStringLiteral("7"));
    EXPECT_EQ(text->GetDisplayLines().Strings(1), QStringLiteral("７"));
    EXPECT_EQ(text->Text()->Strings(1), QStringLiteral("7"));
    text->Text()->Clear();
    EXPECT_EQ(text->GetDisplayLines().Strings(0), QStringLiteral("未入力項目"));
}

TEST_F(SimpleText, SettersNotifyOnceAndOnlyMeasuringChangesDropTheLayouts)
{
    // The last member tells whether a setter has to discard the measured lines. Alignment, angles,
    // bulge and line spacing only place lines that are already measured; the others change the
    // characters, their size or the advance between them.
    struct {
        const char* name;
        std::function<void(TSimpleText&)> set;
        bool remeasures;
    } const cases[] = {
        {"Align", [](TSimpleText& t) { t.SetAlign(2); }, false},
        {"Angle", [](TSimpleText& t) { t.SetAngle(30); }, false},
        {"Bulge", [](TSimpleText& t) { t.SetBulge(40); }, false},
        {"LineSpacing", [](TSimpleText& t) { t.SetLineSpacing(5); }, false},
        {"FeedAngle", [](TSimpleText& t) { t.SetFeedAngle(10); }, false},
        {"CharSpacing", [](TSimpleText& t) { t.SetCharSpacing(3); }, true},
        {"Vertical", [](TSimpleText& t) { t.SetVertical(true); }, true},
        {"HanToZen", [](TSimpleText& t) { t.SetHanToZen(true); }, true},
        {"NumToKnj", [](TSimpleText& t) { t.SetNumToKnj(true); }, true},
        {"MinusExc", [](TSimpleText& t) { t.SetMinusExc(true); }, true},
        {"Text", [](TSimpleText& t) { t.Text()->Add(QStringLiteral("x")); }, true},
        {"Font", [](TSimpleText& t) { t.Font()->SetSize(20); }, true},
    };
    for (const auto& c : cases) {
        auto text = MakeText({QStringLiteral("あ1")});
        int changes = 0;
        text->OnChange = [&](vcl::TObject* sender) {
            EXPECT_EQ(sender, text.get());
            ++changes;
        };
        // Fills Lines(), so that an empty list after the setter can only mean that the setter
        // dropped it.
        text->Measure();
        ASSERT_EQ(text->Lines().size(), 1u);
        c.set(*text);
        EXPECT_EQ(changes, 1) << c.name;
        EXPECT_EQ(text->Lines().empty(), c.remeasures) << c.name;
        text->Measure();
        // Setting the same value again must stay silent. The text case is left out because its
        // setter adds another line each time, which is a real change.
        if (std::string(c.name) != "Text") {
            c.set(*text);
            EXPECT_EQ(changes, 1) << c.name << " set again";
        }
    }

    auto text = MakeText({QStringLiteral("a")});
    int changes = 0;
    text->OnChange = [&](vcl::TObject*) { ++changes; };
    vcl::TStringList same;
    same.Add(QStringLiteral("a"));
    // Lines equal to the present ones count as no change, so no notice is sent.
    text->SetText(&same);
    EXPECT_EQ(changes, 0);
    // Changes between BeginUpdate and EndUpdate are held back and reported once at the end,
    // however many there were.
    text->BeginUpdate();
    text->SetAlign(1);
    text->SetCharSpacing(4);
    text->Text()->Add(QStringLiteral("b"));
    EXPECT_EQ(changes, 0);
    text->EndUpdate();
    EXPECT_EQ(changes, 1);
}

TEST_F(SimpleText, AssignCopiesEveryPropertyWithOneChange)
{
    // The values set here differ from the defaults, so a property that Assign forgets shows up in
    // the copy.
    auto source = MakeText({QStringLiteral("1-2"), QStringLiteral("b")}, 20);
    source->SetAlign(2);
    source->SetVertical(true);
    source->SetCharSpacing(3);
    source->SetLineSpacing(7);
    source->SetBulge(-50);
    source->SetAngle(15);
    source->SetHanToZen(true);
    source->SetNumToKnj(true);
    source->SetMinusExc(true);
    source->SetFeedAngle(20);
    source->Font()->SetStyle({vcl::TFontStyle::fsBold});

    TSimpleText copy;
    int changes = 0;
    copy.OnChange = [&](vcl::TObject*) { ++changes; };
    copy.Assign(source.get());
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(copy.Text()->Equals(*source->Text()));
    EXPECT_EQ(copy.Font()->Name(), FixedFace);
    EXPECT_EQ(copy.Font()->Size(), 20);
    EXPECT_EQ(copy.Font()->Style(), vcl::TFontStyles{vcl::TFontStyle::fsBold});
    EXPECT_EQ(copy.Align(), 2);
    EXPECT_TRUE(copy.Vertical());
    EXPECT_EQ(copy.CharSpacing(), 3);
    EXPECT_EQ(copy.LineSpacing(), 7);
    EXPECT_EQ(copy.Bulge(), -50);
    EXPECT_EQ(copy.Angle(), 15);
    EXPECT_TRUE(copy.HanToZen());
    EXPECT_TRUE(copy.NumToKnj());
    EXPECT_TRUE(copy.MinusExc());
    EXPECT_EQ(copy.FeedAngle(), 20);
    // "1-2" passes through all three conversion flags, which shows that the copied values take
    // effect and are not merely stored.
    EXPECT_EQ(copy.GetDisplayLines().Strings(0), QStringLiteral("一-二"));
}

TEST_F(SimpleText, StoredPropertiesReadBackFromAComponentStream)
{
    TTextHolder written(nullptr);
    TSimpleText& engine = *written.Engine();
    engine.Text()->Add(QStringLiteral("住所"));
    engine.Text()->Add(QStringLiteral("〒100"));
    engine.Font()->SetName(FixedFace);
    engine.Font()->SetSize(18);
    engine.SetAlign(1);
    engine.SetVertical(true);
    engine.SetCharSpacing(2);
    engine.SetLineSpacing(-4);
    engine.SetBulge(120);
    engine.SetAngle(-30);
    engine.SetHanToZen(true);
    engine.SetMinusExc(true);

    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, written);
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), static_cast<qsizetype>(stream.Size()));
    // The font is stored by its point size; the unchanged line-feed angle is not stored.
    EXPECT_TRUE(bytes.contains("Engine.Font.Size"));
    EXPECT_FALSE(bytes.contains("Height"));
    EXPECT_FALSE(bytes.contains("FeedAngle"));

    // The holder read into is new, so a property missing from the stream keeps its default. That
    // is what the checks of NumToKnj and FeedAngle below rely on.
    TTextHolder read(nullptr);
    stream.SetPosition(0);
    vcl::ReadComponent(stream, read);
    const TSimpleText& back = *read.Engine();
    EXPECT_TRUE(back.Text()->Equals(*engine.Text()));
    EXPECT_EQ(back.Font()->Name(), FixedFace);
    EXPECT_EQ(back.Font()->Size(), 18);
    EXPECT_EQ(back.Align(), 1);
    EXPECT_TRUE(back.Vertical());
    EXPECT_EQ(back.CharSpacing(), 2);
    EXPECT_EQ(back.LineSpacing(), -4);
    EXPECT_EQ(back.Bulge(), 120);
    EXPECT_EQ(back.Angle(), -30);
    EXPECT_TRUE(back.HanToZen());
    EXPECT_FALSE(back.NumToKnj());
    EXPECT_TRUE(back.MinusExc());
    EXPECT_EQ(back.FeedAngle(), 0);

    // An angle other than zero is stored. Reading into the holder used before replaces the 0 it
    // had.
    engine.SetFeedAngle(30);
    vcl::TMemoryStream slanted;
    vcl::WriteComponent(slanted, written);
    slanted.SetPosition(0);
    vcl::ReadComponent(slanted, read);
    EXPECT_EQ(read.Engine()->FeedAngle(), 30);
}

TEST_F(SimpleText, HorizontalLinesStackFromTheTopAndAlignInTheWidth)
{
    const vcl::TRect rect{100, 50, 700, 450};
    struct {
        int align;
        bool forAutoSize;
    } const cases[] = {{0, false}, {1, false}, {2, false}, {3, false}, {3, true}};
    for (const auto& c : cases) {
        auto text = MakeText({QStringLiteral("あい"), QStringLiteral("あいうえ")}, 24);
        text->SetLineSpacing(10);
        // Taken first, because the layout under test overwrites Lines(). The alignment is set
        // afterwards for the same reason.
        const std::vector<int> widths = InkWidths(*text);
        text->SetAlign(c.align);
        vcl::TRect r;
        text->CalcTextRect(rect, c.forAutoSize, r);
        const int h = text->GetLineHeight();
        EXPECT_GT(h, 24 * MeasureDPI / 72 - 1);
        EXPECT_EQ(r.Top, rect.Top);
        // The spacing lies between the lines and not after the last: two lines take 2 * (h + 10) -
        // 10, that is 2h + 10.
        EXPECT_EQ(r.Bottom, rect.Top + 2 * (h + 10) - 10);

        // Alignment 3 spreads a line over the full width, which means nothing when the rectangle
        // is to be fitted to the text; it is then laid out like alignment 0.
        const int align = c.forAutoSize && c.align == 3 ? 0 : c.align;
        int left = INT32_MAX, right = INT32_MIN;
        for (size_t i = 0; i < 2; ++i) {
            const TCharLayout& line = text->Lines()[i];
            const int w = align == 3 ? 600 : widths[i];
            // With a width of 600 and a line of 200 the start is 0, 200 or 400 for alignments 0, 1
            // and 2. A spread line is 600 wide and starts at 0.
            const int start = align == 0 ? 0 : align == 1 ? (600 - w) / 2 : 600 - w;
            EXPECT_NEAR(line.Start, start, 1) << "align " << c.align << " line " << i;
            EXPECT_EQ(line.End - line.Start, w) << "align " << c.align << " line " << i;
            left = std::min(left, rect.Left + line.Start);
            right = std::max(right, rect.Left + line.End);
        }
        // The text rectangle spans from the leftmost start to the rightmost end of the two lines,
        // not just over the longest line.
        EXPECT_EQ(r.Left, left);
        EXPECT_EQ(r.Right, right);
    }
}

TEST_F(SimpleText, VerticalBlockEndsAtTheRightEdge)
{
    const vcl::TRect rect{100, 50, 400, 650};
    for (const QStringList& lines : {QStringList{QStringLiteral("あい")},
                                     QStringList{QStringLiteral("あ"), QStringLiteral("あい"), QStringLiteral("あいう")}}) {
        auto text = MakeText(lines, 24);
        text->SetVertical(true);
        text->SetLineSpacing(6);
        text->SetAlign(2);
        vcl::TRect r;
        text->CalcTextRect(rect, false, r);
        const int pitch = text->GetLineHeight() + 6;
        const int n = static_cast<int>(lines.size());
        EXPECT_EQ(r.Right, rect.Right);
        // Columns are counted from the right edge: three of them take 3 * (h + 6) - 6 units, again
        // without spacing after the last.
        EXPECT_EQ(r.Left, rect.Right - (n * pitch - 6));
        // End alignment runs every column down to the bottom edge.
        EXPECT_EQ(r.Bottom, rect.Bottom);
        // For vertical text the offsets run down from the top of the rectangle, so the end of the
        // column equals the rectangle's height.
        EXPECT_EQ(text->Lines().back().End, rect.Bottom - rect.Top);
        EXPECT_LT(r.Top, rect.Bottom);
    }
}

TEST_F(SimpleText, LineFeedAngleSlantsStartAndEndAlignedBlocks)
{
    const vcl::TRect rect{0, 0, 2000, 1000};
    struct {
        int feedAngle;
        int align;
        // At 45 degrees neighbouring lines are shifted by the sine, about 0.707 of the pitch. With
        // a pitch of 100 a start-aligned block is moved by 141, 71 and 0. The sign of the angle
        // decides whether the last or the first line stays at the edge, so no line is pushed out
        // beyond it; end-aligned blocks move inwards the same way, and centred and spread ones do
        // not move.
        double factors[3]; // shift of each line in pitches, to be rounded
    } const cases[] = {
        {45, 0, {std::sqrt(2.0), std::sqrt(0.5), 0}},
        {-45, 0, {0, std::sqrt(0.5), std::sqrt(2.0)}},
        {45, 2, {0, -std::sqrt(0.5), -std::sqrt(2.0)}},
        {45, 1, {0, 0, 0}},
        {45, 3, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        auto text = MakeText({QStringLiteral("あ"), QStringLiteral("あ"), QStringLiteral("あ")});
        text->SetAlign(c.align);
        vcl::TRect r;
        text->CalcTextRect(rect, false, r);
        // The starts without a slant are saved before the second layout overwrites them; the
        // differences then show the shift alone.
        std::vector<int> unslanted;
        for (const TCharLayout& line : text->Lines())
            unslanted.push_back(line.Start);
        text->SetFeedAngle(c.feedAngle);
        text->CalcTextRect(rect, false, r);
        const int pitch = text->GetLineHeight();
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(text->Lines()[i].Start - unslanted[i], std::lround(c.factors[i] * pitch))
                << c.feedAngle << " align " << c.align << " line " << i;
    }
}

TEST_F(SimpleText, EmptyLinesCountInTheExtentOnlyWhenSlanted)
{
    const vcl::TRect rect{10, 20, 2010, 1020};
    auto text = MakeText({QString(), QStringLiteral("あ")});
    // The large spacing makes the slant's shift, about 0.7 * (42 + 200) or 170 units, wider than
    // the single character. Otherwise the second half of the test could not tell the two extents
    // apart.
    text->SetLineSpacing(200);
    vcl::TRect r;
    text->CalcTextRect(rect, false, r);
    const int w = text->Lines()[1].End - text->Lines()[1].Start;
    EXPECT_EQ(r.Left, rect.Left);
    EXPECT_EQ(r.Right, rect.Left + w);

    text->SetFeedAngle(45);
    text->CalcTextRect(rect, false, r);
    const int shift = static_cast<int>(std::lround(std::sqrt(0.5) * (text->GetLineHeight() + 200)));
    // The slant moves the empty first line by the shift and leaves the second at the edge. The
    // right side is therefore set by a line that shows nothing, provided the shift exceeds the
    // width w.
    ASSERT_GT(shift, w);
    EXPECT_EQ(r.Left, rect.Left);
    EXPECT_EQ(r.Right, rect.Left + shift);

    // A text of empty lines takes the rectangle's sides.
    auto blank = MakeText({QString()});
    blank->CalcTextRect(rect, false, r);
    // With no characters there is no extent along the line, so the whole width is taken; across
    // the lines the size is still that of one line.
    EXPECT_EQ(r, (vcl::TRect{rect.Left, rect.Top, rect.Right, rect.Top + blank->GetLineHeight()}));
    blank->SetVertical(true);
    blank->CalcTextRect(rect, false, r);
    EXPECT_EQ(r, (vcl::TRect{rect.Right - blank->GetLineHeight(), rect.Top, rect.Right, rect.Bottom}));
}

TEST_F(SimpleText, DrawnInkFollowsTheAlignment)
{
    const vcl::TRect rect{20, 10, 380, 110};
    // A side is checked only where the alignment fixes it. The tolerance of 3 below allows for the
    // white margin that a glyph has inside its cell.
    struct {
        int align;
        int inkLeft;  // -1: not checked
        int inkRight; // -1: not checked
    } const cases[] = {{0, 20, -1}, {2, -1, 380}, {3, 20, 380}};
    for (const auto& c : cases) {
        auto text = MakeText({QStringLiteral("あいう")});
        text->SetAlign(c.align);
        TPage page(400, 120);
        Draw(*text, page, rect);
        const vcl::TRect ink = page.Ink();
        // A blank page would report bounds of 0 and pass some of the comparisons below, so ink is
        // required first.
        ASSERT_NE(ink.Right, 0) << "align " << c.align;
        EXPECT_GE(ink.Top, rect.Top) << "align " << c.align;
        EXPECT_LE(ink.Bottom, rect.Top + text->GetLineHeight()) << "align " << c.align;
        if (c.inkLeft >= 0) {
            EXPECT_NEAR(ink.Left, c.inkLeft, 3) << "align " << c.align;
        }
        if (c.inkRight >= 0) {
            EXPECT_NEAR(ink.Right, c.inkRight, 3) << "align " << c.align;
        }
    }

    auto centred = MakeText({QStringLiteral("あいう")});
    centred->SetAlign(1);
    TPage page(400, 120);
    Draw(*centred, page, rect);
    const vcl::TRect ink = page.Ink();
    // The rectangle runs from 20 to 380, which puts its middle at 200.
    EXPECT_NEAR((ink.Left + ink.Right) / 2, 200, 3);
}

TEST_F(SimpleText, VerticalColumnsRunRightToLeftAndDown)
{
    auto text = MakeText({QStringLiteral("あい"), QStringLiteral("う")});
    text->SetVertical(true);
    const vcl::TRect rect{10, 10, 190, 290};
    TPage page(200, 300);
    Draw(*text, page, rect);
    const int h = text->GetLineHeight();
    // The first column holds two characters at the right edge, the second one below
    // its top to the left of it.
    const vcl::TRect first = page.Ink(rect.Right - h, rect.Right + 1);
    const vcl::TRect second = page.Ink(rect.Right - 2 * h, rect.Right - h);
    ASSERT_NE(first.Right, 0);
    ASSERT_NE(second.Right, 0);
    EXPECT_LE(page.Ink().Right, rect.Right);
    EXPECT_GE(page.Ink().Left, rect.Right - 2 * h);
    EXPECT_GE(first.Top, rect.Top);
    // Two characters against one: the first column has to be more than one and a half times as
    // tall, which leaves room for glyphs that do not fill their cells.
    EXPECT_GT(first.Bottom - first.Top, 3 * (second.Bottom - second.Top) / 2);
}

TEST_F(SimpleText, UnderlineAndRotationOnTheBitmap)
{
    const vcl::TRect rect{100, 100, 300, 300};
    auto text = MakeText({QStringLiteral("あいう")});
    text->SetAlign(1);
    TPage plain(400, 400);
    Draw(*text, plain, rect);
    const vcl::TRect plainInk = plain.Ink();

    text->Font()->SetStyle({vcl::TFontStyle::fsUnderline});
    TPage underlined(400, 400);
    Draw(*text, underlined, rect);
    const vcl::TRect underlinedInk = underlined.Ink();
    EXPECT_GE(underlinedInk.Bottom, plainInk.Bottom);
    // Looks only at the columns the characters occupy, so the underline has to lie beneath the
    // glyphs and cannot pass by reaching out sideways.
    EXPECT_GT(underlined.Ink(plainInk.Left, plainInk.Right).Bottom - underlinedInk.Top,
              plainInk.Bottom - plainInk.Top - 1);

    // Turned a quarter clockwise about the rectangle's centre: the line stands upright there.
    text->Font()->SetStyle({});
    text->SetAngle(90);
    TPage turned(400, 400);
    Draw(*text, turned, rect);
    const vcl::TRect turnedInk = turned.Ink();
    // A quarter turn exchanges the extents: the former width is now the height and the former
    // height the width. The underline was removed before, as it would have widened the ink.
    EXPECT_NEAR(turnedInk.Bottom - turnedInk.Top, plainInk.Right - plainInk.Left, 4);
    EXPECT_NEAR(turnedInk.Right - turnedInk.Left, plainInk.Bottom - plainInk.Top, 4);
    // The centred line had its middle at 200 across, the centre of the rectangle; after the turn
    // that middle lies at 200 down.
    EXPECT_NEAR((turnedInk.Top + turnedInk.Bottom) / 2, 200, 3);
}

TEST_F(SimpleText, BulgedLineFollowsTheArcBetweenTheChordEnds)
{
    // The chord runs through the middle of the rectangle at height 150, from 40 to 360. A positive
    // bulge lifts the middle of the arc to 70, a negative one lowers it to 230.
    const vcl::TRect rect{40, 100, 360, 200};
    struct {
        int align;
        int bulge;
    } const cases[] = {{3, 80}, {2, 80}, {0, 80}, {3, -80}};
    for (const auto& c : cases) {
        auto text = MakeText({QStringLiteral("あいうえお")});
        text->SetAlign(c.align);
        text->SetBulge(c.bulge);
        TPage page(400, 300);
        Draw(*text, page, rect);
        const vcl::TRect ink = page.Ink();
        const int h = text->GetLineHeight();
        ASSERT_NE(ink.Right, 0) << c.align;
        if (c.align == 3) {
            // The characters sit on the arc: at its middle the arc is Bulge away from the chord.
            const vcl::TRect middle = page.Ink(195, 205);
            EXPECT_NEAR((middle.Top + middle.Bottom) / 2, 150 - c.bulge, h / 2) << c.bulge;
            // The characters at the ends are turned with the arc and may reach half a line height
            // past the chord's end or stop short of it.
            EXPECT_NEAR(ink.Left, rect.Left, h / 2 + 2) << c.bulge;
            EXPECT_NEAR(ink.Right, rect.Right, h / 2 + 2) << c.bulge;
        } else if (c.align == 2) {
            EXPECT_NEAR(ink.Right, rect.Right, h / 2 + 2);
            // Five characters do not fill the arc, so an end-aligned line leaves more than a
            // character's room at the other side.
            EXPECT_GT(ink.Left, rect.Left + h);
        } else {
            EXPECT_NEAR(ink.Left, rect.Left, h / 2 + 2);
            EXPECT_LT(ink.Right, rect.Right - h);
        }
    }
}

TEST_F(SimpleText, ALineLongerThanItsArcKeepsTheNaturalSpacing)
{
    // The chord of 320 with a bulge of 80 carries about eight characters. A longer line
    // runs on along the circle: the characters at its anchor stay where a short line of
    // the same characters puts them, and none is squeezed onto its neighbour.
    const vcl::TRect rect{80, 100, 400, 200};
    // A spread line too long for the arc is laid as a start-aligned one.
    struct {
        // The short line is the part of the long one that sits at its anchor: the first three
        // characters, the last three, or the middle. The centred case repeats one character,
        // because any two neighbours around the middle of twelve then look the same as the short
        // line.
        int align;
        const char16_t* longLine;
        int shortAlign;
        const char16_t* shortLine;
    } const cases[] = {
        {0, u"あいうえおかきくけこさし", 0, u"あいう"},
        {3, u"あいうえおかきくけこさし", 0, u"あいうえおかきくけこさし"},
        {1, u"かかかかかかかかかかかか", 1, u"かか"},
        {2, u"あいうえおかきくけこさ", 2, u"けこさ"},
    };
    for (const auto& c : cases) {
        for (const int bulge : {80, -80}) {
            const auto inkOf = [&](const char16_t* line, int align) {
                auto text = MakeText({QString::fromUtf16(line)});
                text->SetAlign(align);
                text->SetBulge(bulge);
                TPage page(480, 560);
                // The circle over a chord of 320 with a bulge of 80 has radius (160 * 160 + 80 *
                // 80) / 160 = 200. Bulging down, its top would lie at -170; moving the rectangle
                // down by 200 brings it to 30 and keeps the whole circle on the page.
                Draw(*text, page, bulge > 0 ? rect : vcl::TRect{rect.Left, rect.Top + 200, rect.Right, rect.Bottom + 200});
                return page.Image();
            };
            const QImage shortInk = inkOf(c.shortLine, c.shortAlign);
            const QImage longInk = inkOf(c.longLine, c.align);
            int inked = 0, missing = 0;
            for (int y = 0; y < shortInk.height(); ++y)
                for (int x = 0; x < shortInk.width(); ++x)
                    if ((shortInk.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) {
                        ++inked;
                        // Counts pixels that the short line inks and the long one leaves white.
                        // The opposite case is expected, as the long line has further characters.
                        missing += (longInk.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF;
                    }
            // Without enough ink in the short line, the check for missing pixels would pass on an
            // empty page.
            ASSERT_GT(inked, 50) << c.align << " " << bulge;
            EXPECT_EQ(missing, 0) << "align " << c.align << " bulge " << bulge;
        }
    }
}

TEST_F(SimpleText, CharactersBeyondAFullTurnAreLeftOut)
{
    // About 27 characters go once round the circle of this arc; more would lie on the
    // first. One turn is drawn at the line's anchor: more characters away from it change
    // nothing (centred, the line's ends repeat so that its middle stays).
    const vcl::TRect rect{80, 100, 400, 200};
    // Thirty consecutive kana, from あ to た, are more than one turn holds. They all differ, so a
    // line that slips by one character gives another picture.
    QString line;
    for (int i = 0; i < 30; ++i)
        line += QChar(u'あ' + i);
    // The additions lie away from the anchor: behind a start-aligned line, in front of an
    // end-aligned one. The centred line gets one character on each side, which leaves its middle
    // between the same two characters.
    struct {
        int align;
        const char16_t* before;
        const char16_t* after;
    } const cases[] = {{0, u"", u"ゆよらりるれろ"}, {2, u"ゆよらりるれろ", u""}, {1, u"あ", u"た"}};
    for (const auto& c : cases) {
        const auto drawn = [&](const QString& text) {
            auto engine = MakeText({text});
            engine->SetAlign(c.align);
            engine->SetBulge(80);
            auto page = std::make_unique<TPage>(480, 560);
            Draw(*engine, *page, rect);
            return page;
        };
        const auto once = drawn(line);
        const auto longer = drawn(QString::fromUtf16(c.before) + line + QString::fromUtf16(c.after));
        EXPECT_TRUE(longer->Image() == once->Image()) << c.align;
        // The turn is complete: it reaches round below the chord.
        EXPECT_GT(once->Ink().Bottom, 400) << c.align;
    }
}

TEST_F(SimpleText, FaultyInputsDrawNothingOutside)
{
    // A zero font size: the smallest text, not one of the device's choosing.
    {
        auto text = MakeText({QStringLiteral("あいう")}, 0);
        EXPECT_LE(text->GetLineHeight(), 2);
        const vcl::TRect rect{50, 50, 150, 80};
        TPage page(200, 200);
        Draw(*text, page, rect);
        const vcl::TRect ink = page.Ink();
        // Text this small may leave no ink at all. That is accepted, and the bounds are checked
        // only when something was drawn.
        if (ink.Right != 0) {
            EXPECT_GE(ink.Left, rect.Left);
            EXPECT_LE(ink.Bottom, rect.Bottom);
        }
    }
    // A bulge on a rectangle without width has no arc to follow.
    {
        auto text = MakeText({QStringLiteral("あいう")});
        text->SetBulge(50);
        TPage page(200, 200);
        // Left and right are both 100, so the chord has no length and no circle can be put through
        // its ends.
        Draw(*text, page, vcl::TRect{100, 50, 100, 150});
        EXPECT_EQ(page.Ink(), vcl::TRect{});
    }
    // Lines that would reach the circle's centre are left out; the others are drawn as before.
    {
        const vcl::TRect rect{100, 100, 300, 200};
        QStringList lines;
        // Eight lines of about 42 units need some 336, far more than the radius of 100. The third
        // would already reach from 84 to 126 and so past the centre.
        for (int i = 0; i < 8; ++i)
            lines << QStringLiteral("あいう");
        auto crowded = MakeText(lines);
        crowded->SetBulge(100);
        crowded->SetAlign(1);
        TPage all(400, 400);
        Draw(*crowded, all, rect);
        // The half circle over a chord of 200 has radius 100: two lines of about 42 fit.
        auto fitting = MakeText({QStringLiteral("あいう"), QStringLiteral("あいう")});
        fitting->SetBulge(100);
        fitting->SetAlign(1);
        TPage two(400, 400);
        Draw(*fitting, two, rect);
        // The pictures must be identical, so lines that are left out must not move those that
        // remain.
        EXPECT_EQ(all.Image(), two.Image());
    }
}

TEST_F(SimpleText, PathHoldsTheGlyphsAndBarsWhereDrawingPutsThem)
{
    const vcl::TRect rect{100, 100, 500, 300};
    auto text = MakeText({QStringLiteral("あいう")});
    text->Font()->SetStyle({vcl::TFontStyle::fsUnderline});
    TPage page(600, 400);
    Draw(*text, page, rect);
    const vcl::TRect ink = page.Ink();

    // The last argument of BuildPath decides whether the underline becomes part of the path; the
    // glyph outlines are the same either way.
    TStroke withBars;
    text->BuildPath(withBars, rect, true);
    TStroke glyphs;
    text->BuildPath(glyphs, rect, false);
    ASSERT_GT(glyphs.GetCount(), 0);
    // The underline of this single line adds one bar, which accounts for the four extra points.
    EXPECT_EQ(withBars.GetCount(), glyphs.GetCount() + 4);
    const vcl::TRect filled = FilledInk(withBars);
    // Filling the path must cover the area that drawing inked. One unit of tolerance allows for
    // the different rounding of text output and filled outlines.
    EXPECT_NEAR(filled.Left, ink.Left, 1);
    EXPECT_NEAR(filled.Right, ink.Right, 1);
    EXPECT_NEAR(filled.Top, ink.Top, 1);
    EXPECT_NEAR(filled.Bottom, ink.Bottom, 1);
    EXPECT_LT(FilledInk(glyphs).Bottom, filled.Bottom);

    // Turned paths turn with the text, about the rectangle's centre.
    text->SetAngle(90);
    TStroke turned;
    text->BuildPath(turned, rect, false);
    const vcl::TRect plain = FilledInk(glyphs);
    const vcl::TRect upright = FilledInk(turned);
    EXPECT_NEAR(upright.Bottom - upright.Top, plain.Right - plain.Left, 4);
    EXPECT_NEAR(upright.Right - upright.Left, plain.Bottom - plain.Top, 4);
    const int plainX = (plain.Left + plain.Right) / 2, plainY = (plain.Top + plain.Bottom) / 2;
    // A quarter turn clockwise about the centre (300, 200) takes a point (x, y) to (300 - (y -
    // 200), 200 + (x - 300)). A text centred at about (163, 121) thus ends up at about (379, 63).
    EXPECT_NEAR((upright.Left + upright.Right) / 2, 300 - (plainY - 200), 3);
    EXPECT_NEAR((upright.Top + upright.Bottom) / 2, 200 + (plainX - 300), 3);
}

} // namespace
