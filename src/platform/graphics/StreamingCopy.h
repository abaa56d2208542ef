#pragma once
// Copies for pixel rows written once and read much later: the stores go around the caches.

#include <cstddef>
#include <cstdint>

namespace vcl {

// Pictures of this many bytes and more are written around the caches: they do not stay in
// them for whatever reads them next, and a plain store first reads each line it fills.
constexpr int64_t StreamingPictureBytes = int64_t(8) << 20;

// Copies Bytes from From to To (not overlapping) with stores that bypass the caches; the
// stores are ordered before any later store when it returns.
void StreamingCopy(uint8_t* to, const uint8_t* from, size_t bytes);

} // namespace vcl
