#include "materials/threads/GatedImagePack.h"

#include "support/ApplicationFixture.h"

#include "materials/FImageBrowser.h"
#include "materials/FImageBrowserLoader.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"

#include "platform/core/NativePath.h"
#include "platform/core/StringList.h"
#include "platform/graphics/Bitmap.h"
#include "platform/pictures/Picture.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/ListView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include <thread>

using namespace vcl;

namespace {

// Runs the event loop until Condition holds; false after 10 s.
bool RunUntil(const std::function<bool()>& condition)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > 10000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A source of Count images of Width x Height.
class TSizedPack : public TCustomImagePack {
public:
    TSizedPack(int count, int width, int height) : TCustomImagePack(nullptr)
    {
        OnGetCount = [count](TObject*, int& n) { n = count; };
        OnGetImage = [width, height](TObject*, TPictureEx* picture, int) {
            picture->Bitmap()->SetPixelFormat(TPixelFormat::pf24bit);
            picture->Bitmap()->SetSize(width, height);
        };
    }
};

QSize ThumbnailOf(TfrmImageBrowser& browser, int index)
{
    const TPictureEx* picture = browser.Thumbnails().GetCachedPicture(index);
    return QSize(picture->Width(), picture->Height());
}

class ImageBrowserTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        Browser = std::make_unique<TfrmImageBrowser>(nullptr);
        Browser->resize(400, 300);
    }
    void TearDown() override
    {
        Browser.reset();
        ApplicationFixture::TearDown();
    }
    // Draws the list as it shows.
    void Draw() const { Browser->ListView1->grab(); }
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Browser->ListView1->Items()->Count(); ++i)
            captions << Browser->ListView1->Items()->Item(i)->Caption();
        return captions;
    }

    std::unique_ptr<TfrmImageBrowser> Browser;
};

TEST_F(ImageBrowserTest, ThumbnailsShowThePendingPictureUntilTheLoaderDeliversThem)
{
    TSizedPack pack(5, 200, 100);
    Browser->SetImagePack(&pack);
    Browser->SetThumbnailSize(100);
    Browser->show();
    Browser->FillItems();
    EXPECT_EQ(Browser->ListView1->Items()->Item(4)->SubItems()->Strings(0), QStringLiteral("No.5"));
    Draw();
    // Fitted into (size - 2) x (size - 12), keeping the aspect.
    EXPECT_TRUE(RunUntil([&] {
        for (int i = 0; i < 5; ++i)
            if (ThumbnailOf(*Browser, i) != QSize(98, 49))
                return false;
        return true;
    }));
    EXPECT_EQ(Browser->Loader().RequestCount(), 0);
}

TEST_F(ImageBrowserTest, UnthreadedThumbnailsAreMadeWhileDrawingAndNothingIsQueued)
{
    TSizedPack pack(3, 100, 200);
    Browser->SetThreaded(false);
    Browser->SetImagePack(&pack);
    Browser->SetThumbnailSize(100);
    Browser->show();
    Browser->FillItems();
    Draw();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ThumbnailOf(*Browser, i), QSize(44, 88)) << i;
    EXPECT_EQ(Browser->Loader().RequestCount(), 0);
    EXPECT_FALSE(Browser->Loader().HasResults());
}

TEST_F(ImageBrowserTest, ThreadingSwitchedOffAfterTheLoaderRanLeavesItIdleAndDrawsTheRestItself)
{
    TGatedImagePack pack; // image N is N x 1
    Browser->SetImagePack(&pack);
    Browser->SetThumbnailSize(100);
    Browser->show();
    TPictureEx scratch;
    Browser->Thumbnails().GetImage(scratch, 20);
    ASSERT_EQ(pack.WaitForStarts(1), std::vector<int>{20});
    // The worker finishes image 20 while the browser drains it.
    std::thread opener([&] { pack.OpenAll(); });
    Browser->SetThreaded(false);
    opener.join();
    EXPECT_FALSE(Browser->Threaded());
    EXPECT_FALSE(Browser->Loader().HasResults());
    EXPECT_EQ(Browser->Loader().RequestCount(), 0);
    Browser->Thumbnails().GetImage(scratch, 40);
    Browser->Thumbnails().GetImage(scratch, 20);
    EXPECT_EQ(ThumbnailOf(*Browser, 40), QSize(98, 2)); // made at once, on this thread
    EXPECT_EQ(ThumbnailOf(*Browser, 20), QSize(98, 5));
    EXPECT_EQ(pack.Starts(), (std::vector<int>{20, 40, 20}));
    EXPECT_EQ(Browser->Loader().RequestCount(), 0);
}

