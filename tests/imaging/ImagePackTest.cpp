#include "PictureFixtures.h"

#include "imaging/UImagePack.h"
#include "imaging/UPictureEx.h"
#include "imaging/UResourceImageLoader.h"
#include "imaging/USafetyBitmap.h"

#include "foundation/UBroadcaster.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/Interface.h"
#include "platform/core/MemoryStream.h"
#include "platform/graphics/Color.h"
#include "support/TestBitmaps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using vcl::TColor;
using vcl::TRect;

namespace {

// Every pixel of the test images has a colour of its own.
TColor ColorAt(int x, int y)
{
    return vcl::RGB(static_cast<uint8_t>(20 * x + 5), static_cast<uint8_t>(30 * y + 5), 100);
}

std::unique_ptr<TSafetyBitmap> PaintedBitmap(int width, int height)
{
    auto bitmap = std::make_unique<TSafetyBitmap>();
    PaintPixels(*bitmap, width, height, ColorAt);
    return bitmap;
}

// A matrix pack over a 10 x 7 image in three columns and one row.
class MatrixImagePack : public ::testing::Test {
protected:
    MatrixImagePack()
    {
        Pack.SetCountCol(3);
        Pack.Image()->SetGraphic(PaintedBitmap(10, 7).get());
    }

    TSafeRegistrations Registrations;
    TMatrixImagePack Pack{nullptr};
};

// A TCustomImagePack whose images are painted bitmaps of width Index + 1 and height 2,
// counting how often each index is made.
class CustomImagePack : public ::testing::Test {
protected:
    CustomImagePack()
    {
        Pack.OnGetCount = [this](vcl::TObject*, int& count) { count = Count; };
        Pack.OnGetImage = [this](vcl::TObject* sender, TPictureEx* picture, int no) {
            EXPECT_EQ(sender, &Pack);
            Loads.push_back(no);
            if (Produce)
                Produce(no);
            picture->SetGraphic(PaintedBitmap(no + 1, 2).get());
        };
    }

    int LoadsOf(int index) const { return static_cast<int>(std::count(Loads.begin(), Loads.end(), index)); }
    int WidthOf(int index)
    {
        vcl::TPicture picture;
        EXPECT_TRUE(Pack.GetImage(picture, index));
        return picture.Width();
    }

    TSafeRegistrations Registrations;
    TCustomImagePack Pack{nullptr};
    int Count = 4;
    std::vector<int> Loads;
    std::function<void(int)> Produce; // runs inside OnGetImage before the picture is made
};

// Records the notifications of a pack.
struct TPackListener {
    explicit TPackListener(TImagePack& pack)
        : Listener([this](vcl::TObject* sender, const vcl::TGUID& id) {
              Senders.push_back(sender);
              Ids.push_back(id);
          })
    {
        Listener.Attach(vcl::Supports<IBroadcaster>(&pack).Get());
    }

    TListener Listener;
    std::vector<vcl::TObject*> Senders;
    std::vector<vcl::TGUID> Ids;
};

// A pack whose image production always fails.
class TFailingPack : public TImagePack {
public:
    TFailingPack() : TImagePack(nullptr) {}
    int GetCount() override { return 1; }
    TRect GetImageRect(int) override { return {0, 0, 1, 1}; }
    void DoGetImage(vcl::TPicture&, int) override { throw std::runtime_error("no image"); }
};

} // namespace

