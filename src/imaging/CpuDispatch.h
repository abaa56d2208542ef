#pragma once
// The vector loops of the pixel kernels come in two variants: one for the x86-64
// baseline (SSE2) and one for AVX2. Each call takes the variant of the processor the
// program runs on; both give exactly the same results. A kernel either writes the two
// variants itself (a TCpuKernel whose AVX2 function is marked LD_AVX2, the only place
// for intrinsics) or has one body compiled twice (CompiledTwice).

#include <type_traits>
#include <utility>

// A function compiled for AVX2: it runs only on the AVX2 path. Functions it inlines
// (LD_KERNEL_BODY) are compiled for AVX2 with it.
#define LD_AVX2 __attribute__((target("avx2")))
#define LD_KERNEL_BODY [[gnu::always_inline]] inline

enum class TCpuPath { Baseline, Avx2 };

// AVX2 where the processor has it, unless the baseline is forced.
TCpuPath CurrentCpuPath();
// True makes every kernel take the baseline path whatever the processor has; false
// goes back to the processor's own path. For comparing the two paths.
void ForceBaselineCpuPath(bool force);

// A kernel's two variants, called with the current path's.
template <typename Fn>
struct TCpuKernel {
    Fn* Baseline;
    Fn* Avx2;

    template <typename... Args>
    decltype(auto) operator()(Args&&... args) const
    {
        return (CurrentCpuPath() == TCpuPath::Avx2 ? Avx2 : Baseline)(std::forward<Args>(args)...);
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
// once for each path.
template <auto Body>
constexpr TCpuKernel<std::remove_pointer_t<decltype(Body)>> CompiledTwice()
{
    return {&TCompiledTwice<Body>::Baseline, &TCompiledTwice<Body>::Avx2};
}
