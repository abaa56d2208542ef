#pragma once
// A program stream seen by a plug-in as a boundary IStream. The adapter refers to the
// stream without owning it; the stream must outlive every reference the plug-in keeps.

#include "foundation/IVarnockComponent.h"

#include "platform/core/Stream.h"

class TPluginStreamAdapter : public vq::TUnknownObject<vq::IStream> {
public:
    explicit TPluginStreamAdapter(vcl::TStream& stream) : FStream(stream) {}

    vq::HRESULT Read(void* buffer, uint32_t count, uint32_t* read) override;
    vq::HRESULT Write(const void* buffer, uint32_t count, uint32_t* written) override;
    vq::HRESULT Seek(int64_t offset, uint32_t origin, uint64_t* position) override;
    vq::HRESULT SetSize(uint64_t size) override;

private:
    vcl::TStream& FStream;
};
