/*
 * Checks what the picture object and the alpha mask keep and answer apart from painted pixels:
 * streaming, assignment, geometry, the cached rendering, capabilities, natural size, clipboard
 * pastes and change notices. Most tests set properties, run one operation and read the properties
 * back, using solid pictures so that one pixel identifies which picture arrived. Streaming tests
 * also search the written bytes for property names, because omitted defaults and older forms
 * cannot be seen on the object. The clipboard tests work on the clipboard shared by the whole
 * process and clear it when they finish.
 */
#include "document/creator/TestImageObjects.h"

#include "document/draw/UDOUtil.h"
#include "document/draw/UDrawSite.h"

#include "foundation/USupportUtil.h"

#include "platform/metafile/Metafile.h"
#include "platform/ui/Clipboard.h"

#include "support/MetafileRecords.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

using LOImageTest = ImageObjectFixture;

std::unique_ptr<TPictureEx> Plain(int width, int height, vcl::TColor colour)
{
    return PictureOf(width, height, [colour](int, int) { return colour; });
}

// Works only for a picture that holds a bitmap; the metafile test looks at Graphic() itself
// instead.
vcl::TColor PixelOfPicture(const TPictureEx& picture, int x, int y)
{
    return PixelOf(*dynamic_cast<vcl::TBitmap*>(picture.Graphic()), x, y);
}

TEST_F(LOImageTest, AWrittenWizardImageReadsBackWithEqualPropertiesAndNoPictureProperty)
{
    auto image = std::make_unique<TLOWizardImage>(nullptr);
    image->ImageData()->SetPicture(Plain(8, 6, vcl::clRed).get());
    image->ImageData()->SetTransparentColor(vcl::clWhite);
    image->SetFramePicture(Plain(4, 4, vcl::clBlue).get());
    image->SetAlphaFrame(true);
    // More than a full turn on purpose: the value must come back as 400, not reduced to 40.
    image->SetAngle(400);
    image->SetImageSource(TImageSource::isTwain);
    image->SetwizInputEnable(true);
    image->SetwizInputCaption(QStringLiteral("写真を選んでください"));
    image->SetLogRect({10, 20, 110, 95});
    image->SetBlendRatio(40);
    const QByteArray bytes = Written(*image);
    // A stream stores a property name with its length in front, so this search does not match
    // inside a longer name such as "ImageData.Picture.Data".
    EXPECT_FALSE(bytes.contains(Short("Picture.Data")));
    const auto read = ReadBack<TLOWizardImage>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Angle(), 400);
    EXPECT_TRUE(read->AlphaFrame());
    EXPECT_EQ(read->ImageSource(), TImageSource::isTwain);
    EXPECT_TRUE(read->GetwizInputEnable());
    EXPECT_EQ(read->GetwizInputCaption(), QStringLiteral("写真を選んでください"));
    EXPECT_EQ(read->LogRect(), (vcl::TRect{10, 20, 110, 95}));
    EXPECT_EQ(read->BlendRatio(), 40);
    EXPECT_EQ(read->ImageData()->TransparentColor(), vcl::clWhite);
    EXPECT_EQ(PixelOfPicture(*read->ImageData()->Picture(), 7, 5), vcl::clRed);
    EXPECT_EQ(PixelOfPicture(*read->FramePicture(), 3, 3), vcl::clBlue);
    // The flag is set only by the older form, which the next test builds by hand.
    EXPECT_FALSE(read->LegacyPictureRead());
    // An unset alpha frame is not written; the angle always is.
    image->SetAlphaFrame(false);
    image->SetAngle(0);
    const QByteArray plain = Written(*image);
    EXPECT_FALSE(plain.contains(Short("AlphaFrame")));
    EXPECT_TRUE(plain.contains(Short("Angle")));
}

