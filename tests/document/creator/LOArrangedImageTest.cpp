// The arranged image object: its stored settings, the composed picture of every style
// and the fixed styles read from the style catalogue.

#include "document/creator/TestDecoStrings.h"
#include "document/creator/TestLabelDocuments.h"

#include "document/arranged/UAOFixedStyles.h"
#include "document/arranged/UArrangeRing.h"
#include "document/arranged/ULOArrangedImage.h"

#include "foundation/UPhasedProgress.h"

#include "imaging/UPalettes.h"

#include "platform/core/Cp932.h"

#include "platform/graphics/Canvas.h"
#include "platform/text/MathUtil.h"

#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <set>
#include <vector>

namespace {

// BaseWidth and BaseHeight that give a 360 x 360 pixel composition.
constexpr int Base360 = 508;
// The smaller base side at 180 dpi, with 254 base units to the inch: 508 * 180 / 254 = 360.
constexpr int Side = 360;

// Red rises and blue falls by 4 with each picture, so a pixel's colour tells which picture it came
// from. The fixed green of 0x30 keeps all of them apart from the white ground. Blue stays in range
// up to picture 56, and the tests here use at most 50 pictures.
vcl::TColor ColorOf(int picture)
{
    return vcl::RGB(static_cast<uint8_t>(20 + picture * 4), 0x30, static_cast<uint8_t>(0xE0 - picture * 4));
}

// Pictures 0..Count-1 of Width x Height, each of its own colour.
class TPictureSet {
public:
    TPictureSet(int count, int width, int height)
    {
        for (int i = 0; i < count; ++i)
            Add(width, height);
    }
    void Add(int width, int height)
    {
        // Taken before the picture is stored, so the first one gets colour 0 and the colour number
        // matches the position in List.
        const vcl::TColor color = ColorOf(static_cast<int>(FOwned.size()));
        FOwned.push_back(PictureOf(width, height, [color](int, int) { return color; }));
        List.push_back(FOwned.back().get());
    }
    // Plain pointers into FOwned, so the list must not be used after the set is gone. They stay
    // valid while pictures are added, because only the owning pointers move.
    TArrangePictures List;

private:
    std::vector<std::unique_ptr<TPictureEx>> FOwned;
};

vcl::TBitmap& ComposedImage(const TLOArrangedImage& object)
{
    return *dynamic_cast<vcl::TBitmap*>(object.ImageData()->Picture()->Graphic());
}

// The mask is kept as the object's frame picture: white where a picture lies, black where the
// ground shows.
vcl::TBitmap& ComposedMask(const TLOArrangedImage& object)
{
    return *dynamic_cast<vcl::TBitmap*>(object.FramePicture()->Graphic());
}

// Which of the first Count picture colours the bitmap shows.
std::vector<bool> ColoursShown(const vcl::TBitmap& bitmap, int count)
{
    // Colours are compared exactly, so a picture counts as shown only if at least one of its
    // pixels came through unblended.
    std::set<vcl::TColor> shown;
    const QImage image = bitmap.Image();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            shown.insert(vcl::TColor(vcl::RGB(qRed(image.pixel(x, y)), qGreen(image.pixel(x, y)), qBlue(image.pixel(x, y)))));
    std::vector<bool> result;
    for (int i = 0; i < count; ++i)
        result.push_back(shown.count(ColorOf(i)) > 0);
    return result;
}

// Records the phases and steps of a composition.
class TRecordingProgress : public TPhasedProgressBase {
public:
    TRecordingProgress() { SetRange(0, MaxPosition, 0); }
    // Counts the calls and ignores the position, so Steps tells how often progress was reported,
    // not how far it got.
    void SetPosition(int32_t) override { ++Steps; }
    void SetRange(int32_t, int32_t, int32_t) override {}
    void BeginPhase(int32_t first, int32_t last) override
    {
        // Both ends belong to the phase, so a phase from 0 to 8 is recorded as 9.
        Phases.push_back(last - first + 1);
        // The call is passed on because the tests also read Depth, which must be back at 0 once a
        // composition ends.
        TPhasedProgressBase::BeginPhase(first, last);
    }
    int Steps = 0;
    std::vector<int> Phases;
};

class LOArrangedImageTest : public LabelDataFixture {
protected:
    void SetUp() override
    {
        LabelDataFixture::SetUp();
        RegisterLayoutObjectClasses();
    }
    std::unique_ptr<TLOArrangedImage> Object(TArrangeStyle style)
    {
        auto object = std::make_unique<TLOArrangedImage>(nullptr);
        object->SetBaseWidth(Base360);
        // Higher than wide, so the width decides the size of the composition, and a mix-up of the
        // two values in a stream or copy would show.
        object->SetBaseHeight(Base360 + 100);
        object->SetArrangeStyle(style);
        return object;
    }
};

TEST_F(LOArrangedImageTest, EveryStoredSettingAndTheComposedPictureComeBackFromAStream)
{
    auto object = Object(TArrangeStyle::asRectTile);
    object->SetTransform(true);
    object->SetReverse(true);
    object->SetRotate(true);
    object->SetTileRepeat(true);
    object->SetLogRect({10, 20, 310, 320});
    TPictureSet pictures(2, 20, 20);
    object->BuildImage(pictures.List);
    // The copy is never given the picture list, so matching pixels below can only come from the
    // stream.
    const auto copy = ReadBack<TLOArrangedImage>(ObjectBytes(*object));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->BaseWidth(), Base360);
    EXPECT_EQ(copy->BaseHeight(), Base360 + 100);
    EXPECT_EQ(copy->ArrangeStyle(), TArrangeStyle::asRectTile);
    EXPECT_TRUE(copy->Transform());
    EXPECT_TRUE(copy->Reverse());
    EXPECT_TRUE(copy->Rotate());
    EXPECT_TRUE(copy->TileRepeat());
    EXPECT_TRUE(copy->AlphaFrame());
    EXPECT_EQ(PixelBytes(ComposedImage(*copy)), PixelBytes(ComposedImage(*object)));
    EXPECT_EQ(PixelBytes(ComposedMask(*copy)), PixelBytes(ComposedMask(*object)));

