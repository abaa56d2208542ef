/*
 * Draws a face of five objects, writes each object to a stream, reads it into a second site and
 * checks that both sites render the same pixels. MakeFace gives two equal empty sites; AddObjects
 * fills the first, and the test fills the second from the streams. Both go through Adopt, so the
 * face shape, which the stream does not carry, is equal on either side. Renders then yields one
 * image for the screen and one for print, compared pair by pair.
 */
#include "TestImageObjects.h"

#include "document/UDOList.h"
#include "document/ULOBackImage.h"
#include "document/ULOGroup.h"
#include "document/ULOJANCode.h"
#include "document/ULOJANGroupClasses.h"
#include "document/ULORect.h"
#include "document/ULOShapes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr vcl::TRect Photo{20, 20, 260, 200};
constexpr vcl::TRect Group{300, 20, 580, 200};
constexpr vcl::TRect Code{40, 230, 420, 380};
// The background's oval face, in the corner the other objects leave free.
constexpr vcl::TRect Back{440, 220, 590, 390};

class FaceRoundTripTest : public ImageObjectFixture {
protected:
    void SetUp() override
    {
        ImageObjectFixture::SetUp();
        RegisterShapeObjectClasses();
        RegisterJANCodeAndGroupClasses();
        RegisterBackImageClasses();
    }

    // The face tells a background its shape (an oval here); a stream does not hold it.
    static void Adopt(TDrawSite& site, std::unique_ptr<TDrawObject> obj)
    {
        if (auto* shaped = dynamic_cast<IDOFaceShape*>(obj.get())) {
            TFaceInfo face;
            face.FaceShape = TFaceShape::fsEllipse;
            face.FaceRect = Back;
            shaped->SetFaceInfo(&face);
        }
        // The site becomes the owner first; only then does the unique_ptr let go, so the object
        // has an owner at each step.
        site.InsertComponent(obj.get());
        site.AddObject(obj.release());
    }

    // A 60 x 40 mm site at 100 %.
    static std::unique_ptr<TDrawSite> MakeFace()
    {
        auto site = std::make_unique<TDrawSite>(nullptr);
        // 254 units to the inch of 25.4 mm make one unit 0.1 mm, so 600 x 400 units are 60 x 40
        // mm.
        site->Scaler()->SetUnitDPI(254);
        site->SetLogSize(600, 400);
        return site;
    }

    // A background picture turned a quarter and mirrored, a turned photo with a soft mask
    // over it, a group of a rectangle and a circle, and a JAN code.
    static void AddObjects(TDrawSite& site)
    {
        // x * 3 ends at 237 and y * 4 at 236, so neither runs over into the next colour byte. Each
        // pixel has its own colour, so a wrong turn or mirror shows in the comparison.
        const auto photo = PictureOf(80, 60, [](int x, int y) { return vcl::TColor(x * 3 | (y * 4) << 8 | 0x400000); });
        const auto gradation = PictureOf(80, 60, [](int x, int) { return vcl::TColor(0x010101 * (x * 3)); });
        auto image = std::make_unique<TLOImage>(nullptr);
        image->SetPicture(photo.get());
        image->SetAngle(20);
        image->SetLogRect(Photo);
        auto mask = std::make_unique<TLOAlphaMask>(nullptr);
        mask->SetPicture(gradation.get());
        // The mask is filled from the photo's image data, so this must come before image is moved
        // into Adopt.
        mask->FillColor()->SetImageData(image->ImageData());
        mask->FillColor()->SetKind(TColorSpecKind::cskBitmap);
        mask->SetShadeSize(6);
        mask->SetAngle(-30);
        mask->SetLogRect(Photo);
        auto back = std::make_unique<TLOBackImage2004>(nullptr);
        back->SetLogRect(Back);
        back->FillColor()->ImageData()->SetPicture(photo.get());
        back->FillColor()->SetKind(TColorSpecKind::cskBitmap);
        back->FillBackImage()->SetRotateImage(TRotateStyle::rs90);
        back->FillBackImage()->SetReverseHorz(true);
        back->FrameColor()->SetColor(vcl::clGreen);
        back->SetFrameWidth(12);
        Adopt(site, std::move(back));
        Adopt(site, std::move(image));
        Adopt(site, std::move(mask));

        // rect and circle end with this function while the group is rendered later, so the test
        // relies on the group not holding on to these two. Their rectangles together span 300 to
        // 580 across and 20 to 200 down, which is Group.
        TLORect rect(nullptr);
        rect.SetLogRect({300, 20, 440, 200});
        rect.FillColor()->SetColor(vcl::clBlue);
        rect.SetFillInside(true);
        rect.SetAngle(10);
        TLOCircle circle(nullptr);
        circle.SetLogRect({420, 40, 580, 180});
        circle.FillColor()->SetColor(vcl::clRed);
        circle.SetFillInside(true);
        circle.SetFrameWidth(8);
        TDOList members;
        members.Add(&rect);
        members.Add(&circle);
        auto group = std::make_unique<TDOGroup>(nullptr);
        group->AddObjects(members);
        Adopt(site, std::move(group));

        auto jan = std::make_unique<TLOJANCode>(nullptr);
        jan->SetJANCode(QStringLiteral("4901234567894"));
        jan->Font()->SetName(QStringLiteral("ＭＳ ゴシック"));
        jan->Font()->SetSize(8);
        jan->SetLogRect(Code);
        Adopt(site, std::move(jan));
    }

    // The site as it repaints on screen, and through its print path at three times that.
    static std::vector<QImage> Renders(TDrawSite& site)
    {
        site.SetDoubleBuffered(true);
        QImage screen(site.size(), QImage::Format_RGB32);
        site.render(&screen);
        // The bitmap is three times the site's size each way, so a drawing at 300 per cent just
        // fills it. The white ground comes first, because Painted takes anything else for paint.
        TSafetyBitmap print;
        print.SetPixelFormat(vcl::TPixelFormat::pf24bit);
        print.SetSize(site.width() * 3, site.height() * 3);
        vcl::TCanvas& canvas = *print.Canvas();
        canvas.Brush()->SetColor(vcl::clWhite);
        canvas.FillRect(vcl::TRect{0, 0, print.Width(), print.Height()});
        site.DrawTo(canvas, vcl::TPoint{0, 0}, 300);
        return {screen, print.Image().copy()};
    }
};

// Whether the image shows anything but white inside the logical rectangle.
bool Painted(const QImage& image, const TDrawSite& site, const vcl::TRect& rect)
{
    // Pixels per logical unit come from the image itself, so the same rectangles serve the screen
    // and the larger print image.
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
    for (TDrawObject* obj : before->DrawObjects()) {
        auto read = ReadBack<TDrawObject>(streamtest::Written(*obj));
        ASSERT_NE(read, nullptr) << obj->ClassName().toStdString();
        Adopt(*after, std::move(read));
    }
    // Background, photo, mask, group and JAN code: the group's two members stay inside it.
    ASSERT_EQ(after->DrawObjects().size(), 5u);
    const std::vector<QImage> streamed = Renders(*after);

    for (size_t i = 0; i < original.size(); ++i) {
        const char* path = i == 0 ? "screen" : "print";
        // Two blank renders would also be equal; this check rules that out.
        for (const vcl::TRect& r : {Photo, Group, Code, Back})
            EXPECT_TRUE(Painted(original[i], *before, r)) << path;
        EXPECT_EQ(original[i], streamed[i]) << path;
    }
}

} // namespace
