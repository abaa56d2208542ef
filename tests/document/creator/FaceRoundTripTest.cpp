/*
 * Builds a face of sample objects, renders it, streams each object into a second site and expects
 * that site to render pixel for pixel the same. Both sites are filled through Adopt, which
 * supplies what the stream leaves out, and both go through Renders, which gives a screen picture
 * and a print picture. The pictures are also checked for content, since two blank ones would
 * compare equal.
 */
#include "document/creator/TestFaceObjects.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using faceobjects::Back;
using faceobjects::Code;
using faceobjects::Group;
using faceobjects::Photo;

class FaceRoundTripTest : public ImageObjectFixture {
protected:
    void SetUp() override
    {
        ImageObjectFixture::SetUp();
        faceobjects::RegisterClasses();
    }

    // The face tells a background its shape (an oval here); a stream does not hold it.
    static void Adopt(TDrawSite& site, std::unique_ptr<TDrawObject> obj)
    {
        // Done for the built objects and again for those read back; otherwise the second site's
        // background would have no shape and the pictures would differ.
        if (auto* shaped = dynamic_cast<IDOFaceShape*>(obj.get())) {
            TFaceInfo face;
            face.FaceShape = TFaceShape::fsEllipse;
            face.FaceRect = Back;
            shaped->SetFaceInfo(&face);
        }
        site.InsertComponent(obj.get());
        site.AddObject(obj.release());
    }

    // A 60 x 40 mm site at 100 %.
    static std::unique_ptr<TDrawSite> MakeFace()
    {
        auto site = std::make_unique<TDrawSite>(nullptr);
        // 254 units to the inch make one unit a tenth of a millimetre, so 600 x 400 is 60 x 40 mm.
        site->Scaler()->SetUnitDPI(254);
        site->SetLogSize(600, 400);
        return site;
    }

    static void AddObjects(TDrawSite& site)
    {
        faceobjects::Make([&](std::unique_ptr<TDrawObject> obj) { Adopt(site, std::move(obj)); });
    }

    // The site as it repaints on screen, and through its print path at three times that.
    static std::vector<QImage> Renders(TDrawSite& site)
    {
        site.SetDoubleBuffered(true);
        QImage screen(site.size(), QImage::Format_RGB32);
        site.render(&screen);
        TSafetyBitmap print;
        print.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        print.SetSize(site.width() * 3, site.height() * 3);
        vcl::TCanvas& canvas = *print.Canvas();
        // Painted counts whatever is not white as drawn, so the print bitmap has to start out
        // white.
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, print.Width(), print.Height()});
        site.DrawTo(canvas, vcl::TPoint{0, 0}, 300);
        return {screen, print.Image().copy()};
    }
};

// Whether the image shows anything but white inside the logical rectangle.
bool Painted(const QImage& image, const TDrawSite& site, const vcl::TRect& rect)
{
    // Pixels per logical unit, taken from the image itself, so that the same rectangle serves the
    // screen picture and the print one, which is three times as large.
    const double sx = double(image.width()) / site.LogWidth();
    const double sy = double(image.height()) / site.LogHeight();
    for (int y = int(rect.Top * sy); y < int(rect.Bottom * sy); ++y)
        for (int x = int(rect.Left * sx); x < int(rect.Right * sx); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return true;
    return false;
}

TEST_F(FaceRoundTripTest, TheFaceRendersTheSameAfterItsObjectsAreStreamedBack)
{
    auto before = MakeFace();
    AddObjects(*before);
    const std::vector<QImage> original = Renders(*before);

    auto after = MakeFace();
    // The objects are read back in the order of the first site's list, which keeps overlapping
    // objects stacked alike.
    for (TDrawObject* obj : before->DrawObjects()) {
        auto read = ReadBack<TDrawObject>(streamtest::Written(*obj));
        ASSERT_NE(read, nullptr) << obj->ClassName().toStdString();
        Adopt(*after, std::move(read));
    }
    ASSERT_EQ(after->DrawObjects().size(), 5u);
    const std::vector<QImage> streamed = Renders(*after);

    for (size_t i = 0; i < original.size(); ++i) {
        const char* path = i == 0 ? "screen" : "print";
        for (const vcl::TRect& r : {Photo, Group, Code, Back})
            EXPECT_TRUE(Painted(original[i], *before, r)) << path;
        EXPECT_EQ(original[i], streamed[i]) << path;
    }
}

} // namespace
