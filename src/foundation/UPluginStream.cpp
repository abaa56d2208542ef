#include "foundation/UPluginStream.h"

#include "foundation/UVarnockComponentClient.h"

#include <algorithm>
#include <climits>

namespace {

int32_t ClampedCount(uint32_t count)
{
    return static_cast<int32_t>(std::min<uint32_t>(count, INT32_MAX));
}

} // namespace

vq::HRESULT TPluginStreamAdapter::Read(void* buffer, uint32_t count, uint32_t* read)
{
    if (read != nullptr)
        *read = 0;
    return GuardBoundaryCall(vq::E_FAIL, [&] {
        const int32_t done = FStream.Read(buffer, ClampedCount(count));
        if (read != nullptr)
            *read = static_cast<uint32_t>(done);
        return static_cast<uint32_t>(done) == count ? vq::S_OK : vq::S_FALSE;
    });
}

vq::HRESULT TPluginStreamAdapter::Write(const void* buffer, uint32_t count, uint32_t* written)
{
    if (written != nullptr)
        *written = 0;
    return GuardBoundaryCall(vq::E_FAIL, [&] {
        const int32_t done = FStream.Write(buffer, ClampedCount(count));
        if (written != nullptr)
            *written = static_cast<uint32_t>(done);
        return static_cast<uint32_t>(done) == count ? vq::S_OK : vq::E_FAIL;
    });
}

vq::HRESULT TPluginStreamAdapter::Seek(int64_t offset, uint32_t origin, uint64_t* position)
{
    if (origin > 2)
        return vq::E_INVALIDARG;
    return GuardBoundaryCall(vq::E_FAIL, [&] {
        const int64_t at = FStream.Seek(offset, static_cast<vcl::TSeekOrigin>(origin));
        if (at < 0)
            return vq::E_FAIL;
        if (position != nullptr)
            *position = static_cast<uint64_t>(at);
        return vq::S_OK;
    });
}

vq::HRESULT TPluginStreamAdapter::SetSize(uint64_t size)
{
    if (size > static_cast<uint64_t>(INT64_MAX))
        return vq::E_INVALIDARG;
    return GuardBoundaryCall(vq::E_FAIL, [&] {
        FStream.SetSize(static_cast<int64_t>(size));
        return vq::S_OK;
    });
}
