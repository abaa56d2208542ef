/*
 * Gives out heap memory behind handles, each handle being the address of a TGlobalBlock record.
 * One table, guarded by a mutex, holds the set of live records and a map from memory address back
 * to record. Allocating and freeing update both, and resizing re-keys the map. Functions that take
 * a handle look it up in the set before they read the record.
 */
#include "platform/core/GlobalMemory.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace vcl {

struct TGlobalBlock {
    char* Memory = nullptr; // null while the block is empty
    size_t Size = 0;
    uint32_t LockCount = 0;
};

namespace {

// The live blocks, and the block of each memory address.
struct TBlockTable {
    std::mutex Lock;
    std::unordered_set<TGlobalBlock*> Blocks;
    std::unordered_map<const void*, TGlobalBlock*> ByMemory;

    // Compares only the pointer's value and reads nothing through it, so a stale handle can be
    // asked about. The caller holds Lock.
    bool IsLive(HGLOBAL handle) const { return handle && Blocks.count(handle) != 0; }
};

TBlockTable& Table()
{
    static TBlockTable table;
    return table;
}

} // namespace

HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes)
{
    char* memory = nullptr;
    // A request for 0 bytes makes a live block without memory: it enters Blocks but not ByMemory.
    if (bytes > 0) {
        memory = static_cast<char*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes));
        if (!memory)
            return nullptr;
    }
    auto* block = new TGlobalBlock{memory, bytes, 0};
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    table.Blocks.insert(block);
    if (memory)
        table.ByMemory.emplace(memory, block);
    return block;
}

void* GlobalLock(HGLOBAL handle)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    if (!table.IsLive(handle) || !handle->Memory)
        return nullptr;
    // The count stops at 255 to stay within the GMEM_LOCKCOUNT bits; a further lock still gives
    // the memory but is not counted.
    if (handle->LockCount < GMEM_LOCKCOUNT)
        ++handle->LockCount;
    return handle->Memory;
}

bool GlobalUnlock(HGLOBAL handle)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    if (!table.IsLive(handle) || handle->LockCount == 0)
        return false;
    // After two locks the first unlock answers true and the second false.
    return --handle->LockCount > 0;
}

size_t GlobalSize(HGLOBAL handle)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    return table.IsLive(handle) ? handle->Size : 0;
}

uint32_t GlobalFlags(HGLOBAL handle)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    return table.IsLive(handle) ? handle->LockCount : 0;
}

HGLOBAL GlobalReAlloc(HGLOBAL handle, size_t bytes, uint32_t flags)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    if (!table.IsLive(handle) || (handle->LockCount > 0 && !(flags & GMEM_MOVEABLE)))
        return nullptr;
    // The old address leaves the map before realloc, which may release it. If realloc fails the
    // old memory is still valid, so its entry is put back.
    if (handle->Memory)
        table.ByMemory.erase(handle->Memory);
    char* memory = nullptr;
    if (bytes > 0) {
        memory = static_cast<char*>(std::realloc(handle->Memory, bytes));
        if (!memory) {
            if (handle->Memory)
                table.ByMemory.emplace(handle->Memory, handle);
            return nullptr;
        }
        // realloc leaves added bytes uninitialised: growing from 16 to 24 clears bytes 16 to 23.
        if ((flags & GMEM_ZEROINIT) && bytes > handle->Size)
            std::memset(memory + handle->Size, 0, bytes - handle->Size);
        table.ByMemory.emplace(memory, handle);
    } else {
        // Freed explicitly, because what realloc does with size 0 differs between C libraries.
        std::free(handle->Memory);
        handle->LockCount = 0; // an empty block cannot be locked
    }
    handle->Memory = memory;
    handle->Size = bytes;
    return handle;
}

HGLOBAL GlobalHandle(const void* memory)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    const auto found = table.ByMemory.find(memory);
    return found != table.ByMemory.end() ? found->second : nullptr;
}

HGLOBAL GlobalFree(HGLOBAL handle)
{
    TBlockTable& table = Table();
    std::lock_guard guard(table.Lock);
    // The handle comes back unchanged as the sign of failure, though a null handle gives null.
    if (!table.IsLive(handle))
        return handle;
    if (handle->Memory)
        table.ByMemory.erase(handle->Memory);
    table.Blocks.erase(handle);
    std::free(handle->Memory);
    delete handle;
    return nullptr;
}

} // namespace vcl
