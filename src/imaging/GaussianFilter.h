#pragma once
// The lane filters of the recursive Gaussian: Lanes independent lines filtered in place,
// step T of lane L at First[T x Stride + L], every lane through the causal filter from
// its first step to its last and then through the anti-causal one back, each line
// extended beyond its ends by its end samples. The common filter and its vector
// variants give the same bytes.

#include "imaging/CpuDispatch.h"
#include "imaging/PixelRows.h"
#include "platform/text/MathUtil.h"

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int LaneBlock = 16; // lanes of one vectorised step of the common filter

// The filter's coefficients in double precision.
struct TGaussianCoefficients {
    double N[4]; // causal numerators, for x[i] .. x[i-3]
    double M[4]; // anti-causal numerators, for x[i+1] .. x[i+4]
    double D[4]; // denominators, for the outputs one to four steps back
    double CausalGain;     // steady-state causal output per unit of a constant input
    double AntiCausalGain; // the same for the anti-causal filter
};

// 16.16 integers: a numerator term is the plain product of a coefficient and a sample,
// a denominator term the rounded product of a coefficient and an earlier output.
struct TFixedArithmetic {
    using Value = int32_t;
    struct TCoefficients {
        Value N[4], M[4], D[4], CausalGain, AntiCausalGain;
    };
    static Value Fix(double x) { return static_cast<Value>(vcl::Round(x * 65536)); }
    // Rounding the coefficients to 16.16 moves the gain for a constant by up to 6 %
    // at large radii (the denominators sum to within a few units of -1), so the first
    // numerators take up the difference: the two filters' steady states then add up
    // to exactly the constant, and uniform areas keep their value.
    static TCoefficients Convert(const TGaussianCoefficients& k)
    {
        TCoefficients f{};
        for (int i = 0; i < 4; ++i) {
            f.N[i] = Fix(k.N[i]);
            f.M[i] = Fix(k.M[i]);
            f.D[i] = Fix(k.D[i]);
        }
        const Value poles = 65536 + f.D[0] + f.D[1] + f.D[2] + f.D[3];
        const Value causal = static_cast<Value>(
            vcl::Round(poles * k.CausalGain / (k.CausalGain + k.AntiCausalGain)));
        f.N[0] += causal - (f.N[0] + f.N[1] + f.N[2] + f.N[3]);
        f.M[0] += poles - causal - (f.M[0] + f.M[1] + f.M[2] + f.M[3]);
        f.CausalGain = static_cast<Value>(vcl::Round(65536.0 * causal / poles));
        f.AntiCausalGain = 65536 - f.CausalGain;
        return f;
    }
    // FixedMul(D, Y) in 32-bit pieces, which vectorise where 64-bit products do not:
    // D x Y = D x Yh x 65536 + Dh x Yl x 65536 + Dl x Yl with Y = Yh x 65536 + Yl and
    // D = Dh x 65536 + Dl (the low parts unsigned 16-bit), and Dl x Yl + 32768 < 2^32.
    // Exact while D x Yh fits in 32 bits: coefficients stay below 2^19 and outputs
    // below 2^26.
    static Value Feedback(Value d, Value y)
    {
        const uint32_t dLow = uint32_t(d) & 0xFFFF, yLow = uint32_t(y) & 0xFFFF;
        return d * (y >> 16) + (d >> 16) * Value(yLow) + Value((dLow * yLow + 32768u) >> 16);
    }
    static uint8_t Output(Value v) { return v < 0 ? 0 : static_cast<uint8_t>(std::min(255, (v + 32768) >> 16)); }
};

// Double precision: in single precision the rounding of the feedback terms alone moves
// uniform areas by one or two levels at radii above 100.
struct TFloatArithmetic {
    using Value = double;
    struct TCoefficients {
        Value N[4], M[4], D[4], CausalGain, AntiCausalGain;
    };
    static TCoefficients Convert(const TGaussianCoefficients& k)
    {
        TCoefficients f{};
        std::copy(k.N, k.N + 4, f.N);
        std::copy(k.M, k.M + 4, f.M);
        std::copy(k.D, k.D + 4, f.D);
        f.CausalGain = k.CausalGain;
        f.AntiCausalGain = k.AntiCausalGain;
        return f;
    }
    static Value Feedback(Value d, Value y) { return d * y; }
    static uint8_t Output(Value v) { return static_cast<uint8_t>(std::clamp(v, 0.0, 255.0)); }
};

// Work buffers of one blur, shared by its lines.
template <typename Value>
struct TFilterWork {
    std::vector<Value> Causal;   // causal outputs of every step and lane
    std::vector<Value> State;    // 8 state values per lane
    std::vector<uint8_t> Inputs; // the floating-point AVX2 filter's anti-causal inputs, 4 per lane
    std::vector<uint8_t> Block;  // a transposed block of rows
    std::vector<uint8_t> Lines;  // lanes of lines far apart, gathered side by side
};

