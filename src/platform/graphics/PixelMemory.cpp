#include "platform/graphics/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace vcl {

namespace {

// Blocks from this size on are mapped on their own and may be kept.
constexpr size_t MappedBlockBytes = size_t(2) << 20;
constexpr size_t PageBytes = 4096;
// At most this many freed blocks, of at most this many bytes together, are kept.
constexpr size_t KeptBlocks = 4;
constexpr size_t KeptBytes = size_t(512) << 20;

// Mapped blocks start on a boundary of the system's large pages and ask for them: the
// column passes of the pixel kernels step from row to row, a page apart or more, and
// with small pages nearly every step misses the address translation buffer.
constexpr size_t LargePageBytes = size_t(2) << 20;

size_t MappedLength(size_t bytes) { return (bytes + PageBytes - 1) / PageBytes * PageBytes; }

// A new block of Length bytes (a whole number of pages), or null: mapped a large page
// longer and trimmed to a start on a large page's boundary.
uint8_t* MapBlock(size_t length)
{
    const size_t mappedLength = length + LargePageBytes;
    void* const mapped = mmap(nullptr, mappedLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const uintptr_t start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t block = (start + LargePageBytes - 1) & ~uintptr_t(LargePageBytes - 1);
    const uintptr_t blockEnd = block + length, end = start + mappedLength;
    if (block > start)
        munmap(mapped, block - start);
    if (end > blockEnd)
        munmap(reinterpret_cast<void*>(blockEnd), end - blockEnd);
    // Without large pages the block takes small ones.
    madvise(reinterpret_cast<void*>(block), length, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(block);
}

class TKeptBlocks {
public:
    // A kept block of Length bytes (not cleared), or null.
    uint8_t* Take(size_t length)
    {
        const std::lock_guard<std::mutex> guard(FLock);
        for (auto block = FBlocks.begin(); block != FBlocks.end(); ++block)
            if (block->Length == length) {
                uint8_t* const memory = block->Memory;
                FBytes -= length;
                FBlocks.erase(block);
                return memory;
            }
        return nullptr;
    }

    // Keeps the block when there is room for it.
    bool Keep(uint8_t* memory, size_t length)
    {
        const std::lock_guard<std::mutex> guard(FLock);
        if (FBlocks.size() >= KeptBlocks || FBytes + length > KeptBytes)
            return false;
        FBlocks.push_back({memory, length});
        FBytes += length;
        return true;
    }

private:
    struct TBlock {
        uint8_t* Memory;
        size_t Length;
    };
    std::mutex FLock;
    std::vector<TBlock> FBlocks;
    size_t FBytes = 0;
};

// Never destroyed: blocks are freed until the process ends.
TKeptBlocks& KeptBlocksOfProcess()
{
    static auto* const kept = new TKeptBlocks;
    return *kept;
}

} // namespace

uint8_t* AllocatePixelMemory(size_t bytes)
{
    if (bytes < MappedBlockBytes)
        return static_cast<uint8_t*>(std::calloc(bytes, 1));
    const size_t length = MappedLength(bytes);
    if (uint8_t* const kept = KeptBlocksOfProcess().Take(length)) {
        std::memset(kept, 0, length);
        return kept;
    }
    return MapBlock(length);
}

void FreePixelMemory(uint8_t* memory, size_t bytes)
{
    if (!memory)
        return;
    if (bytes < MappedBlockBytes) {
        std::free(memory);
        return;
    }
    const size_t length = MappedLength(bytes);
    if (!KeptBlocksOfProcess().Keep(memory, length))
        munmap(memory, length);
}

} // namespace vcl
