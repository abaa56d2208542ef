/*
 * Checks the small helpers under the pixel kernels: 16.16 fixed-point arithmetic, rectangle
 * intersection, clipping of a pair of blit rectangles, and turning and mirroring pictures. The
 * tests call them directly and compare with values worked out by hand. The rejected rectangles and
 * turns also check that the output keeps its earlier contents.
 */
#include "KernelFixtures.h"
#include "imaging/UImageUtil.h"

#include <gtest/gtest.h>

using vcl::TPixelFormat;
using vcl::TRect;

TEST(ImageUtilTest, FixedPointFloorsAndRoundsProducts)
{
    EXPECT_EQ(FixedToInt(0x28000), 2);
    // -0.5 goes down to -1; a division would cut it to 0.
    EXPECT_EQ(FixedToInt(-0x8000), -1);
    EXPECT_EQ(FixedMul(0x18000, 0x20000), 0x30000);
    EXPECT_EQ(FixedMul(1, 0x8000), 1);   // 0.5 of the last unit rounds up
    EXPECT_EQ(FixedMul(-1, 0x8000), 0);  // -0.5 rounds up too
    EXPECT_EQ(FixedMul(255 << 16, 255 << 16), 65025 << 16); // needs the 64-bit product
}

// The result is written only on success: the three rejected pairs (no width, touching at x = 10,
// left beyond right) must leave r as it was.
TEST(ImageUtilTest, IntersectRectStrictRejectsEmptyRectangles)
{
    TRect r{9, 9, 9, 9};
    EXPECT_TRUE(IntersectRectStrict(r, TRect{0, 0, 10, 10}, TRect{5, -5, 20, 7}));
    EXPECT_EQ(r, (TRect{5, 0, 10, 7}));
    const TRect before = r;
    EXPECT_FALSE(IntersectRectStrict(r, TRect{0, 0, 0, 10}, TRect{0, 0, 10, 10}));
    EXPECT_FALSE(IntersectRectStrict(r, TRect{0, 0, 10, 10}, TRect{10, 0, 20, 10}));
    EXPECT_FALSE(IntersectRectStrict(r, TRect{5, 5, 2, 8}, TRect{0, 0, 10, 10}));
    EXPECT_EQ(r, before);
}

// Whatever is cut from one rectangle is cut from the other. A loses 2 on the left, moving B's left
// from 1 to 3; B loses 3 at the top and 3 on the right, moving A's top to 3 and its right from 8
// to 5.
TEST(ImageUtilTest, ClipBlitRectsMovesBothSidesAlike)
{
    TBlitClip clip;
    clip.BoundsA = TRect{0, 0, 10, 10};
    clip.BoundsB = TRect{0, 0, 8, 8};
    clip.RectA = TRect{-2, 0, 8, 10};
    clip.RectB = TRect{1, -3, 11, 7};
    ASSERT_TRUE(ClipBlitRects(clip));
    EXPECT_FALSE(clip.Scaled);
    EXPECT_EQ(clip.ClippedA, (TRect{0, 3, 5, 10}));
    EXPECT_EQ(clip.ClippedB, (TRect{3, 0, 8, 7}));
    EXPECT_EQ(clip.ScaleAB, 65536);
    EXPECT_EQ(clip.ScaleBA2, 65536);

    // B now starts at its bounds' right edge, so nothing is left to copy.
    clip.RectB = TRect{8, 0, 18, 10};
    EXPECT_FALSE(ClipBlitRects(clip));
}