    // The settings at their starting values are written too, and a copy takes them.
    const auto fresh = std::make_unique<TLOArrangedImage>(nullptr);
    // An object nobody has changed is written here, so each name must be in the bytes even where
    // the value is the starting one.
    const QByteArray bytes = ObjectBytes(*fresh);
    for (const char* name : {"BaseWidth", "BaseHeight", "ArrangeStyle", "Transform", "Reverse", "Rotate", "TileRepeat"})
        EXPECT_TRUE(bytes.contains(name)) << name;
    fresh->Assign(object.get());
    EXPECT_EQ(fresh->BaseHeight(), Base360 + 100);
    EXPECT_EQ(fresh->ArrangeStyle(), TArrangeStyle::asRectTile);
    EXPECT_TRUE(fresh->Reverse() && fresh->Rotate() && fresh->Transform() && fresh->TileRepeat());
}

TEST_F(LOArrangedImageTest, AnArrangementWithoutABaseSizeStoresEmptyPicturesThatReadBack)
{
    // The base size is left unset on purpose. The composition then has no pixels, and the stream
    // has to carry such an empty picture and still be readable.
    auto object = std::make_unique<TLOArrangedImage>(nullptr);
    object->SetArrangeStyle(TArrangeStyle::asRectTile);
    object->SetLogRect({10, 20, 310, 320});
    TPictureSet pictures(2, 20, 20);
    object->BuildImage(pictures.List);
    const auto copy = ReadBack<TLOArrangedImage>(ObjectBytes(*object));
    ASSERT_TRUE(copy);
    EXPECT_EQ(ComposedImage(*copy).Width(), 0);
}

TEST_F(LOArrangedImageTest, TheImageIsASquareOfTheSmallerBaseSideAt180Dpi)
{
    TLOArrangedImage object(nullptr);
    object.SetBaseWidth(1200);
    object.SetBaseHeight(1180);
    int width = 0;
    int height = 0;
    object.GetImageSize(width, height);
    // The smaller side, 1180, decides: 1180 * 180 / 254 = 836.2, so 836. The other side would have
    // given 850.
    EXPECT_EQ(width, 836);
    EXPECT_EQ(height, 836);
    TSafetyBitmap image;
    TSafetyBitmap mask;
    object.InitImages(image, mask);
    EXPECT_EQ(image.PixelFormat(), vcl::TPixelFormat::pf24bit);
    EXPECT_EQ(mask.PixelFormat(), vcl::TPixelFormat::pf8bit);
    EXPECT_EQ(mask.Width(), 836);
    // The starting state of a composition: white ground and a mask that is black because nothing
    // covers it yet.
    EXPECT_EQ(PixelOf(image, 400, 400), vcl::clWhite);
    EXPECT_EQ(PixelOf(mask, 400, 400), vcl::clBlack);
}

