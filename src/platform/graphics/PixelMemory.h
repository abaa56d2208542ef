#pragma once
// The memory of pixel blocks, zero-filled. Large blocks are mapped on their own, and a
// few that are freed are kept and given out again, cleared, for blocks of the same
// length: a picture of many megabytes made for one step of a piece of work (the
// intermediate of a blur, a band of a page) then costs one pass of clearing instead of a
// page fault for every 4 KB, which the system makes cost far more than the clearing.

#include <cstddef>
#include <cstdint>

namespace vcl {

// Bytes zero-filled bytes, or null when the system has no memory for them.
uint8_t* AllocatePixelMemory(size_t bytes);
// Frees what AllocatePixelMemory(Bytes) gave (null is ignored).
void FreePixelMemory(uint8_t* memory, size_t bytes);

} // namespace vcl