TEST_F(MatrixImagePack, CellsTileTheImageWithoutGaps)
{
    EXPECT_EQ(Pack.GetCount(), 3);
    EXPECT_EQ(Pack.GetImageRect(0), (TRect{0, 0, 3, 7}));
    EXPECT_EQ(Pack.GetImageRect(1), (TRect{3, 0, 6, 7}));
    EXPECT_EQ(Pack.GetImageRect(2), (TRect{6, 0, 10, 7}));
    EXPECT_EQ(Pack.GetImageRect(3), TRect{});
    EXPECT_EQ(Pack.GetImageRect(-1), TRect{});
    EXPECT_EQ(Pack.GetImageLeft(2), 6);
    EXPECT_EQ(Pack.GetImageTop(2), 0);
    EXPECT_EQ(Pack.GetImageWidth(2), 4);
    EXPECT_EQ(Pack.GetImageHeight(2), 7);

    Pack.SetCountRow(2);
    EXPECT_EQ(Pack.GetImageRect(4), (TRect{3, 3, 6, 7}));
}

TEST_F(MatrixImagePack, AnImageIsABitmapOfItsCell)
{
    vcl::TPicture picture;
    ASSERT_TRUE(Pack.GetImage(picture, 2));
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(picture.Graphic());
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), 4);
    ASSERT_EQ(bitmap->Height(), 7);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 4; ++x)
            ASSERT_EQ(PixelOf(*bitmap, x, y), ColorAt(x + 6, y)) << x << "," << y;
}

TEST_F(MatrixImagePack, OneCellIsACopyOfTheImageItself)
{
    Pack.SetCountCol(1);
    vcl::TPicture picture;
    ASSERT_TRUE(Pack.GetImage(picture, 0));
    ASSERT_NE(dynamic_cast<TSafetyBitmap*>(picture.Graphic()), nullptr);
    EXPECT_NE(picture.Graphic(), Pack.Image()->Graphic());
    EXPECT_EQ(picture.Width(), 10);
    EXPECT_EQ(PixelOf(*picture.Bitmap(), 9, 6), ColorAt(9, 6));
}

TEST_F(MatrixImagePack, NoColumnsNoRowsOrNoImageMakeEveryIndexInvalid)
{
    vcl::TPicture picture;
    Pack.SetCountCol(0);
    EXPECT_EQ(Pack.GetCount(), 0);
    EXPECT_TRUE(Pack.InvalidIndex(0));
    EXPECT_EQ(Pack.GetImageRect(0), TRect{});

    Pack.SetCountCol(3);
    Pack.SetCountRow(0);
    EXPECT_EQ(Pack.GetCount(), 0);

    Pack.SetCountRow(2);
    Pack.Image()->Assign(nullptr);
    EXPECT_EQ(Pack.GetCount(), 6);
    for (int index = 0; index < 6; ++index) {
        EXPECT_TRUE(Pack.InvalidIndex(index));
        EXPECT_EQ(Pack.GetImageRect(index), TRect{});
        picture.SetGraphic(PaintedBitmap(2, 2).get());
        EXPECT_TRUE(Pack.GetImage(picture, index));
        EXPECT_EQ(picture.Graphic(), nullptr);
    }
}

TEST_F(MatrixImagePack, DrawPlacesTheCellAtItsOwnSizeAndStretchDrawScalesIt)
{
    auto target = Filled(20, 20, vcl::clBlack);
    Pack.Draw(*target->Canvas(), 5, 2, 1);
    EXPECT_EQ(PixelOf(*target, 5, 2), ColorAt(3, 0));
    EXPECT_EQ(PixelOf(*target, 7, 8), ColorAt(5, 6));
    EXPECT_EQ(PixelOf(*target, 8, 2), vcl::clBlack);
    EXPECT_EQ(PixelOf(*target, 5, 9), vcl::clBlack);

    target = Filled(20, 20, vcl::clBlack);
    Pack.StretchDraw(*target->Canvas(), TRect{0, 0, 8, 14}, 2);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(PixelOf(*target, x, y), ColorAt(6 + x / 2, y / 2)) << x << "," << y;
    EXPECT_EQ(PixelOf(*target, 8, 0), vcl::clBlack);
    EXPECT_EQ(PixelOf(*target, 0, 14), vcl::clBlack);
}