TEST_F(LOImageTest, OlderStreamsKeepingThePictureLoadInTheCurrentForm)
{
    const struct {
        // The source decides the transparent colour given to an older picture: isOnePoint gets the
        // frame's window colour, isFile gets none.
        TImageSource source;
        vcl::TColor transparent;
    } cases[] = {{TImageSource::isOnePoint, FrameWindowColor}, {TImageSource::isFile, vcl::clNone}};
    for (const auto& c : cases) {
        // A plain image object writes the stored name "TLOImage", which reads as a wizard image.
        TLOImage image(nullptr);
        image.ImageData()->SetPicture(Plain(5, 5, vcl::clLime).get());
        image.SetImageSource(c.source);
        QByteArray bytes = Written(image);
        ASSERT_TRUE(bytes.contains(Short("TLOImage")));
        const qsizetype at = bytes.indexOf(Short("ImageData.Picture.Data"));
        // A missing name gives -1, which would make the replacement below meaningless, so the test
        // stops here.
        ASSERT_GE(at, 0);
        // Turns a current stream into an older one by renaming a single property. The name is
        // swapped together with its length prefix, so the reader still finds the value that
        // follows.
        bytes.replace(at, Short("ImageData.Picture.Data").size(), Short("Picture.Data"));
        const auto read = ReadBack<TLOWizardImage>(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->LegacyPictureRead());
        EXPECT_EQ(read->ImageData()->TransparentColor(), c.transparent);
        EXPECT_EQ(PixelOfPicture(*read->ImageData()->Picture(), 2, 2), vcl::clLime);
    }
}

TEST_F(LOImageTest, AnAlphaMaskReadsBackAndOmitsItsDefaults)
{
    auto mask = std::make_unique<TLOAlphaMask>(nullptr);
    mask->SetPicture(Plain(6, 6, vcl::clGray).get());
    mask->FillColor()->SetColor(vcl::clRed);
    mask->SetLogRect({0, 0, 50, 60});
    const QByteArray plain = Written(*mask);
    // Unlike the wizard image, which stores an angle of 0, the mask leaves out its default angle
    // and shade size.
    EXPECT_FALSE(plain.contains(Short("Angle")));
    EXPECT_FALSE(plain.contains(Short("ShadeSize")));
    // Omitted properties must fall back to the constructor's values when the stream is read.
    const auto fresh = ReadBack<TLOAlphaMask>(plain);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->Angle(), 0);
    mask->SetAngle(-15);
    mask->SetShadeSize(8);
    const auto read = ReadBack<TLOAlphaMask>(Written(*mask));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Angle(), -15);
    EXPECT_EQ(read->ShadeSize(), 8);
    EXPECT_EQ(read->FillColor()->Color(), vcl::clRed);
    EXPECT_EQ(read->LogRect(), (vcl::TRect{0, 0, 50, 60}));
    // (5, 5) is the last pixel of the 6 x 6 picture, so the far corner survived too.
    EXPECT_EQ(PixelOfPicture(*read->Picture(), 5, 5), vcl::clGray);
}

TEST_F(LOImageTest, AssignCopiesEverySetting)
{
    TLOWizardImage image(nullptr);
    image.ImageData()->SetPicture(Plain(3, 3, vcl::clRed).get());
    image.SetFramePicture(Plain(2, 2, vcl::clBlue).get());
    image.SetAlphaFrame(true);
    image.SetAngle(30);
    image.SetImageSource(TImageSource::isPlugin);
    image.SetwizInputEnable(true);
    image.SetwizInputCaption(QStringLiteral("顔"));
    image.SetLogRect({1, 2, 30, 40});
    TLOWizardImage copy(nullptr);
    // Each setting above differs from what a picture-less, unturned object shows, so a property
    // skipped by Assign stands out below.
    copy.Assign(&image);
    EXPECT_EQ(copy.Angle(), 30);
    EXPECT_TRUE(copy.AlphaFrame());
    EXPECT_EQ(copy.ImageSource(), TImageSource::isPlugin);
    EXPECT_TRUE(copy.GetwizInputEnable());
    EXPECT_EQ(copy.GetwizInputCaption(), QStringLiteral("顔"));
    EXPECT_EQ(copy.LogRect(), image.LogRect());
    EXPECT_EQ(PixelOfPicture(*copy.FramePicture(), 1, 1), vcl::clBlue);

    TLOAlphaMask mask(nullptr);
    mask.SetPicture(Plain(2, 2, vcl::clWhite).get());
    mask.FillColor()->SetColor(vcl::clLime);
    mask.SetAngle(12);
    mask.SetShadeSize(3);
    TLOAlphaMask maskCopy(nullptr);
    maskCopy.Assign(&mask);
    EXPECT_EQ(maskCopy.Angle(), 12);
    EXPECT_EQ(maskCopy.ShadeSize(), 3);
    EXPECT_EQ(maskCopy.FillColor()->Color(), vcl::clLime);
    EXPECT_FALSE(IsPictureEmpty(maskCopy.Picture()));
}

