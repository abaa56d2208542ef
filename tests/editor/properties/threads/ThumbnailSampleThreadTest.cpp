// The pickers whose thumbnails the loader thread makes from a sample that the GUI thread
// replaces: every thumbnail comes from the sample in force when it was asked for, and
// ThreadSanitizer (the "threads" label) sees no access of the loader to a sample the GUI
// thread changes.

#include "editor/properties/PicturePageFixture.h"

#include "editor/properties/FEffectStyleBrowser.h"
#include "editor/properties/FGradePattern2001.h"

#include "materials/FImageBrowser.h"

#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImagePack.h"
#include "platform/ui/ListView.h"

#include <QElapsedTimer>

#include <cstdlib>

namespace {

// Runs the event loop until Condition holds; false after 20 s.
bool RunUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The thumbnail's pixel at (X, Y) of its picture.
vcl::TColor ThumbnailPixel(TfrmImageBrowser& browser, int index, int x, int y)
{
    vcl::TBitmap bitmap;
    bitmap.Assign(browser.Thumbnails().GetCachedPicture(index)->Graphic());
    return PixelOf(bitmap, x, y);
}

bool Near(vcl::TColor a, vcl::TColor b)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 40)
            return false;
    return true;
}

class ThumbnailSampleThreads : public PicturePageFixture {};

TEST_F(ThumbnailSampleThreads, PatternThumbnailsFollowTheLastGradation)
{
    TfrmGradePattern2001 picker(nullptr);
    picker.AfterConstruction();
    picker.show();
    TColorSpec spec;
    spec.SetKind(TColorSpecKind::cskGradation);
    // reassigned while the loader works on the thumbnails of the former ones
    for (int round = 0; round < 12; ++round) {
        spec.SetGradAngle(round % 2 == 0 ? 0 : 90);
        picker.SetColorSpec(&spec);
        picker.Browser->ListView1->grab();
        QCoreApplication::processEvents();
    }
    spec.SetGradAngle(0);
    picker.SetColorSpec(&spec);
    TfrmImageBrowser& browser = *picker.Browser;
    const int count = std::min(browser.ListView1->Items()->Count(), 12);
    ASSERT_GT(count, 0);
    ASSERT_TRUE(RunUntil([&] {
        browser.ListView1->grab();
        for (int i = 0; i < count; ++i)
            if (browser.Thumbnails().GetCachedPicture(i)->Width() != 88)
                return false;
        return true;
    }));
    // pattern 0 (red, yellow, green) at angle 0 runs across: its thumbnail's corners match
    // the gradation painted here
    spec.SetGradColNum(3);
    spec.SetGradColor(0, vcl::TColor(0x0000FF));
    spec.SetGradColor(1, vcl::TColor(0x00FFFF));
    spec.SetGradColor(2, vcl::TColor(0x5DD82C));
    vcl::TBitmap expected;
    expected.SetPixelFormat(vcl::TPixelFormat::pf24bit);
    expected.SetSize(100, 100);
    spec.Paint(*expected.Canvas(), vcl::TRect{0, 0, 100, 100});
    for (const QPoint p : {QPoint(5, 50), QPoint(50, 5), QPoint(94, 50), QPoint(50, 94)})
        EXPECT_TRUE(Near(ThumbnailPixel(browser, 0, p.x() * 88 / 100, p.y() * 88 / 100), PixelOf(expected, p.x(), p.y())))
            << p.x() << "," << p.y();
}

TEST_F(ThumbnailSampleThreads, StyleThumbnailsFollowTheLastSource)
{
    MakeTextFile(QStringLiteral("Effect.dat"),
                 QStringLiteral("[S1]\nTitle=標準\n[S2]\nTitle=明るく\nBrightness=30\n[S3]\nTitle=ソフト\nFocus=5\n"
                                "[S4]\nTitle=白黒\nColor=$FFFFFF\n"));
    TfrmEffectStyleBrowser browser(nullptr);
    browser.AfterConstruction();
    browser.resize(400, 300);
    browser.show();
    TImageData data;
    for (int round = 0; round < 12; ++round) {
        data.SetPicture(BitmapPicture(300 + round, 200, round % 2 == 0 ? vcl::clRed : vcl::clLime).get());
        browser.SetSourceImage(&data);
        browser.Browser->ListView1->grab();
        QCoreApplication::processEvents();
    }
    data.SetPicture(BitmapPicture(400, 200, vcl::clBlue).get());
    browser.SetSourceImage(&data);
    TfrmImageBrowser& thumbnails = *browser.Browser;
    ASSERT_TRUE(RunUntil([&] {
        thumbnails.ListView1->grab();
        for (int i = 0; i < 4; ++i)
            if (thumbnails.Thumbnails().GetCachedPicture(i)->Height() != 49) // 400 x 200 in 98 x 88
                return false;
        return true;
    }));
    EXPECT_TRUE(Near(ThumbnailPixel(thumbnails, 0, 40, 20), vcl::clBlue));
    EXPECT_TRUE(Near(ThumbnailPixel(thumbnails, 2, 40, 20), vcl::clBlue));
    const vcl::TColor grey = ThumbnailPixel(thumbnails, 3, 40, 20);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
}

} // namespace