TEST_F(MatrixImagePack, ATransparentImageDrawsOnlyItsCellThroughTheMask)
{
    auto image = PaintedBitmap(10, 7);
    image->Canvas()->SetPixels(7, 3, vcl::clLime);
    image->SetTransparentColor(vcl::clLime);
    image->SetTransparent(true);
    Pack.Image()->SetGraphic(image.get());

    auto target = Filled(4, 7, vcl::clBlack);
    Pack.StretchDraw(*target->Canvas(), TRect{0, 0, 4, 7}, 2);
    EXPECT_EQ(PixelOf(*target, 0, 0), ColorAt(6, 0));
    EXPECT_EQ(PixelOf(*target, 3, 6), ColorAt(9, 6));
    EXPECT_EQ(PixelOf(*target, 1, 3), vcl::clBlack);
}

TEST_F(MatrixImagePack, ChangesOfCountsAndImageAreAnnounced)
{
    TPackListener listener(Pack);
    int onChange = 0;
    Pack.OnChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &Pack);
        ++onChange;
    };
    Pack.SetCountCol(3);
    Pack.SetCountRow(1);
    EXPECT_EQ(onChange, 0);
    Pack.SetCountCol(4);
    Pack.SetCountRow(2);
    Pack.Image()->SetGraphic(PaintedBitmap(4, 4).get());
    EXPECT_EQ(onChange, 3);
    ASSERT_EQ(listener.Ids.size(), 3U);
    for (size_t i = 0; i < listener.Ids.size(); ++i) {
        EXPECT_EQ(listener.Ids[i], NID_ImagePackChanged);
        EXPECT_EQ(listener.Senders[i], &Pack);
    }
}

TEST_F(MatrixImagePack, ReadFromAStreamItLoadsItsResourceImage)
{
    vcl::RegisterClass(TMatrixImagePack::StaticClassInfo());
    Pack.SetName(QStringLiteral("BtnPack"));
    Pack.Image()->Assign(nullptr);
    Pack.SetCountCol(4);
    Pack.ImageLoader()->SetResType(QStringLiteral("RT_BITMAP"));
    Pack.ImageLoader()->SetResName(QStringLiteral("DIALOGBASEPATTERN"));
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, Pack);
    stream.SetPosition(0);

    const std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* pack = dynamic_cast<TMatrixImagePack*>(read.get());
    ASSERT_NE(pack, nullptr);
    EXPECT_EQ(pack->CountCol(), 4);
    EXPECT_EQ(pack->CountRow(), 1);
    EXPECT_TRUE(pack->ImageLoader()->OwnerLoaded());
    EXPECT_EQ(pack->Image()->Width(), 16);
    EXPECT_EQ(pack->GetImageRect(3), (TRect{12, 0, 16, 16}));
}

