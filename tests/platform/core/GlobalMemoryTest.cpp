/*
 * Exercises movable global memory blocks: allocation, nested locks, resizing and the refusal of
 * dead handles. GlobalLock leads from a handle to the address of its memory, and GlobalHandle
 * leads back. Lock counts carry over from call to call, so the order of locks, unlocks and
 * reallocations decides what later calls answer.
 */
#include "platform/core/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vcl;

TEST(GlobalMemoryTest, LockCountsAndMemoryLeadBackToTheHandle)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 64);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(GlobalSize(handle), 64u);
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u);

    auto* memory = static_cast<char*>(GlobalLock(handle));
    ASSERT_NE(memory, nullptr);
    EXPECT_NE(static_cast<void*>(memory), static_cast<void*>(handle));
    EXPECT_EQ(GlobalLock(handle), memory);
    // Locks nest: both calls gave the same address, and the count is now 2.
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 2u);
    EXPECT_EQ(memory[0], 0);
    EXPECT_EQ(memory[63], 0);
    EXPECT_EQ(GlobalHandle(memory), handle);
    // Only the start of a block leads back to its handle, not an address inside it.
    EXPECT_EQ(GlobalHandle(memory + 1), nullptr);

    // True means the block is still locked, as the count goes from 2 to 1. The next call brings it
    // to 0 and answers false although it did unlock.
    EXPECT_TRUE(GlobalUnlock(handle));
    EXPECT_FALSE(GlobalUnlock(handle));
    EXPECT_FALSE(GlobalUnlock(handle)); // not locked any more
    EXPECT_EQ(GlobalFlags(handle) & GMEM_LOCKCOUNT, 0u);
    EXPECT_EQ(GlobalFree(handle), nullptr);
}

TEST(GlobalMemoryTest, ReAllocKeepsTheHandleAndTheContents)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 4);
    std::memcpy(GlobalLock(handle), "abcd", 4);
    GlobalUnlock(handle);

    // GMEM_ZEROINIT clears only the added bytes: the first four survive and byte 99999 reads as
    // zero.
    ASSERT_EQ(GlobalReAlloc(handle, 100000, GMEM_MOVEABLE | GMEM_ZEROINIT), handle);
    EXPECT_EQ(GlobalSize(handle), 100000u);
    auto* memory = static_cast<const char*>(GlobalLock(handle));
    EXPECT_EQ(std::memcmp(memory, "abcd", 4), 0);
    EXPECT_EQ(memory[99999], 0);
    EXPECT_EQ(GlobalHandle(memory), handle);

    // A locked block moves only when allowed to.
    EXPECT_EQ(GlobalReAlloc(handle, 2, 0), nullptr);
    EXPECT_EQ(GlobalSize(handle), 100000u);
    ASSERT_EQ(GlobalReAlloc(handle, 2, GMEM_MOVEABLE), handle);
    EXPECT_EQ(GlobalSize(handle), 2u);
    EXPECT_EQ(std::memcmp(GlobalLock(handle), "ab", 2), 0);

    // Emptied, the block can no longer be locked.
    ASSERT_EQ(GlobalReAlloc(handle, 0, GMEM_MOVEABLE), handle);
    EXPECT_EQ(GlobalLock(handle), nullptr);
    // The locks taken twice above and not given back no longer count once the block is emptied.
    EXPECT_EQ(GlobalFlags(handle), 0u);
    EXPECT_EQ(GlobalFree(handle), nullptr);
}

TEST(GlobalMemoryTest, NullAndFreedHandlesAreRefused)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 8);
    void* memory = GlobalLock(handle);
    ASSERT_EQ(GlobalFree(handle), nullptr);
    for (HGLOBAL refused : {handle, HGLOBAL(nullptr)}) {
        EXPECT_EQ(GlobalLock(refused), nullptr);
        EXPECT_EQ(GlobalSize(refused), 0u);
        EXPECT_FALSE(GlobalUnlock(refused));
        EXPECT_EQ(GlobalReAlloc(refused, 16, GMEM_MOVEABLE), nullptr);
        // GlobalFree returns null on success and the handle itself on failure.
        EXPECT_EQ(GlobalFree(refused), refused);
    }
    EXPECT_EQ(GlobalHandle(memory), nullptr);
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
}
