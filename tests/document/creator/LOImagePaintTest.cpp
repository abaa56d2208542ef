/*
 * Draws picture objects and alpha masks onto a white test page and checks single pixels against
 * colours worked out by hand. The tests follow one path: build a picture from a per-pixel
 * function, give it to the object, set rectangle, angle, ratio or frame, draw on a TScaledPage and
 * sample it with At(). Sample points are given in page units, so the same coordinates serve at
 * scale 1 and scale 2. The last test compares whole images instead, before and after a stream
 * round trip.
 */
#include "document/creator/TestImageObjects.h"


#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using LOImagePaintTest = ImageObjectFixture;

constexpr QRgb White = 0xFFFFFF;
constexpr QRgb Red = 0xFF0000;
constexpr QRgb Blue = 0x0000FF;

// Compares channel by channel and ignores alpha, since scaling and turning blend neighbouring
// pixels. With the default of 40, 0xFF8080 matches neither Red nor White, as its green is 128 away
// from 0 and 127 away from 255.
bool Near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// Red on the left half, blue on the right.
std::unique_ptr<TPictureEx> RedBlue()
{
    return PictureOf(100, 50, [](int x, int) { return x < 50 ? vcl::clRed : vcl::clBlue; });
}

// A frame: a 20-pixel surround of the clear colour, a 10-pixel black ring, and the
// window colour inside it.
std::unique_ptr<TPictureEx> WindowFrame()
{
    return PictureOf(100, 100, [](int x, int y) {
        // The distance to the nearest side, from 0 at the border to 49 in the middle, which makes
        // the three zones concentric squares. The pattern therefore looks the same after a quarter
        // turn.
        const int edge = std::min(std::min(x, y), std::min(99 - x, 99 - y));
        return edge < 20 ? FrameClearColor : edge < 30 ? vcl::clBlack : FrameWindowColor;
    });
}

struct TSample {
    int x, y;
    QRgb colour;
};

TEST_F(LOImagePaintTest, ThePictureIsStretchedIntoTheRectangleTurnedAboutItsCentre)
{
    // The 200 x 100 rectangle round (200, 150); red turns to the top at 90 degrees.
    const struct {
        // Coloured samples sit a few units inside an edge and white ones a few units outside. At
        // 45 degrees the middle of the red half, 50 units left of the centre, moves to about (-35,
        // -35), hence (165, 115); (110, 70) lies within the enclosing bounds but outside the
        // turned rectangle.
        int angle;
        std::vector<TSample> samples;
    } cases[] = {
        {0, {{104, 104, Red}, {196, 196, Red}, {204, 104, Blue}, {296, 196, Blue}, {96, 150, White}, {304, 150, White},
             {200, 96, White}}},
        {90, {{200, 56, Red}, {160, 146, Red}, {200, 244, Blue}, {240, 154, Blue}, {140, 150, White},
              {260, 150, White}}},
        {45, {{165, 115, Red}, {235, 185, Blue}, {110, 70, White}, {290, 230, White}}},
    };
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    // The picture from RedBlue() is destroyed at the end of this statement, so the later drawing
    // depends on the object not keeping this pointer.
    image->ImageData()->SetPicture(RedBlue().get());
    image->SetLogRect({100, 100, 300, 200});
    for (const auto& c : cases) {
        image->SetAngle(c.angle);
        // The second scale catches offsets and sizes that are not multiplied along with the page:
        // a sample must show the same colour at both.
        for (const int scale : {1, 2}) {
            TScaledPage page(400, 300, scale);
            page.Draw(*image);
            for (const TSample& s : c.samples)
                EXPECT_TRUE(Near(page.At(s.x, s.y), s.colour))
                    << "angle " << c.angle << " scale " << scale << " at " << s.x << "," << s.y << ": " << std::hex
                    << page.At(s.x, s.y);
        }
    }
}

TEST_F(LOImagePaintTest, AFrameShowsThePictureInItsWindowAndClearsItsSurround)
{
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    image->ImageData()->SetPicture(PictureOf(100, 100, [](int, int) { return vcl::clRed; }).get());
    image->SetFramePicture(WindowFrame().get());
    image->SetLogRect({0, 0, 200, 200});
    for (const int angle : {0, 90}) {
        image->SetAngle(angle);
        for (const int scale : {1, 2}) {
            TScaledPage page(200, 200, scale);
            page.Draw(*image);
            // The 100-pixel frame covers 200 units, so page positions halve: 100 gives pixel 50 in
            // the window, 50 gives pixel 25 in the ring (20 to 29), and 10 gives pixel 5 in the
            // surround.
            EXPECT_TRUE(Near(page.At(100, 100), Red)) << angle << " " << scale;
            EXPECT_TRUE(Near(page.At(50, 100), 0)) << angle << " " << scale;   // the ring is drawn
            EXPECT_TRUE(Near(page.At(10, 100), White)) << angle << " " << scale; // the surround is transparent
            EXPECT_TRUE(Near(page.At(100, 190), White)) << angle << " " << scale;
        }
    }
    // A frame that works by key colours alone needs no blending; the next test shows that the
    // alpha frame does.
    EXPECT_FALSE(image->NeedsBlend());
}

