#pragma once
// The enumerator of a storage's elements: the records as they were when it was made,
// in the format's name order.

#include "platform/core/Interface.h"
#include "platform/storage/CompoundFileInterfaces.h"

#include <vector>

namespace vcl::cfb {

class TElementEnumerator final : public TInterfacedObject, public IEnumSTATSTG {
    VCL_CLASS(TElementEnumerator, TInterfacedObject)

    explicit TElementEnumerator(std::vector<STATSTG> elements) : FElements(std::move(elements)) {}

    HRESULT Next(uint32_t count, STATSTG* elements, uint32_t* fetched) override;
    HRESULT Skip(uint32_t count) override;
    HRESULT Reset() override;
    bool GetInterface(const TGUID& iid, void** out) override;

private:
    std::vector<STATSTG> FElements;
    size_t FPosition = 0;
};

} // namespace vcl::cfb
