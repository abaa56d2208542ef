#include "materials/UAVIFrameInfo.h"

#include "support/TestMovies.h"

#include "platform/graphics/Bitmap.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct TOpenCase {
    const char* Name;
    TTestMovie Movie;
    bool AVIFileMode;
    int Requested;
    int Shown; // -1: the frame does not decode
};

class AVIFrameInfoTest : public ::testing::TestWithParam<TOpenCase> {
protected:
    QTemporaryDir FDir;
};

TEST(AVIFrameInfo, BeforeOpeningAndOnAFileThatIsNoMovie)
{
    TAVIFrameInfo info;
    EXPECT_EQ(info.FirstFrame(), 0);
    EXPECT_EQ(info.LastFrame(), -1);
    EXPECT_EQ(info.FrameCount(), -1);
    EXPECT_EQ(info.FrameWidth(), -1);
    EXPECT_EQ(info.FrameHeight(), -1);

    QTemporaryDir dir;
    QFile file(dir.filePath("notes.avi"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no movie in here");
    file.close();
    info.SetFileName(file.fileName());
    EXPECT_FALSE(info.Open());
    EXPECT_EQ(info.FrameCount(), -1);
    vcl::TBitmap bitmap;
    bitmap.SetSize(5, 5);
    info.GetFrame(bitmap, 0);
    EXPECT_TRUE(bitmap.Empty());
}

TEST_P(AVIFrameInfoTest, OpensAndGrabsFrames)
{
    const TOpenCase& c = GetParam();
    const QString path = FDir.filePath(QString::fromLatin1(c.Name));
    WriteTestMovie(path, c.Movie);
    TAVIFrameInfo info;
    info.SetFileName(path);
    ASSERT_TRUE(info.Open());
    EXPECT_EQ(info.AVIFileMode(), c.AVIFileMode);
    EXPECT_EQ(info.FirstFrame(), 0);
    EXPECT_EQ(info.FrameCount(), c.Movie.Frames);
    EXPECT_EQ(info.LastFrame(), c.Movie.Frames - 1);
    EXPECT_EQ(info.FrameWidth(), c.Movie.Width);
    EXPECT_EQ(info.FrameHeight(), c.Movie.Height);

    vcl::TBitmap bitmap;
    info.GetFrame(bitmap, c.Requested);
    if (c.Shown < 0) {
        EXPECT_EQ(bitmap.Width(), 0);
        EXPECT_EQ(bitmap.Height(), 0);
    } else {
        EXPECT_EQ(bitmap.PixelFormat(), vcl::TPixelFormat::pf24bit);
        EXPECT_TRUE(ShowsTestFrame(bitmap.Handle(), c.Shown)) << GreyOfFrame(bitmap.Handle());
    }
    for (const int outside : {-1, c.Movie.Frames}) {
        bitmap.SetSize(3, 3);
        info.GetFrame(bitmap, outside);
        EXPECT_TRUE(bitmap.Empty()) << outside;
    }
}

// A movie whose last frame does not decode is read with key-frame seeking; there a frame
// comes from the key frame at or before it.
INSTANTIATE_TEST_SUITE_P(
    Movies, AVIFrameInfoTest,
    ::testing::Values(TOpenCase{"mpeg4.avi", {TTestMovieKind::Mpeg4Avi, 30, 64, 48, 10, false}, true, 15, 15},
                      TOpenCase{"mpeg1.mpg", {TTestMovieKind::Mpeg1Mpg, 20, 48, 32, 10, false}, true, 19, 19},
                      TOpenCase{"wmv2.wmv", {TTestMovieKind::Wmv2Wmv, 20, 64, 48, 10, false}, true, 7, 7},
                      TOpenCase{"brokenLast.avi", {TTestMovieKind::MjpegAvi, 12, 64, 48, 1, true}, false, 6, 6},
                      TOpenCase{"brokenLastEnd.avi", {TTestMovieKind::MjpegAvi, 12, 64, 48, 1, true}, false, 11, -1}),
    [](const auto& info) {
        const std::string name = info.param.Name;
        return name.substr(0, name.find('.'));
    });

} // namespace
