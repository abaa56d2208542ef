#pragma once
// The boundary of the compound-file objects: their work raises EOleSysError, their
// interface methods answer the code.

#include "platform/core/OleError.h"

#include <new>
#include <stdexcept>

namespace vcl::cfb {

template <class F>
HRESULT Guarded(F&& body) noexcept
{
    try {
        body();
        return S_OK;
    } catch (const EOleSysError& e) {
        return e.ErrorCode();
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    } catch (const std::out_of_range&) {
        return STG_E_DOCFILECORRUPT;
    } catch (...) {
        return STG_E_UNKNOWN;
    }
}

} // namespace vcl::cfb
