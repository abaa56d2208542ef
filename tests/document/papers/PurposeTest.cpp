/*
 * Checks how lists of purposes find, copy, merge, default and stream their items, and how a
 * validator removes obsolete ones. The helpers fill a list item by item and reduce it to its IDs,
 * so that contents and order are compared in one step. The validator is a single pointer shared
 * through TPurposeValidator: the fixture installs it for its own test, the other tests install
 * none, and one of them calls a validator directly. Streams are written, rewound and read back, or
 * compared byte for byte.
 */
#include "document/papers/UPaperInfo.h"
#include "document/faces/UPurpose.h"
#include "document/faces/UVextraPurposeValidator.h"

#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"
#include "platform/core/StringList.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

using TShapes = TFaceShapes;

// Appends without looking for an equal ID, so the tests can build lists with duplicates and
// obsolete purposes. The cast is unchecked and relies on the list creating TPurposeInfo items.
void AddItem(TPurposeList& list, const QString& id, const QString& displayName = QString(),
             TShapes mask = TShapes())
{
    auto* item = static_cast<TPurposeInfo*>(list.Add());
    item->SetID(id);
    item->SetDisplayName(displayName);
    item->SetShapeMask(mask);
}

// Gives the IDs in list order with their case kept, so a comparison also shows which of two
// similar IDs stayed.
QStringList IDs(const TPurposeList& list)
{
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << list.GetItem(i)->ID();
    return ids;
}

// The program's validator, installed for the test's duration.
class WithValidator : public ::testing::Test {
protected:
    void SetUp() override { TPurposeValidator::SetValidator(&Validator); }
    // The installed pointer refers to a member of the fixture, so it has to be withdrawn before
    // the fixture is destroyed.
    void TearDown() override { TPurposeValidator::SetValidator(nullptr); }

    TVextraPurposeValidator Validator;
};

TEST(PurposeList, FindsIDsWithoutRegardToCaseTheLastOneFirst)
{
    TPurposeList list;
    AddItem(list, QStringLiteral("CD"), QStringLiteral("first"));
    AddItem(list, QStringLiteral("Cover"));
    AddItem(list, QStringLiteral("cd"), QStringLiteral("second"));
    // Items 0 and 2 both match when case is ignored; the later one wins, which gives 2.
    EXPECT_EQ(list.IndexOfID(QStringLiteral("CD")), 2);
    EXPECT_EQ(list.IndexOfID(QStringLiteral("COVER")), 1);
    EXPECT_EQ(list.IndexOfID(QStringLiteral("Tray")), -1);

    vcl::TStringList names;
    // The item without a display name still takes a place, so an index into the names is also an
    // index into the list.
    list.GetDisplayNames(names);
    EXPECT_EQ(names.Count(), 3);
    EXPECT_EQ(names.Strings(0), QStringLiteral("first"));
    EXPECT_EQ(names.Strings(2), QStringLiteral("second"));
}

TEST(PurposeList, AddsCopiesOfPurposesItDoesNotKnow)
{
    TPurposeList list;
    AddItem(list, QStringLiteral("CD"));
    TPurposeList other;
    AddItem(other, QStringLiteral("cd"), QStringLiteral("known"));
    AddItem(other, QStringLiteral("Tray"), QStringLiteral("tray"), {TFaceShape::fsRect});

    // "cd" counts as the "CD" already present, so nothing is added and the existing item keeps its
    // values.
    EXPECT_FALSE(list.AddPurpose(*other.GetItem(0)));
    // The result is true as soon as one purpose was new, here "Tray". Merging the same list again
    // finds both known and gives false.
    EXPECT_TRUE(list.AddPurposes(other));
    EXPECT_EQ(IDs(list), (QStringList{"CD", "Tray"}));
    // The pointers differ because the list gets an item of its own; the source list keeps its
    // item.
    EXPECT_NE(list.GetItem(1), other.GetItem(1));
    EXPECT_EQ(list.GetItem(1)->DisplayName(), QStringLiteral("tray"));
    EXPECT_EQ(list.GetItem(1)->ShapeMask(), (TShapes{TFaceShape::fsRect}));
    EXPECT_FALSE(list.AddPurposes(other));
}

