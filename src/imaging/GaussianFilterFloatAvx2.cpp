// The AVX2 variant of the Gaussian's floating-point lane filter.

#include "imaging/GaussianFilter.h"

#include <cstring>

namespace {

// Four lanes per vector, the causal outputs of step T in row T + 4 of the work buffer,
// under four rows of the causal start and over four of the anti-causal one; the
// anti-causal outputs replace the causal ones as they are used. Every sum is taken in
// the common filter's order, without fused multiplies, so that each output is the same
// double. Lanes beyond the last whole vector take the common code.
LD_AVX2 inline __m256d LoadDoubles(const uint8_t* bytes)
{
    int32_t four;
    std::memcpy(&four, bytes, sizeof four);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(four)));
}

// C0 x X0 + .. + C3 x X3 - D0 x Y0 - .. - D3 x Y3, left to right.
LD_AVX2 inline __m256d FloatStep(const __m256d (&c)[4], const __m256d (&x)[4], const __m256d (&d)[4],
                                 const double* const (&y)[4], int l)
{
    __m256d sum = _mm256_mul_pd(c[0], x[0]);
    for (int i = 1; i < 4; ++i)
        sum = _mm256_add_pd(sum, _mm256_mul_pd(c[i], x[i]));
    for (int i = 0; i < 4; ++i)
        sum = _mm256_sub_pd(sum, _mm256_mul_pd(d[i], _mm256_loadu_pd(y[i] + l)));
    return sum;
}

LD_AVX2 inline void BroadcastDoubles(const double (&values)[4], __m256d (&lanes)[4])
{
    for (int i = 0; i < 4; ++i)
        lanes[i] = _mm256_set1_pd(values[i]);
}

} // namespace

LD_AVX2 void FilterFloatLanesAvx2(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                                  const TFloatArithmetic::TCoefficients& k, TFilterWork<double>& work)
{
    const int vectorLanes = lanes - lanes % 4;
    if (vectorLanes < lanes)
        FilterLanes<TFloatArithmetic>(first + vectorLanes, stride, steps, lanes - vectorLanes, k, work);
    if (vectorLanes == 0)
        return;
    const size_t row = static_cast<size_t>(vectorLanes);
    work.Causal.resize((static_cast<size_t>(steps) + 8) * row);
    work.Inputs.resize(4 * row); // the anti-causal inputs of steps T + 1 .. T + 4, at (T + k) mod 4
    double* const outputs = work.Causal.data();
    uint8_t* const inputs = work.Inputs.data();
    const auto outputRow = [&](int t) { return outputs + static_cast<size_t>(t + 4) * row; };
    const auto sampleRow = [&](int t) { return first + std::clamp(t, 0, steps - 1) * stride; };
    const auto inputRing = [&](int t) { return inputs + static_cast<size_t>(t & 3) * row; };
    __m256d n[4], m[4], d[4];
    BroadcastDoubles(k.N, n);
    BroadcastDoubles(k.M, m);
    BroadcastDoubles(k.D, d);
    const __m256d causalGain = _mm256_set1_pd(k.CausalGain);
    const __m256d antiCausalGain = _mm256_set1_pd(k.AntiCausalGain);

    for (int l = 0; l < vectorLanes; l += 4) {
        const __m256d start = _mm256_mul_pd(causalGain, LoadDoubles(first + l));
        for (int t = -4; t < 0; ++t)
            _mm256_storeu_pd(outputRow(t) + l, start);
    }
    for (int t = 0; t < steps; ++t) {
        Prefetch(sampleRow(t + PrefetchSteps), vectorLanes);
        const uint8_t* const in[4] = {sampleRow(t), sampleRow(t - 1), sampleRow(t - 2), sampleRow(t - 3)};
        const double* const y[4] = {outputRow(t - 1), outputRow(t - 2), outputRow(t - 3), outputRow(t - 4)};
        double* const out = outputRow(t);
        for (int l = 0; l < vectorLanes; l += 4) {
            const __m256d x[4] = {LoadDoubles(in[0] + l), LoadDoubles(in[1] + l), LoadDoubles(in[2] + l),
                                  LoadDoubles(in[3] + l)};
            _mm256_storeu_pd(out + l, FloatStep(n, x, d, y, l));
        }
    }

    const uint8_t* last = sampleRow(steps - 1);
    for (int l = 0; l < vectorLanes; l += 4) {
        const __m256d start = _mm256_mul_pd(antiCausalGain, LoadDoubles(last + l));
        for (int t = steps; t < steps + 4; ++t) {
            _mm256_storeu_pd(outputRow(t) + l, start);
            std::memcpy(inputRing(t) + l, last + l, 4);
        }
    }
    const __m256d zero = _mm256_setzero_pd(), top = _mm256_set1_pd(255);
    for (int t = steps - 1; t >= 0; --t) {
        uint8_t* line = first + t * stride;
        Prefetch(sampleRow(t - PrefetchSteps), vectorLanes);
        const double* const y[4] = {outputRow(t + 1), outputRow(t + 2), outputRow(t + 3), outputRow(t + 4)};
        const uint8_t* const xs[4] = {inputRing(t + 1), inputRing(t + 2), inputRing(t + 3), inputRing(t + 4)};
        uint8_t* const nextInputs = inputRing(t + 4); // takes this step's input for the step before
        double* const out = outputRow(t);
        for (int l = 0; l < vectorLanes; l += 4) {
            const __m256d x[4] = {LoadDoubles(xs[0] + l), LoadDoubles(xs[1] + l), LoadDoubles(xs[2] + l),
                                  LoadDoubles(xs[3] + l)};
            const __m256d anti = FloatStep(m, x, d, y, l);
            const __m256d sum = _mm256_add_pd(_mm256_loadu_pd(out + l), anti);
            _mm256_storeu_pd(out + l, anti);
            std::memcpy(nextInputs + l, line + l, 4);
            const __m128i values = _mm256_cvttpd_epi32(_mm256_max_pd(_mm256_min_pd(sum, top), zero));
            const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(values, values), values);
            const int32_t four = _mm_cvtsi128_si32(bytes);
            std::memcpy(line + l, &four, sizeof four);
        }
    }
}
