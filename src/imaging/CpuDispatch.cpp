#include "imaging/CpuDispatch.h"

#include <atomic>

namespace {

std::atomic<bool> BaselineForced{false};

bool ProcessorHasAvx2()
{
    static const bool avx2 = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return avx2;
}

} // namespace

TCpuPath CurrentCpuPath()
{
    return ProcessorHasAvx2() && !BaselineForced.load(std::memory_order_relaxed) ? TCpuPath::Avx2
                                                                                 : TCpuPath::Baseline;
}

void ForceBaselineCpuPath(bool force)
{
    BaselineForced.store(force, std::memory_order_relaxed);
}
