/*
 * Tests an STGM mode word step by step, and the first failing test decides the code. CheckCommon
 * covers what roots and elements share; CheckRootMode and CheckElementMode then add their rules
 * for creating or opening and finish with the sharing test.
 */
#include "platform/storage/internal/CompoundFileModes.h"

#include "platform/core/OleError.h"

namespace vcl::cfb {

namespace {

constexpr uint32_t AccessBits = 0x3;
constexpr uint32_t ShareBits = 0x70;
constexpr uint32_t UnsupportedBits = STGM_TRANSACTED | STGM_PRIORITY | STGM_NOSCRATCH | STGM_NOSNAPSHOT
    | STGM_DIRECT_SWMR | STGM_SIMPLE | STGM_CONVERT;
// Unsupported modes count as known, so that they get past the STG_E_INVALIDFLAG test and are
// answered with STG_E_INVALIDFUNCTION.
constexpr uint32_t KnownBits = AccessBits | ShareBits | STGM_CREATE | STGM_DELETEONRELEASE | UnsupportedBits;

HRESULT CheckCommon(uint32_t mode)
{
    if ((mode & ~KnownBits) != 0 || (mode & AccessBits) == AccessBits || (mode & ShareBits) > STGM_SHARE_DENY_NONE
        || ((mode & STGM_CREATE) != 0 && (mode & STGM_CONVERT) != 0))
        return STG_E_INVALIDFLAG;
    if ((mode & UnsupportedBits) != 0)
        return STG_E_INVALIDFUNCTION;
    return S_OK;
}

bool SharingFits(uint32_t mode)
{
    const uint32_t share = mode & ShareBits;
    // A mode without share bits fits neither case. STGM_READ with deny-write (0x20) passes,
    // STGM_READWRITE with it (0x22) does not.
    return share == STGM_SHARE_EXCLUSIVE || (!ModeWrites(mode) && share == STGM_SHARE_DENY_WRITE);
}

} // namespace

bool ModeReads(uint32_t mode)
{
    return (mode & AccessBits) != STGM_WRITE;
}

bool ModeWrites(uint32_t mode)
{
    return (mode & AccessBits) != STGM_READ;
}

HRESULT CheckRootMode(uint32_t mode, bool create)
{
    if (const HRESULT common = CheckCommon(mode); FAILED(common))
        return common;
    if (create ? !ModeWrites(mode) : (mode & (STGM_CREATE | STGM_DELETEONRELEASE)) != 0)
        return STG_E_INVALIDFLAG;
    return SharingFits(mode) ? S_OK : STG_E_INVALIDFLAG;
}

HRESULT CheckElementMode(uint32_t mode, bool create)
{
    if (const HRESULT common = CheckCommon(mode); FAILED(common))
        return common;
    // Elements refuse this flag whether created or opened, while CheckRootMode accepts it for a
    // root being created.
    if ((mode & STGM_DELETEONRELEASE) != 0)
        return STG_E_INVALIDFUNCTION;
    if (create ? !ModeWrites(mode) : (mode & STGM_CREATE) != 0)
        return STG_E_INVALIDFLAG;
    return SharingFits(mode) ? S_OK : STG_E_INVALIDFLAG;
}

} // namespace vcl::cfb