TEST(ImageUtilTest, ClipBlitRectsScalesTheClippedEdges)
{
    TBlitClip clip;
    clip.BoundsA = TRect{0, 0, 10, 10};
    clip.BoundsB = TRect{0, 0, 100, 100};
    clip.RectA = TRect{-5, 0, 5, 10};
    clip.RectB = TRect{0, 0, 20, 40};
    ASSERT_TRUE(ClipBlitRects(clip));
    EXPECT_TRUE(clip.Scaled);
    EXPECT_EQ(clip.ClippedA, (TRect{0, 0, 5, 10}));
    EXPECT_EQ(clip.ClippedB, (TRect{10, 0, 20, 40}));
    EXPECT_EQ(clip.ScaleAB, 32768);
    EXPECT_EQ(clip.ScaleAB2, 16384);
    EXPECT_EQ(clip.ScaleBA, 131072);
    EXPECT_EQ(clip.ScaleBA2, 262144);

    // A width of zero has no ratio, so the call has to refuse it.
    clip.RectB = TRect{0, 0, 0, 40};
    EXPECT_FALSE(ClipBlitRects(clip));
}

namespace {

// Pixels A..F of a 3 x 2 picture, each a distinct grey.
constexpr int A = 10, B = 20, C = 30, D = 40, E = 50, F = 60;

// Equal bytes within a pixel show where pixels go, not the order of their channels.
TBytes Grey(std::initializer_list<int> pixels)
{
    TBytes bytes;
    for (int p : pixels)
        bytes.insert(bytes.end(), 3, uint8_t(p));
    return bytes;
}

} // namespace

TEST(ImageUtilTest, RotateAndFlipPictureTurnsClockwiseThenMirrors)
{
    struct TCase {
        int Rotation, Flip, Width, Height;
        TBytes Expected;
    };
    // Rotation counts quarter turns; flip bit 1 mirrors left to right and bit 2 top to bottom. The
    // order matters: one turn gives DA, EB, FC and mirroring then gives AD, BE, CF, while
    // mirroring first would give FC, EB, DA.
    const TCase cases[] = {
        {0, 0, 3, 2, Grey({A, B, C, D, E, F})}, {1, 0, 2, 3, Grey({D, A, E, B, F, C})},
        {2, 0, 3, 2, Grey({F, E, D, C, B, A})}, {3, 0, 2, 3, Grey({C, F, B, E, A, D})},
        {0, 1, 3, 2, Grey({C, B, A, F, E, D})}, {0, 2, 3, 2, Grey({D, E, F, A, B, C})},
        {1, 1, 2, 3, Grey({A, D, B, E, C, F})}, {1, 3, 2, 3, Grey({C, F, B, E, A, D})},
        {3, 2, 2, 3, Grey({A, D, B, E, C, F})}, {2, 3, 3, 2, Grey({A, B, C, D, E, F})},
    };
    auto original = MakeBitmap(TPixelFormat::pf24bit, 3, 2, Grey({A, B, C, D, E, F}));
    vcl::TPicture picture;
    picture.SetGraphic(original.get());
    for (const TCase& c : cases) {
        vcl::TBitmap dest;
        RotateAndFlipPicture(&dest, &picture, c.Rotation, c.Flip);
        EXPECT_EQ(dest.PixelFormat(), TPixelFormat::pf24bit);
        EXPECT_EQ(dest.Width(), c.Width);
        EXPECT_EQ(dest.Height(), c.Height);
        EXPECT_EQ(PixelBytes(dest), c.Expected) << "rotation " << c.Rotation << " flip " << c.Flip;
    }
}

TEST(ImageUtilTest, RotateAndFlipPictureIgnoresEmptyPicturesAndBadTurns)
{
    // An 8-bit 2 x 2 destination differs in format and size from any valid result, so a partial
    // change would show.
    auto dest = MakeBitmap(TPixelFormat::pf8bit, 2, 2, {1, 2, 3, 4});
    vcl::TPicture empty;
    RotateAndFlipPicture(dest.get(), &empty, 1, 0);
    auto original = MakeBitmap(TPixelFormat::pf24bit, 3, 2);
    vcl::TPicture picture;
    picture.SetGraphic(original.get());
    RotateAndFlipPicture(dest.get(), &picture, 4, 0);
    RotateAndFlipPicture(dest.get(), &picture, 0, -1);
    EXPECT_EQ(dest->PixelFormat(), TPixelFormat::pf8bit);
    EXPECT_EQ(PixelBytes(*dest), (TBytes{1, 2, 3, 4}));
}