TEST_F(ImageBrowserTest, ActivatingTheWindowThatHoldsTheBrowserFocusesItsList)
{
    QWidget host;
    Browser->setParent(&host);
    QLineEdit other(&host);
    host.show();
    Browser->show();
    other.setFocus();
    for (const bool enabled : {false, true}) {
        host.setEnabled(enabled);
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(Browser.get(), &activate);
        QWidget* focused = host.focusWidget();
        EXPECT_EQ(focused == Browser->ListView1 || Browser->ListView1->isAncestorOf(focused), enabled) << enabled;
    }
    Browser->setParent(nullptr);
}

TEST_F(ImageBrowserTest, ANewPackUnderABusyLoaderGetsNoPictureOfTheOldOne)
{
    TGatedImagePack old;  // image N is N x 1
    TSizedPack next(10, 50, 10);
    Browser->SetImagePack(&old);
    Browser->SetThumbnailSize(100);
    Browser->show(); // a hidden browser keeps no thumbnails
    TPictureEx scratch;
    Browser->Thumbnails().GetImage(scratch, 3);
    ASSERT_EQ(old.WaitForStarts(1), std::vector<int>{3});
    // The old image finishes while the browser drains the loader.
    std::thread opener([&] { old.OpenAll(); });
    Browser->SetImagePack(&next);
    opener.join();
    EXPECT_FALSE(Browser->Loader().HasResults());
    // The worker finishes image 3 before it takes 5, and results are collected oldest first:
    // once 5 shows, an old picture of 3 would have landed.
    Browser->Thumbnails().GetImage(scratch, 5);
    ASSERT_TRUE(RunUntil([&] { return ThumbnailOf(*Browser, 5) == QSize(98, 20); })); // the new 50 x 10
    EXPECT_EQ(ThumbnailOf(*Browser, 3), QSize(0, 0));
}

TEST_F(ImageBrowserTest, APackThatEndsIsForgotten)
{
    auto pack = std::make_unique<TSizedPack>(4, 10, 10);
    Browser->SetImagePack(pack.get());
    Browser->FillItems();
    EXPECT_EQ(Browser->ListView1->Items()->Count(), 4);
    pack.reset();
    EXPECT_EQ(Browser->SourcePack(), nullptr);
    Browser->FillItems();
    EXPECT_EQ(Browser->ListView1->Items()->Count(), 0);
    TPictureEx scratch;
    Browser->Thumbnails().GetImage(scratch, 0);
    EXPECT_EQ(Browser->Loader().RequestCount(), 0);
}

TEST_F(ImageBrowserTest, ThumbnailSizesBelowSixteenCountAsSixteen)
{
    struct TCase {
        int Size, Shown, CacheLimit;
    };
    const TCase cases[] = {{0, 16, 13653}, {-5, 16, 13653}, {15, 16, 13653}, {50, 50, 1398}, {100, 100, 349}, {200, 200, 87}};
    TSizedPack pack(2, 30, 30);
    Browser->SetImagePack(&pack);
    Browser->SetThreaded(false);
    Browser->show();
    Browser->FillItems();
    for (const TCase& c : cases) {
        Browser->SetThumbnailSize(c.Size);
        EXPECT_EQ(Browser->GetThumbnailSize(), c.Shown) << c.Size;
        EXPECT_EQ(Browser->Thumbnails().CacheLimit(), c.CacheLimit) << c.Size;
        // Qt converts larger pictures on pooled threads whose locks the thread checker
        // cannot see: the small sizes are the ones drawn.
        if (c.Shown <= 100) {
            Draw();
            EXPECT_EQ(ThumbnailOf(*Browser, 0).width(), c.Shown - 12) << c.Size;
        }
    }
}

