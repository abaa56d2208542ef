/*
 * Checks that a TDOList can be written to a stream or the clipboard and read back. The data is a
 * count followed by the objects, each in the component stream format. Objects read back have no
 * owner, so the fixture keeps them in a list of its own and frees them at the end. Other tests
 * cover entries that are dropped, classes that cannot be found, and empty or absent data.
 */
#include "document/draw/TestDrawObjects.h"

#include "document/draw/UDOList.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/MemoryStream.h"
#include "platform/ui/ClipboardFormats.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

namespace {

class DOListTest : public DrawSiteFixture {
protected:
    void TearDown() override
    {
        // The list does not own its entries and the loaded objects have no owner, so they would
        // leak without this call.
        Loaded.FreeObjects();
        DrawSiteFixture::TearDown();
    }
    TDOList Loaded;
};

// Gives null if the entry is of another class.
TTestRect* RectAt(const TDOList& list, int i)
{
    return dynamic_cast<TTestRect*>(list.GetItem(i));
}

} // namespace

TEST_F(DOListTest, StreamStartsWithTheCountAndRoundTrips)
{
    TDOList list;
    list.Add(AddRect({1, 2, 3, 4}, vcl::clBlue));
    list.Add(AddRect({5, 6, 70, 80}, vcl::clLime, 1));
    vcl::TMemoryStream stream;
    list.SaveToStream(stream);
    const auto* bytes = reinterpret_cast<const uint8_t*>(stream.Memory());
    // The count is 32 bits wide with the lowest byte first, so 2 is stored as 2, 0, 0, 0. The
    // first object follows at offset 4 with its signature.
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1] | bytes[2] | bytes[3], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(bytes) + 4, 4), QByteArray("TPF0"));

    stream.SetPosition(0);
    Loaded.LoadFromStream(stream);
    ASSERT_EQ(Loaded.Count(), 2);
    EXPECT_EQ(RectAt(Loaded, 0)->Rect(), (vcl::TRect{1, 2, 3, 4}));
    EXPECT_EQ(RectAt(Loaded, 0)->Color(), vcl::clBlue);
    EXPECT_EQ(RectAt(Loaded, 1)->LayerGroup(), 1);
    EXPECT_EQ(RectAt(Loaded, 1)->Owner(), nullptr);
    EXPECT_FALSE(RectAt(Loaded, 1)->IsOnDrawSite());
}

TEST_F(DOListTest, AnEmptyCountGivesAnEmptyListAndNonDrawObjectsAreDropped)
{
    vcl::TMemoryStream empty;
    const int32_t zero = 0;
    empty.WriteBuffer(&zero, 4);
    empty.SetPosition(0);
    // An entry put in beforehand shows that loading replaces the list's contents, even when the
    // stream holds no objects.
    Loaded.Add(nullptr);
    Loaded.LoadFromStream(empty);
    EXPECT_EQ(Loaded.Count(), 0);

    vcl::TMemoryStream mixed;
    // The count covers both components, but the plain one is read and then dropped, so the list
    // ends up shorter than the count says.
    const int32_t two = 2;
    mixed.WriteBuffer(&two, 4);
    vcl::TComponent plain(nullptr);
    vcl::WriteComponent(mixed, plain);
    TTestRect rect(nullptr);
    rect.SetRect({3, 3, 9, 9});
    vcl::WriteComponent(mixed, rect);
    mixed.SetPosition(0);
    Loaded.LoadFromStream(mixed);
    ASSERT_EQ(Loaded.Count(), 1);
    EXPECT_EQ(RectAt(Loaded, 0)->Rect(), (vcl::TRect{3, 3, 9, 9}));
}

TEST_F(DOListTest, AnUnknownClassRaisesAndKeepsWhatWasRead)
{
    vcl::TMemoryStream stream;
    TDOList list;
    list.Add(AddRect({1, 1, 5, 5}));
    auto* failing = new TFailingRect(Site);
    list.Add(failing);
    list.SaveToStream(stream);
    // Unregistered after saving, so writing succeeds and reading stops at the second object. The
    // first one stays in the list, where TearDown frees it.
    vcl::UnRegisterClass(TFailingRect::StaticClassInfo());
    stream.SetPosition(0);
    EXPECT_THROW(Loaded.LoadFromStream(stream), vcl::EClassNotFound);
    EXPECT_EQ(Loaded.Count(), 1);
}

TEST_F(DOListTest, AFailedPasteRaisesAndKeepsWhatWasRead)
{
    const uint16_t format = vcl::RegisterClipboardFormat(QStringLiteral("DrawObjectsTest"));
    TDOList list;
    list.Add(AddRect({1, 1, 5, 5}));
    list.Add(new TFailingRect(Site));
    list.CopyToClipboard(format);
    vcl::UnRegisterClass(TFailingRect::StaticClassInfo());
    // The block taken from the clipboard is freed also on failure (the address sanitizer checks).
    EXPECT_THROW(Loaded.PasteFromClipboard(format), vcl::EClassNotFound);
    EXPECT_EQ(Loaded.Count(), 1);
}

TEST_F(DOListTest, ClipboardRoundTripKeepsNamesAndLeavesTheOriginalsAlone)
{
    const uint16_t format = vcl::RegisterClipboardFormat(QStringLiteral("DrawObjectsTest"));
    TTestRect* a = AddRect({10, 10, 30, 30}, vcl::clBlue);
    a->SetName(QStringLiteral("First"));
    TTestRect* b = AddRect({40, 10, 60, 30});
    b->SetName(QStringLiteral("Second"));
    a->SetSelected(true);
    TDOList list;
    // Lists both objects although only one is selected.
    Site->GetObjects(list, false);
    list.CopyToClipboard(format);
    EXPECT_TRUE(vcl::IsClipboardFormatAvailable(format));
    // Copying must not take the objects off the site.
    EXPECT_EQ(Site->ControlCount(), 2);

    Loaded.PasteFromClipboard(format);
    ASSERT_EQ(Loaded.Count(), 2);
    // Topmost first, as the site listed them.
    EXPECT_EQ(Loaded.GetItem(0)->Name(), QStringLiteral("Second"));
    EXPECT_EQ(Loaded.GetItem(1)->Name(), QStringLiteral("First"));
    EXPECT_EQ(RectAt(Loaded, 1)->Color(), vcl::clBlue);
    EXPECT_EQ(RectAt(Loaded, 1)->Rect(), (vcl::TRect{10, 10, 30, 30}));
}

TEST_F(DOListTest, EmptyListsAndMissingFormatsLeaveThingsAsTheyAre)
{
    const uint16_t format = vcl::RegisterClipboardFormat(QStringLiteral("DrawObjectsTest"));
    // Format names are compared without regard to case, so both spellings give the same number.
    EXPECT_EQ(vcl::RegisterClipboardFormat(QStringLiteral("drawobjectstest")), format);
    // Replaces whatever the clipboard held, so the format is sure to be absent for the paste
    // below.
    QGuiApplication::clipboard()->setText(QStringLiteral("keep me"));
    TDOList().CopyToClipboard(format);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("keep me"));

    TTestRect* kept = AddRect({1, 1, 2, 2});
    TDOList list;
    list.Add(kept);
    // With no data in this format the list is not even cleared, and it keeps the same object.
    list.PasteFromClipboard(format);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetItem(0), kept);
}
