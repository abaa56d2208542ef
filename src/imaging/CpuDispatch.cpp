#include "imaging/CpuDispatch.h"

#include <algorithm>
#include <atomic>

namespace {

std::atomic<TCpuPath> Limit{TCpuPath::Avx512};

} // namespace

TCpuPath ProcessorCpuPath()
{
    static const TCpuPath path = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
            return TCpuPath::Avx512;
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") ? TCpuPath::Avx2 : TCpuPath::Baseline;
    }();
    return path;
}

TCpuPath CurrentCpuPath()
{
    return std::min(ProcessorCpuPath(), Limit.load(std::memory_order_relaxed));
}

void LimitCpuPath(TCpuPath highest)
{
    Limit.store(highest, std::memory_order_relaxed);
}
