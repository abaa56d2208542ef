// A double-buffered repaint goes through the buffer in bands of rows, and gives the
// pixels of one paint of the whole update.

#include "document/draw/TestDrawObjects.h"

#include "platform/graphics/Bitmap.h"

#include <QPainter>
#include <QScopeGuard>

#include <climits>

#include <gtest/gtest.h>

namespace {

// Text, a dashed line, an ellipse, a hatched rectangle and a stretched picture, each
// reaching across many rows of the site.
class TSceneObject : public TDrawObject {
    VCL_CLASS(TSceneObject, TDrawObject)

    explicit TSceneObject(vcl::TComponent* owner) : TDrawObject(owner)
    {
        // A tiny picture with a different colour in every cell. Stretched to 230 x 246 pixels,
        // each source row spans about 49 rows and so crosses band edges, where a wrong source
        // offset would show.
        FPicture.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        FPicture.SetSize(7, 5);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x)
                FPicture.Canvas()->SetPixels(x, y, static_cast<vcl::TColor>(vcl::RGB(36 * x, 50 * y, 255 - 30 * x)));
    }

    bool HitTest(const vcl::TPoint&) override { return false; }
    // Matches the logical size the test gives the site, so the object reaches over all of it.
    void GetEncloseBounds(vcl::TRect& rect) override { rect = vcl::TRect{0, 0, 2400, 300}; }
    void CreatePivots() override {}
    void CreateGhost(int) override {}

protected:
    // Sets brush and pen style and colour before the shapes that use them, so repeated calls do
    // not depend on what the last one left behind.
    void Paint() override
    {
        vcl::TCanvas& canvas = *GetDrawCanvas();
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsDiagCross);
        canvas.Brush()->SetColor(vcl::clGreen);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psSolid);
        canvas.Pen()->SetColor(vcl::clNavy);
        canvas.Rectangle(20, 30, 300, 280);
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsSolid);
        canvas.Brush()->SetColor(vcl::clYellow);
        canvas.Ellipse(250, 10, 700, 290);
        canvas.StretchDraw(vcl::TRect{680, 17, 910, 263}, &FPicture);
        canvas.Pen()->SetStyle(vcl::TPenStyle::psDash);
        canvas.Pen()->SetColor(vcl::clRed);
        // The line starts and passes outside the object's area and is dashed. A dash pattern that
        // started afresh in a band would differ from the unbanded one.
        canvas.Polyline({{-40, 310}, {2350, -20}, {2390, 299}, {5, 150}});
        canvas.Brush()->SetStyle(vcl::TBrushStyle::bsClear);
        canvas.Font()->SetSize(60);
        // Each text lies 37 rows lower than the last, so the band edges cut the letters at
        // different heights.
        for (int i = 0; i < 7; ++i)
            canvas.TextOut(i * 330, i * 37, QStringLiteral("Ag%1").arg(i));
    }

private:
    vcl::TBitmap FPicture;
};

VCL_DEFINE_CLASS(TSceneObject, "TSceneObject")

using DrawSiteBandTest = DrawSiteFixture;

// Region of the site rendered at its place through a painter scaled by Scale.
QImage Rendered(TDrawSite& site, const QRegion& region, qreal scale)
{
    QImage image(site.size() * scale, QImage::Format_ARGB32_Premultiplied);
    // Pixels outside the region stay transparent, so paint that strays beyond it in one of the
    // renderings would show in the comparison.
    image.fill(qRgba(0, 0, 0, 0));
    QPainter painter(&image);
    painter.scale(scale, scale);
    // QWidget::render puts the region's top left corner at the given offset. Passing that same
    // corner keeps the region at its own place in the image.
    site.render(&painter, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    return image;
}

} // namespace

TEST_F(DrawSiteBandTest, BandedRepaintEqualsTheUnbandedOne)
{
    Site->SetLogSize(2400, 300);
    Site->SetColor(vcl::clWhite);
    Site->SetDoubleBuffered(true);
    Site->AddObject(new TSceneObject(Site));
    const int bandBytes = vcl::TCustomControl::BufferBandBytes();
    // The band size is static and shared by all controls, so it is put back however the test ends.
    const auto restore = qScopeGuard([bandBytes] { vcl::TCustomControl::SetBufferBandBytes(bandBytes); });
    const QRegion whole(Site->rect());
    // The union is no rectangle: it leaves out the top right and bottom left corners, so the bands
    // have to respect the region and not just its bounds.
    const QRegion parts = QRegion(0, 0, 1700, 260).united(QRegion(900, 100, 1500, 200));
    for (const QRegion& region : {whole, parts}) {
        for (qreal scale : {1.0, 2.0}) {
            // With no practical limit the whole update fits into one band, which gives the
            // reference image.
            vcl::TCustomControl::SetBufferBandBytes(INT_MAX);
            const QImage unbanded = Rendered(*Site, region, scale);
            // Bands of 23 rows: every object crosses several band edges.
            vcl::TCustomControl::SetBufferBandBytes(23 * 4 * Site->width());
            const QImage banded = Rendered(*Site, region, scale);
            EXPECT_EQ(banded, unbanded) << region.rectCount() << " rectangles x" << scale;
            // Two equally blank images would also compare equal. These points, one on the bare
            // site and one inside the ellipse, prove that something was painted; both lie in
            // either region.
            EXPECT_EQ(banded.pixel(QPoint(1500, 250) * scale), qRgb(255, 255, 255));
            EXPECT_EQ(banded.pixel(QPoint(300, 150) * scale), qRgb(255, 255, 0));
        }
    }
}
