/*
 * Checks the colour list by building it through its public setters and comparing plain arrays or
 * raw bytes. The tests cover what a new list holds, how repeats expand, which calls notify, which
 * indices are refused and how the list travels by assignment and by stream. Counters are attached
 * after the list is filled, so they see just the call under test.
 */
#include "imaging/UGradationColors.h"

#include "ChangeCounter.h"

#include "platform/core/Exceptions.h"
#include "platform/core/MemoryStream.h"

#include <QByteArray>

#include <gtest/gtest.h>

using vcl::TColor;

namespace {

// In a TColor red is the low byte and blue the third, the reverse of the usual RRGGBB notation.
constexpr TColor Red = 0x0000FF;
constexpr TColor Blue = 0xFF0000;

TColorArray ColorsOf(const TGradationColors& list)
{
    TColorArray colors;
    for (int i = 0; i < list.GetCount(); ++i)
        colors.push_back(list.GetColor(i));
    return colors;
}

void SetColors(TGradationColors& list, const TColorArray& colors)
{
    // The count has to come first, because SetColor raises a range error for an index the list
    // does not yet have.
    list.SetCount(static_cast<int>(colors.size()));
    for (size_t i = 0; i < colors.size(); ++i)
        list.SetColor(static_cast<int>(i), colors[i]);
}

QByteArray Payload(const TGradationColors& list)
{
    vcl::TMemoryStream stream;
    list.WriteColors(stream);
    // The bytes are copied out here, as the stream and its memory go when the function returns.
    return QByteArray(stream.Memory(), static_cast<qsizetype>(stream.Size()));
}

} // namespace

TEST(GradationColors, NewListIsWhiteThenBlackOnce)
{
    TGradationColors list;
    EXPECT_EQ(ColorsOf(list), (TColorArray{vcl::clWhite, vcl::clBlack}));
    EXPECT_EQ(list.RepeatCount(), 1);
    EXPECT_EQ(list.BuildColorArray(), (TColorArray{vcl::clWhite, vcl::clBlack}));
}

TEST(GradationColors, BuildColorArrayRepeatsTheList)
{
    const struct {
        TColorArray colors;
        int repeat;
        TColorArray expected;
    } cases[] = {
        {{Red, Blue}, 3, {Red, Blue, Red, Blue, Red, Blue}},
        {{Red}, 2, {Red, Red}},
        {{Red, Blue}, 0, {}},
        {{Red, Blue}, -1, {}},
        {{}, 4, {}},
    };
    for (const auto& c : cases) {
        TGradationColors list;
        SetColors(list, c.colors);
        list.SetRepeatCount(c.repeat);
        EXPECT_EQ(list.BuildColorArray(), c.expected) << c.repeat;
    }
}

TEST(GradationColors, SettersNotifyOnlyOnChange)
{
    TGradationColors list;
    TChangeCounter counter(&list);
    // These three calls repeat what a new list already holds: two colours, white first, repeated
    // once.
    list.SetCount(2);
    list.SetColor(0, vcl::clWhite);
    list.SetRepeatCount(1);
    EXPECT_EQ(counter.Changes, 0);

    // Growing from two to three entries appends black. With the colour and the repeat count that
    // follow, this makes three changes.
    list.SetCount(3);
    EXPECT_EQ(list.GetColor(2), vcl::clBlack);
    list.SetColor(2, Red);
    list.SetRepeatCount(2);
    EXPECT_EQ(counter.Changes, 3);
    ASSERT_FALSE(counter.Senders.empty());
    EXPECT_EQ(counter.Senders.front(), &list);
}

TEST(GradationColors, IndexOutsideTheListIsARangeError)
{
    // A new list has two entries, so 2 is the first index past the end.
    TGradationColors list;
    EXPECT_THROW(list.GetColor(2), vcl::ERangeError);
    EXPECT_THROW(list.GetColor(-1), vcl::ERangeError);
    EXPECT_THROW(list.SetColor(2, Red), vcl::ERangeError);
    EXPECT_THROW(list.SetCount(-1), vcl::ERangeError);
    // The refused SetCount(-1) must leave the length as it was.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(GradationColors, ReverseAnnouncesOnce)
{
    TGradationColors list;
    SetColors(list, {Red, Blue, vcl::clWhite});
    TChangeCounter counter(&list);
    list.Reverse();
    EXPECT_EQ(ColorsOf(list), (TColorArray{vcl::clWhite, Blue, Red}));
    EXPECT_EQ(counter.Changes, 1);
}

TEST(GradationColors, AssignCopiesEverythingInOneUpdate)
{
    TGradationColors source;
    SetColors(source, {Red, Blue, Red});
    source.SetRepeatCount(4);
    TGradationColors dest;
    TChangeCounter counter(&dest);
    dest.Assign(&source);
    EXPECT_EQ(ColorsOf(dest), (TColorArray{Red, Blue, Red}));
    EXPECT_EQ(dest.RepeatCount(), 4);
    EXPECT_EQ(counter.Changes, 1);
}

TEST(GradationColors, AssignToAForeignClassIsAConversionError)
{
    TGradationColors source;
    vcl::TPersistent foreign;
    EXPECT_THROW(foreign.Assign(&source), vcl::EConvertError);
}

TEST(GradationColors, PayloadIsCountThenColoursLittleEndian)
{
    TGradationColors list;
    SetColors(list, {vcl::clBlack, vcl::clWhite});
    // The count 2 is a 32-bit integer, low byte first; each colour then takes four bytes, so
    // white, 0x00FFFFFF, becomes ffffff00.
    EXPECT_EQ(Payload(list).toHex(), QByteArray("02000000" "00000000" "ffffff00"));

    vcl::TMemoryStream stream;
    list.WriteColors(stream);
    // Writing leaves the position at the end, so reading needs a rewind.
    stream.SetPosition(0);
    TGradationColors copy;
    TChangeCounter counter(&copy);
    copy.ReadColors(stream);
    EXPECT_EQ(ColorsOf(copy), (TColorArray{vcl::clBlack, vcl::clWhite}));
    EXPECT_EQ(counter.Changes, 1);
}

TEST(GradationColors, PayloadClaimingMoreColoursThanItHoldsIsRefused)
{
    // The first payload announces three colours but carries one; the second has all count bits set
    // and no colours.
    for (const QByteArray& hex : {QByteArray("03000000" "00000000"), QByteArray("ffffffff")}) {
        const QByteArray bytes = QByteArray::fromHex(hex);
        vcl::TMemoryStream stream;
        stream.WriteBuffer(bytes.constData(), static_cast<int32_t>(bytes.size()));
        stream.SetPosition(0);
        TGradationColors list;
        EXPECT_THROW(list.ReadColors(stream), vcl::EReadError) << hex.constData();
        // A refused payload leaves the default white and black in place.
        EXPECT_EQ(ColorsOf(list), (TColorArray{vcl::clWhite, vcl::clBlack}));
    }
}