// The turned rectangle (100, 100)-(300, 200) of both classes.
template <class T>
void ExpectTurnedGeometry()
{
    // At 0 degrees the left and top edges belong to the object and the right and bottom ones do
    // not: (299, 199) hits, (300, 150) misses. At 45 degrees both half extents are (100 + 50) *
    // 0.7071 = 106, giving 94 to 306 and 44 to 256. The point (110, 190) is inside those bounds
    // but about 92 units off the long axis, beyond the half height of 50, so testing the bounds
    // alone would fail.
    const struct {
        int angle;
        vcl::TRect bounds;
        std::vector<vcl::TPoint> inside, outside;
    } cases[] = {
        {0, {100, 100, 300, 200}, {{100, 100}, {299, 199}, {200, 150}}, {{99, 150}, {300, 150}, {200, 200}}},
        {90, {150, 50, 250, 250}, {{200, 55}, {200, 245}, {155, 150}}, {{120, 150}, {280, 150}, {200, 40}}},
        {45, {94, 44, 306, 256}, {{200, 150}, {150, 100}}, {{100, 50}, {300, 250}, {110, 190}}},
    };
    for (const auto& c : cases) {
        T obj(nullptr);
        obj.SetLogRect({100, 100, 300, 200});
        obj.SetAngle(c.angle);
        vcl::TRect bounds;
        obj.GetEncloseBounds(bounds);
        // One unit of slack leaves room for rounding the turned corners.
        EXPECT_NEAR(bounds.Left, c.bounds.Left, 1) << c.angle;
        EXPECT_NEAR(bounds.Top, c.bounds.Top, 1) << c.angle;
        EXPECT_NEAR(bounds.Right, c.bounds.Right, 1) << c.angle;
        EXPECT_NEAR(bounds.Bottom, c.bounds.Bottom, 1) << c.angle;
        for (const vcl::TPoint& p : c.inside)
            EXPECT_TRUE(obj.HitTest(p)) << c.angle << " " << p.X << "," << p.Y;
        for (const vcl::TPoint& p : c.outside)
            EXPECT_FALSE(obj.HitTest(p)) << c.angle << " " << p.X << "," << p.Y;
    }
    // Resizing a turned object scales its sides by the ratio to the enclosing bounds.
    T obj(nullptr);
    obj.SetLogRect({100, 100, 300, 200});
    obj.SetAngle(90);
    // The bounds at 90 degrees are 100 x 200, so 50 x 100 halves both. The object's own 200 x 100
    // becomes 100 x 50, with width and height still measured along the unturned sides.
    obj.SetEncloseSize(50, 100);
    EXPECT_EQ(obj.GetWidth(), 100);
    EXPECT_EQ(obj.GetHeight(), 50);
    obj.SetAngle(0);
    obj.SetEncloseSize(70, 40);
    // The upper left corner is still (100, 100) after both resizings; only the size changes.
    EXPECT_EQ(obj.LogRect(), (vcl::TRect{100, 100, 170, 140}));
}

TEST_F(LOImageTest, OutlineHitTestBoundsAndResizingFollowTheTurnedRectangle)
{
    ExpectTurnedGeometry<TLOWizardImage>();
    ExpectTurnedGeometry<TLOAlphaMask>();
    EXPECT_TRUE(TLOWizardImage(nullptr).KeepAspect());
    EXPECT_FALSE(TLOAlphaMask(nullptr).KeepAspect());
}

