/*
 * Reads component streams and checks the objects that come out: property values, owners, published
 * fields, references, events and the order of the Loaded calls. Streams come either from the
 * writer, for round trips, or from bytes put together by hand, for forms that the writer need not
 * produce. New roots mostly go through ReadAs, which also checks that the stream was read to its
 * end; the other tests read into an instance they already hold. The fixture registers the classes
 * and a global look-up backed by a map, which tests fill with components of their own.
 */
#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GlobalComponents.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <map>

using namespace streamtest;

namespace {

// The top-level components the global look-up answers, by name.
std::map<QString, TComponent*>& Globals()
{
    // The map does not own its components. Tests enter locals of their own, so the pointers are
    // good only until the test body ends.
    static std::map<QString, TComponent*> globals;
    return globals;
}

// The look-up compares names exactly as stored in the map, and returns null for an unknown name so
// that the reader can treat it as not found.
TComponent* FindInGlobals(const QString& name)
{
    auto it = Globals().find(name);
    return it == Globals().end() ? nullptr : it->second;
}

class ComponentStreamRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterStreamTestClasses();
        // The look-up is registered for the whole process, so TearDown must remove the same
        // function again, or it would answer in the tests of other fixtures.
        RegisterFindGlobalComponentProc(&FindInGlobals);
        LoadedLog().clear();
    }
    void TearDown() override
    {
        UnregisterFindGlobalComponentProc(&FindInGlobals);
        // The entries point to locals of the finished test and would dangle in the next one.
        Globals().clear();
    }

    // Reads a new root and hands it over as a T. The position check catches a reader that stops
    // early. The caller has to test the result, since it is null when the root is of another
    // class.
    template <class T>
    static std::unique_ptr<T> ReadAs(const QByteArray& bytes)
    {
        auto stream = StreamOf(bytes);
        std::unique_ptr<TComponent> root = ReadComponent(*stream);
        EXPECT_EQ(stream->Position(), stream->Size());
        auto* typed = dynamic_cast<T*>(root.get());
        EXPECT_NE(typed, nullptr);
        // Ownership is given up here and taken by the typed pointer in the next line, so that the
        // object is not freed twice.
        root.release();
        return std::unique_ptr<T>(typed);
    }
};

} // namespace

TEST_F(ComponentStreamRead, WorkedExampleReadsIntoANewObject)
{
    // After the signature come the class name, an empty component name and one property, PPRNo,
    // with tag 02 and the byte 5. LastUpdate is not in the stream and keeps its initial 0.0.
    const QByteArray bytes = QByteArray("TPF0") + Record("TPaperUpdate", "", Short("PPRNo") + "\x02\x05");
    auto update = ReadAs<TPaperUpdate>(bytes);
    ASSERT_TRUE(update);
    EXPECT_EQ(update->PPRNo(), 5);
    EXPECT_EQ(update->LastUpdate(), 0.0);
    EXPECT_TRUE(update->Name().isEmpty());
    EXPECT_EQ(update->Owner(), nullptr);
}

TEST_F(ComponentStreamRead, ResourceWrappedStreamIsReadUpToItsEnd)
{
    TPaperUpdate original(nullptr);
    original.SetPPRNo(300);
    original.SetLastUpdate(38000.5);
    TMemoryStream stream;
    WriteComponentRes(stream, QStringLiteral("PaperUpdate"), original);
    // The end is noted before the tail is written. A reader that ran on past the resource would
    // leave the position beyond it.
    const int64_t end = stream.Position();
    stream.WriteBuffer("tail", 4);

    stream.SetPosition(0);
    std::unique_ptr<TComponent> read = ReadComponentRes(stream);
    EXPECT_EQ(stream.Position(), end);
    auto* update = dynamic_cast<TPaperUpdate*>(read.get());
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->PPRNo(), 300);
    EXPECT_EQ(update->LastUpdate(), 38000.5);

    // The same bytes are read once more from the start, this time into an existing object, and
    // must stop at the same place.
    stream.SetPosition(0);
    TPaperUpdate into(nullptr);
    ReadComponentRes(stream, into);
    EXPECT_EQ(into.PPRNo(), 300);
    EXPECT_EQ(stream.Position(), end);
}

