/*
 * Converts the 512 header bytes to a THeader and back, with the same fixed offsets in both
 * directions. Parse tests the bytes first and copies the remaining fields only when they pass.
 * Serialize writes the signature, byte order, mini sector shift and cutoff from constants, because
 * THeader does not carry them.
 */
#include "platform/storage/internal/CompoundFileHeader.h"

#include "platform/core/OleError.h"

namespace vcl::cfb {

bool THeader::HasSignature(const uint8_t* bytes, size_t size)
{
    return size >= sizeof(Signature) && std::memcmp(bytes, Signature, sizeof(Signature)) == 0;
}

THeader THeader::Parse(const uint8_t* bytes)
{
    // The signature is tested before the other fields so that a foreign file gets a different code
    // from a damaged compound file.
    if (!HasSignature(bytes, HeaderSize))
        throw EOleSysError(STG_E_FILEALREADYEXISTS);
    THeader header;
    header.MinorVersion = Get16(bytes + 24);
    header.MajorVersion = Get16(bytes + 26);
    header.SectorShift = Get16(bytes + 30);
    // Version 3 goes with 512-byte sectors (shift 9) and version 4 with 4096-byte ones (shift 12);
    // a mixed pair is refused.
    const bool versionFits = (header.MajorVersion == 3 && header.SectorShift == 9)
        || (header.MajorVersion == 4 && header.SectorShift == 12);
    if (!versionFits || Get16(bytes + 28) != 0xFFFE || Get16(bytes + 32) != MiniSectorShift
        || Get32(bytes + 56) != MiniStreamCutoff)
        throw EOleSysError(STG_E_INVALIDHEADER);
    header.DirectorySectorCount = Get32(bytes + 40);
    header.FatSectorCount = Get32(bytes + 44);
    header.FirstDirectorySector = Get32(bytes + 48);
    header.TransactionSignature = Get32(bytes + 52);
    header.FirstMiniFatSector = Get32(bytes + 60);
    header.MiniFatSectorCount = Get32(bytes + 64);
    header.FirstDifatSector = Get32(bytes + 68);
    header.DifatSectorCount = Get32(bytes + 72);
    // The 109 entries from offset 76 end at 76 + 4 × 109 = 512, exactly the end of the header.
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        header.Difat[i] = Get32(bytes + 76 + 4 * i);
    return header;
}

void THeader::Serialize(uint8_t* bytes) const
{
    // No field below covers bytes 8 to 23 and 34 to 39, so without clearing, the buffer's old
    // contents would reach the file there.
    std::memset(bytes, 0, HeaderSize);
    std::memcpy(bytes, Signature, sizeof(Signature));
    Put16(bytes + 24, MinorVersion);
    Put16(bytes + 26, MajorVersion);
    Put16(bytes + 28, 0xFFFE);
    Put16(bytes + 30, SectorShift);
    Put16(bytes + 32, MiniSectorShift);
    Put32(bytes + 40, MajorVersion == 3 ? 0 : DirectorySectorCount);
    Put32(bytes + 44, FatSectorCount);
    Put32(bytes + 48, FirstDirectorySector);
    Put32(bytes + 52, TransactionSignature);
    Put32(bytes + 56, MiniStreamCutoff);
    Put32(bytes + 60, FirstMiniFatSector);
    Put32(bytes + 64, MiniFatSectorCount);
    Put32(bytes + 68, FirstDifatSector);
    Put32(bytes + 72, DifatSectorCount);
    for (uint32_t i = 0; i < HeaderDifatCount; ++i)
        Put32(bytes + 76 + 4 * i, Difat[i]);
}

} // namespace vcl::cfb
