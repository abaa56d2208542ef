/*
 * Writes small test movies to a temporary directory, opens them and checks which frame each
 * request returns. Test frames can be told apart by their grey, so a decoded picture reveals its
 * own number. In msExact mode a request must give that very frame, while msKeyFrame gives the key
 * frame at or before it. The failure cases cover numbers out of range, a last packet that does not
 * decode and files that are not movies.
 */
#include "platform/movie/MovieFile.h"

#include "support/TestMovies.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class MovieFileTest : public ::testing::Test {
protected:
    QString Write(const QString& name, const TTestMovie& movie)
    {
        const QString path = FDir.filePath(name);
        WriteTestMovie(path, movie);
        return path;
    }

    // The directory and the movies in it are deleted with the fixture, so each test starts with an
    // empty one.
    QTemporaryDir FDir;
};

struct TExactCase {
    // The name serves twice: as the file name, whose extension goes with the kind, and as the
    // source of the test's name.
    const char* Name;
    TTestMovieKind Kind;
};

class MovieFileExactTest : public MovieFileTest, public ::testing::WithParamInterface<TExactCase> {};

TEST_P(MovieFileExactTest, CountsAndDecodesEveryFrameItsOwn)
{
    // The movie has 30 frames of 64 by 48 with a key frame every 10; the last member, false here,
    // asks for a last packet that does not decode.
    const QString path = Write(QString::fromLatin1(GetParam().Name), {GetParam().Kind, 30, 64, 48, 10, false});
    const auto movie = TMovieFile::Open(path, TMovieSeeking::msExact);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->FirstFrame(), 0);
    EXPECT_EQ(movie->LastFrame(), 29);
    EXPECT_EQ(movie->FrameCount(), 30);
    EXPECT_EQ(movie->Width(), 64);
    EXPECT_EQ(movie->Height(), 48);
    // Forwards, backwards and between key frames.
    for (const int n : {0, 29, 3, 15, 14, 10, 9, 1}) {
        // The order mixes long jumps with single steps back: 15 to 14 stays within one key frame
        // group, while 10 to 9 crosses into the group before.
        const HBITMAP frame = movie->Frame(n);
        ASSERT_TRUE(frame) << "frame " << n;
        EXPECT_EQ(frame->Format(), TPixelFormat::pf24bit);
        EXPECT_EQ(frame->Width(), 64);
        EXPECT_EQ(frame->Height(), 48);
        EXPECT_TRUE(ShowsTestFrame(frame, n)) << "frame " << n << " shows " << GreyOfFrame(frame);
    }
    // The valid numbers are 0 to 29, so the nearest ones on either side give no frame.
    EXPECT_FALSE(movie->Frame(-1));
    EXPECT_FALSE(movie->Frame(30));
}

INSTANTIATE_TEST_SUITE_P(Kinds, MovieFileExactTest,
                         ::testing::Values(TExactCase{"mpeg4.avi", TTestMovieKind::Mpeg4Avi},
                                           TExactCase{"mpeg1.mpg", TTestMovieKind::Mpeg1Mpg},
                                           TExactCase{"wmv2.wmv", TTestMovieKind::Wmv2Wmv},
                                           TExactCase{"mjpeg.avi", TTestMovieKind::MjpegAvi}),
                         [](const auto& info) {
                             const std::string name = info.param.Name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "mpeg4.avi" is cut to "mpeg4". The parts before the dot
                             // must stay distinct, or the names would clash.
                             return name.substr(0, name.find('.'));
                         });

// An MPEG program stream has no index: seeking by time may land between key frames, but a
// frame is decoded on from the key frame before it.
TEST_F(MovieFileTest, ExactFramesOfAStreamWithoutIndexComeFromTheKeyFrameBefore)
{
    // Key frames are 100 apart, so frame 150 needs decoding from 100 and frame 60 from 0. Going
    // from 199 back to 60 also forces a seek into the earlier group.
    const QString path = Write("long.mpg", {TTestMovieKind::Mpeg4Mpg, 200, 320, 240, 100, false});
    const auto movie = TMovieFile::Open(path, TMovieSeeking::msExact);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->FrameCount(), 200);
    for (const int n : {150, 199, 60, 120})
        EXPECT_TRUE(ShowsTestFrame(movie->Frame(n), n)) << "frame " << n;
}

TEST_F(MovieFileTest, KeyFrameModeTakesTheRangeFromDurationAndLandsOnTheKeyFrameBefore)
{
    const QString path = Write("mpeg4.avi", {TTestMovieKind::Mpeg4Avi, 30, 64, 48, 10, false});
    const auto movie = TMovieFile::Open(path, TMovieSeeking::msKeyFrame);
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->FrameCount(), 30);
    EXPECT_EQ(movie->LastFrame(), 29);
    const struct {
        int Requested;
        // The frame shown is the request rounded down to a multiple of 10: 15 gives 10 and 29
        // gives 20.
        int Shown;
    } cases[] = {{0, 0}, {9, 0}, {10, 10}, {15, 10}, {29, 20}, {20, 20}, {5, 0}};
    for (const auto& c : cases)
        EXPECT_TRUE(ShowsTestFrame(movie->Frame(c.Requested), c.Shown)) << "frame " << c.Requested;
    EXPECT_FALSE(movie->Frame(30));
}

TEST_F(MovieFileTest, ALastPacketThatDoesNotDecodeGivesNoFrameInEitherMode)
{
    // With a key frame interval of 1, both modes should show exactly the frame requested. The
    // broken packet still counts, so there are 12 frames although number 11 gives none.
    const QString path = Write("broken.avi", {TTestMovieKind::MjpegAvi, 12, 64, 48, 1, true});
    for (const TMovieSeeking seeking : {TMovieSeeking::msExact, TMovieSeeking::msKeyFrame}) {
        const auto movie = TMovieFile::Open(path, seeking);
        ASSERT_TRUE(movie);
        EXPECT_EQ(movie->FrameCount(), 12);
        EXPECT_TRUE(ShowsTestFrame(movie->Frame(10), 10));
        EXPECT_FALSE(movie->Frame(11));
        EXPECT_TRUE(ShowsTestFrame(movie->Frame(0), 0)) << "decodes again after the failure";
    }
}

TEST_F(MovieFileTest, FilesThatAreNoMoviesDoNotOpen)
{
    QFile text(FDir.filePath("text.avi"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("RIFF but not a movie at all");
    // Closing writes the buffered text to disk before the file is opened as a movie.
    text.close();
    // The paths are a missing file, a text that merely begins with the RIFF tag of an AVI file,
    // and a directory.
    for (const QString& path : {FDir.filePath("missing.avi"), text.fileName(), FDir.path()})
        for (const TMovieSeeking seeking : {TMovieSeeking::msExact, TMovieSeeking::msKeyFrame})
            EXPECT_FALSE(TMovieFile::Open(path, seeking)) << path.toStdString();
}

} // namespace