TEST_F(ComponentStreamRead, EveryKindSurvivesTheRoundTrip)
{
    const auto original = BuildTree();
    const QByteArray bytes = Written(*original);
    auto root = ReadAs<TSampleRoot>(bytes);
    ASSERT_TRUE(root);

    EXPECT_EQ(root->Name(), QStringLiteral("Main"));
    EXPECT_EQ(root->Tag(), -9);
    EXPECT_EQ(root->Count(), 100000);
    EXPECT_EQ(root->Color(), clWhite);
    // Minus 2^50 does not fit 32 bits, so a reader or writer that narrows the value would be
    // noticed.
    EXPECT_EQ(root->Big(), -(int64_t(1) << 50));
    EXPECT_EQ(root->Letter(), char(0xB1));
    EXPECT_EQ(root->Mark(), TMark::Null);
    EXPECT_EQ(root->Marks(), (TMarks{TMark::mkTick, TMark::nil}));
    EXPECT_EQ(root->Ratio(), -1.25e-300);
    EXPECT_EQ(root->Stamp(), 45000.75);
    // In code page 932 these 300 characters take 600 bytes, more than the single length byte of a
    // short string can count.
    EXPECT_EQ(root->Caption(), QString(300, u'字'));
    EXPECT_FALSE(root->Visible());
    EXPECT_TRUE(root->Enabled());
    EXPECT_EQ(root->Frame()->Width(), -1);
    EXPECT_EQ(root->Frame()->Inner()->Depth(), 4);
    EXPECT_EQ(root->Lines()->Text(), QStringLiteral("一\r\n\r\nthree\r\n"));
    EXPECT_EQ(root->Extra, QStringLiteral("追加"));
    EXPECT_EQ(root->Blob, QByteArray::fromHex("00FF10"));
    ASSERT_EQ(root->Items()->Count(), 2);
    EXPECT_EQ(root->Item(0)->Title(), QStringLiteral("項目"));
    EXPECT_EQ(root->Item(0)->Size(), 3);
    EXPECT_EQ(root->Item(0)->Frame()->Width(), 8);
    EXPECT_TRUE(root->Item(1)->Title().isEmpty());

    // Structure: owners, child-owner hook, published fields.
    ASSERT_EQ(root->ComponentCount(), 3);
    auto* first = dynamic_cast<TSample*>(root->FindComponent(u"First"));
    auto* group = dynamic_cast<TGroupSample*>(root->FindComponent(u"G"));
    ASSERT_TRUE(first && group);
    ASSERT_EQ(group->ComponentCount(), 1);
    auto* x = dynamic_cast<TSample*>(group->FindComponent(u"X"));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Caption(), QStringLiteral("x"));
    EXPECT_EQ(root->First, first);
    ASSERT_NE(root->Special, nullptr);
    EXPECT_EQ(root->Special->Name(), QStringLiteral("Special"));

    // References, resolved to the new objects.
    EXPECT_EQ(root->Buddy(), x);
    EXPECT_EQ(first->Buddy(), group);
    EXPECT_EQ(x->Buddy(), root.get());
    EXPECT_EQ(root->Item(0)->Link(), first);
    ASSERT_TRUE(first->OnChange);
    // Calling the event shows that it is bound to the new root: its handler notes the sender's
    // name in that root's Changes.
    first->OnChange(first);
    EXPECT_EQ(root->Changes, QStringList{QStringLiteral("First")});

    // Loaded ran root first, in read order, after the references were set.
    EXPECT_EQ(LoadedLog(), (QStringList{"Main", "First", "G", "X", "Special"}));
    EXPECT_TRUE(first->BuddyAtLoaded);
    EXPECT_FALSE(root->ComponentState().Contains(TComponentStateFlag::csLoading));
    EXPECT_FALSE(x->ComponentState().Contains(TComponentStateFlag::csLoading));

    // Writing the copy must give the same bytes, which also covers whatever the checks above do
    // not look at. Hex keeps a difference readable.
    EXPECT_EQ(Hex(Written(*root)), Hex(bytes));
}

