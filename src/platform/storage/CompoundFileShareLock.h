#pragma once
// Share modes of a compound file on disk, honoured between every opening of the file,
// in this process and in others: each opening holds open-file-description locks on a
// few bytes far beyond any compound file's end, one byte for each access it has
// (read, write) and one for each access it denies to others.

#include "platform/core/Interface.h"

#include <cstdint>

namespace vcl {

// Takes the locks for an opening of FD with the access and sharing bits of Mode:
// S_OK, or STG_E_SHAREVIOLATION when another opening denies this access or has an
// access that this one denies (FD is then left without locks). Where the file system
// keeps no such locks, nothing is locked and S_OK answered. The locks go with FD's close.
HRESULT LockShareMode(int fd, uint32_t mode);

} // namespace vcl
