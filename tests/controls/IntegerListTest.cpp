/*
 * Checks an integer list through TAlignOffset, whose four sides and indexed values are two views
 * of the same numbers, and through a three-value list made for the mismatch test. TChangeCount
 * hooks OnChange, so it must be built after its list and before the writes it is to count. The
 * tests then compare the count with the number of writes that altered a value.
 */
#include "controls/UIntegerList.h"

#include "platform/core/StringList.h"

#include <gtest/gtest.h>

namespace {

class TThreeIntegers : public TIntegerList {
public:
    TThreeIntegers() : TIntegerList(3) {}
};

// Counts the change events of a list, checking their sender.
struct TChangeCount {
    explicit TChangeCount(TIntegerList& list)
    {
        // The handler keeps the address of this counter and of the list, so the counter must not
        // be copied or moved once it is hooked.
        list.OnChange = [this, &list](vcl::TObject* sender) {
            EXPECT_EQ(sender, &list);
            ++Count;
        };
    }
    int Count = 0;
};

} // namespace

TEST(IntegerList, StartsAtZeroAndFiresOnlyOnChange)
{
    TAlignOffset offset;
    TChangeCount changes(offset);
    EXPECT_EQ(offset.Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(offset.GetValue(i), 0);

    offset.SetTop(0);
    EXPECT_EQ(changes.Count, 0);
    offset.SetTop(7);
    offset.SetTop(7);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(offset.GetValue(1), 7);
    EXPECT_EQ(offset.Top(), 7);
}

TEST(IntegerList, AnIndexOutsideTheListIsNamed)
{
    TAlignOffset offset;
    // In a list of four values, 4 is the first index past the end and -1 the last one before the
    // start.
    for (int index : {4, -1}) {
        try {
            offset.GetValue(index);
            ADD_FAILURE() << "no exception for " << index;
        } catch (const EIntegerList& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("リストのインデックスが範囲を超えています (%1)").arg(index));
        }
    }
    EXPECT_THROW(offset.SetValue(4, 1), EIntegerList);
}

TEST(IntegerList, AssignCopiesAndFiresOnlyWhenValuesDiffer)
{
    TAlignOffset source;
    source.SetLeft(10);
    source.SetBottom(-3);
    TAlignOffset dest;
    TChangeCount changes(dest);

    dest.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
    EXPECT_EQ(dest.Left(), 10);
    EXPECT_EQ(dest.Bottom(), -3);

    dest.Assign(&source);
    EXPECT_EQ(changes.Count, 1);
}

TEST(IntegerList, AssignRefusesOtherCountsAndOtherClasses)
{
    TAlignOffset source;
    TThreeIntegers three;
    try {
        three.Assign(&source);
        ADD_FAILURE() << "no exception";
    } catch (const EIntegerList& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Count of Values is mismatch."));
    }
    vcl::TStringList strings;
    EXPECT_THROW(strings.Assign(&source), vcl::EConvertError);
}

TEST(AlignOffset, AdjustRectMovesEachSideInwards)
{
    TAlignOffset offset;
    offset.SetLeft(10);
    offset.SetTop(5);
    offset.SetRight(10);
    offset.SetBottom(5);
    // Left and top are added, right and bottom subtracted: 200 - 10 = 190 and 100 - 5 = 95.
    vcl::TRect rect{0, 0, 200, 100};
    offset.AdjustRect(rect);
    EXPECT_EQ(rect, (vcl::TRect{10, 5, 190, 95}));
}
