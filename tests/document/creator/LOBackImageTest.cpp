/*
 * Exercises the background object apart from its painting: defaults, clearing, notifications,
 * picture transforms, copying and streaming. The picture held by a colour spec is derived from an
 * untransformed original kept by the matching back image, and the mirror and turn settings are
 * applied to that original. A small picture with two marked corners, read back as letters, makes
 * each orientation recognisable. The stream tests write an object, sometimes rename what was
 * stored, and read it into the newer class.
 */
#include "document/creator/TestBackImageObjects.h"

#include <gtest/gtest.h>

using streamtest::Short;
using streamtest::Written;

namespace {

using LOBackImageTest = BackImageFixture;

// A 3 x 2 picture: red top-left corner, green top-right, the rest blue.
void SetCornerPicture(TPictureEx& picture)
{
    vcl::TBitmap bitmap;
    bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    bitmap.SetSize(3, 2);
    vcl::TCanvas& canvas = *bitmap.Canvas();
    // The fill has to come first, as it covers the whole bitmap and would wipe out the corner
    // pixels. With the two upper corners marked differently, no two combinations of mirror and
    // turn can be confused by symmetry.
    canvas.Brush()->SetColor(BackBlue);
    canvas.FillRect(vcl::TRect{0, 0, 3, 2});
    canvas.SetPixels(0, 0, BackRed);
    canvas.SetPixels(2, 0, BackGreen);
    // The bitmap is a local, so the picture must hold its own copy once this function returns.
    picture.SetGraphic(&bitmap);
}

// The picture's pixels row by row as R, G, B letters.
std::string Pixels(const TPictureEx& picture)
{
    // An empty picture and one that holds something other than a bitmap both end up as "none".
    const auto* bitmap = dynamic_cast<const vcl::TBitmap*>(picture.Graphic());
    if (!bitmap)
        return "none";
    const QImage image = bitmap->Image();
    std::string out;
    for (int y = 0; y < image.height(); ++y) {
        if (y)
            out += '/';
        for (int x = 0; x < image.width(); ++x) {
            // QImage::pixel includes the alpha byte, which has to be masked off before comparing.
            // A colour mixed by smoothing shows up as '?', and the '/' between rows makes a swap
            // of width and height visible: 3 x 2 reads "RBG/BBB", 2 x 3 reads "BR/BB/BG".
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            out += c == 0xFF0000 ? 'R' : c == 0x00FF00 ? 'G' : c == 0x0000FF ? 'B' : '?';
        }
    }
    return out;
}

} // namespace

TEST_F(LOBackImageTest, StartsBlackAndBecomesBlankOnlyWhenCleared)
{
    TLOBackImage2004 back(nullptr);
    EXPECT_EQ(back.LayerGroup(), -100);
    EXPECT_EQ(back.BlendRatio(), 100);
    EXPECT_EQ(back.FillColor()->Color(), vcl::clBlack);
    // A new object has a black fill, so it does not count as blank until Clear turns the fill
    // white.
    EXPECT_FALSE(back.IsBlank());
    // Gives Clear a frame and a blend picture to remove, so that the blank state afterwards is its
    // doing.
    back.SetFrameWidth(20);
    SetPlainPicture(*back.BlendPicture(), vcl::clWhite);
    back.Clear();
    EXPECT_TRUE(back.IsBlank());
    EXPECT_EQ(back.FrameWidth(), 0);
    EXPECT_EQ(back.FillColor()->Color(), vcl::clWhite);
    EXPECT_TRUE(GetCapability<IDOFaceShape>(&back));
}

TEST_F(LOBackImageTest, IsNeverHitAndResizesToTheGivenSize)
{
    TLOBackImage back(nullptr);
    back.SetLogRect({10, 20, 110, 220});
    // The top left corner, a point in the middle and one far outside: being within the rectangle
    // makes no difference.
    for (const vcl::TPoint p : {vcl::TPoint{10, 20}, vcl::TPoint{60, 120}, vcl::TPoint{500, 500}})
        EXPECT_FALSE(back.HitTest(p));
    back.SetEncloseSize(300, 40);
    // The top left corner stays put and the proportions are not kept: 10 + 300 = 310 and 20 + 40 =
    // 60.
    EXPECT_EQ(back.LogRect(), (vcl::TRect{10, 20, 310, 60}));
}

TEST_F(LOBackImageTest, ChangesOfTheOwnedPropertiesAreNotified)
{
    TLOBackImage back(nullptr);
    int changes = 0;
    back.ChangeNotify().OnChange = [&changes](vcl::TObject*) { ++changes; };
    back.FillColor()->SetColor(BackRed);
    back.FrameColor()->SetColor(BackRed);
    back.BlendColor()->SetColor(BackRed);
    SetPlainPicture(*back.BlendPicture(), vcl::clWhite);
    // One notification for each of the three colours and one for the blend picture, all passed on
    // through the object's own notifier.
    EXPECT_EQ(changes, 4);
    back.SetFrameWidth(5);
    back.SetFrameWidth(5);
    // The second call sets the width already in force and stays silent, so the count rises from 4
    // to 5 and not to 6.
    EXPECT_EQ(changes, 5);
}