// Filters Lanes independent lines in place; step T of lane L is First[T x Stride + L].
template <typename Arithmetic>
void FilterLanes(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                 const typename Arithmetic::TCoefficients& k, TFilterWork<typename Arithmetic::Value>& work)
{
    using Value = typename Arithmetic::Value;
    work.Causal.resize(static_cast<size_t>(steps) * static_cast<size_t>(lanes));
    work.State.resize(8 * static_cast<size_t>(lanes));
    // Distinct parts of one buffer; restrict lets the lane loops run in vector registers.
    Value* __restrict x1 = work.State.data();
    Value* __restrict x2 = x1 + lanes;
    Value* __restrict x3 = x2 + lanes;
    Value* __restrict x4 = x3 + lanes;
    Value* __restrict y1 = x4 + lanes;
    Value* __restrict y2 = y1 + lanes;
    Value* __restrict y3 = y2 + lanes;
    Value* __restrict y4 = y3 + lanes;

    // The coefficients as locals, so that the lane loops keep them in registers.
    const Value n0 = k.N[0], n1 = k.N[1], n2 = k.N[2], n3 = k.N[3];
    const Value m0 = k.M[0], m1 = k.M[1], m2 = k.M[2], m3 = k.M[3];
    const Value d0 = k.D[0], d1 = k.D[1], d2 = k.D[2], d3 = k.D[3];
    const Value causalGain = k.CausalGain, antiCausalGain = k.AntiCausalGain;

    for (int l = 0; l < lanes; ++l) {
        const Value x = first[l];
        x1[l] = x2[l] = x3[l] = x;
        y1[l] = y2[l] = y3[l] = y4[l] = causalGain * x;
    }
    for (int t = 0; t < steps; ++t) {
        const uint8_t* __restrict in = first + t * stride;
        Value* __restrict out = work.Causal.data() + static_cast<size_t>(t) * static_cast<size_t>(lanes);
        ForEachInBlocks<LaneBlock>(lanes, [&](int l) LD_INLINE_LANE {
            const Value x = in[l];
            const Value y = n0 * x + n1 * x1[l] + n2 * x2[l] + n3 * x3[l] - Arithmetic::Feedback(d0, y1[l]) -
                            Arithmetic::Feedback(d1, y2[l]) - Arithmetic::Feedback(d2, y3[l]) -
                            Arithmetic::Feedback(d3, y4[l]);
            out[l] = y;
            x3[l] = x2[l];
            x2[l] = x1[l];
            x1[l] = x;
            y4[l] = y3[l];
            y3[l] = y2[l];
            y2[l] = y1[l];
            y1[l] = y;
        });
    }

    const uint8_t* last = first + (steps - 1) * stride;
    for (int l = 0; l < lanes; ++l) {
        const Value x = last[l];
        x1[l] = x2[l] = x3[l] = x4[l] = x;
        y1[l] = y2[l] = y3[l] = y4[l] = antiCausalGain * x;
    }
    for (int t = steps - 1; t >= 0; --t) {
        uint8_t* __restrict line = first + t * stride;
        const Value* __restrict causal = work.Causal.data() + static_cast<size_t>(t) * static_cast<size_t>(lanes);
        ForEachInBlocks<LaneBlock>(lanes, [&](int l) LD_INLINE_LANE {
            const Value x = line[l];
            const Value y = m0 * x1[l] + m1 * x2[l] + m2 * x3[l] + m3 * x4[l] - Arithmetic::Feedback(d0, y1[l]) -
                            Arithmetic::Feedback(d1, y2[l]) - Arithmetic::Feedback(d2, y3[l]) -
                            Arithmetic::Feedback(d3, y4[l]);
            line[l] = Arithmetic::Output(causal[l] + y);
            x4[l] = x3[l];
            x3[l] = x2[l];
            x2[l] = x1[l];
            x1[l] = x;
            y4[l] = y3[l];
            y3[l] = y2[l];
            y2[l] = y1[l];
            y1[l] = y;
        });
    }
}

// Samples of lines that lie a row apart miss the cache at every step (and, in large
// bitmaps, the address translation buffer): the vector filters ask for them this many
// steps ahead.
constexpr int PrefetchSteps = 8;

LD_AVX2 inline void Prefetch(const uint8_t* bytes, int count)
{
    _mm_prefetch(reinterpret_cast<const char*>(bytes), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(bytes + count - 1), _MM_HINT_T0);
}

void FilterFixedLanesAvx2(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                          const TFixedArithmetic::TCoefficients& k, TFilterWork<int32_t>& work);
void FilterFixedLanesAvx512(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                            const TFixedArithmetic::TCoefficients& k, TFilterWork<int32_t>& work);
void FilterFloatLanesAvx2(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                          const TFloatArithmetic::TCoefficients& k, TFilterWork<double>& work);