// A float property holding a NaN, signalling or quiet, stored as a double or as an
// extended value, writes its bits back, and what it wrote reads and writes the same.
TEST_F(ComponentStreamRead, FloatNaNsKeepTheirBitsThroughReadingAndWriting)
{
    // Values are stored low byte first. The first has bit 51 clear, which marks a signalling NaN.
    // For the second, the extended mantissa is A000000000000801; without its leading integer bit
    // and shifted right by 11 it gives 4000000000001, and with the exponent 7FF4000000000001. The
    // lowest bit is lost in the shift. A conversion by the processor could set the quiet bit
    // instead.
    const struct {
        const char* What;
        QByteArray Value;
        uint64_t Bits;
    } cases[] = {
        {"signalling NaN as a double", '\x11' + QByteArray::fromHex("FFFFFFFFFFFFF3FF"), 0xFFF3FFFFFFFFFFFF},
        {"signalling NaN as an extended", '\x05' + QByteArray::fromHex("01080000000000A0FF7F"), 0x7FF4000000000001},
        {"quiet NaN as an extended", '\x05' + QByteArray::fromHex("000000000000F0FFFFFF"), 0xFFFFFE0000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        auto first = ReadAs<TSample>(QByteArray("TPF0") + Record("TSample", "", Short("Ratio") + c.Value));
        ASSERT_TRUE(first);
        // A NaN is unequal even to itself, so the bits have to be compared.
        EXPECT_EQ(std::bit_cast<uint64_t>(first->Ratio()), c.Bits);
        const QByteArray once = Written(*first);
        auto second = ReadAs<TSample>(once);
        ASSERT_TRUE(second);
        EXPECT_EQ(std::bit_cast<uint64_t>(second->Ratio()), c.Bits);
        EXPECT_EQ(Hex(Written(*second)), Hex(once));
    }
}

TEST_F(ComponentStreamRead, IntoAnInstanceTheStoredClassIsIgnoredAndTheNameMadeUnique)
{
    TSample sample(nullptr);
    sample.SetName(QStringLiteral("Main"));
    sample.SetCount(4);
    const QByteArray bytes = Written(sample);

    TComponent taken(nullptr), takenToo(nullptr);
    // With Main and Main_1 taken by other components, the stored name Main becomes Main_2.
    Globals()[QStringLiteral("Main")] = &taken;
    Globals()[QStringLiteral("Main_1")] = &takenToo;
    TSampleRoot instance(nullptr);
    ReadComponent(*StreamOf(bytes), instance);
    EXPECT_EQ(instance.Name(), QStringLiteral("Main_2"));
    EXPECT_EQ(instance.Count(), 4);

    // A global component that is the instance itself does not count.
    TSample self(nullptr);
    // Here the look-up finds the instance that is being read, which is no clash, so the name stays
    // without a suffix.
    Globals()[QStringLiteral("Main")] = &self;
    ReadComponent(*StreamOf(bytes), self);
    EXPECT_EQ(self.Name(), QStringLiteral("Main"));

    // A root the read creates takes the stored name as it is.
    Globals()[QStringLiteral("Main")] = &taken;
    EXPECT_EQ(ReadAs<TSample>(bytes)->Name(), QStringLiteral("Main"));
}

TEST_F(ComponentStreamRead, EmptyCollectionKeepsTheItemsAndAnyItemReplacesThem)
{
    TSample instance(nullptr);
    instance.AddItem(QStringLiteral("kept"));
    instance.AddItem(QStringLiteral("kept too"));

    TSample empty(nullptr);
    // A source without items leaves both existing items alone, whereas the single item read
    // further down replaces the two instead of being added to them.
    ReadComponent(*StreamOf(Written(empty)), instance);
    ASSERT_EQ(instance.Items()->Count(), 2);
    EXPECT_EQ(instance.Item(1)->Title(), QStringLiteral("kept too"));

    TSample one(nullptr);
    one.AddItem(QStringLiteral("new"));
    ReadComponent(*StreamOf(Written(one)), instance);
    ASSERT_EQ(instance.Items()->Count(), 1);
    EXPECT_EQ(instance.Item(0)->Title(), QStringLiteral("new"));
}

TEST_F(ComponentStreamRead, ChildClassesAreFoundByFieldClassThenByRegistryAndAlias)
{
    RegisterClassAlias(TSample::StaticClassInfo(), QStringLiteral("TOldSample"));
    // The class names are stored in another case than the declared ones, so both ways of finding a
    // class must ignore case: TOLDSAMPLE through the alias, tfieldonly through the root's fields.
    const QByteArray bytes = QByteArray("TPF0")
                             + Record("TSampleRoot", "", QByteArray(),
                                      Record("TOLDSAMPLE", "A", Short("Count") + "\x02\x01")
                                          + Record("tfieldonly", "Special", QByteArray()));
    auto root = ReadAs<TSampleRoot>(bytes);
    ASSERT_TRUE(root);
    ASSERT_EQ(root->ComponentCount(), 2);
    EXPECT_EQ(root->Components(0)->ClassName(), QStringLiteral("TSample"));
    EXPECT_EQ(static_cast<TSample*>(root->Components(0))->Count(), 1);
    EXPECT_EQ(static_cast<TSample*>(root->Components(0))->Parent, root.get()); // the root's child parent
    EXPECT_EQ(root->Components(1)->ClassName(), QStringLiteral("TFieldOnly"));
    EXPECT_EQ(root->Special, root->Components(1));
    // The registry outlives the test. TSample is taken out and then registered again with the
    // rest, as the next read needs it for its root.
    UnRegisterClass(TSample::StaticClassInfo());
    RegisterStreamTestClasses();

    // The field classes are those of the root: a plain sample root does not know TFieldOnly.
    const QByteArray elsewhere = QByteArray("TPF0") + Record("TSample", "", QByteArray(), Record("TFieldOnly", "", {}));
    try {
        ReadComponent(*StreamOf(elsewhere));
        FAIL() << "read a class known nowhere";
    } catch (const EClassNotFound& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("クラス TFieldOnly が見つかりません"));
    }
}