TEST_F(ImageBrowserTest, ThumbnailsFillRowsCentredAndANarrowListKeepsOnePerRow)
{
    TSizedPack pack(7, 10, 10);
    Browser->SetImagePack(&pack);
    Browser->SetThreaded(false);
    Browser->SetThumbnailSize(50);
    Browser->show();
    for (const int width : {400, 40}) {
        Browser->resize(width, 300);
        Browser->FillItems();
        TListView* list = Browser->ListView1;
        const TRect bounds = list->DisplayRect(list->Items()->Item(0), TDisplayCode::drBounds);
        const int cellWidth = bounds.Right - bounds.Left + 10;
        const int cellHeight = bounds.Bottom - bounds.Top + 10;
        const int viewWidth = list->ViewRect().Right - list->ViewRect().Left;
        const int columns = std::max(1, viewWidth / cellWidth);
        const int margin = viewWidth / cellWidth >= 1 ? (viewWidth - (columns * cellWidth - 10)) / 2 : 0;
        if (width == 40) {
            EXPECT_EQ(columns, 1);
        }
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(list->ItemPosition(list->Items()->Item(i)),
                      (TPoint{i % columns * cellWidth + margin, i / columns * cellHeight}))
                << width << " " << i;
    }
}

TEST_F(ImageBrowserTest, LongCaptionsEndInDotsWithTheFullTextAsTipAndOnlyTwoColumnsSortThumbnails)
{
    TStringList lines;
    lines.SetText(QStringLiteral("b\r\na very long caption that cannot fit a thumbnail\r\nc"));
    Browser->SetThumbnailSize(50);
    Browser->FillItemsFromStrings(&lines);
    TListItem* longItem = Browser->ListView1->Items()->Item(1);
    EXPECT_TRUE(longItem->Caption().endsWith(QStringLiteral("...")));
    EXPECT_LT(longItem->Caption().size(), 20);
    QString tip;
    Browser->ListView1->OnInfoTip(Browser->ListView1, longItem, tip);
    EXPECT_EQ(tip, lines.Strings(1));
    Browser->ListView1->OnInfoTip(Browser->ListView1, Browser->ListView1->Items()->Item(0), tip);
    EXPECT_EQ(tip, QString());

    const QStringList before = Captions();
    Browser->SortByColumn(2);
    EXPECT_EQ(Captions(), before);
    Browser->SortByColumn(0x80); // the low 7 bits: column 0
    EXPECT_EQ(Captions()[0], longItem->Caption());
    EXPECT_EQ(Captions()[2], QStringLiteral("c"));
    Browser->SortByColumn(0);
    EXPECT_EQ(Captions()[0], QStringLiteral("c"));
}

