/*
 * Reads and writes one stream of a compound file through IStream, at a position kept per object.
 * Size and content live in the shared document and are asked for again on each call, so the object
 * holds no data of its own. The IStream methods first check that the element was not reverted and
 * the document not closed. CopyTo moves data in blocks by calling Read here and Write on the
 * target.
 */
#include "platform/storage/internal/CompoundFileStream.h"

#include "platform/storage/internal/CompoundFileGuard.h"
#include "platform/storage/internal/CompoundFileModes.h"

#include <algorithm>
#include <vector>

namespace vcl::cfb {

VCL_DEFINE_CLASS(TStreamObject, "TStreamObject")

TStreamObject::TStreamObject(std::shared_ptr<TCompoundDocument> document, uint32_t id, uint32_t mode)
    : FDocument(std::move(document)), FId(id), FMode(mode)
{
    FDocument->RegisterOpen(FId, this);
}

TStreamObject::~TStreamObject()
{
    if (!FReverted)
        FDocument->UnregisterOpen(FId);
}

void TStreamObject::CheckUsable() const
{
    if (FReverted || FDocument->Closed())
        throw EOleSysError(STG_E_REVERTED);
}

HRESULT TStreamObject::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (read)
        *read = 0;
    return Guarded([&] {
        CheckUsable();
        if (!ModeReads(FMode))
            throw EOleSysError(STG_E_ACCESSDENIED);
        if (buffer == nullptr && count > 0)
            throw EOleSysError(STG_E_INVALIDPOINTER);
        const uint64_t size = FDocument->Entry(FId).Size;
        // A position at or past the end reads nothing and still succeeds. With size 100 and
        // position 90, a count of 20 gives 10.
        const uint32_t length = FPosition >= size ? 0 : uint32_t(std::min<uint64_t>(count, size - FPosition));
        if (length > 0)
            FDocument->ReadContent(FId, FPosition, buffer, length);
        FPosition += length;
        if (read)
            *read = length;
    });
}

HRESULT TStreamObject::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    if (written)
        *written = 0;
    return Guarded([&] {
        CheckUsable();
        if (!ModeWrites(FMode))
            throw EOleSysError(STG_E_ACCESSDENIED);
        if (buffer == nullptr && count > 0)
            throw EOleSysError(STG_E_INVALIDPOINTER);
        // Returning here keeps an empty write past the end from growing the stream.
        if (count == 0)
            return;
        // Cannot wrap: Seek keeps the position within INT64_MAX and count has 32 bits.
        const uint64_t end = FPosition + count;
        if (end > MaxStreamSize)
            throw EOleSysError(STG_E_MEDIUMFULL);
        const uint64_t size = FDocument->Entry(FId).Size;
        // Writing past the end grows the stream in two steps: first the gap, which the caller does
        // not write, then the range that WriteContent overwrites at once. Size 10, position 30 and
        // count 5 resize to 30, then to 35.
        if (FPosition > size)
            FDocument->ResizeContent(FId, FPosition);
        if (end > FDocument->Entry(FId).Size)
            FDocument->ResizeContent(FId, end, false);
        FDocument->WriteContent(FId, FPosition, buffer, count);
        FPosition = end;
        if (written)
            *written = count;
    });
}

HRESULT TStreamObject::Seek(int64_t move, uint32_t origin, uint64_t* newPosition)
{
    return Guarded([&] {
        CheckUsable();
        int64_t base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            break;
        case STREAM_SEEK_CUR:
            base = int64_t(FPosition);
            break;
        case STREAM_SEEK_END:
            base = int64_t(FDocument->Entry(FId).Size);
            break;
        default:
            throw EOleSysError(STG_E_INVALIDFUNCTION);
        }
        // Tested without signed overflow: a negative move cannot overflow a base of 0 or more, and
        // a positive one is compared by subtraction. From the end of 100 bytes, -101 is refused
        // and 50 gives 150, since positions past the end are allowed.
        if ((move < 0 && base + move < 0) || (move > 0 && base > INT64_MAX - move))
            throw EOleSysError(STG_E_INVALIDFUNCTION);
        FPosition = uint64_t(base + move);
        if (newPosition)
            *newPosition = FPosition;
    });
}

HRESULT TStreamObject::SetSize(uint64_t newSize)
{
    return Guarded([&] {
        CheckUsable();
        if (!ModeWrites(FMode))
            throw EOleSysError(STG_E_ACCESSDENIED);
        // The position stays; after a cut it may lie past the end, where Read gives nothing and
        // Write adds the gap.
        FDocument->ResizeContent(FId, newSize);
    });
}

HRESULT TStreamObject::CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written)
{
    // Kept outside the lambda so that the counts reached so far are reported even when a step
    // fails.
    uint64_t totalRead = 0;
    uint64_t totalWritten = 0;
    const HRESULT result = Guarded([&] {
        CheckUsable();
        if (dest == nullptr)
            throw EOleSysError(STG_E_INVALIDPOINTER);
        std::vector<uint8_t> buffer(65536);
        while (totalRead < count) {
            uint32_t got = 0;
            OleCheck(Read(buffer.data(), uint32_t(std::min<uint64_t>(buffer.size(), count - totalRead)), &got));
            // The source has ended, so a count larger than the rest copies up to the end.
            if (got == 0)
                break;
            totalRead += got;
            uint32_t put = 0;
            OleCheck(dest->Write(buffer.data(), got, &put));
            totalWritten += put;
        }
    });
    if (read)
        *read = totalRead;
    if (written)
        *written = totalWritten;
    return result;
}

HRESULT TStreamObject::Commit(uint32_t commitFlags)
{
    return Guarded([&] {
        CheckUsable();
        if ((commitFlags & ~0xFu) != 0)
            throw EOleSysError(STG_E_INVALIDFLAG);
        FDocument->Flush();
    });
}

HRESULT TStreamObject::Revert()
{
    // Direct mode: everything written is in the file already.
    return Guarded([&] { CheckUsable(); });
}

HRESULT TStreamObject::Stat(STATSTG& stat, uint32_t statFlag)
{
    return Guarded([&] {
        CheckUsable();
        const TDirectoryEntry& entry = FDocument->Entry(FId);
        // Starts from a fresh STATSTG, so fields not set below, such as the times, hold no
        // leftovers of the caller.
        stat = STATSTG();
        if ((statFlag & STATFLAG_NONAME) == 0)
            stat.pwcsName = entry.Name;
        stat.type = STGTY_STREAM;
        stat.cbSize = entry.Size;
        stat.grfMode = FMode;
        stat.clsid = entry.Clsid;
        stat.grfStateBits = entry.StateBits;
    });
}

bool TStreamObject::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IStream>(this, iid, out) || inherited::GetInterface(iid, out);
}

} // namespace vcl::cfb