TEST(ImagePack, CountAndRectangleSettersRaise)
{
    TSafeRegistrations registrations;
    TCustomImagePack pack(nullptr);
    const std::vector<std::pair<std::function<void()>, QString>> cases = {
        {[&] { pack.SetCount(2); }, QStringLiteral("Cannot set count of ImagePack")},
        {[&] { pack.SetImageRect(0, TRect{0, 0, 1, 1}); }, QStringLiteral("Cannot set ImageRect of ImagePack")},
        {[&] { pack.SetImageLeft(0, 1); }, QStringLiteral("Cannot set ImageRect of ImagePack")},
        {[&] { pack.SetImageTop(0, 1); }, QStringLiteral("Cannot set ImageRect of ImagePack")},
        {[&] { pack.SetImageWidth(0, 1); }, QStringLiteral("Cannot set ImageRect of ImagePack")},
        {[&] { pack.SetImageHeight(0, 1); }, QStringLiteral("Cannot set ImageRect of ImagePack")},
    };
    for (const auto& [call, message] : cases) {
        try {
            call();
            ADD_FAILURE() << message.toStdString();
        } catch (const EImagePack& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
}

TEST(ImagePack, AFailedImageGivesTheErrorPictureAndFalse)
{
    TSafeRegistrations registrations;
    TFailingPack pack;
    vcl::TPicture picture;
    EXPECT_FALSE(pack.GetImage(picture, 0));
    const vcl::TPicture* error = TImagePack::GetErrorPicture();
    ASSERT_EQ(TImagePack::GetErrorPicture(), error);
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_TRUE(picture.Graphic()->Equals(error->Graphic()));
}

TEST(ImagePack, TheErrorPictureIsRedTextOnWhite)
{
    TSafeRegistrations registrations;
    auto* bitmap = dynamic_cast<vcl::TBitmap*>(TImagePack::GetErrorPicture()->Graphic());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(PixelOf(*bitmap, 0, 0), vcl::clWhite);
    // The text is red, smoothed into the white: every other pixel is more red than green
    // or blue, and green and blue fade alike.
    int text = 0;
    for (int y = 0; y < bitmap->Height(); ++y) {
        for (int x = 0; x < bitmap->Width(); ++x) {
            const TColor color = PixelOf(*bitmap, x, y);
            if (color == vcl::clWhite)
                continue;
            ++text;
            ASSERT_EQ(vcl::GetRValue(color), 255) << x << "," << y;
            ASSERT_EQ(vcl::GetGValue(color), vcl::GetBValue(color)) << x << "," << y;
        }
    }
    EXPECT_GT(text, 0);
    EXPECT_GT(CountOf(*bitmap, vcl::clWhite), text);
    // Two lines: rows with text, a white gap, rows with text again.
    std::string rows;
    for (const std::string& row : PixelPicture(*bitmap, vcl::clWhite))
        rows += row.find('.') == std::string::npos ? '.' : '#';
    const size_t gap = rows.find('.', rows.find('#'));
    ASSERT_NE(gap, std::string::npos) << rows;
    EXPECT_NE(rows.find('#', gap), std::string::npos) << rows;
}

TEST_F(CustomImagePack, CountAndRectanglesComeFromTheEvents)
{
    EXPECT_EQ(Pack.GetCount(), 4);
    EXPECT_EQ(Pack.GetImageRect(2), (TRect{0, 0, 3, 2}));
    EXPECT_EQ(Pack.GetImageRect(4), TRect{});
    EXPECT_EQ(Loads, (std::vector<int>{2}));

    vcl::TPicture picture;
    EXPECT_TRUE(Pack.GetImage(picture, 2));
    EXPECT_EQ(PixelOf(*picture.Bitmap(), 2, 1), ColorAt(2, 1));
    EXPECT_TRUE(Pack.GetImage(picture, 7));
    EXPECT_EQ(picture.Graphic(), nullptr);

    Pack.OnGetCount = nullptr;
    EXPECT_EQ(Pack.GetCount(), 0);
}

TEST_F(CustomImagePack, TheCacheKeepsTheMostRecentlyUsedImages)
{
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(WidthOf(0), 1);
        EXPECT_EQ(WidthOf(1), 2);
    }
    EXPECT_EQ(LoadsOf(0), 3);
    EXPECT_EQ(LoadsOf(1), 3);

    Loads.clear();
    Pack.SetCacheLimit(2);
    for (int round = 0; round < 3; ++round) {
        WidthOf(0);
        WidthOf(1);
    }
    EXPECT_EQ(Loads, (std::vector<int>{0}));

    // 0 and 1 cached, 1 most recent: 2 drops 0.
    WidthOf(2);
    WidthOf(1);
    WidthOf(0);
    EXPECT_EQ(Loads, (std::vector<int>{0, 2, 0}));

    // Shrinking the limit keeps the most recent.
    Pack.SetCacheLimit(1);
    WidthOf(0);
    WidthOf(1);
    EXPECT_EQ(Loads, (std::vector<int>{0, 2, 0, 1}));
}

TEST_F(CustomImagePack, TheCacheLimitStaysWithinOneTo65535)
{
    Pack.SetCacheLimit(0);
    EXPECT_EQ(Pack.CacheLimit(), 1);
    EXPECT_EQ(WidthOf(3), 4);
    EXPECT_EQ(WidthOf(3), 4);
    EXPECT_EQ(LoadsOf(3), 1);

    Pack.SetCacheLimit(70000);
    EXPECT_EQ(Pack.CacheLimit(), 65535);
    Pack.SetCacheLimit(-5);
    EXPECT_EQ(Pack.CacheLimit(), 1);
}

TEST_F(CustomImagePack, ARaisingHandlerCachesTheErrorPictureUntilRefresh)
{
    Produce = [](int no) {
        if (no == 1)
            throw EImagePack(QStringLiteral("broken"));
    };
    vcl::TPicture picture;
    EXPECT_TRUE(Pack.GetImage(picture, 1));
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_TRUE(picture.Graphic()->Equals(TImagePack::GetErrorPicture()->Graphic()));
    EXPECT_TRUE(Pack.GetImage(picture, 1));
    EXPECT_TRUE(picture.Graphic()->Equals(TImagePack::GetErrorPicture()->Graphic()));
    EXPECT_EQ(LoadsOf(1), 1);

    Produce = nullptr;
    Pack.Refresh();
    EXPECT_EQ(WidthOf(1), 2);
    EXPECT_EQ(LoadsOf(1), 2);
}

TEST_F(CustomImagePack, AnImageLoadAskingForAnotherIndexKeepsThePictureBeingLoaded)
{
    Produce = [this](int no) {
        if (no == 0) {
            EXPECT_EQ(WidthOf(3), 4);
        }
    };
    EXPECT_EQ(WidthOf(0), 1);
    vcl::TPicture picture;
    Pack.GetImage(picture, 0);
    EXPECT_EQ(PixelOf(*picture.Bitmap(), 0, 1), ColorAt(0, 1));
    // The image just loaded is the one kept.
    EXPECT_EQ(Loads, (std::vector<int>{0, 3}));
}

TEST_F(CustomImagePack, AnImageLoadThatAsksForItselfOrRefreshesEndsWithItsImage)
{
    Produce = [this](int no) {
        if (no == 0) {
            vcl::TPicture inner;
            EXPECT_TRUE(Pack.GetImage(inner, 0));
            EXPECT_EQ(inner.Graphic(), nullptr);
        } else if (no == 1) {
            Pack.Refresh();
        }
    };
    EXPECT_EQ(WidthOf(0), 1);
    EXPECT_EQ(WidthOf(1), 2);
    EXPECT_EQ(Loads, (std::vector<int>{0, 1}));
    // The refresh during its load dropped image 1 once it was handed out.
    Produce = nullptr;
    EXPECT_EQ(WidthOf(1), 2);
    EXPECT_EQ(LoadsOf(1), 2);
}

TEST_F(CustomImagePack, PutImageStoresAPictureMadeElsewhere)
{
    vcl::TPicture made;
    made.SetGraphic(PaintedBitmap(5, 5).get());
    Pack.PutImage(made, 2);
    EXPECT_EQ(WidthOf(2), 5);
    EXPECT_TRUE(Loads.empty());
}

TEST_F(CustomImagePack, ListenersHearChangingChangedAndTheEnd)
{
    auto pack = std::make_unique<TCustomImagePack>(nullptr);
    TPackListener listener(*pack);
    pack->NotifyChanging();
    pack->Refresh();
    TImagePack* sender = pack.get();
    pack.reset();
    EXPECT_EQ(listener.Ids, (std::vector<vcl::TGUID>{NID_ImagePackChanging, NID_ImagePackChanged, NID_Destroyed}));
    EXPECT_EQ(listener.Senders, (std::vector<vcl::TObject*>{sender, sender, sender}));
}