TEST_F(ComponentStreamRead, ReferencesResolveThroughOwnersAndGlobalComponents)
{
    TComponent other(nullptr);
    other.SetName(QStringLiteral("Other"));
    // Thing is owned by Other and is not in the map itself, so it can be reached only by the path
    // Other.Thing.
    auto* thing = new TComponent(&other);
    thing->SetName(QStringLiteral("Thing"));
    Globals()[QStringLiteral("Other")] = &other;

    // Each stream has the root Me with a child G that holds X. Buddy is read before G and X exist,
    // so names among them can be resolved only after the children are read.
    const auto refer = [](const QByteArray& name) {
        return QByteArray("TPF0") + Record("TSample", "Me", Short("Buddy") + '\x07' + Short(name),
                                           Record("TGroupSample", "G", {}, Record("TSample", "X", {})));
    };
    // A dotted name goes down from one component to those it owns, ignoring case. Other.X finds
    // nothing, because X is below G and the search does not fall back to other places. A name that
    // isn't found leaves the reference null and raises no error.
    const struct {
        QByteArray Name;
        const char* Expected; // the path of the component found, null for none
    } cases[] = {
        {"G", "G"}, {"g.x", "G.X"}, {"Me", "Me"}, {"Other.Thing", "Other.Thing"}, {"Other", "Other"},
        {"Nobody", nullptr}, {"G.Nobody", nullptr}, {"Other.X", nullptr},
    };
    for (const auto& c : cases) {
        auto root = ReadAs<TSample>(refer(c.Name));
        ASSERT_TRUE(root);
        const TComponent* found = root->Buddy();
        QString path;
        // The owner's name is left out when the owner is the root, so G gives "G" and not "Me.G",
        // while X gives "G.X" and Thing gives "Other.Thing".
        if (found)
            path = found->Owner() && !found->Owner()->Name().isEmpty() && found->Owner() != root.get()
                       ? found->Owner()->Name() + '.' + found->Name()
                       : found->Name();
        EXPECT_EQ(path, c.Expected ? QString::fromLatin1(c.Expected) : QString()) << c.Name.toStdString();
    }
}