TEST(PurposeList, AnItemIsWrittenWithItsPublishedValuesInTheirOrder)
{
    // Names and strings stand behind a length byte: the display name has 2 bytes for "CD" and 2
    // for each of three katakana, 8 together. The set is a row of names closed by an empty one, so
    // the first 00 after fsEllipse ends the set and the second ends the item.
    const QByteArray expected = QByteArray::fromHex(
        "54 50 46 30" // signature
        "0B 54 50 4C 53 74 72 65 61 6D 65 72 00" // class, empty name
        "04 4C 69 73 74 0E" // Collection
        "01 02 49 44 06 02 43 44" // item: ID
        "0B 44 69 73 70 6C 61 79 4E 61 6D 65 06 08 43 44 83 89 83 78 83 8B" // DisplayName, Shift_JIS
        "09 53 68 61 70 65 4D 61 73 6B 0B 0A 66 73 44 6F 75 67 68 6E 75 74 09 66 73 45 6C 6C 69 70 73 65 00 00" // ShapeMask set, end of item
        "00" // end of collection
        "00 00" // end of properties, no children
    );
    TPurposeList list;
    // The shapes are given in the opposite order to the expected bytes: the stream follows the
    // set's own order, not that of the initialiser.
    AddItem(list, QStringLiteral("CD"), QStringLiteral("CDラベル"), {TFaceShape::fsEllipse, TFaceShape::fsDoughnut});
    vcl::TMemoryStream stream;
    list.SaveToStream(stream);
    EXPECT_EQ(streamtest::Hex(streamtest::BytesOf(stream)), streamtest::Hex(expected));
}

TEST(PurposeList, DefaultsAreTheFiveStandardPurposes)
{
    TPurposeList list;
    AddItem(list, QStringLiteral("old"));
    // The list holds an item beforehand, so a count of five below also shows that the defaults
    // replace the old contents.
    list.SetDefaults();
    // The ID column serves for the display name as well, since a default purpose shows its ID.
    const struct {
        const char* ID;
        TShapes Mask;
    } expected[] = {
        {"CD", {TFaceShape::fsDoughnut, TFaceShape::fsEllipse}},
        {"CDCover", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
        {"CDCaseTray", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
        {"MOSquare", {TFaceShape::fsRect, TFaceShape::fsRoundRect}},
        {"", {}},
    };
    ASSERT_EQ(list.Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(list.GetItem(i)->ID(), QString::fromLatin1(expected[i].ID)) << i;
        EXPECT_EQ(list.GetItem(i)->DisplayName(), QString::fromLatin1(expected[i].ID)) << i;
        EXPECT_EQ(list.GetItem(i)->ShapeMask(), expected[i].Mask) << i;
    }
}

TEST(PurposeList, StreamsThroughAPurposeListStreamer)
{
    TPurposeList list;
    AddItem(list, QStringLiteral("CD"), QStringLiteral("ＣＤ"), {TFaceShape::fsDoughnut, TFaceShape::fsBarrelCD});
    AddItem(list, QStringLiteral("Tray"), QString(), {});
    vcl::TMemoryStream stream;
    list.SaveToStream(stream);
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), static_cast<int>(stream.Size()));
    // The 17 bytes are the signature of 4, a length byte, the 11 letters of the class name and the
    // zero length of an empty component name.
    EXPECT_TRUE(bytes.startsWith(QByteArray("TPF0\x0BTPLStreamer\x00", 17)));

    TPurposeList read;
    AddItem(read, QStringLiteral("replaced"));
    // Writing leaves the position at the end, so the stream is rewound before it is read.
    stream.SetPosition(0);
    read.LoadFromStream(stream);
    ASSERT_EQ(IDs(read), (QStringList{"CD", "Tray"}));
    EXPECT_EQ(read.GetItem(0)->DisplayName(), QStringLiteral("ＣＤ"));
    EXPECT_EQ(read.GetItem(0)->ShapeMask(), (TShapes{TFaceShape::fsDoughnut, TFaceShape::fsBarrelCD}));
    EXPECT_TRUE(read.GetItem(1)->DisplayName().isEmpty());
    EXPECT_TRUE(read.GetItem(1)->ShapeMask().Empty());

    // A stored empty list empties the list; a broken stream leaves it as it was.
    TPurposeList empty;
    vcl::TMemoryStream emptyStream;
    empty.SaveToStream(emptyStream);
    emptyStream.SetPosition(0);
    read.LoadFromStream(emptyStream);
    EXPECT_EQ(read.Count(), 0);
    AddItem(read, QStringLiteral("kept"));
    // Three bytes off the end remove the end marks of the collection, the properties and the
    // children, but no item. The read thus fails after the items have been parsed, and the list
    // must still hold its old contents.
    stream.SetSize(stream.Size() - 3);
    stream.SetPosition(0);
    EXPECT_THROW(read.LoadFromStream(stream), vcl::EReadError);
    EXPECT_EQ(IDs(read), (QStringList{"kept"}));
}

