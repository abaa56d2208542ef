/*
 * Feeds damaged or contradictory component streams to the reader and checks which exception comes
 * out, with which message, and what is left behind. Most streams are put together byte by byte
 * from the Record and Short helpers, then read through FailureOf, which turns the exception into a
 * class name and a message to compare. The fixture compares the number of living samples before
 * and after a test, so a tree that is only partly freed fails it. LoadedLog shows whether a failed
 * read had already started to call Loaded.
 */
#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

using namespace streamtest;

namespace {

// An item whose published object property leads back to the sample that holds its collection.
class TLoopItem : public TCollectionItem {
    VCL_CLASS(TLoopItem, TCollectionItem)
    using TCollectionItem::TCollectionItem;
    // Leads from the item through its collection to the owner. With a TLoopSample as owner, the
    // path Host.Items written inside an item names the very collection that is being read.
    TPersistent* Host() const { return Collection() ? Collection()->Owner() : nullptr; }
    void SetHost(TPersistent*) {}
};

const TClassInfo& TLoopItem::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TLoopItem>, QStringLiteral("TLoopItem"), [](auto& p) {
        p.template Object<TPersistent>(QStringLiteral("Host"), &TLoopItem::Host, &TLoopItem::SetHost);
    });
    return info;
}

// Holds the collection for the refilling case. Its stream opens Items with 0E and an item with 01,
// then gives that item the property Host.Items with the value 0E 01 00 00. Filling the collection
// again would free the item whose properties are still being read, so the reader has to refuse
// with kBadValue. The last two zero bytes would close the outer item and the outer list.
class TLoopSample : public TComponent {
    VCL_CLASS(TLoopSample, TComponent)
    using TComponent::TComponent;
    TCollection* Items() const { return FItems.get(); }
    void SetItems(TCollection* v) { FItems->Assign(v); }

private:
    // The sample passes itself as the owner, which is what TLoopItem::Host later finds.
    std::unique_ptr<TCollection> FItems = std::make_unique<TCollection>(TLoopItem::StaticClassInfo(), this);
};

const TClassInfo& TLoopSample::StaticClassInfo()
{
    static const TClassInfo info(std::in_place_type<TLoopSample>, QStringLiteral("TLoopSample"), [](auto& p) {
        p.template Object<TCollection>(QStringLiteral("Items"), &TLoopSample::Items, &TLoopSample::SetItems);
    });
    return info;
}

struct TFailure {
    QString ClassName;
    QString Message;
};

// The exception a read of Bytes raises (into Instance when given), or an empty class name.
TFailure FailureOf(const QByteArray& bytes, TComponent* instance = nullptr)
{
    // The stream must outlive the read, and the component returned for a new root is dropped at
    // once, so a read that unexpectedly succeeds frees its tree too. Exceptions not derived from
    // Exception pass through and fail the test.
    auto stream = StreamOf(bytes);
    try {
        if (instance)
            ReadComponent(*stream, *instance);
        else
            ReadComponent(*stream);
    } catch (const Exception& e) {
        return {e.ClassName(), e.Message()};
    }
    return {};
}

QByteArray SampleWith(const QByteArray& properties, const QByteArray& children = QByteArray())
{
    return QByteArray("TPF0") + Record("TSample", "", properties, children);
}

// These are narrow literals in UTF-8, so comparisons must decode them with QString::fromUtf8;
// fromLatin1 would turn each byte into a character of its own.
const char* const kEarlyEnd = "ストリームからの読み込みエラー";
const char* const kBadFormat = "不正なストリーム フォーマット";
const char* const kBadValue = "不正なプロパティの値です";

// Guards every test here against leaked samples. The count is taken relative to the start of the
// test, since TSample::Alive is shared by all tests in the process.
class ComponentStreamError : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamTestClasses();
        RegisterClass(TLoopSample::StaticClassInfo());
        LoadedLog().clear();
        FAlive = TSample::Alive;
    }
    void TearDown() override
    {
        // FailingLoaded is static, so a name left in it would make Loaded fail in later tests.
        TSample::FailingLoaded.clear();
        EXPECT_EQ(TSample::Alive, FAlive) << "a read left samples behind";
    }

