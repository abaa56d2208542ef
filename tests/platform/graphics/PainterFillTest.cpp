/*
 * Fills the same region twice over identical patterned images, once through a painter without a
 * clip and once through a painter whose clip rectangle cuts nothing off, and requires equal
 * pixels. A table of cases varies the image format, translation, region, clips, paint kind and
 * raster operation, and Filled turns one case into a finished image. The two runs differ in that
 * clip rectangle alone, so a mismatch comes from how the target writes the pixels.
 */
#include "platform/graphics/Palette.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/RenderTarget.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

struct TFillCase {
    const char* Name;
    QImage::Format Format;
    QPoint Shift;          // the painter's whole-pixel translation
    QRegion Region;
    QRegion Clip;
    QRegion SystemClip;    // device pixels; empty: none
    TFillPaint::TKind Kind = TFillPaint::TKind::Solid;
    int Rop2 = R2_COPYPEN;
};

// The boxes cover rows 3 to 8 and 12 to 15, so the three rows between them must keep the pattern.
QRegion TwoBoxes()
{
    return QRegion(2, 3, 10, 6).united(QRegion(8, 12, 20, 4));
}

// Fills Case's region through a painter target on a patterned image. With the painter
// clipped to the whole image, the target never writes into the image itself, so the
// result is Qt's own fill of the region.
QImage Filled(const TFillCase& c, bool general)
{
    QImage image(40, 30, c.Format);
    // The factors keep each channel within a byte: at most 39 * 6 = 234, 29 * 8 = 232 and 63 * 4 =
    // 252. The XOR case needs varied ground, as its result depends on the pixel already there.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 6, y * 8, (x ^ y) * 4));
    QPainter painter(&image);
    if (!c.SystemClip.isEmpty())
        painter.paintEngine()->setSystemClip(c.SystemClip);
    painter.translate(c.Shift);
    // The rectangle is set after the translation and moves with it: shifted by (30, 25) it spans
    // -70 to 229 across and still covers the image.
    if (general)
        painter.setClipRect(QRect(-100, -100, 300, 300));
    const std::unique_ptr<TRenderTarget> target = CreatePainterTarget(painter, QSize(40, 30));
    TFillPaint paint;
    paint.Kind = c.Kind;
    paint.Color = RGB(0x20, 0x90, 0xE0);
    paint.Hatch = 3;
    paint.Rop2 = c.Rop2;
    target->FillRegion(c.Region, paint, c.Clip);
    painter.end();
    return image;
}

TEST(PainterFill, SolidFillsIntoTheImageEqualQtsFillPixelForPixel)
{
    const QRegion all(0, 0, 40, 30);
    // The square shifted partly off lands on x 30 to 49 and y 25 to 44, which leaves 10 x 5 of its
    // pixels on the image.
    const TFillCase cases[] = {
        {"one rectangle", QImage::Format_RGB32, {}, QRegion(3, 4, 17, 9), all, {}},
        {"two rectangles", QImage::Format_RGB32, {}, TwoBoxes(), all, {}},
        {"clip cuts through", QImage::Format_RGB32, {}, TwoBoxes(), QRegion(5, 0, 10, 30), {}},
        {"clip of two parts", QImage::Format_RGB32, {}, QRegion(0, 0, 40, 30),
         QRegion(1, 1, 5, 5).united(QRegion(20, 10, 8, 15)), {}},
        {"shifted", QImage::Format_RGB32, {7, -2}, TwoBoxes(), all, {}},
        {"shifted partly off the image", QImage::Format_RGB32, {30, 25}, QRegion(0, 0, 20, 20), all, {}},
        {"shifted wholly off the image", QImage::Format_RGB32, {-50, 0}, QRegion(0, 0, 20, 20), all, {}},
        {"outside the clip", QImage::Format_RGB32, {}, QRegion(3, 4, 5, 5), QRegion(20, 20, 5, 5), {}},
        {"system clip", QImage::Format_RGB32, {2, 1}, QRegion(0, 0, 30, 20), all, QRegion(10, 5, 12, 30)},
        {"ARGB32", QImage::Format_ARGB32, {1, 1}, TwoBoxes(), all, {}},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied, {}, TwoBoxes(), all, {}},
        {"16-bit image", QImage::Format_RGB16, {}, TwoBoxes(), all, {}},
        {"hatch", QImage::Format_RGB32, {}, TwoBoxes(), all, {}, TFillPaint::TKind::Hatch},
        {"XOR", QImage::Format_RGB32, {}, TwoBoxes(), all, {}, TFillPaint::TKind::Solid, R2_XORPEN},
    };
    for (const TFillCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage direct = Filled(c, false);
        const QImage general = Filled(c, true);
        ASSERT_EQ(direct.format(), general.format());
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x)
                ASSERT_EQ(direct.pixel(x, y), general.pixel(x, y)) << "at " << x << ", " << y;
    }
    // The comparison must see a fill: the first case's rectangle takes the colour.
    EXPECT_EQ(Filled(cases[0], false).pixel(3, 4), qRgb(0x20, 0x90, 0xE0));
}

} // namespace