TEST_F(LOArrangedImageTest, NoStyleComposesNothingAndARingOutsideThreeToThirtySixPicturesShowsNothing)
{
    auto none = Object(TArrangeStyle::asNone);
    TPictureSet pictures(6, 20, 20);
    none->BuildImage(pictures.List);
    EXPECT_TRUE(IsPictureEmpty(none->ImageData()->Picture()));
    EXPECT_FALSE(none->AlphaFrame());

    // The counts just below and just above the accepted range of 3 to 36.
    for (const int count : {2, 37}) {
        TPictureSet ring(count, 20, 20);
        auto object = Object(TArrangeStyle::asCirDoughnut);
        object->BuildImage(ring.List);
        // The composition is still made in full size; a refused ring gives a blank picture, not a
        // missing one. The assertion also keeps the pixel reads below inside the bitmap.
        ASSERT_EQ(ComposedImage(*object).Width(), Side) << count;
        const std::vector<bool> shown = ColoursShown(ComposedImage(*object), count);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), true), 0) << count;
        // This point, (180, 90), lies halfway from the centre to the top edge, where a ring would
        // be expected to cover the ground.
        EXPECT_EQ(PixelOf(ComposedMask(*object), Side / 2, Side / 4), vcl::clBlack) << count;
        EXPECT_TRUE(object->AlphaFrame());
    }
}

TEST_F(LOArrangedImageTest, SixTouchingCirclesHoldTheirPicturesAtAThirdOfTheSideFromTheCentre)
{
    auto object = Object(TArrangeStyle::asCirCircum);
    TPictureSet pictures(6, 30, 30);
    object->BuildImage(pictures.List);
    const vcl::TBitmap& image = ComposedImage(*object);
    const vcl::TBitmap& mask = ComposedMask(*object);
    for (int i = 0; i < 6; ++i) {
        // The angle runs clockwise from the top. Picture 0 sits at (180, 60), and picture 1, at 60
        // degrees, at (284, 120). Centres 120 from the middle and 60 degrees apart are 120 from
        // each other, which is twice the radius of 60, so the circles touch.
        const double a = i * 60 * std::numbers::pi / 180;
        const int x = static_cast<int>(std::lround(Side / 2 + std::sin(a) * Side / 3));
        const int y = static_cast<int>(std::lround(Side / 2 - std::cos(a) * Side / 3));
        EXPECT_EQ(PixelOf(image, x, y), ColorOf(i)) << i;
        EXPECT_EQ(PixelOf(mask, x, y), vcl::clWhite) << i;
        // The cell is the square inscribed in the circle of radius S / 6: 84 pixels.
        EXPECT_EQ(PixelOf(image, x + 38, y), ColorOf(i)) << i;
        // Half the cell is 42, so 38 is inside and 46 outside. The black mask here also shows that
        // the cells are upright: one turned by 60 degrees would still cover this point.
        EXPECT_EQ(PixelOf(mask, x + 46, y), vcl::clBlack) << i;
    }
    EXPECT_EQ(PixelOf(mask, Side / 2, Side / 2), vcl::clBlack);
    EXPECT_EQ(PixelOf(image, Side / 2, Side / 2), vcl::clWhite);
}

