// The copy around the caches: every byte of the range, at any alignment, and nothing beside it.

#include "platform/graphics/StreamingCopy.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

TEST(StreamingCopy, CopiesEveryByteAtAnyAlignmentAndNothingBeside)
{
    std::vector<uint8_t> source(512);
    // The values wrap from 255 to 0, so neighbouring bytes always differ and a shifted copy cannot
    // pass.
    std::iota(source.begin(), source.end(), uint8_t(1));
    for (const size_t length : {0, 1, 15, 16, 17, 63, 64, 65, 80, 200, 300})
        for (size_t offset = 0; offset < 32; ++offset) {
            // The furthest write ends at 31 + 300 = 331 of 576 bytes, so the 0xEE filler on either
            // side reveals any stray write.
            std::vector<uint8_t> target(source.size() + 64, 0xEE);
            vcl::StreamingCopy(target.data() + offset, source.data() + 3, length);
            std::vector<uint8_t> expected(source.size() + 64, 0xEE);
            std::copy(source.begin() + 3, source.begin() + 3 + static_cast<ptrdiff_t>(length),
                      expected.begin() + static_cast<ptrdiff_t>(offset));
            ASSERT_EQ(target, expected) << "length " << length << " at offset " << offset;
        }
}