TEST(PurposeList, AStreamerReadWithoutInstanceHoldsAListOfItsOwn)
{
    // Reading without an instance creates the component from the class name in the stream, which
    // works only for registered classes.
    RegisterPaperClasses();
    TPurposeList list;
    AddItem(list, QStringLiteral("CD"));
    vcl::TMemoryStream stream;
    list.SaveToStream(stream);
    stream.SetPosition(0);
    const std::unique_ptr<vcl::TComponent> read = vcl::ReadComponent(stream);
    const auto* streamer = dynamic_cast<TPLStreamer*>(read.get());
    ASSERT_NE(streamer, nullptr);
    // The list belongs to the streamer, so it is looked at while the component that was read is
    // still alive.
    EXPECT_EQ(IDs(*streamer->List()), (QStringList{"CD"}));
}

TEST(VextraPurposeValidator, KnowsTheObsoletePurposesAndTheirSuccessors)
{
    TVextraPurposeValidator validator;
    const struct {
        const char* ID;
        bool Obsolete;
        const char* Translated;
    } cases[] = {
        {"MO", true, "MOSquare"},   {"FD", true, "MOSquare"},   {"CDCase", true, "CDCaseTray"},
        {"mo", false, "mo"},        {"CD", false, "CD"},        {"", false, ""},
    };
    for (const auto& c : cases) {
        const QString id = QString::fromLatin1(c.ID);
        EXPECT_EQ(validator.IsObsolete(id), c.Obsolete) << c.ID;
        // A start value that is no purpose shows that TranslateID also writes its result when the
        // ID has no successor.
        QString translated = QStringLiteral("unset");
        validator.TranslateID(id, translated);
        EXPECT_EQ(translated, QString::fromLatin1(c.Translated)) << c.ID;
    }
    // Obsolete IDs are matched with their case, unlike the lookup in a list, so "mo" stays. The
    // two adjacent "CDCase" items would expose a loop that skips the item after a removed one.
    // Obsolete purposes are dropped here, not renamed to their successors.
    TPurposeList list;
    for (const char* id : {"MO", "CD", "FD", "mo", "CDCase", "CDCase"})
        AddItem(list, QString::fromLatin1(id));
    validator.ValidateList(list);
    EXPECT_EQ(IDs(list), (QStringList{"CD", "mo"}));
}

TEST_F(WithValidator, ListsDropObsoletePurposesWhenAssignedMergedOrLoaded)
{
    // Adding items one by one does not consult the validator, so the source keeps all three
    // purposes even while it is installed.
    TPurposeList source;
    for (const char* id : {"CD", "MO", "CDCase"})
        AddItem(source, QString::fromLatin1(id));
    TPurposeList assigned;
    assigned.Assign(&source);
    EXPECT_EQ(IDs(assigned), (QStringList{"CD"}));

    TPurposeList merged;
    // True because "CD" was new; the two obsolete purposes are gone from the merged list but
    // remain in the source.
    EXPECT_TRUE(merged.AddPurposes(source));
    EXPECT_EQ(IDs(merged), (QStringList{"CD"}));

    // Saving keeps every item; loading with the validator installed drops "MO".
    vcl::TMemoryStream stream;
    source.SaveToStream(stream);
    stream.SetPosition(0);
    TPurposeList loaded;
    loaded.LoadFromStream(stream);
    EXPECT_EQ(IDs(loaded), (QStringList{"CD"}));

    EXPECT_EQ(TranslatePurposeID(QStringLiteral("FD")), QStringLiteral("MOSquare"));
    // Without a validator an ID translates to itself and a merge drops nothing. The merge below
    // therefore adds "MO" and "CDCase" behind the "CD" that is already there.
    TPurposeValidator::SetValidator(nullptr);
    EXPECT_EQ(TranslatePurposeID(QStringLiteral("FD")), QStringLiteral("FD"));
    merged.AddPurposes(source);
    EXPECT_EQ(IDs(merged), (QStringList{"CD", "MO", "CDCase"}));
}

} // namespace
