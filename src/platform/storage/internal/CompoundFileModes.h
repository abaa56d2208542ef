#pragma once
// Which STGM open modes the compound files accept. Only direct mode is kept: transacted,
// priority, snapshot and conversion modes answer STG_E_INVALIDFUNCTION.

#include "platform/core/Interface.h"

#include <cstdint>

namespace vcl::cfb {

bool ModeReads(uint32_t mode);
bool ModeWrites(uint32_t mode);

// A root storage, created (StgCreateDocfile) or opened: writing needs
// STGM_SHARE_EXCLUSIVE; reading STGM_SHARE_EXCLUSIVE or STGM_SHARE_DENY_WRITE.
HRESULT CheckRootMode(uint32_t mode, bool create);
// A stream or sub-storage, created or opened: exclusive sharing (or deny-write for
// reading), no deletion on release.
HRESULT CheckElementMode(uint32_t mode, bool create);

} // namespace vcl::cfb
