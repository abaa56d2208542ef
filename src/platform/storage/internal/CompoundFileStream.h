#pragma once
// A stream element of a compound file, open as IStream.

#include "platform/core/Interface.h"
#include "platform/storage/CompoundFileInterfaces.h"
#include "platform/storage/internal/CompoundFileDocument.h"

#include <memory>

namespace vcl::cfb {

class TStreamObject final : public TInterfacedObject, public IStream, public TOpenElement {
    VCL_CLASS(TStreamObject, TInterfacedObject)

    // Opens stream Id of Document with Mode (checked by the caller) and registers it.
    TStreamObject(std::shared_ptr<TCompoundDocument> document, uint32_t id, uint32_t mode);
    ~TStreamObject() override;

    HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
    HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override;
    // STG_E_INVALIDFUNCTION for an unknown origin or a position before the start.
    HRESULT Seek(int64_t move, uint32_t origin, uint64_t* newPosition) override;
    HRESULT SetSize(uint64_t newSize) override;
    HRESULT CopyTo(IStream* dest, uint64_t count, uint64_t* read, uint64_t* written) override;
    HRESULT Commit(uint32_t commitFlags) override;
    HRESULT Revert() override;
    HRESULT Stat(STATSTG& stat, uint32_t statFlag) override;
    bool GetInterface(const TGUID& iid, void** out) override;

    void MarkReverted() override { FReverted = true; }

private:
    void CheckUsable() const;

    std::shared_ptr<TCompoundDocument> FDocument;
    uint32_t FId;
    uint32_t FMode;
    uint64_t FPosition = 0;
    bool FReverted = false;
};

} // namespace vcl::cfb
