/*
 * Checks how TIntArray and TArrayData behave at their edges: access outside the bounds, resizing,
 * copying and loading. The streams carry two 32-bit words, element size and count, followed by the
 * elements. Fill writes such words and rewinds the stream, and ItemsOf copies an array out for
 * comparison.
 */
#include "printing/UArrayData.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Takes a non-const reference because GetItem can grow the array; indexes below the count leave it
// as it is.
std::vector<int32_t> ItemsOf(TIntArray& array)
{
    std::vector<int32_t> items;
    for (int32_t i = 0, n = array.GetCount(); i < n; ++i)
        items.push_back(array.GetItem(i));
    return items;
}

// A stream of the little-endian words, at its start.
void Fill(vcl::TMemoryStream& stream, std::initializer_list<int32_t> words)
{
    for (int32_t w : words)
        stream.WriteBuffer(&w, sizeof w);
    // Writing leaves the position at the end, where a load would find nothing to read.
    stream.SetPosition(0);
}

} // namespace

TEST(IntArray, ReadingPastTheEndGrowsTheArrayWithZeros)
{
    TIntArray array;
    EXPECT_EQ(array.GetCount(), 0);
    EXPECT_EQ(array.GetItem(3), 0);
    EXPECT_EQ(array.GetCount(), 4);
    array.SetItem(1, -7);
    // A negative index reads as 0 and a write to it is dropped; the count stays 4.
    EXPECT_EQ(array.GetItem(-1), 0);
    array.SetItem(-1, 5);
    EXPECT_EQ(ItemsOf(array), (std::vector<int32_t>{0, -7, 0, 0}));
    array.SetCount(2);
    array.SetCount(3);
    EXPECT_EQ(ItemsOf(array), (std::vector<int32_t>{0, -7, 0})) << "a regrown element is zero again";
}

TEST(IntArray, InsertMovesTheRestUpAndPastTheEndGrows)
{
    struct TCase {
        int32_t At;
        std::vector<int32_t> Expected;
    };
    // Inserting at 5 into three elements fills indexes 3 and 4 with zeros and makes the count 6;
    // inserting at -1 changes nothing.
    for (const TCase& c : {TCase{0, {9, 1, 2, 3}}, TCase{1, {1, 9, 2, 3}}, TCase{3, {1, 2, 3, 9}},
                           TCase{5, {1, 2, 3, 0, 0, 9}}, TCase{-1, {1, 2, 3}}}) {
        TIntArray array;
        for (int32_t v : {1, 2, 3})
            array.SetItem(array.GetCount(), v);
        array.Insert(c.At, 9);
        EXPECT_EQ(ItemsOf(array), c.Expected) << c.At;
    }
}

TEST(IntArray, StreamRoundTripAndAssignCopyTheElements)
{
    TIntArray array;
    for (int32_t v : {4, -1, 70000})
        array.SetItem(array.GetCount(), v);
    vcl::TMemoryStream stream;
    array.SaveToStream(stream);
    // Two header words and three elements of 4 bytes each, 20 bytes.
    ASSERT_EQ(stream.Size(), 8 + 12);
    int32_t header[2];
    std::memcpy(header, stream.Memory(), sizeof header);
    EXPECT_EQ(header[0], 4);
    EXPECT_EQ(header[1], 3);

    stream.SetPosition(0);
    TIntArray loaded;
    // Gives the target six elements, so the load has to replace them and shrink the count to 3.
    loaded.SetItem(5, 1);
    loaded.LoadFromStream(stream);
    EXPECT_EQ(ItemsOf(loaded), (std::vector<int32_t>{4, -1, 70000}));

    TIntArray copy;
    copy.Assign(&loaded);
    // Changing the source afterwards shows that the copy has its own elements.
    loaded.SetItem(0, 0);
    EXPECT_EQ(ItemsOf(copy), (std::vector<int32_t>{4, -1, 70000}));
    TArrayData other;
    copy.Assign(&other);
    EXPECT_EQ(copy.GetCount(), 3) << "another class is ignored";
}

TEST(IntArray, LoadRefusesCountsBeyondTheStreamAndOtherElementSizes)
{
    struct TCase {
        const char* What;
        std::initializer_list<int32_t> Words;
    };
    // The first case declares 3 * 4 = 12 bytes but only 8 follow. The third has all 2 * 2 = 4
    // declared bytes, so only its element size can be refused.
    for (const TCase& c : {TCase{"count beyond the stream", {4, 3, 1, 2}},
                           TCase{"huge count", {4, 0x7fffffff}},
                           TCase{"element size 2", {2, 2, 1}},
                           TCase{"header cut", {4}}}) {
        vcl::TMemoryStream stream;
        Fill(stream, c.Words);
        TIntArray array;
        EXPECT_THROW(array.LoadFromStream(stream), vcl::EReadError) << c.What;
    }
    vcl::TMemoryStream empty;
    Fill(empty, {4, 0});
    TIntArray array;
    array.LoadFromStream(empty);
    EXPECT_EQ(array.GetCount(), 0);
}

TEST(ArrayData, NewElementSizeZeroFillsAndHugeSizesAreRefusedBeforeAllocating)
{
    TArrayData data;
    data.SetItemSize(2);
    data.SetCount(2);
    std::memcpy(data.GetItemPtr(0), "abcd", 4);
    data.SetItemSize(2);
    EXPECT_EQ(std::memcmp(data.GetItemPtr(0), "abcd", 4), 0) << "the same size keeps the contents";
    // Another element size keeps the count of 2 but clears the contents.
    data.SetItemSize(3);
    EXPECT_EQ(data.Count(), 2);
    EXPECT_EQ(std::memcmp(data.GetItemPtr(1), "\0\0\0", 3), 0);
    EXPECT_EQ(data.GetItemPtr(-1), nullptr);

    vcl::TMemoryStream stream;
    // 0x40000000 * 4 is 2^32, which wraps to 0 in 32 bits; the size check must not be fooled by
    // that.
    Fill(stream, {0x40000000, 4});
    EXPECT_THROW(data.LoadFromStream(stream), vcl::EReadError);
    vcl::TMemoryStream empty;
    // With no elements no bytes are needed, so the same huge element size is accepted.
    Fill(empty, {0x40000000, 0});
    data.LoadFromStream(empty);
    EXPECT_EQ(data.Count(), 0);
    EXPECT_EQ(data.ElementSize(), 0x40000000);
}
