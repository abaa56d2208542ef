#pragma once
// Fixed values of the compound file binary format, and little-endian field access.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vcl::cfb {

// Sector numbers with a special meaning in the allocation tables.
inline constexpr uint32_t MAXREGSECT = 0xFFFFFFFA;
inline constexpr uint32_t DIFSECT = 0xFFFFFFFC;
inline constexpr uint32_t FATSECT = 0xFFFFFFFD;
inline constexpr uint32_t ENDOFCHAIN = 0xFFFFFFFE;
inline constexpr uint32_t FREESECT = 0xFFFFFFFF;

// Directory entry ids.
inline constexpr uint32_t MAXREGSID = 0xFFFFFFFA;
inline constexpr uint32_t NOSTREAM = 0xFFFFFFFF;

inline constexpr uint32_t HeaderSize = 512;
inline constexpr uint32_t HeaderDifatCount = 109;
inline constexpr uint32_t DirectoryEntrySize = 128;
inline constexpr uint32_t MiniSectorShift = 6;
inline constexpr uint32_t MiniSectorSize = 1u << MiniSectorShift;
inline constexpr uint32_t MiniStreamCutoff = 4096;
// Element names hold at most 31 UTF-16 characters before their terminating zero.
inline constexpr int MaxNameLength = 31;
// The largest stream of a version 3 file.
inline constexpr uint64_t MaxStreamSize = 0x7FFFFFFF;

inline constexpr uint8_t Signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// Directory entry object types.
enum class TEntryType : uint8_t { Unallocated = 0, Storage = 1, Stream = 2, Root = 5 };

inline uint16_t Get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
inline uint32_t Get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline uint64_t Get64(const uint8_t* p) { return uint64_t(Get32(p)) | uint64_t(Get32(p + 4)) << 32; }
inline void Put16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void Put32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}
inline void Put64(uint8_t* p, uint64_t v)
{
    Put32(p, uint32_t(v));
    Put32(p + 4, uint32_t(v >> 32));
}

} // namespace vcl::cfb