TEST_F(LOBackImageTest, TransformsMirrorBeforeTheyTurn)
{
    struct Case {
        TRotateStyle rotate;
        bool horz;
        bool vert;
        const char* expected;
    };
    // Quarter turns run clockwise. For rs90 with a horizontal mirror, "RBG/BBB" first becomes
    // "GBR/BBB" and then "BG/BB/BR"; turning first would give "RB/BB/GB", the result of the
    // vertical case. The last two rows would thus swap if the order were reversed.
    const Case cases[] = {
        {TRotateStyle::rsNone, false, false, "RBG/BBB"},
        {TRotateStyle::rsNone, true, false, "GBR/BBB"},
        {TRotateStyle::rsNone, false, true, "BBB/RBG"},
        {TRotateStyle::rs90, false, false, "BR/BB/BG"},
        {TRotateStyle::rs180, false, false, "BBB/GBR"},
        {TRotateStyle::rs270, false, false, "GB/BB/RB"},
        {TRotateStyle::rs90, true, false, "BG/BB/BR"},
        {TRotateStyle::rs90, false, true, "RB/BB/GB"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that no setting carries over from the one before.
        TLOBackImage2004 back(nullptr);
        SetCornerPicture(*back.FillColor()->ImageData()->Picture());
        back.FillBackImage()->SetReverseHorz(c.horz);
        back.FillBackImage()->SetReverseVert(c.vert);
        back.FillBackImage()->SetRotateImage(c.rotate);
        EXPECT_EQ(Pixels(*back.FillColor()->ImageData()->Picture()), c.expected)
            << static_cast<int>(c.rotate) << c.horz << c.vert;
        // The original stays as it was set, which lets a later setting start from it again and not
        // from an already transformed picture.
        EXPECT_EQ(Pixels(*back.FillBackImage()->Original()), "RBG/BBB");
    }
}

TEST_F(LOBackImageTest, ASettingEqualToTheCurrentOneDoesNotRebuild)
{
    TLOBackImage2004 back(nullptr);
    SetCornerPicture(*back.FrameColor()->ImageData()->Picture());
    int changes = 0;
    back.FrameColor()->OnChange = [&changes](vcl::TObject*) { ++changes; };
    back.FrameBackImage()->SetRotateImage(TRotateStyle::rs90);
    // How many notifications one rebuild sends is left open; what matters is that repeating the
    // setting adds none.
    const int once = changes;
    EXPECT_GT(once, 0);
    back.FrameBackImage()->SetRotateImage(TRotateStyle::rs90);
    EXPECT_EQ(changes, once);
    // A second turn applied to the turned picture would have given "BBB/GBR".
    EXPECT_EQ(Pixels(*back.FrameColor()->ImageData()->Picture()), "BR/BB/BG");
}

TEST_F(LOBackImageTest, ALoadedBackgroundKeepsItsPictureAsSaved)
{
    TLOBackImage2004 back(nullptr);
    back.SetLogRect({0, 0, 600, 400});
    back.SetFrameWidth(12);
    back.BlendColor()->SetColor(BackRed);
    back.SetBlendRatio(40);
    SetCornerPicture(*back.FillColor()->ImageData()->Picture());
    back.FillColor()->SetKind(TColorSpecKind::cskBitmap);
    back.FillBackImage()->SetReverseHorz(true);
    back.FillBackImage()->SetRotateImage(TRotateStyle::rs90);
    back.FillBackImage()->SetPosArrange(TPosArrange::paRandom);
    back.FillBackImage()->SetMultiImage(true);
    const std::string saved = Pixels(*back.FillColor()->ImageData()->Picture());
    // The mirror makes "GBR/BBB" and the turn makes "BG/BB/BR". Fixing this before writing shows
    // that the stored picture is the transformed one.
    ASSERT_EQ(saved, "BG/BB/BR");

    const auto read = ReadBack<TLOBackImage2004>(Written(back));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->LogRect(), back.LogRect());
    EXPECT_EQ(read->FrameWidth(), 12);
    EXPECT_EQ(read->BlendColor()->Color(), BackRed);
    EXPECT_EQ(read->BlendRatio(), 40);
    EXPECT_EQ(read->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(read->FillBackImage()->RotateImage(), TRotateStyle::rs90);
    EXPECT_TRUE(read->FillBackImage()->ReverseHorz());
    EXPECT_EQ(read->FillBackImage()->PosArrange(), TPosArrange::paRandom);
    EXPECT_TRUE(read->FillBackImage()->MultiImage());
    // Loading must not transform the picture again: mirroring "BG/BB/BR" gives "GB/BB/RB", and
    // turning that gives "RBG/BBB", which this comparison would catch.
    EXPECT_EQ(Pixels(*read->FillColor()->ImageData()->Picture()), saved);
    EXPECT_EQ(Pixels(*read->FillBackImage()->Original()), "RBG/BBB");
    // Changing a setting afterwards transforms the recovered original.
    read->FillBackImage()->SetRotateImage(TRotateStyle::rsNone);
    // With the turn removed, the horizontal mirror that was loaded still applies, so the result is
    // "GBR/BBB" and not the plain original.
    EXPECT_EQ(Pixels(*read->FillColor()->ImageData()->Picture()), "GBR/BBB");
}

TEST_F(LOBackImageTest, TheOlderClassNameLoadsAsTheNewerClass)
{
    TLOBackImage old(nullptr);
    old.SetLogRect({0, 0, 300, 200});
    old.FillColor()->SetColor(BackGreen);
    old.SetFrameWidth(9);
    const QByteArray bytes = Written(old);
    // Proves that the older name is really in the stream; otherwise the load below would say
    // nothing about the mapping.
    ASSERT_TRUE(bytes.contains(Short("TLOBackImage")));
    const auto read = ReadBack<TLOBackImage2004>(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->FillColor()->Color(), BackGreen);
    EXPECT_EQ(read->FrameWidth(), 9);
    EXPECT_EQ(read->LogRect(), (vcl::TRect{0, 0, 300, 200}));
}

TEST_F(LOBackImageTest, CopiesTakeTheSettingsButNotTheFaceShape)
{
    auto source = MakeBackground(TFaceShape::fsDoughnut, 30);
    source->SetBlendRatio(70);
    SetCornerPicture(*source->FillColor()->ImageData()->Picture());
    source->FillBackImage()->SetRotateImage(TRotateStyle::rs180);
    TLOBackImage2004 copy(nullptr);
    copy.Assign(source.get());
    EXPECT_EQ(copy.LogRect(), source->LogRect());
    EXPECT_EQ(copy.FrameWidth(), 30);
    EXPECT_EQ(copy.FrameColor()->Color(), BackGreen);
    EXPECT_EQ(copy.BlendRatio(), 70);
    // The source is a doughnut, but the copy stays the rectangle it was created as.
    EXPECT_EQ(copy.GetFaceInfo()->FaceShape, TFaceShape::fsRect);
    EXPECT_EQ(copy.FillBackImage()->RotateImage(), TRotateStyle::rs180);
    // One half turn of "RBG/BBB". Had the copied setting been applied to the source's already
    // turned picture, the result would read "RBG/BBB" again.
    EXPECT_EQ(Pixels(*copy.FillColor()->ImageData()->Picture()), "BBB/GBR");
    EXPECT_EQ(source->FillBackImage()->RotateImage(), TRotateStyle::rs180);
    EXPECT_EQ(Pixels(*source->FillBackImage()->Original()), "RBG/BBB");
}

TEST_F(LOBackImageTest, OlderFormsReadTheImageIntoTheFillAndAcceptTheClipSettings)
{
    TLOBackImage old(nullptr);
    old.SetLogRect({0, 0, 300, 200});
    SetPlainPicture(*old.BlendPicture(), BackGreen);
    old.SetFrameWidth(9);
    old.SetDontPrint(true);
    QByteArray bytes = Written(old);
    // Turns a newly written object into an older form by renaming three stored properties while
    // their values stay as written: the picture, the number 9 and the value true.
    for (const auto& [current, older] : {std::pair{"BlendPicture.Data", "Image.Data"}, std::pair{"FrameWidth", "CenterRadius"},
                                         std::pair{"DontPrint", "EllipseClip"}}) {
        // Without this check a property that is no longer stored under the expected name would
        // leave the bytes unchanged, and the test would not be reading an older form at all.
        ASSERT_TRUE(bytes.contains(Short(current))) << current;
        bytes.replace(Short(current), Short(older));
    }
    const auto read = ReadBack<TLOBackImage2004>(bytes);
    ASSERT_NE(read, nullptr);
    // The older image becomes the fill, which also switches the fill to a bitmap. The width 4 is
    // that of the plain picture set above, and the blend picture, its source under the current
    // name, stays empty.
    EXPECT_EQ(read->FillColor()->Kind(), TColorSpecKind::cskBitmap);
    EXPECT_EQ(read->FillColor()->ImageData()->Picture()->Width(), 4);
    EXPECT_EQ(read->FillBackImage()->Original()->Width(), 4);
    EXPECT_EQ(read->BlendPicture()->Graphic(), nullptr);
    // The older clip settings are accepted without having any effect here: the 9 does not turn up
    // as a frame width, nor the true as DontPrint.
    EXPECT_EQ(read->FrameWidth(), 0);
    EXPECT_FALSE(read->DontPrint());
}
