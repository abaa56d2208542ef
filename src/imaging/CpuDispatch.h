#pragma once
// The vector loops of the pixel kernels come in variants: one for the x86-64 baseline
// (SSE2), one for AVX2 (with FMA) and, for a few kernels, one for AVX-512 (F and BW). Each call
// takes the best variant the processor the program runs on has; all give exactly the
// same results. A kernel either writes its variants itself (a TCpuKernel whose AVX2 and
// AVX-512 functions are marked LD_AVX2 and LD_AVX512, the only places for intrinsics) or
// has one body compiled twice (CompiledTwice).

#include <type_traits>
#include <utility>

// A function compiled for AVX2: it runs only on the AVX2 path or above. Functions it
// inlines (LD_KERNEL_BODY) are compiled for AVX2 with it.
#define LD_AVX2 __attribute__((target("avx2")))
// The same with fused multiply-adds, which every processor of the AVX2 path has. Only for
// code that asks for them by their intrinsics: GCC would fuse plain products and sums too,
// which changes the rounding of floating-point code that another path gives the same bits.
#define LD_AVX2_FMA __attribute__((target("avx2,fma")))
// A function compiled for AVX-512 F and BW: it runs only on the AVX-512 path.
#define LD_AVX512 __attribute__((target("avx2,avx512f,avx512bw")))
#define LD_KERNEL_BODY [[gnu::always_inline]] inline

// In order: each path's processors have every instruction of the paths before it.
enum class TCpuPath { Baseline, Avx2, Avx512 };

// The best path the processor has.
TCpuPath ProcessorCpuPath();
// The path kernels take: the processor's, or the limit set below where that is lower.
TCpuPath CurrentCpuPath();
// Kernels take no path above Highest (TCpuPath::Avx512, the default, lifts the limit).
// For comparing the paths.
void LimitCpuPath(TCpuPath highest);

// A kernel's variants, called with the current path's; a kernel without an AVX-512
// variant takes its AVX2 one there.
template <typename Fn>
struct TCpuKernel {
    Fn* Baseline;
    Fn* Avx2;
    Fn* Avx512 = nullptr;

    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        const TCpuPath path = CurrentCpuPath();
        Fn* variant = path == TCpuPath::Baseline ? Baseline : path == TCpuPath::Avx512 && Avx512 ? Avx512 : Avx2;
        return variant(std::forward<Args>(args)...);
    }
};

template <auto Body, typename Fn = std::remove_pointer_t<decltype(Body)>>
struct TCompiledTwice;

template <auto Body, typename Result, typename... Args>
struct TCompiledTwice<Body, Result(Args...)> {
    static Result Baseline(Args... args) { return Body(std::forward<Args>(args)...); }
    LD_AVX2 static Result Avx2(Args... args) { return Body(std::forward<Args>(args)...); }
};

// Body (a function marked LD_KERNEL_BODY, so that it is inlined into both) compiled
// once for the baseline and once for AVX2.
template <auto Body>
constexpr TCpuKernel<std::remove_pointer_t<decltype(Body)>> CompiledTwice()
{
    return {&TCompiledTwice<Body>::Baseline, &TCompiledTwice<Body>::Avx2};
}
