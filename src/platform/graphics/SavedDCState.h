#pragma once
// TSavedDCState: saves a device context's drawing state for the length of a scope and
// restores it however the scope ends.

#include "platform/graphics/DeviceContext.h"

namespace vcl {

class TSavedDCState {
public:
    explicit TSavedDCState(HDC dc) : FDC(dc), FLevel(SaveDC(dc)) {}
    ~TSavedDCState() { RestoreDC(FDC, FLevel); }
    TSavedDCState(const TSavedDCState&) = delete;
    TSavedDCState& operator=(const TSavedDCState&) = delete;

private:
    HDC FDC;
    int FLevel;
};

} // namespace vcl