TEST_F(LOImageTest, MovingKeepsTheRenderedPictureResizingAndChangesRebuildIt)
{
    TLOWizardImage image(nullptr);
    image.ImageData()->SetPicture(Plain(10, 10, vcl::clRed).get());
    image.SetLogRect({0, 0, 100, 100});
    image.SetAngle(30);
    image.UpdateRenderedPicture();
    ASSERT_FALSE(IsPictureEmpty(image.RenderedPicture()));
    // The rendered picture does not depend on the position, so dragging an object need not render
    // it again.
    image.MoveBy(40, 10);
    EXPECT_FALSE(IsPictureEmpty(image.RenderedPicture()));
    // The edits run in turn on the same image, so each must set a value that differs from the
    // current one. An angle of 30 again, for instance, would count as no change.
    const std::vector<std::function<void()>> changes{
        [&] { image.SetWidth(120); },
        [&] { image.SetAngle(31); },
        [&] { image.ImageData()->SetTransparentColor(vcl::clRed); },
        [&] { image.SetFramePicture(Plain(4, 4, vcl::clBlack).get()); },
        [&] { image.SetAlphaFrame(true); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        // Renders again before each edit; otherwise the picture emptied by the previous edit would
        // let the next one pass untested.
        image.UpdateRenderedPicture();
        changes[i]();
        EXPECT_TRUE(IsPictureEmpty(image.RenderedPicture())) << i;
    }
    // A ghost being applied keeps it.
    image.UpdateRenderedPicture();
    // The flag covers only the edit between the two calls. The colour really changes, from red to
    // blue, so the kept picture is due to the flag and not to an edit without effect.
    image.SetApplyingGhost(true);
    image.ImageData()->SetTransparentColor(vcl::clBlue);
    image.SetApplyingGhost(false);
    EXPECT_FALSE(IsPictureEmpty(image.RenderedPicture()));
}

TEST_F(LOImageTest, CapabilitiesAreAnswered)
{
    TLOWizardImage image(nullptr);
    ASSERT_TRUE(GetCapability<IDORotate>(&image));
    GetCapability<IDORotate>(&image)->SetAngle(45);
    EXPECT_EQ(image.Angle(), 45);
    const vcl::TIntf<IDOWizardInput> wizard = GetCapability<IDOWizardInput>(&image);
    ASSERT_TRUE(wizard);
    wizard->SetwizInputCaption(QStringLiteral("ロゴ"));
    EXPECT_EQ(image.GetwizInputCaption(), QStringLiteral("ロゴ"));
    EXPECT_TRUE(GetCapability<IDOBlend>(&image));
    // A plain image does not offer wizard input. The temporary lives until the end of the full
    // expression, so the pointer stays valid during the query.
    EXPECT_FALSE(GetCapability<IDOWizardInput>(static_cast<TLOImage*>(std::make_unique<TLOImage>(nullptr).get())));

    TLOAlphaMask mask(nullptr);
    const vcl::TIntf<IDOFillColor> fill = GetCapability<IDOFillColor>(&mask);
    ASSERT_TRUE(fill);
    // The request is ignored: a mask still reports a fill after being told to have none.
    fill->SetNoFill(true);
    EXPECT_FALSE(fill->GetNoFill());
    EXPECT_EQ(fill->GetFillColor(), mask.FillColor());
    EXPECT_TRUE(GetCapability<IDORotate>(&mask));
    // Without a picture and at full ratio the mask paints a plain fill.
    EXPECT_FALSE(mask.NeedsBlend());
    // Even an all-white picture, which lets the whole fill through, counts as needing a blend; the
    // decision rests on there being a picture, not on its pixels.
    mask.SetPicture(Plain(2, 2, vcl::clWhite).get());
    EXPECT_TRUE(mask.NeedsBlend());
}

TEST_F(LOImageTest, SizeFollowsThePictureFittedIntoTheSquareOnASite)
{
    // A square picture fills the square covering the 200 x 50 rectangle.
    auto* image = new TLOWizardImage(Site);
    // The square has the longer side of the rectangle, 200. A 90 x 90 picture fills it completely,
    // so the height grows from 50 to 200.
    image->ImageData()->SetPicture(Plain(90, 90, vcl::clRed).get());
    image->SetLogRect({100, 100, 300, 150});
    Site->AddObject(image);
    image->AdjustSizeToPicture();
    EXPECT_EQ(image->GetWidth(), 200);
    EXPECT_EQ(image->GetHeight(), 200);
    // Off a site: the natural size, 180 pixels per inch at 254 units per inch.
    TLOWizardImage loneImage(nullptr);
    loneImage.ImageData()->SetPicture(Plain(90, 45, vcl::clRed).get());
    loneImage.SetLogRect({0, 0, 10, 10});
    loneImage.AdjustSizeToPicture();
    // 90 pixels / 180 * 254 = 127. The height would be 63.5, which has no exact whole value, so
    // only the width is compared.
    EXPECT_EQ(loneImage.GetWidth(), 127);

    TLOAlphaMask loose(nullptr);
    loose.AdjustSizeToPicture();
    // With neither a site nor a picture to measure, the mask takes a fixed 300 x 200.
    EXPECT_EQ(loose.LogRect(), (vcl::TRect{0, 0, 300, 200}));
    loose.SetPicture(Plain(90, 45, vcl::clWhite).get());
    loose.AdjustSizeToPicture();
    vcl::TSize natural;
    GetImageObjectSize(*loose.Picture(), natural);
    EXPECT_EQ(loose.GetWidth(), natural.cx);
    EXPECT_EQ(loose.GetHeight(), natural.cy);
}

// A complete encoded BMP of 3 x 2 pixels in one colour, for the clipboard's "image/bmp" entry.
QByteArray BmpOf(QRgb colour)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

TEST_F(LOImageTest, TheBitmapPastePrefersTheDibAndLeavesThePictureWithoutOne)
{
    TLOWizardImage image(nullptr);
    // The two formats carry different colours, so the pasted pixel tells which one was used. The
    // clipboard takes ownership of the QMimeData, which is why it is made with new and not
    // deleted.
    auto* both = new QMimeData;
    both->setData(QStringLiteral("image/bmp"), BmpOf(qRgb(255, 0, 0)));
    QImage blue(3, 2, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    both->setImageData(blue);
    QGuiApplication::clipboard()->setMimeData(both);
    image.LoadFromClipboardBitmap();
    EXPECT_EQ(PixelOfPicture(*image.ImageData()->Picture(), 0, 0), vcl::clRed);

    auto* onlyImage = new QMimeData;
    onlyImage->setImageData(blue);
    // Replaces the earlier contents, so no "image/bmp" entry is left and the paste has to fall
    // back on the image data.
    QGuiApplication::clipboard()->setMimeData(onlyImage);
    image.LoadFromClipboardBitmap();
    EXPECT_EQ(PixelOfPicture(*image.ImageData()->Picture(), 0, 0), vcl::clBlue);

    auto* text = new QMimeData;
    text->setText(QStringLiteral("文字"));
    QGuiApplication::clipboard()->setMimeData(text);
    // Text offers no picture. The blue from the previous paste must remain rather than be emptied.
    image.LoadFromClipboardBitmap();
    EXPECT_EQ(PixelOfPicture(*image.ImageData()->Picture(), 0, 0), vcl::clBlue);
    QGuiApplication::clipboard()->clear();
}

TEST_F(LOImageTest, TheMetafilePasteMakesTheSourcePictureAMetafile)
{
    TLOWizardImage image(nullptr);
    image.ImageData()->SetPicture(Plain(3, 3, vcl::clRed).get());
    auto* data = new QMimeData;
    // An enhanced metafile gives its frame in hundredths of a millimetre: 2540 is 25.4 mm, one
    // inch, and MMWidth() reports the same unit.
    data->setData(QStringLiteral("image/x-emf"), metafiletest::TEmfWriter().Finish(vcl::TRect{0, 0, 2540, 1270}));
    QGuiApplication::clipboard()->setMimeData(data);
    image.LoadFromClipboardMetafile();
    // The image held a bitmap before the paste, so a successful cast shows that the graphic was
    // replaced by another kind and not drawn into the old one.
    const auto* metafile = dynamic_cast<const vcl::TMetafile*>(image.ImageData()->Picture()->Graphic());
    ASSERT_NE(metafile, nullptr);
    EXPECT_TRUE(metafile->Enhanced());
    EXPECT_EQ(metafile->MMWidth(), 2540);
    QGuiApplication::clipboard()->clear();
}

TEST_F(LOImageTest, ChangesOfTheContentReachTheObjectsListeners)
{
    TLOAlphaMask mask(nullptr);
    TLOWizardImage image(nullptr);
    int changes = 0;
    // One listener counts for both objects. It is declared after them and after the counter, so it
    // is destroyed first and cannot outlive what it refers to.
    TListener listener([&](vcl::TObject*, const vcl::TGUID& id) { changes += id == NID_Changed; });
    listener.Attach(&mask.ChangeNotify());
    listener.Attach(&image.ChangeNotify());
    // Some edits go through a nested object such as FillColor() or ImageData(), whose changes must
    // be passed on to the owner's listeners.
    const std::vector<std::function<void()>> edits{
        [&] { mask.FillColor()->SetColor(vcl::clBlue); },
        [&] { mask.SetPicture(Plain(2, 2, vcl::clWhite).get()); },
        [&] { mask.SetAngle(5); },
        [&] { image.ImageData()->SetPicture(Plain(2, 2, vcl::clRed).get()); },
        [&] { image.SetFramePicture(Plain(2, 2, vcl::clBlack).get()); },
        [&] { image.SetAngle(5); },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        changes = 0;
        edits[i]();
        // At least one notice is required, not exactly one, since a single edit may touch several
        // properties.
        EXPECT_GE(changes, 1) << i;
    }
    // Both angles are already 5 from the edits above, so setting them again must stay silent.
    changes = 0;
    mask.SetAngle(5);
    image.SetAngle(5);
    EXPECT_EQ(changes, 0);
}

} // namespace