TEST_F(LOArrangedImageTest, EveryRingStylePlacesEveryPicture)
{
    struct TCase {
        TArrangeStyle Style;
        bool Transform;
        bool Reverse;
        int Count;
    };
    // Counts from 3 to 36, the two ends of the accepted range, with pictures that are not square.
    // Every ring style occurs twice, with differing settings.
    const TCase cases[] = {
        {TArrangeStyle::asCirCircum, false, true, 3},    {TArrangeStyle::asCirCircum, false, false, 36},
        {TArrangeStyle::asCirContinue, false, false, 5}, {TArrangeStyle::asCirContinue, false, true, 12},
        {TArrangeStyle::asCirDoughnut, true, false, 6},  {TArrangeStyle::asCirDoughnut, false, true, 8},
        {TArrangeStyle::asCirCircle, true, false, 6},    {TArrangeStyle::asCirCircle, true, true, 4},
    };
    for (const TCase& c : cases) {
        auto object = Object(c.Style);
        object->SetTransform(c.Transform);
        object->SetReverse(c.Reverse);
        object->SetRotate(true);
        TPictureSet pictures(c.Count, 40, 30);
        object->BuildImage(pictures.List);
        const std::vector<bool> shown = ColoursShown(ComposedImage(*object), c.Count);
        for (int i = 0; i < c.Count; ++i)
            EXPECT_TRUE(shown[i]) << static_cast<int>(c.Style) << " of " << c.Count << ": picture " << i;
        // Whatever the style, the pictures must leave the middle of the ring open.
        EXPECT_EQ(PixelOf(ComposedMask(*object), Side / 2, Side / 2), vcl::clBlack) << static_cast<int>(c.Style);
    }
}

TEST_F(LOArrangedImageTest, RowsPlaceEveryPictureAndTheImageIsCutToTheUsedPart)
{
    struct TCell {
        // Where the picture is expected, in pixels of the finished image; just the centre of the
        // cell is sampled.
        vcl::TRect Rect;
        int Picture;
    };
    struct TCase {
        int Width, Height;
        std::vector<vcl::TPoint> Sizes;
        bool TileRepeat;
        // The size left after the cut, not the size the image starts with. In the third case 200 +
        // 100 = 300, and another 150 would pass the width of 350, so the picture goes to the next
        // row and the image is cut to 300.
        vcl::TPoint Used;
        std::vector<TCell> Cells;
        // A point inside the image that no picture covers. The default of -1 means that the case
        // has none.
        vcl::TPoint Uncovered{-1, -1};
    };
    const TCase cases[] = {
        // Four landscape pictures in one row of full height.
        {1000, 100, {{200, 100}, {200, 100}, {200, 100}, {200, 100}}, false, {800, 100},
         {{{0, 0, 200, 100}, 0}, {{200, 0, 400, 100}, 1}, {{400, 0, 600, 100}, 2}, {{600, 0, 800, 100}, 3}}},
        // Four landscape pictures on a square need rows of a quarter of its height.
        {Side, Side, {{200, 100}, {200, 100}, {200, 100}, {200, 100}}, false, {Side, 180},
         {{{0, 0, 180, 90}, 0}, {{180, 0, 360, 90}, 1}, {{0, 90, 180, 180}, 2}, {{180, 90, 360, 180}, 3}}},
        // Without repeating, the second row stays short.
        {350, 200, {{200, 100}, {100, 100}, {150, 100}}, false, {300, 200},
         {{{0, 0, 200, 100}, 0}, {{200, 0, 300, 100}, 1}, {{0, 100, 150, 200}, 2}},
         {250, 150}},
        // Repeating fills the first row with the last picture, cut by the edge, and the
        // second with the pictures in list order.
        {350, 200, {{200, 100}, {100, 100}, {150, 100}}, true, {350, 200},
         {{{0, 0, 200, 100}, 0}, {{200, 0, 300, 100}, 1}, {{300, 0, 350, 100}, 2}, {{0, 100, 150, 200}, 2},
          {{150, 100, 350, 200}, 0}}},
    };
    for (const TCase& c : cases) {
        // Starts empty, because the pictures of a case differ in size and are added one at a time.
        TPictureSet pictures(0, 0, 0);
        for (const vcl::TPoint& size : c.Sizes)
            pictures.Add(size.X, size.Y);
        TSafetyBitmap image;
        image.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        PaintPixels(image, c.Width, c.Height, [](int, int) { return vcl::clWhite; });
        TSafetyBitmap mask;
        mask.SetPixelFormat(vcl::TPixelFormat::pf8bit);
        // An 8-bit bitmap holds palette indices, so the grey palette has to be in place before
        // black and white can be painted and read back as such.
        mask.SetPalette(GetGrayPalette());
        mask.SetSize(c.Width, c.Height);
        mask.Canvas()->Brush()->SetColor(vcl::clBlack);
        mask.Canvas()->FillRect({0, 0, c.Width, c.Height});
        TRecordingProgress progress;
        // Called directly, not through BuildImage, whose images are square, so that wide images
        // and both repeat settings can be tried on prepared bitmaps.
        TLOArrangedImage::ArrangeTile(image, &mask, pictures.List, &progress, c.TileRepeat);
        // Must hold before the cells are sampled, since their centres are given for the cut image.
        ASSERT_EQ(image.Width(), c.Used.X) << c.Width << " " << c.TileRepeat;
        ASSERT_EQ(image.Height(), c.Used.Y) << c.Width << " " << c.TileRepeat;
        ASSERT_EQ(mask.Width(), c.Used.X);
        for (const TCell& cell : c.Cells) {
            const vcl::TPoint centre{(cell.Rect.Left + cell.Rect.Right) / 2, (cell.Rect.Top + cell.Rect.Bottom) / 2};
            EXPECT_EQ(PixelOf(image, centre.X, centre.Y), ColorOf(cell.Picture)) << centre.X << "," << centre.Y;
            EXPECT_EQ(PixelOf(mask, centre.X, centre.Y), vcl::clWhite) << centre.X << "," << centre.Y;
        }
        if (c.Uncovered.X >= 0) {
            EXPECT_EQ(PixelOf(image, c.Uncovered.X, c.Uncovered.Y), vcl::clWhite);
            EXPECT_EQ(PixelOf(mask, c.Uncovered.X, c.Uncovered.Y), vcl::clBlack);
        }
        EXPECT_EQ(progress.Depth(), 0);
        // At least one report for each cell expected; the exact number is left open.
        EXPECT_GE(progress.Steps, static_cast<int>(c.Cells.size()));
    }
}