TEST_F(LOImagePaintTest, AnAlphaFrameBlendsThePictureThroughItsGreyLevels)
{
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    image->ImageData()->SetPicture(PictureOf(100, 100, [](int, int) { return vcl::clRed; }).get());
    // White on the left keeps the picture, black on the right removes it, grey between.
    image->SetFramePicture(PictureOf(100, 100, [](int x, int) {
                               return x < 40 ? vcl::clWhite : x < 60 ? vcl::TColor(0x808080) : vcl::clBlack;
                           }).get());
    image->SetAlphaFrame(true);
    image->SetLogRect({0, 0, 200, 200});
    ASSERT_TRUE(image->NeedsBlend());
    for (const int scale : {1, 2}) {
        TScaledPage page(200, 200, scale);
        page.Draw(*image);
        EXPECT_TRUE(Near(page.At(30, 100), Red)) << scale;
        // Grey 0x80 keeps about half of the red over white paper: green and blue become 255 * (1 -
        // 128 / 255) = 127, close to 0x80.
        EXPECT_TRUE(Near(page.At(100, 100), 0xFF8080, 50)) << scale << " " << std::hex << page.At(100, 100);
        EXPECT_TRUE(Near(page.At(170, 100), White)) << scale;
    }
    image->SetAlphaFrame(false);
    EXPECT_FALSE(image->NeedsBlend());
}

TEST_F(LOImagePaintTest, TheBlendRatioScalesThePicture)
{
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    image->ImageData()->SetPicture(RedBlue().get());
    image->SetLogRect({100, 100, 300, 200});
    image->SetBlendRatio(50);
    for (const int angle : {0, 30}) {
        image->SetAngle(angle);
        TScaledPage page(400, 300, 1);
        page.Draw(*image);
        // The point lies 50 units left of the centre, within the red half at 0 and at 30 degrees.
        // Half of red over white gives 0xFF8080.
        EXPECT_TRUE(Near(page.At(150, 150), 0xFF8080, 30)) << angle << " " << std::hex << page.At(150, 150);
        // Compared exactly, because the turned rectangle starts near x = 88 and y = 57 and nothing
        // may touch the paper here.
        EXPECT_EQ(page.At(20, 20), White) << angle;
    }
}

// A grey-level mask: white on the left third, mid-grey in the middle, black on the right.
std::unique_ptr<TPictureEx> ThreeLevels()
{
    return PictureOf(90, 90, [](int x, int) {
        return x < 30 ? vcl::clWhite : x < 60 ? vcl::TColor(0x808080) : vcl::clBlack;
    });
}

TEST_F(LOImagePaintTest, AnAlphaMaskLetsItsFillThroughWhereTheMaskIsLight)
{
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(ThreeLevels().get());
    mask->FillColor()->SetColor(vcl::clRed);
    mask->SetLogRect({0, 0, 300, 150});
    const struct {
        int ratio;
        // The mask level and the ratio multiply. Grey at ratio 50 lets through about 0.5 * 0.5 =
        // 0.25 of the red, leaving green and blue at 255 * 0.75 = 191, near 0xC0.
        QRgb light, grey, dark;
    } cases[] = {{100, Red, 0xFF8080, White}, {50, 0xFF8080, 0xFFC0C0, White}};
    for (const auto& c : cases) {
        mask->SetBlendRatio(c.ratio);
        for (const int scale : {1, 2}) {
            TScaledPage page(300, 150, scale);
            page.Draw(*mask);
            EXPECT_TRUE(Near(page.At(50, 75), c.light, 30)) << c.ratio << " " << scale;
            EXPECT_TRUE(Near(page.At(150, 75), c.grey, 30)) << c.ratio << " " << scale << std::hex << page.At(150, 75);
            EXPECT_TRUE(Near(page.At(250, 75), c.dark, 10)) << c.ratio << " " << scale;
        }
    }
}

