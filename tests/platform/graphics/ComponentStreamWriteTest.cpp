/*
 * Checks the bytes that writing a component yields, by setting properties on sample objects and
 * comparing the output with records put together by hand. The expected side comes from Record and
 * Short in the fixtures, with the value bytes spelled out as hex beside them. A record holds class
 * name, component name, properties and children, and the tests go from one integer property up to
 * a nested tree with references. Resource headers and the bare string calls of TWriter are covered
 * too. Most comparisons go through Hex, so a mismatch shows as readable digits.
 */
#include "support/ComponentStreamFixtures.h"

#include "platform/core/ComponentStream.h"
#include "platform/core/Cp932.h"
#include "platform/core/ExtendedFloat.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>

using namespace streamtest;

namespace {

// Gives the ten bytes of an extended float in memory order, lowest mantissa byte first. 1.0 would
// be 00 00 00 00 00 00 00 80 FF 3F, the bytes the float row below spells out.
QByteArray Extended(double value)
{
    const TExtended80 bytes = DoubleToExtended(value);
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A lone TSample's record: Properties, then the collection (written even when
// empty), then Enabled, which has no default and so is always written, then Custom.
QByteArray SampleRecord(const QByteArray& properties, const QByteArray& items, bool enabled, const QByteArray& custom)
{
    // Items that are given must bring their own 0E lead byte and closing zero, because they
    // replace this empty collection as a whole.
    const QByteArray collection = items.isEmpty() ? QByteArray::fromHex("0E00") : items;
    return QByteArray("TPF0")
           + Record("TSample", "",
                    properties + Short("Items") + collection + Short("Enabled") + (enabled ? '\x09' : '\x08') + custom);
}

} // namespace

// After the TPF0 signature, 0C is the length 12 of the class name, 00 an empty component name and
// 05 the length of PPRNo. The value is 02 for a one-byte integer, then 05. Of the last two zeros,
// the first ends the properties and the second the children.
TEST(ComponentStreamWrite, WorkedExampleIsByteExact)
{
    TPaperUpdate update(nullptr);
    update.SetPPRNo(5);
    const QByteArray expected = QByteArray::fromHex("54504630"
                                                    "0C") + "TPaperUpdate" + QByteArray::fromHex("00"
                                                    "05") + "PPRNo" + QByteArray::fromHex("0205"
                                                    "00"
                                                    "00");
    EXPECT_EQ(Hex(Written(update)), Hex(expected));
}

// The header takes 10 bytes: FF, the type word 0A 00, INFO with its zero, and the flags 30 10. A
// four-byte little-endian length and the bare stream of 28 bytes follow, so with the two leading
// bytes the whole is 44. The length counts the component data alone, not the header.
TEST(ComponentStreamWrite, ResourceHeaderNamesTheStreamAndCarriesItsLength)
{
    TPaperUpdate update(nullptr);
    update.SetPPRNo(5);
    const QByteArray bare = Written(update);

    TMemoryStream stream;
    stream.WriteBuffer("xy", 2); // the header goes where the stream stands
    WriteComponentRes(stream, QStringLiteral("Info"), update);
    const QByteArray bytes = BytesOf(stream);
    const QByteArray header = QByteArray::fromHex("FF0A00494E464F003010");
    ASSERT_EQ(bytes.size(), 2 + header.size() + 4 + bare.size());
    EXPECT_EQ(Hex(bytes.mid(2, header.size())), Hex(header));
    EXPECT_EQ(qFromLittleEndian<int32_t>(bytes.constData() + 2 + header.size()), bare.size());
    EXPECT_EQ(bytes.mid(2 + header.size() + 4), bare);
    // The stream has to be left at its end, so that a following write appends and does not land
    // inside the record.
    EXPECT_EQ(stream.Position(), stream.Size());
}

// The name limit counts CP932 bytes, not characters, and a two-byte character is never split to
// reach it. In the mixed name, a and b become A and B while the characters around them stay as
// they are.
TEST(ComponentStreamWrite, ResourceNameIsUpperCasedInAsciiOnlyAndCutTo63Bytes)
{
    TPaperUpdate update(nullptr);
    const struct {
        QString Name;
        QByteArray Expected;
    } cases[] = {
        {QStringLiteral("dataInfo"), "DATAINFO"},
        {QStringLiteral("ｱa表b"), ToCp932(u"ｱA表B")},
        {QString(70, u'q'), QByteArray(63, 'Q')},
        // 31 two-byte characters fill 62 bytes; the 32nd would not fit whole.
        {QString(40, u'表'), ToCp932(QString(31, u'表'))},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        WriteComponentRes(stream, c.Name, update);
        const QByteArray bytes = BytesOf(stream);
        // Skips FF and the type word. The three bytes after the name are compared as well: the
        // zero must follow at once, which shows that a long name was really cut there.
        EXPECT_EQ(bytes.mid(3, c.Expected.size() + 3), c.Expected + QByteArray::fromHex("003010")) << c.Name.toStdString();
    }
}

TEST(ComponentStreamWrite, EachKindHasItsEncoding)
{
    const QByteArray none;
    // Each row changes a fresh sample and lists what should appear in the three variable parts of
    // its record. Integers take the smallest size that holds them: 127 is 02 7F, 128 is 03 80 00
    // and 32768 is 04 00 80 00 00. Big does the same, so 70000 is written in four bytes and 1 <<
    // 40 in eight. A set ends with an empty name, and its members come out as mkNone, Null
    // although they are passed the other way round.
    const struct {
        const char* What;
        std::function<void(TSample&)> Set;
        QByteArray Properties;
        QByteArray Items;
        QByteArray Custom;
    } cases[] = {
        {"defaults, read-only and unstored properties leave nothing", [](TSample& s) { s.SetHidden(9); }, none, none, none},
        {"int8", [](TSample& s) { s.SetCount(-128); }, Short("Count") + "\x02\x80", none, none},
        {"int8 top", [](TSample& s) { s.SetCount(127); }, Short("Count") + "\x02\x7F", none, none},
        {"int16", [](TSample& s) { s.SetCount(128); }, Short("Count") + QByteArray::fromHex("038000"), none, none},
        {"int16 bottom", [](TSample& s) { s.SetCount(-129); }, Short("Count") + QByteArray::fromHex("037FFF"), none, none},
        {"int16 top", [](TSample& s) { s.SetCount(32767); }, Short("Count") + QByteArray::fromHex("03FF7F"), none, none},
        {"int32", [](TSample& s) { s.SetCount(32768); }, Short("Count") + QByteArray::fromHex("0400800000"), none, none},
        {"int32 low", [](TSample& s) { s.SetCount(-32769); }, Short("Count") + QByteArray::fromHex("04FF7FFFFF"), none,
         none},
        {"identifier of the type's table", [](TSample& s) { s.SetColor(clWhite); },
         Short("Color") + '\x07' + Short("clWhite"), none, none},
        {"integer without identifier", [](TSample& s) { s.SetColor(0x123456); },
         Short("Color") + QByteArray::fromHex("0456341200"), none, none},
        {"int64 outside 32 bits", [](TSample& s) { s.SetBig(int64_t(1) << 40); },
         Short("Big") + QByteArray::fromHex("130000000000010000"), none, none},
        {"int64 inside 32 bits", [](TSample& s) { s.SetBig(70000); }, Short("Big") + QByteArray::fromHex("0470110100"),
         none, none},
        {"char", [](TSample& s) { s.SetLetter('A'); }, Short("Letter") + "\x06\x01" "A", none, none},
        {"enumeration", [](TSample& s) { s.SetMark(TMark::mkTick); }, Short("Mark") + '\x07' + Short("mkTick"), none,
         none},
        {"enumeration named nil", [](TSample& s) { s.SetMark(TMark::nil); }, Short("Mark") + '\x0D', none, none},
        {"enumeration named Null", [](TSample& s) { s.SetMark(TMark::Null); }, Short("Mark") + '\x00', none, none},
        {"set", [](TSample& s) { s.SetMarks({TMark::Null, TMark::mkNone}); },
         Short("Marks") + '\x0B' + Short("mkNone") + Short("Null") + '\0', none, none},
        {"float", [](TSample& s) { s.SetRatio(1.0); },
         Short("Ratio") + '\x05' + QByteArray::fromHex("0000000000000080FF3F"), none, none},
        {"date and time", [](TSample& s) { s.SetStamp(2.5); }, Short("Stamp") + '\x05' + Extended(2.5), none, none},
        {"string in CP932", [](TSample& s) { s.SetCaption(QStringLiteral("ラベル")); },
         Short("Caption") + '\x06' + Short(QByteArray::fromHex("83898378838B")), none, none},
        {"Boolean against its default", [](TSample& s) { s.SetVisible(false); }, Short("Visible") + '\x08', none, none},
        {"embedded objects by dotted path",
         [](TSample& s) {
             // Embedded objects get no record of their own; their changed properties join the
             // owner's list under a path such as Frame.Inner.Depth.
             s.Frame()->SetWidth(3);
             s.Frame()->Inner()->SetDepth(2);
         },
         Short("Frame.Width") + "\x02\x03" + Short("Frame.Inner.Depth") + "\x02\x02", none, none},
        {"string list", [](TSample& s) { s.Lines()->SetText(QStringLiteral("a\r\n表\r\n")); },
         Short("Lines.Strings") + '\x01' + "\x06\x01" "a" + "\x06\x02" + ToCp932(u"表") + '\0', none, none},
        {"collection items with plain names",
         [](TSample& s) {
             // Each item opens with 01 and closes with 00, and one more 00 ends the collection.
             // The second item has an empty title and an untouched frame, so nothing stands
             // between its two bytes.
             s.AddItem(QStringLiteral("a"))->Frame()->SetWidth(4);
             s.AddItem(QString());
         },
         none,
         QByteArray("\x0E\x01", 2) + Short("Title") + "\x06\x01" "a" + Short("Frame.Width") + "\x02\x04" + '\0' + '\x01'
             + '\0' + '\0',
         none},
        {"Boolean without default", [](TSample& s) { s.SetEnabled(true); }, none, none, none},
        {"custom value property", [](TSample& s) { s.Extra = QStringLiteral("x"); }, none, none,
         Short("Extra") + "\x06\x01" "x"},
        {"custom binary property", [](TSample& s) { s.Blob = QByteArray::fromHex("010203"); }, none, none,
         Short("Blob") + QByteArray::fromHex("0A03000000010203")},
        {"handlers that are no published method", [](TSample& s) { s.OnChange = [](TObject*) {}; }, none, none, none},
    };
    for (const auto& c : cases) {
        TSample sample(nullptr);
        c.Set(sample);
        // Enabled is read back from the sample, so the row that sets it to true can leave all its
        // columns empty and still expect 09 in place of 08.
        EXPECT_EQ(Hex(Written(sample)), Hex(SampleRecord(c.Properties, c.Items, sample.Enabled(), c.Custom))) << c.What;
    }
}

// The size in CP932 bytes picks the form: 255 bytes give 06 and a one-byte length FF, 256 give 0C
// and the four-byte length 00 01 00 00.
TEST(ComponentStreamWrite, StringsUpTo255BytesAreShortAndLongerOnesLong)
{
    const struct {
        QString Text;
        QByteArray Expected;
    } cases[] = {
        {QString(255, u'a'), '\x06' + QByteArray(1, char(255)) + QByteArray(255, 'a')},
        {QString(256, u'a'), QByteArray::fromHex("0C00010000") + QByteArray(256, 'a')},
        // 128 two-byte characters are 256 bytes.
        {QString(128, u'表'), QByteArray::fromHex("0C00010000") + ToCp932(QString(128, u'表'))},
    };
    for (const auto& c : cases) {
        TMemoryStream stream;
        // The temporary writer is destroyed at the end of this statement, before the stream's
        // bytes are read.
        TWriter(stream).WriteString(c.Text);
        EXPECT_EQ(BytesOf(stream), c.Expected) << c.Text.size();
    }

    TMemoryStream stream;
    // WriteStr puts no type byte in front and has no long form, so it cuts. 200 characters would
    // be 400 bytes; 127 of them make 254, and a 128th would pass the limit of 255.
    TWriter(stream).WriteStr(QString(200, u'表'));
    EXPECT_EQ(BytesOf(stream), Short(ToCp932(QString(127, u'表'))));
}

// References are written as identifiers: X, which belongs to G, is G.X when seen from the root,
// and the root goes by its own name.
TEST(ComponentStreamWrite, ChildrenFollowTheirParentAndReferencesNameTheirComponent)
{
    TSampleRoot root(nullptr);
    root.SetName(QStringLiteral("Root"));
    auto* group = new TGroupSample(&root);
    group->SetName(QStringLiteral("G"));
    auto* inner = new TSample(group);
    inner->SetName(QStringLiteral("X"));
    auto* plain = new TComponent(&root); // not handed out by GetChildren
    plain->SetName(QStringLiteral("P"));
    root.SetBuddy(inner);
    // P gets no record in the output, yet a reference to it is still written by name.
    group->SetBuddy(plain);
    inner->SetBuddy(&root);
    // A handler bound to a published method is written under the method's name, unlike the lambda
    // in the table above, which leaves nothing.
    inner->OnChange = BindMethod(&root, &TSampleRoot::HandleChange);

    const QByteArray enabled = Short("Items") + QByteArray::fromHex("0E00") + Short("Enabled") + '\x08';
    // Children are nested as the last argument of Record, so each one comes after its parent's
    // complete property list.
    const QByteArray expected =
        QByteArray("TPF0")
        + Record("TSampleRoot", "Root", Short("Buddy") + '\x07' + Short("G.X") + enabled,
                 Record("TGroupSample", "G", Short("Buddy") + '\x07' + Short("P") + enabled,
                        Record("TSample", "X",
                               Short("Buddy") + '\x07' + Short("Root") + Short("OnChange") + '\x07'
                                   + Short("HandleChange") + enabled)));
    EXPECT_EQ(Hex(Written(root)), Hex(expected));
}
