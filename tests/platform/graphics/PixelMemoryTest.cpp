// Pixel memory: every block comes zero-filled, small or large, new or given out again
// after another block of its length was freed with other bytes in it.

#include "platform/graphics/PixelMemory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool AllZero(const uint8_t* memory, size_t bytes)
{
    return std::all_of(memory, memory + bytes, [](uint8_t byte) { return byte == 0; });
}

TEST(PixelMemoryTest, BlocksComeZeroFilledWhenNewAndWhenGivenOutAgain)
{
    // The sizes include both sides of 2 MiB and a large length that is no round number.
    for (size_t bytes : {size_t(1), size_t(4000), (size_t(2) << 20) - 1, size_t(2) << 20, (size_t(9) << 20) + 13}) {
        SCOPED_TRACE(bytes);
        uint8_t* first = vcl::AllocatePixelMemory(bytes);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(AllZero(first, bytes));
        // Dirties the block before it is freed; otherwise a block given out again uncleared could
        // still pass. Freeing takes the length it was allocated with.
        std::memset(first, 0xA5, bytes);
        vcl::FreePixelMemory(first, bytes);
        uint8_t* again = vcl::AllocatePixelMemory(bytes);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(AllZero(again, bytes));
        vcl::FreePixelMemory(again, bytes);
    }
}

TEST(PixelMemoryTest, ManyLargeBlocksFreedAtOnceAllComeBackCleared)
{
    constexpr size_t Bytes = size_t(3) << 20;
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(vcl::AllocatePixelMemory(Bytes));
        ASSERT_NE(blocks.back(), nullptr);
        // The fill bytes run from 1 to 12, never 0, so each block holds something to clear.
        std::memset(blocks.back(), i + 1, Bytes);
    }
    for (uint8_t* block : blocks)
        vcl::FreePixelMemory(block, Bytes);
    blocks.clear();
    // All twelve blocks are held at once here, so a later one cannot be an earlier one already
    // found clear.
    for (int i = 0; i < 12; ++i) {
        blocks.push_back(vcl::AllocatePixelMemory(Bytes));
        ASSERT_NE(blocks.back(), nullptr);
        EXPECT_TRUE(AllZero(blocks.back(), Bytes)) << "block " << i;
    }
    for (uint8_t* block : blocks)
        vcl::FreePixelMemory(block, Bytes);
    // Freeing a null pointer has to be accepted, even with a length given.
    vcl::FreePixelMemory(nullptr, Bytes);
}

} // namespace