private:
    int FAlive = 0;
};

} // namespace

TEST_F(ComponentStreamError, FailuresRaiseTheirErrorWithItsMessage)
{
    // Property values start with a tag byte: 02 is followed by a one-byte integer, 06 by a string
    // and 07 by an identifier, both with a length byte. Literals such as "\x06\x01" "1" are split
    // because a hex escape would otherwise swallow the digit after it. Values with a zero byte
    // need an explicit length or fromHex, as a plain literal would end at the zero.
    const struct {
        const char* What;
        // The length cases must fail without trusting the stored count: 0CFFFFFF7F announces
        // 2147483647 bytes, 0AFFFFFFFF a length of -1, and 1200000040 announces 0x40000000 UTF-16
        // units, which is 2^31 bytes. The integer beyond 32 bits is 2^32, stored with its low byte
        // first.
        QByteArray Bytes;
        const char* ClassName;
        const char* Message;
    } cases[] = {
        {"signature", QByteArray("TPF1") + Record("TSample", "", {}), "EReadError", kBadFormat},
        {"empty stream", QByteArray(), "EReadError", kEarlyEnd},
        {"unknown root class", QByteArray("TPF0") + Record("TNoSuch", "", {}), "EClassNotFound",
         "クラス TNoSuch が見つかりません"},
        {"unknown child class", SampleWith({}, Record("TNoSuch", "", {})), "EClassNotFound",
         "クラス TNoSuch が見つかりません"},
        {"unknown property", SampleWith(Short("Nope") + "\x02\x01"), "EReadError", "プロパティが存在しません"},
        {"custom property without reader", SampleWith(Short("Lines.Nope") + "\x02\x01"), "EReadError",
         "プロパティが存在しません"},
        {"path through a non-object", SampleWith(Short("Count.Width") + "\x02\x01"), "EReadError",
         "不正なプロパティのパスです"},
        {"path through an unknown property", SampleWith(Short("Nope.Width") + "\x02\x01"), "EReadError",
         "不正なプロパティのパスです"},
        {"path through a nil reference", SampleWith(Short("Buddy.Tag") + "\x02\x01"), "EReadError",
         "不正なプロパティのパスです"},
        {"read-only property", SampleWith(Short("Secret") + "\x02\x01"), "EReadError", "プロパティは書き込み禁止です"},
        {"integer from a string", SampleWith(Short("Count") + "\x06\x01" "1"), "EReadError", kBadValue},
        {"integer beyond 32 bits", SampleWith(Short("Count") + '\x13' + QByteArray::fromHex("0000000001000000")),
         "EReadError", kBadValue},
        {"identifier outside the type's table", SampleWith(Short("Color") + '\x07' + Short("clNoSuch")), "EReadError",
         kBadValue},
        {"identifier for an integer without table", SampleWith(Short("Count") + '\x07' + Short("clWhite")),
         "EReadError", kBadValue},
        {"unknown enumeration name", SampleWith(Short("Mark") + '\x07' + Short("mkOther")), "EReadError", kBadValue},
        {"Boolean from an integer", SampleWith(Short("Visible") + "\x02\x01"), "EReadError", kBadValue},
        {"char of two bytes", SampleWith(Short("Letter") + "\x06\x02" "AB"), "EReadError", kBadValue},
        {"set from an identifier", SampleWith(Short("Marks") + '\x07' + Short("mkTick")), "EReadError", kBadValue},
        {"float from a string", SampleWith(Short("Ratio") + "\x06\x01" "1"), "EReadError", kBadValue},
        {"string from an integer", SampleWith(Short("Caption") + "\x02\x01"), "EReadError", kBadValue},
        {"embedded object from an identifier", SampleWith(Short("Frame") + '\x07' + Short("First")), "EReadError",
         kBadValue},
        {"collection into a non-collection", SampleWith(Short("Frame") + QByteArray("\x0E\x00", 2)), "EReadError", kBadValue},
        {"reference from a collection", SampleWith(Short("Buddy") + QByteArray("\x0E\x00", 2)), "EReadError", kBadValue},
        {"collection item without list", SampleWith(Short("Items") + QByteArray("\x0E\x06\x00\x00", 4)), "EReadError", kBadValue},
        {"event on a root without published methods", SampleWith(Short("OnChange") + '\x07' + Short("HandleChange")),
         "EReadError", kBadValue},
        {"binary property from a string", SampleWith(Short("Blob") + "\x06\x01" "x"), "EReadError", kBadValue},
        {"a tag that does not exist", SampleWith(Short("Count") + "\x20"), "EReadError", kBadValue},
        {"a tag that does not exist, skipped", SampleWith(Short("Nope") + "\x20"), "EReadError", kBadFormat},
        {"a child name that is no identifier", SampleWith({}, Record("TSample", "1x", {})), "EComponentError",
         "コンポーネント名に ''1x'' は使えません"},
        {"two children of one name", SampleWith({}, Record("TSample", "A", {}) + Record("TSample", "a", {})),
         "EComponentError", "コンポーネント名 a はすでに使われています"},
        {"a long string longer than the stream", SampleWith(Short("Caption") + QByteArray::fromHex("0CFFFFFF7F")),
         "EReadError", kEarlyEnd},
        {"a negative binary length", SampleWith(Short("Blob") + QByteArray::fromHex("0AFFFFFFFF")), "EReadError",
         kEarlyEnd},
        {"a wide string longer than the stream", SampleWith(Short("Caption") + QByteArray::fromHex("1200000040")),
         "EReadError", kEarlyEnd},
        {"refilling the collection of the item being read",
         QByteArray("TPF0")
             + Record("TLoopSample", "",
                      Short("Items") + "\x0E\x01" + Short("Host.Items") + QByteArray::fromHex("0E0100000000")),
         "EReadError", kBadValue},
    };
    for (const auto& c : cases) {
        const TFailure failure = FailureOf(c.Bytes);
        EXPECT_EQ(failure.ClassName, QString::fromLatin1(c.ClassName)) << c.What;
        EXPECT_EQ(failure.Message, QString::fromUtf8(c.Message)) << c.What;
    }
    // The log has been collecting over all cases, so one check shows that no failed read got as
    // far as Loaded.
    EXPECT_TRUE(LoadedLog().isEmpty());
}

