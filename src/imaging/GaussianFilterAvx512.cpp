// The AVX-512 variant of the Gaussian's fixed-point lane filter. Sixteen lanes make a
// vector, and a group of Chains vectors is filtered through all the steps at once: the
// state of each (the last three samples and the last four outputs) stays in registers
// from one step to the next, so the feedback never waits on memory and the chains'
// independent work fills the time of each one's multiplications. The causal outputs of
// a vector are kept, step after step, in a run of the work buffer of their own. Lanes
// beyond the last whole vector take the AVX2 filter.

#include "imaging/GaussianFilter.h"

namespace {

constexpr int VectorLanes = 16;

// Vectors filtered together: their state and the coefficients just fit in the
// thirty-two vector registers.
constexpr int Chains = 2;

struct TFilterCoefficients16 {
    __m512i C[4]; // numerators of the samples 0 .. 3 steps away
    __m512i D[4]; // denominators of the outputs 1 .. 4 steps back
};

LD_AVX512 inline TFilterCoefficients16 Coefficients16(const int32_t (&c)[4], const int32_t (&d)[4])
{
    TFilterCoefficients16 k;
    for (int i = 0; i < 4; ++i) {
        k.C[i] = _mm512_set1_epi32(c[i]);
        k.D[i] = _mm512_set1_epi32(d[i]);
    }
    return k;
}

LD_AVX512 inline __m512i LoadSamples16(const uint8_t* bytes)
{
    return _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// (D x Y + 32768) shr 16 in every lane: FixedMul's rounded 64-bit product, for the even
// lanes and the odd ones apart.
LD_AVX512 inline __m512i FixedMul16(__m512i d, __m512i y)
{
    const __m512i half = _mm512_set1_epi64(32768);
    const __m512i even = _mm512_srli_epi64(_mm512_add_epi64(_mm512_mul_epi32(d, y), half), 16);
    const __m512i odd =
        _mm512_slli_epi64(_mm512_add_epi64(_mm512_mul_epi32(d, _mm512_srli_epi64(y, 32)), half), 16);
    return _mm512_mask_blend_epi32(0xAAAA, even, odd);
}

// One vector's state: the samples the numerators take (in the causal pass this step's
// and the three before, in the anti-causal pass the four after), and the outputs of
// the four steps before in the direction of the pass.
struct TChain16 {
    __m512i X[4];
    __m512i Y[4];
};

// The output of this step: the numerators (plain 32-bit products, whose sum is the same
// modulo 2^32 in any order) less the four rounded feedback terms, the newest last.
LD_AVX512 inline __m512i Step16(const TFilterCoefficients16& k, const __m512i (&x)[4], const __m512i (&y)[4])
{
    __m512i sum = _mm512_mullo_epi32(k.C[0], x[0]);
    for (int i = 1; i < 4; ++i)
        sum = _mm512_add_epi32(sum, _mm512_mullo_epi32(k.C[i], x[i]));
    for (int i = 3; i >= 0; --i)
        sum = _mm512_sub_epi32(sum, FixedMul16(k.D[i], y[i]));
    return sum;
}

LD_AVX512 inline void Shift(__m512i (&values)[4], __m512i newest)
{
    values[3] = values[2];
    values[2] = values[1];
    values[1] = values[0];
    values[0] = newest;
}

// The causal pass of Count vectors from lane L on: every output to Outputs (the run of
// vector C from Outputs + C x Steps x 16).
template <int Count>
LD_AVX512 inline void CausalPass(const uint8_t* first, ptrdiff_t stride, int steps, int l,
                                 const TFilterCoefficients16& k, __m512i gain, int32_t* outputs)
{
    TChain16 chain[Count];
    const size_t run = static_cast<size_t>(steps) * VectorLanes;
#pragma GCC unroll 4
    for (int c = 0; c < Count; ++c) {
        const __m512i x = LoadSamples16(first + l + c * VectorLanes);
        const __m512i y = _mm512_mullo_epi32(gain, x);
        for (int i = 0; i < 4; ++i) {
            chain[c].X[i] = x;
            chain[c].Y[i] = y;
        }
    }
    for (int t = 0; t < steps; ++t) {
        const uint8_t* in = first + t * stride + l;
        Prefetch(first + std::min(t + PrefetchSteps, steps - 1) * stride + l, Count * VectorLanes);
#pragma GCC unroll 4
        for (int c = 0; c < Count; ++c) {
            chain[c].X[0] = LoadSamples16(in + c * VectorLanes);
            const __m512i y = Step16(k, chain[c].X, chain[c].Y);
            _mm512_storeu_si512(outputs + c * run + static_cast<size_t>(t) * VectorLanes, y);
            Shift(chain[c].Y, y);
            Shift(chain[c].X, chain[c].X[0]);
        }
    }
}

// The anti-causal pass of the same vectors, from the last step back: its numerators take
// the samples one to four steps on, so the sample of a step enters the state only after
// the step, and each output byte is written over the sample it replaces.
template <int Count>
LD_AVX512 inline void AntiCausalPass(uint8_t* first, ptrdiff_t stride, int steps, int l,
                                     const TFilterCoefficients16& k, __m512i gain, const int32_t* outputs)
{
    TChain16 chain[Count];
    const size_t run = static_cast<size_t>(steps) * VectorLanes;
    const uint8_t* last = first + (steps - 1) * stride + l;
#pragma GCC unroll 4
    for (int c = 0; c < Count; ++c) {
        const __m512i x = LoadSamples16(last + c * VectorLanes);
        const __m512i y = _mm512_mullo_epi32(gain, x);
        for (int i = 0; i < 4; ++i) {
            chain[c].X[i] = x;
            chain[c].Y[i] = y;
        }
    }
    const __m512i half = _mm512_set1_epi32(32768), zero = _mm512_setzero_si512(), top = _mm512_set1_epi32(255);
    for (int t = steps - 1; t >= 0; --t) {
        uint8_t* line = first + t * stride + l;
        Prefetch(first + std::max(t - PrefetchSteps, 0) * stride + l, Count * VectorLanes);
#pragma GCC unroll 4
        for (int c = 0; c < Count; ++c) {
            const __m512i x = LoadSamples16(line + c * VectorLanes);
            const __m512i y = Step16(k, chain[c].X, chain[c].Y);
            const __m512i causal =
                _mm512_loadu_si512(outputs + c * run + static_cast<size_t>(t) * VectorLanes);
            const __m512i rounded = _mm512_srai_epi32(_mm512_add_epi32(_mm512_add_epi32(causal, y), half), 16);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(line + c * VectorLanes),
                             _mm512_cvtepi32_epi8(_mm512_min_epi32(_mm512_max_epi32(rounded, zero), top)));
            Shift(chain[c].Y, y);
            Shift(chain[c].X, x);
        }
    }
}

template <int Count>
LD_AVX512 inline void FilterVectors(uint8_t* first, ptrdiff_t stride, int steps, int l,
                                    const TFilterCoefficients16& causal, const TFilterCoefficients16& antiCausal,
                                    const TFixedArithmetic::TCoefficients& k, int32_t* outputs)
{
    CausalPass<Count>(first, stride, steps, l, causal, _mm512_set1_epi32(k.CausalGain), outputs);
    AntiCausalPass<Count>(first, stride, steps, l, antiCausal, _mm512_set1_epi32(k.AntiCausalGain), outputs);
}

} // namespace

LD_AVX512 void FilterFixedLanesAvx512(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                                     const TFixedArithmetic::TCoefficients& k, TFilterWork<int32_t>& work)
{
    const int vectorLanes = lanes - lanes % VectorLanes;
    if (vectorLanes < lanes)
        FilterFixedLanesAvx2(first + vectorLanes, stride, steps, lanes - vectorLanes, k, work);
    if (vectorLanes == 0)
        return;
    work.Causal.resize(static_cast<size_t>(steps) * VectorLanes * Chains);
    int32_t* const outputs = work.Causal.data();
    const TFilterCoefficients16 causal = Coefficients16(k.N, k.D), antiCausal = Coefficients16(k.M, k.D);
    int l = 0;
    for (; l + Chains * VectorLanes <= vectorLanes; l += Chains * VectorLanes)
        FilterVectors<Chains>(first, stride, steps, l, causal, antiCausal, k, outputs);
    for (; l < vectorLanes; l += VectorLanes)
        FilterVectors<1>(first, stride, steps, l, causal, antiCausal, k, outputs);
}
