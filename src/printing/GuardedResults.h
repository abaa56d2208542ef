#pragma once
// The printer interfaces answer result codes: a failure inside an operation becomes E_FAIL.

#include "platform/core/Interface.h"

#include <exception>

template <class TSteps>
vcl::HRESULT GuardedResult(TSteps&& steps)
{
    try {
        steps();
        return vcl::S_OK;
    } catch (const std::exception&) {
        return vcl::E_FAIL;
    }
}