TEST_F(LOImagePaintTest, AnAlphaMaskTurnsWithItsAngle)
{
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(ThreeLevels().get());
    mask->FillColor()->SetColor(vcl::clBlue);
    mask->SetLogRect({100, 100, 300, 200});
    for (const int angle : {90, 45}) {
        mask->SetAngle(angle);
        for (const int scale : {1, 2}) {
            TScaledPage page(400, 300, scale);
            page.Draw(*mask);
            // The white third turns upwards (up and right at 45 degrees).
            const TSample light = angle == 90 ? TSample{200, 70, Blue} : TSample{160, 110, Blue};
            // At 45 degrees the samples are 40 units off the centre on both axes, about 57 along
            // the turned width. That falls in an outer third, which runs from 33 to 100.
            const TSample dark = angle == 90 ? TSample{200, 230, White} : TSample{240, 190, White};
            EXPECT_TRUE(Near(page.At(light.x, light.y), light.colour)) << angle << " " << scale;
            EXPECT_TRUE(Near(page.At(dark.x, dark.y), dark.colour)) << angle << " " << scale;
        }
    }
}

TEST_F(LOImagePaintTest, AShadeSizeFadesTheMaskOverItsBorder)
{
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(PictureOf(100, 100, [](int, int) { return vcl::clWhite; }).get());
    mask->FillColor()->SetColor(vcl::clRed);
    // 116 is the 100-pixel picture plus 8 on both sides, so with the shade size the picture should
    // keep its own size inside the border.
    mask->SetLogRect({0, 0, 116, 116});
    TScaledPage sharp(116, 116, 1);
    sharp.Draw(*mask);
    mask->SetShadeSize(8);
    TScaledPage soft(116, 116, 1);
    soft.Draw(*mask);
    // Sharp: the whole rectangle is the picture; soft: the picture and an 8-pixel
    // border, fading outwards.
    EXPECT_TRUE(Near(sharp.At(2, 58), Red));
    EXPECT_TRUE(Near(soft.At(58, 58), Red));
    // Green measures the fade of red on white: 0 under full fill, 255 where only paper shows. It
    // has to be high at the rim and lower, but not yet 0, where the picture begins.
    const int edge = qGreen(soft.At(1, 58));
    const int inner = qGreen(soft.At(8, 58));
    EXPECT_GT(edge, 150);
    EXPECT_LT(inner, edge);
    EXPECT_GT(inner, 40);
}

// A photo of smooth colours, soft-masked by a grey gradation with a blur.
TEST_F(LOImagePaintTest, SoftMaskedPicturesRenderTheSameAfterAStreamRoundTrip)
{
    // TColor keeps red in its low byte. Red runs from 0 to 237 across, green from 0 to 236 down,
    // and blue stays at 64.
    const auto photo = PictureOf(80, 60, [](int x, int y) { return vcl::TColor(x * 3 | (y * 4) << 8 | 0x400000); });
    // Multiplying by 0x010101 repeats one byte in the three channels. The largest value, 79 * 3 =
    // 237, does not carry into the next channel.
    const auto gradation = PictureOf(80, 60, [](int x, int) { return vcl::TColor(0x010101 * (x * 3)); });
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    image->ImageData()->SetPicture(photo.get());
    image->SetFramePicture(gradation.get());
    image->SetAlphaFrame(true);
    image->SetAngle(20);
    image->SetLogRect({40, 30, 280, 210});
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(gradation.get());
    mask->FillColor()->SetImageData(image->ImageData());
    mask->FillColor()->SetKind(TColorSpecKind::cskBitmap);
    mask->SetShadeSize(6);
    mask->SetAngle(-30);
    mask->SetBlendRatio(70);
    mask->SetLogRect({40, 30, 280, 210});
    // The casts give both entries one type, which the initializer list needs. Reading back as the
    // base class lets the stream decide which class is created.
    for (TLORectBase* obj : {static_cast<TLORectBase*>(image.get()), static_cast<TLORectBase*>(mask.get())}) {
        TScaledPage before(320, 240, 1);
        before.Draw(*obj);
        const auto read = ReadBack<TLORectBase>(streamtest::Written(*obj));
        ASSERT_NE(read, nullptr);
        TScaledPage after(320, 240, 1);
        after.Draw(*read);
        EXPECT_EQ(before.Image(), after.Image()) << obj->ClassName().toStdString();
        // Two blank pages would also be equal, so the centre must show that something was painted.
        EXPECT_NE(before.At(160, 120), White) << obj->ClassName().toStdString();
    }
    // The mask shows the photo in colour, not a black fill shaded to greys.
    TScaledPage masked(320, 240, 1);
    masked.Draw(*mask);
    const QRgb c = masked.At(160, 120);
    EXPECT_FALSE(qRed(c) == qGreen(c) && qGreen(c) == qBlue(c)) << std::hex << c;
}

} // namespace
