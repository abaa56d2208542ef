/*
 * Checks the extra records kept with a paper: their defaults, what counts as empty or equal, their
 * trip through a component stream, and who owns the drawing objects in the face lists. The fixture
 * registers the paper classes and the test rectangle before each test, since a stream names its
 * classes and the reader has to find them. RoundTrip writes and reads back one record, while
 * AddRectTo and RectLeft put a recognisable rectangle into a face and find it again.
 */
#include "document/papers/UExtraPaperInfo.h"
#include "document/papers/UPaperInfo.h"
#include "document/papers/UPapers.h"

#include "document/draw/TestDrawObjects.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"

#include <gtest/gtest.h>

namespace {

class ExtraPaperInfoTest : public ApplicationFixture {
protected:
    void SetUp() override
    {
        ApplicationFixture::SetUp();
        RegisterPaperClasses();
        vcl::RegisterClass(TTestRect::StaticClassInfo());
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp, while the base fixture is still up.
        vcl::UnRegisterClass(TTestRect::StaticClassInfo());
        ApplicationFixture::TearDown();
    }
};

template <class T>
std::unique_ptr<T> RoundTrip(vcl::TComponent& source)
{
    vcl::TMemoryStream stream;
    vcl::WriteComponent(stream, source);
    // Writing leaves the position at the end, so it goes back to the start before the read.
    stream.SetPosition(0);
    std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    auto* result = dynamic_cast<T*>(read.get());
    EXPECT_NE(result, nullptr);
    // Ownership passes to the result only if the cast succeeded; otherwise the object read is
    // freed here and the caller gets null.
    if (result)
        read.release();
    return std::unique_ptr<T>(result);
}

void AddRectTo(TImagePaperInfo& info, int face, int left)
{
    TDOList list;
    auto* rect = new TTestRect(nullptr);
    // Left is the one coordinate that tells two rectangles apart: 50 gives {50, 10, 70, 30}.
    rect->SetRect({left, 10, left + 20, 30});
    list.Add(rect);
    info.SetFaceImages(face, list);
}

int RectLeft(const TDOList& list, int i)
{
    return dynamic_cast<TTestRect&>(*list.GetItem(i)).Rect().Left;
}

TEST_F(ExtraPaperInfoTest, StoredClassesRoundTripAndStartAsTheyShould)
{
    TPaperUpdate update(nullptr);
    EXPECT_EQ(update.PPRNo(), 0);
    EXPECT_EQ(update.LastUpdate(), 0.0);
    update.SetPPRNo(-7);
    // 45000.25 has an exact binary form, so plain equality holds after the trip.
    update.SetLastUpdate(45000.25);
    const auto readUpdate = RoundTrip<TPaperUpdate>(update);
    EXPECT_EQ(readUpdate->PPRNo(), -7);
    EXPECT_EQ(readUpdate->LastUpdate(), 45000.25);

    TExPaperInfo ex(nullptr);
    EXPECT_TRUE(ex.IsEmpty());
    ex.SetPaperName(QStringLiteral("紙A"));
    EXPECT_TRUE(ex.IsEmpty()); // the paper name alone is nothing worth storing
    ex.SetPurpose(QStringLiteral("CD"));
    ex.SetCompany(QStringLiteral("会社"));
    ex.SetRoundSize(35);
    const auto readEx = RoundTrip<TExPaperInfo>(ex);
    EXPECT_EQ(readEx->PaperName(), QStringLiteral("紙A"));
    EXPECT_EQ(readEx->Purpose(), QStringLiteral("CD"));
    EXPECT_EQ(readEx->Company(), QStringLiteral("会社"));
    EXPECT_EQ(readEx->RoundSize(), 35);
    EXPECT_TRUE(readEx->SameAs(&ex));
    // Clear keeps the paper name, which IsEmpty does not count, so the record is empty and yet
    // still named.
    readEx->Clear();
    EXPECT_TRUE(readEx->IsEmpty());
    EXPECT_EQ(readEx->PaperName(), QStringLiteral("紙A"));
    EXPECT_FALSE(readEx->SameAs(&ex));
    EXPECT_FALSE(ex.SameAs(nullptr));

    TImagePaperInfo images(nullptr);
    EXPECT_TRUE(images.SeparatelyDesign());
    EXPECT_EQ(images.LabelCount(), 0);
    // Both values differ from the defaults just checked, so a property lost in the stream would
    // show.
    images.SetSeparatelyDesign(false);
    images.SetLabelCount(4);
    const auto readImages = RoundTrip<TImagePaperInfo>(images);
    EXPECT_FALSE(readImages->SeparatelyDesign());
    EXPECT_EQ(readImages->LabelCount(), 4);
}

TEST_F(ExtraPaperInfoTest, FaceListsAreOwnedCopiedAndCompared)
{
    TImagePaperInfo info(nullptr);
    TDOList empty;
    // Setting face 2 on a record without lists creates those for faces 0 and 1 too, hence three.
    info.SetFaceImages(2, empty);
    EXPECT_EQ(info.FaceListCount(), 3);
    EXPECT_TRUE(info.IsEmpty()); // three empty face lists

    AddRectTo(info, 1, 50);
    EXPECT_FALSE(info.IsEmpty());

    TDOList view;
    info.GetFaceImages(1, view);
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(RectLeft(view, 0), 50);
    view.Clear(); // the record owns them
    TDOList beyond;
    beyond.Add(new TTestRect(nullptr));
    info.GetFaceImages(7, beyond); // the given list's own objects go; none come
    EXPECT_EQ(beyond.Count(), 0);

    TDOList copy;
    info.CopyFaceImages(1, copy);
    ASSERT_EQ(copy.Count(), 1);
    info.GetFaceImages(1, view);
    // Different pointers show that CopyFaceImages made new objects, where GetFaceImages lends the
    // record's own.
    EXPECT_NE(copy.GetItem(0), view.GetItem(0));
    view.Clear();
    // The copies belong to the caller, who frees them.
    copy.FreeObjects();

    TImagePaperInfo other(nullptr);
    other.Assign(&info);
    EXPECT_EQ(other.FaceListCount(), 3);
    EXPECT_TRUE(other.SameAs(&info));
    AddRectTo(other, 1, 60);
    EXPECT_FALSE(other.SameAs(&info));

    // different numbers of face lists never compare equal, whatever they hold
    TImagePaperInfo fewer(nullptr);
    fewer.Assign(&info);
    // The copy starts with three lists, and setting face 3 makes four; the added list is empty, so
    // the count alone makes the difference.
    fewer.SetFaceImages(3, empty);
    EXPECT_FALSE(fewer.SameAs(&info));
    TExPaperInfo ex(nullptr);
    EXPECT_FALSE(info.SameAs(&ex));

    info.Clear();
    EXPECT_EQ(info.FaceListCount(), 0);
    // Clear leaves the flag false, although a new record starts with true.
    EXPECT_FALSE(info.SeparatelyDesign());
}

TEST(PaperElementNames, AreDollarAndEightUpperCaseDigits)
{
    EXPECT_EQ(PaperElementName(1), QStringLiteral("$00000001"));
    EXPECT_EQ(PaperElementName(0xABCDEF), QStringLiteral("$00ABCDEF"));
    EXPECT_EQ(PaperElementNumber(QStringLiteral("$0000001F")), 31u);
    // A name that is not in the "$" form yields 0.
    EXPECT_EQ(PaperElementNumber(QStringLiteral("ImageInfo")), 0u);
}

} // namespace