// The grid side of Count scattered pictures.
int ScatterGridSide(int count)
{
    int k = 1;
    // The smallest k with at least count cells and with 2 to the power k not below count. For 5
    // pictures k is 3. Nine would fit a 3 x 3 grid, but 2 * 2 * 2 = 8 is below 9, so k becomes 4.
    // That is the only count the second condition decides.
    while (k * k < count || (1 << k) < count)
        ++k;
    return k;
}

// Every cell's centre of the K x K grid over Image shows a picture, white on the mask; together
// they show each of the Count pictures.
void ExpectEveryCellHoldsAPicture(const vcl::TBitmap& image, const vcl::TBitmap& mask, int count, int k)
{
    const int width = image.Width(), height = image.Height();
    std::set<vcl::TColor> centres;
    for (int row = 0; row < k; ++row)
        for (int column = 0; column < k; ++column) {
            // The cell's left edge plus half a cell width, both rounded by MulDiv. With width 360
            // and k = 7, column 3 starts at 154 and a cell is 51 wide, so x = 154 + 25 = 179.
            const int x = vcl::MulDiv(width, column, k) + vcl::MulDiv(width, 1, k) / 2;
            const int y = vcl::MulDiv(height, row, k) + vcl::MulDiv(height, 1, k) / 2;
            ASSERT_LT(y, height) << count;
            centres.insert(PixelOf(image, x, y));
            EXPECT_EQ(PixelOf(mask, x, y), vcl::clWhite) << count << ": " << x << "," << y;
        }
    // There can be more cells than pictures, so a picture may fill several. The set drops the
    // repeats, and each colour must be in it once.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(centres.count(ColorOf(i)), 1u) << count << ": picture " << i;
}

TEST_F(LOArrangedImageTest, ScatteredPicturesFillEveryCellOfAGridLargeEnoughForAllOfThem)
{
    // The placement is random, so the test goes through every count from 1 to 50 and checks what
    // must hold for any outcome, not fixed positions.
    for (int count = 1; count <= 50; ++count) {
        auto object = Object(TArrangeStyle::asRectRandom);
        TRecordingProgress progress;
        object->SetProgress(&progress);
        TPictureSet pictures(count, 16, 16);
        object->BuildImage(pictures.List);
        const int k = ScatterGridSide(count);
        // One single phase with a step for each cell, not for each picture: 9 pictures on a 4 x 4
        // grid give 16.
        ASSERT_EQ(progress.Phases, std::vector<int>{k * k}) << count;
        EXPECT_EQ(progress.Depth(), 0);
        ExpectEveryCellHoldsAPicture(ComposedImage(*object), ComposedMask(*object), count, k);
    }
}

