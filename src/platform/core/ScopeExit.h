#pragma once
// TScopeExit: runs a clean-up that may raise when its scope ends, on every exit:
//     const vcl::TScopeExit finish([this] { UpdatePivots(); });
//
// After a normal exit a failure of the clean-up passes on to the caller. While an
// exception leaves the scope, that exception goes on and a failure of the clean-up
// is reported with qCritical (two exceptions cannot travel at once). Clean-ups that
// never raise take qScopeGuard.

#include <QtGlobal>

#include <exception>
#include <utility>

namespace vcl {

template <class F>
class TScopeExit {
public:
    explicit TScopeExit(F cleanUp) : FCleanUp(std::move(cleanUp)), FExceptions(std::uncaught_exceptions()) {}
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

    ~TScopeExit() noexcept(false)
    {
        if (std::uncaught_exceptions() == FExceptions) {
            FCleanUp();
            return;
        }
        try {
            FCleanUp();
        } catch (const std::exception& e) {
            qCritical("clean-up failed while an exception passed: %s", e.what());
        } catch (...) {
            qCritical("clean-up failed while an exception passed");
        }
    }

private:
    F FCleanUp;
    int FExceptions;
};

} // namespace vcl
