// The pickers whose thumbnails the loader thread makes from a sample that the GUI thread
// replaces: every thumbnail comes from the sample in force when it was asked for, and
// ThreadSanitizer (the "threads" label) sees no access of the loader to a sample the GUI
// thread changes.

#include "editor/properties/PicturePageFixture.h"

#include "editor/properties/FEffectStyleBrowser.h"
#include "editor/properties/FGradePattern2001.h"

#include "materials/FImageBrowser.h"

#include "imaging/UImagePack.h"
#include "platform/ui/RadioGroup.h"

#include "imaging/UColorFill.h"
#include "imaging/UImageData.h"
#include "imaging/UImagePack.h"

#include <QElapsedTimer>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// The browser asks the loader for the first Count thumbnails, as drawing them would. The
// tests never paint: Qt's raster engine fills on a thread pool of its own, whose locks the
// checker cannot see.
void RequestThumbnails(TfrmImageBrowser& browser, int count)
{
    for (int i = 0; i < count; ++i) {
        TPictureEx picture;
        browser.Thumbnails().GetImage(picture, i);
    }
}

// Delivers the loader's results to the browser (its posted calls only) until the first
// Count thumbnails have a picture for which Arrived holds; false after 20 s.
bool CollectThumbnails(TfrmImageBrowser& browser, int count, const std::function<bool(const TPictureEx&)>& arrived)
{
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        QCoreApplication::sendPostedEvents(&browser, QEvent::MetaCall);
        bool all = true;
        for (int i = 0; i < count && all; ++i)
            all = arrived(*browser.Thumbnails().GetCachedPicture(i));
        if (all)
            return true;
        if (clock.elapsed() > 20000)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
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
    picker.rgSize->SetItemIndex(3); // thumbnails of 200: the loader is busy while they change
    TfrmImageBrowser& browser = *picker.Browser;
    constexpr int count = 12;
    TColorSpec spec;
    spec.SetKind(TColorSpecKind::cskGradation);
    // reassigned while the loader works on the thumbnails of the former ones
    for (int round = 0; round < 12; ++round) {
        spec.SetGradAngle(round % 2 == 0 ? 0 : 90);
        picker.SetColorSpec(&spec);
        RequestThumbnails(browser, picker.ImagePack->GetCount());
        QCoreApplication::sendPostedEvents(&browser, QEvent::MetaCall);
    }
    spec.SetGradAngle(0);
    picker.SetColorSpec(&spec);
    RequestThumbnails(browser, count);
    ASSERT_TRUE(CollectThumbnails(browser, count, [](const TPictureEx& p) { return p.Width() == 188; }));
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
        EXPECT_TRUE(Near(ThumbnailPixel(browser, 0, p.x() * 188 / 100, p.y() * 188 / 100), PixelOf(expected, p.x(), p.y())))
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
    TfrmImageBrowser& thumbnails = *browser.Browser;
    TImageData data;
    for (int round = 0; round < 12; ++round) {
        data.SetPicture(BitmapPicture(300 + round, 200, round % 2 == 0 ? vcl::clRed : vcl::clLime).get());
        browser.SetSourceImage(&data);
        RequestThumbnails(thumbnails, 4);
        QCoreApplication::sendPostedEvents(&thumbnails, QEvent::MetaCall);
    }
    data.SetPicture(BitmapPicture(400, 200, vcl::clBlue).get());
    browser.SetSourceImage(&data);
    RequestThumbnails(thumbnails, 4);
    // 400 x 200 fitted into 98 x 88
    ASSERT_TRUE(CollectThumbnails(thumbnails, 4, [](const TPictureEx& p) { return p.Height() == 49; }));
    EXPECT_TRUE(Near(ThumbnailPixel(thumbnails, 0, 40, 20), vcl::clBlue));
    EXPECT_TRUE(Near(ThumbnailPixel(thumbnails, 2, 40, 20), vcl::clBlue));
    const vcl::TColor grey = ThumbnailPixel(thumbnails, 3, 40, 20);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
}

} // namespace