TEST_F(ComponentStreamError, EveryTruncationIsAnEarlyEnd)
{
    const auto tree = BuildTree();
    TMemoryStream full;
    WriteComponentRes(full, QStringLiteral("Tree"), *tree);
    const QByteArray bytes = BytesOf(full);
    // Cuts the stream at each length from 0 to one byte short of the whole, so the end falls once
    // at every position: in the resource header, in names, in values and between records. Anything
    // but an EReadError leaves the loop and fails the test.
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        auto stream = StreamOf(bytes.left(length));
        try {
            ReadComponentRes(*stream);
            ADD_FAILURE() << "a stream cut to " << length << " bytes was read";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(kEarlyEnd)) << length;
        }
    }
    EXPECT_TRUE(LoadedLog().isEmpty());
}

TEST_F(ComponentStreamError, AFailedReadIntoAnInstanceFreesTheChildrenItMadeAndClearsTheirFields)
{
    TSampleRoot instance(nullptr);
    // This child belongs to the instance before the read starts. Cleaning up after the failure
    // must tell it apart from the children that the read made.
    auto* kept = new TComponent(&instance);
    kept->SetName(QStringLiteral("Kept"));
    // The unknown property sits in the last child, so First, G and X already exist when the read
    // fails. First and Special are also fields of the root and would dangle if the clean-up freed
    // the children without resetting them.
    const QByteArray bytes =
        QByteArray("TPF0")
        + Record("TSampleRoot", "Root", Short("Count") + "\x02\x05",
                 Record("TSample", "First", {}) + Record("TGroupSample", "G", {}, Record("TSample", "X", {}))
                     + Record("TFieldOnly", "Special", Short("Nope") + "\x02\x01"));
    const TFailure failure = FailureOf(bytes, &instance);
    EXPECT_EQ(failure.Message, QStringLiteral("プロパティが存在しません"));
    ASSERT_EQ(instance.ComponentCount(), 1);
    EXPECT_EQ(instance.Components(0), kept);
    EXPECT_EQ(instance.First, nullptr);
    EXPECT_EQ(instance.Special, nullptr);
    EXPECT_TRUE(LoadedLog().isEmpty());
}