// A background of a face twice as wide as high: the rows are spaced by the image's height,
// so that the lower cells and their pictures lie on it too.
TEST_F(LOArrangedImageTest, ScatteredPicturesFillEveryCellOfAnImageWiderThanHigh)
{
    for (int count : {2, 3, 4, 7, 10}) {
        const auto image = Filled(2 * Side, Side, vcl::clWhite);
        const auto mask = MakeBitmap(vcl::TPixelFormat::pf8bit, 2 * Side, Side); // black on the grey palette
        mask->SetPalette(GetGrayPalette());
        TPictureSet pictures(count, 32, 16);
        // Composed directly on a 720 x 360 image, because an object would make its own square one.
        TLOArrangedImage::ArrangeRandom(*image, mask.get(), pictures.List, nullptr);
        ExpectEveryCellHoldsAPicture(*image, *mask, count, ScatterGridSide(count));
    }
}

// A style document in the scratch folder: a 60 x 40 mm face with image objects at
// Boxes (the first with a picture), a rectangle among them, saved as Name.
class FixedStylesTest : public DecoStringFixture {
protected:
    void SetUp() override
    {
        DecoStringFixture::SetUp();
        RegisterPaperClasses();
        RegisterLabelDataClasses();
    }
    void WriteStyle(const QString& name, const std::vector<std::pair<vcl::TRect, int>>& boxes)
    {
        TLabelData document(nullptr);
        document.SetPaperInfo(MatrixPaper(1, 1).get());
        TDOList list;
        std::vector<std::unique_ptr<TDrawObject>> objects;
        // An object that is not an image. It must not turn up among the places of the style.
        auto* other = new TLOAlphaMask(nullptr);
        other->SetLogRect({0, 0, 100, 100});
        objects.emplace_back(other);
        list.Add(other);
        // Runs from the last box to the first, so box 0 ends up last in the list, and the test
        // expects it as place 0. The decrement inside the condition stops the unsigned index
        // before it wraps and skips the loop when there are no boxes.
        for (size_t i = boxes.size(); i-- > 0;) {
            auto* image = new TLOImage(nullptr);
            image->SetLogRect(boxes[i].first);
            image->SetAngle(boxes[i].second);
            // Only box 0 gets a picture, 4 pixels wide, which the test recognises as the sample
            // picture of the style.
            if (i == 0)
                image->ImageData()->SetPicture(PictureOf(4, 4, [](int, int) { return vcl::clRed; }).get());
            // The list gets a plain pointer, while objects keeps the instance alive until the
            // document has been saved.
            objects.emplace_back(image);
            list.Add(image);
        }
        document.WriteFace(0, list);
        document.SaveToFile(StyleFile(name));
    }
    QString StyleFile(const QString& name) const
    {
        return AddBackslash(vcl::FromNativePath(Scratch.path())) + QStringLiteral("Data\\Arranged\\") + name;
    }
    void WriteCatalogue(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(Scratch.filePath(QStringLiteral("Data/Arranged"))));
        QFile file(Scratch.filePath(QStringLiteral("Data/Arranged/Arranged.dat")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(FixedStylesTest, UsableSectionsGiveStylesWithThePlacesOfTheirImageObjects)
{
    // Five sections, two of them usable. The others have no File entry, name a file that does not
    // exist, or name one that is no label document; they are passed over without a prompt. A
    // readable document without image objects still gives a style, with no places.
    WriteCatalogue(vcl::ToCp932(QStringLiteral("[四角]\r\nFile=Square.lbd\r\n\r\n[名前だけ]\r\nKey=1\r\n\r\n"
                                                "[ない]\r\nFile=Missing.lbd\r\n\r\n[壊れた]\r\nFile=Damaged.lbd\r\n\r\n"
                                                "[空]\r\nFile=Empty.lbd\r\n")));
    QDir().mkpath(Scratch.filePath(QStringLiteral("Data/Arranged")));
    WriteStyle(QStringLiteral("Square.lbd"), {{{60, 40, 300, 200}, 0}, {{300, 200, 600, 400}, 30}});
    WriteStyle(QStringLiteral("Empty.lbd"), {});
    QFile damaged(Scratch.filePath(QStringLiteral("Data/Arranged/Damaged.lbd")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a label document");
    damaged.close();

    TAOFixedStyles styles;
    EXPECT_TRUE(Prompts.empty());
    ASSERT_EQ(styles.GetCount(), 2);
    const TFixedPosition& square = *styles.GetStyle(0);
    EXPECT_EQ(square.Name(), QStringLiteral("四角"));
    ASSERT_EQ(square.GetCount(), 2);
    TFixedPositionRec position;
    square.GetPosition(0, position);
    // Places are in thousandths of the face, whatever its proportions: 60 of 600 and 40 of 400
    // both give 100, and 300 of 600 and 200 of 400 both give 500. The angle is kept as it is.
    EXPECT_EQ(position, (TFixedPositionRec{100, 100, 500, 500, 0}));
    square.GetPosition(1, position);
    EXPECT_EQ(position, (TFixedPositionRec{500, 500, 1000, 1000, 30}));
    EXPECT_EQ(square.GetSamplePicture()->Width(), 4);
    EXPECT_EQ(styles.GetStyle(1)->Name(), QStringLiteral("空"));
    EXPECT_EQ(styles.GetStyle(1)->GetCount(), 0);
    EXPECT_TRUE(IsPictureEmpty(styles.GetStyle(1)->GetSamplePicture()));

    // Picture i goes to place i, fitted and centred; a place turned like a scattered picture.
    TLOArrangedImage object(nullptr);
    object.SetBaseWidth(Base360);
    object.SetBaseHeight(Base360);
    object.SetArrangeStyle(TArrangeStyle::asFixed);
    // One picture more than the style has places, so the third must be left out.
    TPictureSet pictures(3, 20, 10);
    object.BuildFixedImage(pictures.List, square);
    const vcl::TBitmap& image = ComposedImage(object);
    // Place 0 is (36, 36) - (180, 180): the picture fills 144 x 72 in its middle.
    EXPECT_EQ(PixelOf(image, 40, 108), ColorOf(0));
    // Inside place 0 but above its picture, which covers rows 72 to 144, so the ground and the
    // black mask must show.
    EXPECT_EQ(PixelOf(image, 108, 60), vcl::clWhite);
    EXPECT_EQ(PixelOf(ComposedMask(object), 108, 60), vcl::clBlack);
    // Place 1 spans 180 to 360 on both axes. Its centre stays covered although the place is turned
    // by 30 degrees.
    EXPECT_EQ(PixelOf(image, 270, 270), ColorOf(1));
    EXPECT_EQ(PixelOf(ComposedMask(object), 270, 270), vcl::clWhite);
    EXPECT_EQ(ColoursShown(image, 3)[2], false);
}

TEST_F(FixedStylesTest, AMissingCatalogueAsksOnceAndLeavesNoStyleAndAnEmptyDrawableObject)
{
    TAOFixedStyles styles;
    // The catalogue is looked up while the object is constructed, so the prompt has already come
    // by now.
    EXPECT_EQ(Prompts, std::vector<QString>{QStringLiteral("必要なファイル")});
    EXPECT_EQ(styles.GetCount(), 0);

    auto object = std::make_unique<TLOArrangedImage>(nullptr);
    object->SetBaseWidth(Base360);
    object->SetBaseHeight(Base360);
    object->SetArrangeStyle(TArrangeStyle::asFixed);
    TPictureSet pictures(3, 20, 20);
    // A style without places: the composition is still made, but none of the three pictures goes
    // onto it.
    object->BuildFixedImage(pictures.List, TFixedPosition());
    object->AdjustSizeToPicture();
    TScaledPage page(400, 400, 1);
    page.Draw(*object);
    EXPECT_EQ(ColoursShown(ComposedImage(*object), 3), (std::vector<bool>{false, false, false}));
    // Drawing such an object must work and leave the page white.
    EXPECT_EQ(page.At(100, 100), 0xFFFFFFu);
    EXPECT_EQ(page.At(200, 200), 0xFFFFFFu);
}

} // namespace