TEST_F(ComponentStreamRead, EventsTakeMethodsOfTheRootByNameOrNil)
{
    TSampleRoot root(nullptr);
    root.SetName(QStringLiteral("R"));
    // A handler is set beforehand, so the read has to replace it: only the root's own method adds
    // to Changes.
    root.OnChange = [](TObject*) {};
    ReadComponent(*StreamOf(QByteArray("TPF0") + Record("TSampleRoot", "R", Short("OnChange") + '\x07' + Short("handlechange"))),
                  root);
    ASSERT_TRUE(root.OnChange);
    root.OnChange(&root);
    EXPECT_EQ(root.Changes, QStringList{QStringLiteral("R")});

    // The nil tag 0D clears the event, which would otherwise keep the method bound by the read
    // before.
    ReadComponent(*StreamOf(QByteArray("TPF0") + Record("TSampleRoot", "R", Short("OnChange") + '\x0D')), root);
    EXPECT_FALSE(root.OnChange);

    // For either name the read must raise an error and not leave the event silently unbound.
    for (const QByteArray& name : {QByteArray("NoSuchMethod"), QByteArray("HandleCount")}) {
        const QByteArray bytes = QByteArray("TPF0") + Record("TSampleRoot", "R", Short("OnChange") + '\x07' + Short(name));
        try {
            ReadComponent(*StreamOf(bytes), root);
            FAIL() << name.toStdString();
        } catch (const EReadError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("不正なプロパティの値です")) << name.toStdString();
        }
    }
}

TEST_F(ComponentStreamRead, ValuesOfEveryTagAreAcceptedWhereTheyFit)
{
    // The count 3 is in units, not bytes, so six bytes follow: 0057 is W, 8C6B the character in
    // the middle and 0021 the exclamation mark.
    const QByteArray wide = QByteArray::fromHex("0300000057006B8C2100"); // three UTF-16 units
    // Numbers are stored low byte first. 03 10 27 is 0x2710, or 10000. Currency counts in
    // ten-thousandths, so 0x3039, or 12345, is 1.2345. The single 3FC00000 is 1.5 and the double
    // 4004000000000000 is 2.5. The int64 with only its highest byte set to 1 is 2^56, which a
    // double holds exactly.
    const struct {
        const char* What;
        // The long string has a four-byte length, here 2, because the one character takes two
        // bytes in code page 932. The string "Abc" is split from its length byte, as A, b and c
        // would count as digits of the hex escape.
        QByteArray Properties;
        std::function<void(const TSample&)> Check;
    } cases[] = {
        {"float from an integer", Short("Ratio") + "\x03\x10\x27", [](const TSample& s) { EXPECT_EQ(s.Ratio(), 10000); }},
        {"float from a single", Short("Ratio") + '\x0F' + QByteArray::fromHex("0000C03F"),
         [](const TSample& s) { EXPECT_EQ(s.Ratio(), 1.5); }},
        {"date from a double", Short("Stamp") + '\x11' + QByteArray::fromHex("0000000000000440"),
         [](const TSample& s) { EXPECT_EQ(s.Stamp(), 2.5); }},
        {"float from currency", Short("Ratio") + '\x10' + QByteArray::fromHex("3930000000000000"),
         [](const TSample& s) { EXPECT_EQ(s.Ratio(), 1.2345); }},
        {"float from int64", Short("Ratio") + '\x13' + QByteArray::fromHex("0000000000000001"),
         [](const TSample& s) { EXPECT_EQ(s.Ratio(), std::ldexp(1.0, 56)); }},
        {"int64 from int8", Short("Big") + "\x02\xFF", [](const TSample& s) { EXPECT_EQ(s.Big(), -1); }},
        {"integer from an int64 in range", Short("Count") + '\x13' + QByteArray::fromHex("FFFFFFFFFFFFFFFF"),
         [](const TSample& s) { EXPECT_EQ(s.Count(), -1); }},
        {"integer from an identifier", Short("Color") + '\x07' + Short("CLWHITE"),
         [](const TSample& s) { EXPECT_EQ(s.Color(), clWhite); }},
        {"string from a long string", Short("Caption") + QByteArray::fromHex("0C02000000") + ToCp932(u"表"),
         [](const TSample& s) { EXPECT_EQ(s.Caption(), QStringLiteral("表")); }},
        {"string from a wide string", Short("Caption") + '\x12' + wide,
         [](const TSample& s) { EXPECT_EQ(s.Caption(), QString::fromUtf16(u"W\u8C6B!")); }},
        {"Boolean from an identifier", Short("Visible") + '\x07' + Short("false"),
         [](const TSample& s) { EXPECT_FALSE(s.Visible()); }},
        {"enumeration from vaNull", Short("Mark") + '\x00', [](const TSample& s) { EXPECT_EQ(s.Mark(), TMark::Null); }},
        {"set members that the type does not know are ignored",
         Short("Marks") + '\x0B' + Short("mkTick") + Short("mkOther") + '\0',
         [](const TSample& s) { EXPECT_EQ(s.Marks(), TMarks{TMark::mkTick}); }},
        {"nil reference", Short("Buddy") + '\x0D', [](const TSample& s) { EXPECT_EQ(s.Buddy(), nullptr); }},
        {"collection items may carry a leading integer",
         Short("Items") + "\x0E" + "\x02\x07" + "\x01" + Short("Size") + "\x02\x05" + '\0' + '\0',
         [](const TSample& s) {
             // The bytes 02 07 before the item are passed over: they neither add an item nor
             // change Size, which comes from the property inside the item. Of the two closing
             // zeros, one ends the item and one the list.
             ASSERT_EQ(s.Items()->Count(), 1);
             EXPECT_EQ(s.Item(0)->Size(), 5);
         }},
        {"an old property read through a custom property", Short("OldCount") + "\x02\x2A",
         [](const TSample& s) { EXPECT_EQ(s.Count(), 42); }},
        {"the name as a property", Short("Name") + "\x06\x03" "Abc",
         [](const TSample& s) { EXPECT_EQ(s.Name(), QStringLiteral("Abc")); }},
    };
    for (const auto& c : cases) {
        // The checks inside the lambdas do not say which case they belong to; the trace adds its
        // name to their failures.
        SCOPED_TRACE(c.What);
        auto sample = ReadAs<TSample>(QByteArray("TPF0") + Record("TSample", "", c.Properties));
        ASSERT_TRUE(sample);
        c.Check(*sample);
    }

    // A prefix with flags (and a child position) is read and passed over.
    auto prefixed = ReadAs<TSample>(QByteArray("TPF0") + "\xF2\x02\x03" + Record("TSample", "P", {}));
    ASSERT_TRUE(prefixed);
    EXPECT_EQ(prefixed->Name(), QStringLiteral("P"));
}