// Files with sizes and modification times of one day, and a missing one.
class ImageBrowserFilesTest : public ImageBrowserTest {
protected:
    void SetUp() override
    {
        ImageBrowserTest::SetUp();
        const QDateTime day(QDate(2024, 5, 6), QTime(0, 0));
        struct TFile {
            const char* Name;
            qint64 Bytes;
            int Hour;
        };
        for (const TFile& f : {TFile{"b.png", 3000, 9}, TFile{"a.jpg", 1000, 15}, TFile{"c.png", 2000000, 12}}) {
            QFile file(Folder.filePath(QString::fromLatin1(f.Name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(f.Bytes, 'x'));
            file.flush();
            file.setFileTime(day.addSecs(f.Hour * 3600), QFileDevice::FileModificationTime);
            Files << FromNativePath(file.fileName());
        }
        Files << FromNativePath(Folder.filePath(QStringLiteral("gone.png")));
        Lines.SetText(Files.join(QStringLiteral("\r\n")));
    }

    QTemporaryDir Folder;
    QStringList Files;
    TStringList Lines;
};

TEST_F(ImageBrowserFilesTest, AReportListsEveryFileSortedByNameAndSortsSizesAndTimesByValue)
{
    Browser->SetViewStyle(TImageBrowserViewStyle::ibvReport);
    Browser->FillItemsFromStrings(&Lines);
    EXPECT_EQ(Browser->ListView1->Items()->Count(), 0); // no file names without OnGetFileName

    Browser->OnGetFileName = [this](int index, QString& fileName) { fileName = Files[index]; };
    Browser->FillItemsFromStrings(&Lines);
    ASSERT_EQ(Browser->ListView1->ColumnCount(), 4);
    EXPECT_EQ(Browser->ListView1->Columns(3)->Caption(), QStringLiteral("更新日時"));
    EXPECT_EQ(Captions(), (QStringList{"a.jpg", "b.png", "c.png", "gone.png"}));
    TListItem* c = Browser->ListView1->Items()->Item(2);
    ASSERT_EQ(c->SubItems()->Count(), 3);
    EXPECT_EQ(c->SubItems()->Strings(0), QStringLiteral("1,953KB"));
    EXPECT_FALSE(c->SubItems()->Strings(1).isEmpty());
    EXPECT_EQ(Browser->ListView1->Items()->Item(3)->SubItems()->Count(), 0); // the missing file: its name only

    struct TCase {
        int Column;
        QStringList Order;
    };
    const TCase cases[] = {
        {1, {"gone.png", "a.jpg", "b.png", "c.png"}}, // no size first; 1KB, 3KB, 1,953KB
        {1, {"c.png", "b.png", "a.jpg", "gone.png"}}, // the same column again: descending
        {3, {"gone.png", "b.png", "c.png", "a.jpg"}}, // 9:00, 12:00, 15:00 of one day
        {3, {"a.jpg", "c.png", "b.png", "gone.png"}},
    };
    for (const TCase& sort : cases) {
        Browser->SortByColumn(sort.Column);
        EXPECT_EQ(Captions(), sort.Order) << sort.Column;
    }
    EXPECT_EQ(Browser->SortColumn(), -1);
}

TEST_F(ImageBrowserFilesTest, TheIconViewsShowTheFilesWithTheirIconsAndDraggingNamesTheSelectedOne)
{
    Browser->SetViewStyle(TImageBrowserViewStyle::ibvLargeIcon);
    EXPECT_FALSE(Browser->IsThumbnailView());
    Browser->FillItemsFromStrings(&Lines);
    EXPECT_EQ(Browser->GetDragFileName(), QString());
    Browser->OnGetFileName = [this](int index, QString& fileName) { fileName = Files[index]; };
    Browser->FillItemsFromStrings(&Lines);
    EXPECT_EQ(Captions(), (QStringList{"b.png", "a.jpg", "c.png", "gone.png"}));
    ASSERT_NE(Browser->ListView1->LargeImages(), nullptr);
    EXPECT_EQ(Browser->ListView1->LargeImages()->Width(), 32);
    EXPECT_EQ(Browser->ListView1->Items()->Item(0)->ImageIndex(), Browser->ListView1->Items()->Item(2)->ImageIndex());
    EXPECT_EQ(Browser->GetDragFileName(), QString());
    Browser->SetSelectedIndex(1);
    EXPECT_EQ(Browser->GetSelectedIndex(), 1);
    EXPECT_EQ(Browser->GetDragFileName(), Files[1]);
    QString dragged; // what a drop target asks of the dragged list
    Browser->ListView1->GetDragFileName(dragged);
    EXPECT_EQ(dragged, Files[1]);
    Browser->SetSelectedIndex(77); // unknown: no change
    EXPECT_EQ(Browser->GetSelectedIndex(), 1);
    Browser->SetSelectedIndex(-1);
    EXPECT_EQ(Browser->GetSelectedIndex(), -1);
}

} // namespace
