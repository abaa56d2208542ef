/*
 * Turns the medium's failure codes into EOleSysError and settles short transfers: missing bytes of
 * a read become zeros, an incomplete write is an error.
 */
#include "platform/storage/internal/CompoundFileSectorIO.h"

#include "platform/core/OleError.h"
#include "platform/storage/internal/CompoundFileFormat.h"

#include <algorithm>

namespace vcl::cfb {

TSectorIO::TSectorIO(TIntf<ILockBytes> medium, uint32_t sectorShift)
    : FMedium(std::move(medium)), FSectorShift(sectorShift)
{
}

void TSectorIO::ReadAt(uint64_t offset, void* buffer, uint32_t count) const
{
    uint32_t read = 0;
    OleCheck(FMedium->ReadAt(offset, buffer, count, &read));
    if (read < count)
        std::memset(static_cast<char*>(buffer) + read, 0, count - read);
}

void TSectorIO::WriteAt(uint64_t offset, const void* buffer, uint32_t count) const
{
    uint32_t written = 0;
    OleCheck(FMedium->WriteAt(offset, buffer, count, &written));
    if (written != count)
        throw EOleSysError(STG_E_WRITEFAULT);
}

uint64_t TSectorIO::MediumSize() const
{
    STATSTG stat;
    OleCheck(FMedium->Stat(stat, STATFLAG_NONAME));
    return stat.cbSize;
}

void TSectorIO::SetMediumSize(uint64_t size) const
{
    OleCheck(FMedium->SetSize(size));
}

uint32_t TSectorIO::SectorsInMedium() const
{
    const uint64_t size = MediumSize();
    const uint64_t first = SectorSize();
    // A medium no longer than the header sector holds no others; returning here also keeps the
    // unsigned subtraction below from wrapping.
    if (size <= first)
        return 0;
    // Rounds up so that a partial last sector counts: 1300 bytes in 512-byte sectors give (788 +
    // 511) / 512 = 2, the second holding 276 bytes.
    const uint64_t count = (size - first + SectorSize() - 1) >> FSectorShift;
    // The cap makes the count fit 32 bits and keeps the counted sector numbers below the special
    // ones.
    return uint32_t(std::min<uint64_t>(count, MAXREGSECT));
}

} // namespace vcl::cfb