TEST_F(ComponentStreamError, AFailingLoadedFreesTheRootTheReadMade)
{
    // Loaded raises for the component named X, after the whole tree has been read.
    TSample::FailingLoaded = QStringLiteral("X");
    const QByteArray bytes = Written(*BuildTree());
    const TFailure failure = FailureOf(bytes);
    EXPECT_EQ(failure.ClassName, QStringLiteral("EInvalidOperation"));
    // X has logged itself before failing, and Special, which comes after it, is not called any
    // more. The fixture's count then shows that the finished tree was freed.
    EXPECT_EQ(LoadedLog(), (QStringList{"Main", "First", "G", "X"}));
}

TEST_F(ComponentStreamError, ACollectionReadTwiceDropsTheReferencesOfTheItemsItFreed)
{
    // Items is stored twice. The item of the first list refers to A, a child that is read only
    // after the properties, so the reference is still waiting when the second list replaces that
    // item. If it were kept, resolving it would write into a freed item. What remains is the
    // second list's item, with Size 2 and no Link.
    const QByteArray bytes = SampleWith(Short("Items") + "\x0E\x01" + Short("Link") + '\x07' + Short("A") + QByteArray::fromHex("0000")
                                            + Short("Items") + "\x0E\x01" + Short("Size") + "\x02\x02" + QByteArray::fromHex("0000"),
                                        Record("TSample", "A", {}));
    auto stream = StreamOf(bytes);
    std::unique_ptr<TComponent> root = ReadComponent(*stream);
    auto* sample = static_cast<TSample*>(root.get());
    ASSERT_EQ(sample->Items()->Count(), 1);
    EXPECT_EQ(sample->Item(0)->Size(), 2);
    EXPECT_EQ(sample->Item(0)->Link(), nullptr);
}

TEST_F(ComponentStreamError, NestingIsBounded)
{
    // Builds from the inside out: each pass wraps the records so far in one more sample, giving
    // 1000 levels under the root.
    QByteArray children;
    for (int i = 0; i < 1000; ++i)
        children = Record("TSample", "", {}, children);
    EXPECT_EQ(FailureOf(SampleWith({}, children)).Message, QString::fromUtf8(kBadFormat));

    // A well-formed value: 100000 lists opened one inside the other and then closed. The property
    // is unknown, so its value is skipped first, and the depth limit has to stop that skipping
    // before it exhausts the stack. Hence the format error and not the one for a missing property.
    const QByteArray lists = QByteArray(100000, '\x01') + QByteArray(100000, '\0');
    EXPECT_EQ(FailureOf(SampleWith(Short("Nope") + lists)).Message, QString::fromUtf8(kBadFormat));
}

TEST_F(ComponentStreamError, ResourceHeaderIsChecked)
{
    TPaperUpdate update(nullptr);
    TMemoryStream good;
    WriteComponentRes(good, QStringLiteral("X"), update);
    const QByteArray bytes = BytesOf(good);
    // The first case changes byte 0, the second replaces bytes 1 and 2 and keeps the rest from
    // byte 3 on, and the third stops after four bytes, within the header. A wrong header is a
    // format error, a short one an early end.
    const struct {
        QByteArray Bytes;
        const char* Message;
    } cases[] = {
        {QByteArray(1, '\xFE') + bytes.mid(1), kBadFormat},
        {bytes.left(1) + QByteArray::fromHex("0B00") + bytes.mid(3), kBadFormat},
        {bytes.left(4), kEarlyEnd},
    };
    for (const auto& c : cases) {
        auto stream = StreamOf(c.Bytes);
        try {
            ReadComponentRes(*stream);
            ADD_FAILURE() << Hex(c.Bytes);
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.Message)) << Hex(c.Bytes);
        }
    }
}
