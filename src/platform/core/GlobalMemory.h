#pragma once
// Global memory blocks: the platform's handle-based memory through which data goes
// to and comes from the clipboard. A block is reached by its handle; GlobalLock
// gives its memory and counts a lock, GlobalUnlock drops one. Every block is
// moveable: a handle never equals the memory it stands for. The functions are
// thread-safe, and a handle that is null or was freed is refused, never used.

#include <cstddef>
#include <cstdint>

namespace vcl {

struct TGlobalBlock;
using HGLOBAL = TGlobalBlock*;

constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;
// The lock count in the result of GlobalFlags.
constexpr uint32_t GMEM_LOCKCOUNT = 0x00FF;

// A new block of Bytes bytes (zeroed with GMEM_ZEROINIT); null when memory runs out.
HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
// The block's memory, with one more lock; null for a refused handle or an empty block.
void* GlobalLock(HGLOBAL handle);
// Drops one lock; whether the block is still locked afterwards.
bool GlobalUnlock(HGLOBAL handle);
// The block's size in bytes; 0 for a refused handle.
size_t GlobalSize(HGLOBAL handle);
// The lock count (GMEM_LOCKCOUNT bits); 0 for a refused handle.
uint32_t GlobalFlags(HGLOBAL handle);
// Resizes the block, keeping the handle and the contents up to the smaller size
// (new bytes zeroed with GMEM_ZEROINIT). A locked block moves only when Flags has
// GMEM_MOVEABLE. The handle on success, else null, leaving the block as it was.
HGLOBAL GlobalReAlloc(HGLOBAL handle, size_t bytes, uint32_t flags);
// The handle of the block whose memory starts at Memory; null when there is none.
HGLOBAL GlobalHandle(const void* memory);
// Frees the block; null on success, else the handle.
HGLOBAL GlobalFree(HGLOBAL handle);

} // namespace vcl
