/*
 * Walks a stored list of STATSTG records by one position, which Next and Skip advance and Reset
 * returns to the start.
 */
#include "platform/storage/internal/CompoundFileEnumerator.h"

#include "platform/core/OleError.h"

#include <algorithm>

namespace vcl::cfb {

VCL_DEFINE_CLASS(TElementEnumerator, "TElementEnumerator")

HRESULT TElementEnumerator::Next(uint32_t count, STATSTG* elements, uint32_t* fetched)
{
    if (fetched)
        *fetched = 0;
    // A caller asking for several records needs the count to know how many of them an S_FALSE
    // answer filled.
    if (elements == nullptr || (count > 1 && fetched == nullptr))
        return STG_E_INVALIDPOINTER;
    // FPosition never passes the list's size, so the subtraction cannot wrap. With 5 records and
    // position 3, Next(4) copies 2, moves to 5 and answers S_FALSE.
    const size_t available = std::min<size_t>(count, FElements.size() - FPosition);
    for (size_t i = 0; i < available; ++i)
        elements[i] = FElements[FPosition + i];
    FPosition += available;
    if (fetched)
        *fetched = uint32_t(available);
    return available == count ? S_OK : S_FALSE;
}

HRESULT TElementEnumerator::Skip(uint32_t count)
{
    const size_t skipped = std::min<size_t>(count, FElements.size() - FPosition);
    FPosition += skipped;
    return skipped == count ? S_OK : S_FALSE;
}

HRESULT TElementEnumerator::Reset()
{
    FPosition = 0;
    return S_OK;
}

bool TElementEnumerator::GetInterface(const TGUID& iid, void** out)
{
    return AnswerInterfaces<IEnumSTATSTG>(this, iid, out) || inherited::GetInterface(iid, out);
}

} // namespace vcl::cfb