TEST_F(ComponentStreamRead, SkipValuePassesOverOneValueOfEveryTag)
{
    // The values are in the order of their tags, so the element at index n starts with the byte n,
    // from 00 to 13 hex. The nested ones show what has to be counted: the list 01 contains another
    // list with a terminator of its own, the set 0B ends at an empty name, and the collection 0E
    // has an item with a leading integer and a property, followed by an empty item.
    const QByteArray values[] = {
        QByteArray(1, '\0'),
        QByteArray::fromHex("01" "0201" "01" "0603616263" "00" "00"),
        QByteArray::fromHex("0280"),
        QByteArray::fromHex("030080"),
        QByteArray::fromHex("0400000080"),
        QByteArray::fromHex("05") + QByteArray(10, '\x01'),
        QByteArray::fromHex("0603616263"),
        QByteArray::fromHex("0703616263"),
        QByteArray::fromHex("08"),
        QByteArray::fromHex("09"),
        QByteArray::fromHex("0A03000000010203"),
        QByteArray::fromHex("0B0161016200"),
        QByteArray::fromHex("0C0100000061"),
        QByteArray::fromHex("0D"),
        QByteArray::fromHex("0E" "0201" "01" "0161" "0201" "00" "01" "00" "00"),
        QByteArray::fromHex("0F00000000"),
        QByteArray::fromHex("100000000000000000"),
        QByteArray::fromHex("110000000000000000"),
        QByteArray::fromHex("120200000041004200"),
        QByteArray::fromHex("130000000000000000"),
    };
    // Keeps the table complete: one value for each of the tags 0 to 19.
    ASSERT_EQ(std::size(values), 20u);
    for (const QByteArray& value : values) {
        // The extra byte after the value makes reading too far show up as a wrong position and not
        // as an early end of the stream.
        auto stream = StreamOf(value + "\x7F");
        TReader reader(*stream);
        reader.SkipValue();
        EXPECT_EQ(stream->Position(), value.size()) << Hex(value);
    }
}
