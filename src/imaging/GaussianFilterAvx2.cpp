// The AVX2 variants of the Gaussian's lane filters.

#include "imaging/GaussianFilter.h"

#include <cstring>

namespace {

// The AVX2 variant of the fixed-point filter: eight lanes per vector, every feedback
// term FixedMul's rounded 64-bit product (equal to Feedback's pieces), the numerators
// 16-bit products summed in pairs. The causal outputs of step T are row T + 4 of the work
// buffer, under four rows of the causal start and over four of the anti-causal one; the
// anti-causal outputs replace the causal ones as they are used. Lanes beyond the last
// whole vector take the common code.
LD_AVX2 inline __m128i LoadBytes(const uint8_t* bytes)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
}

LD_AVX2 inline __m256i LoadLanes(const uint8_t* bytes)
{
    return _mm256_cvtepu8_epi32(LoadBytes(bytes));
}

LD_AVX2 inline __m256i LoadLanes(const int32_t* values)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values));
}

LD_AVX2 inline void StoreLanes(int32_t* values, __m256i v)
{
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(values), v);
}

LD_AVX2 inline void Broadcast(const int32_t (&values)[4], __m256i (&lanes)[4])
{
    for (int i = 0; i < 4; ++i)
        lanes[i] = _mm256_set1_epi32(values[i]);
}

// (D x Y + 32768) shr 16 in every lane, D the same in all of them.
LD_AVX2 inline __m256i FixedMulLanes(__m256i d, __m256i y)
{
    const __m256i half = _mm256_set1_epi64x(32768);
    const __m256i even = _mm256_srli_epi64(_mm256_add_epi64(_mm256_mul_epi32(d, y), half), 16);
    const __m256i odd =
        _mm256_slli_epi64(_mm256_add_epi64(_mm256_mul_epi32(d, _mm256_shuffle_epi32(y, 0xF5)), half), 16);
    return _mm256_blend_epi32(even, odd, 0xAA);
}

// The numerator coefficients as 16-bit halves: N = High x 32768 + Low with Low 0..32767
// and High -2 .. 1 (the numerators of radii up to 50 stay below 2^16 in magnitude), so
// that a sample (a byte) times either half, and the sum of two such products, fits in
// 32 bits. The coefficients of the samples one and two steps apart share a 32-bit lane,
// the nearer in the low half.
struct TNumeratorLanes {
    __m256i Low01, High01, Low23, High23;
};

LD_AVX2 inline __m256i PairLanes(int32_t low, int32_t high)
{
    return _mm256_set1_epi32(static_cast<int32_t>(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16));
}

LD_AVX2 inline TNumeratorLanes NumeratorLanes(const int32_t (&n)[4])
{
    const auto low = [&](int i) { return n[i] & 0x7FFF; };
    const auto high = [&](int i) { return n[i] >> 15; };
    return {PairLanes(low(0), low(1)), PairLanes(high(0), high(1)), PairLanes(low(2), low(3)),
            PairLanes(high(2), high(3))};
}

// Lanes L .. L + 7 of two rows of samples as 16-bit pairs, the first row's in the low half.
LD_AVX2 inline __m256i PairSamples(const uint8_t* first, const uint8_t* second, int l)
{
    return _mm256_cvtepu8_epi16(_mm_unpacklo_epi8(LoadBytes(first + l), LoadBytes(second + l)));
}

// The sum of four numerator terms minus the four feedback terms of one step. The
// numerators come to the 32-bit products' sum modulo 2^32, as with plain products.
LD_AVX2 inline __m256i FilterStep(const TNumeratorLanes& n, const uint8_t* const (&x)[4], const __m256i (&d)[4],
                                  const int32_t* const (&y)[4], int l)
{
    const __m256i x01 = PairSamples(x[0], x[1], l), x23 = PairSamples(x[2], x[3], l);
    const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(x01, n.High01), _mm256_madd_epi16(x23, n.High23));
    const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(x01, n.Low01), _mm256_madd_epi16(x23, n.Low23));
    const __m256i numerators = _mm256_add_epi32(_mm256_slli_epi32(high, 15), low);
    const __m256i feedback01 =
        _mm256_add_epi32(FixedMulLanes(d[0], LoadLanes(y[0] + l)), FixedMulLanes(d[1], LoadLanes(y[1] + l)));
    const __m256i feedback23 =
        _mm256_add_epi32(FixedMulLanes(d[2], LoadLanes(y[2] + l)), FixedMulLanes(d[3], LoadLanes(y[3] + l)));
    return _mm256_sub_epi32(numerators, _mm256_add_epi32(feedback01, feedback23));
}

} // namespace

LD_AVX2 void FilterFixedLanesAvx2(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                                  const TFixedArithmetic::TCoefficients& k, TFilterWork<int32_t>& work)
{
    const int vectorLanes = lanes - lanes % 8;
    if (vectorLanes < lanes)
        FilterLanes<TFixedArithmetic>(first + vectorLanes, stride, steps, lanes - vectorLanes, k, work);
    if (vectorLanes == 0)
        return;
    const size_t row = static_cast<size_t>(vectorLanes);
    work.Causal.resize((static_cast<size_t>(steps) + 8) * row);
    work.Inputs.resize(4 * row); // the anti-causal inputs of steps T + 1 .. T + 4, at (T + k) mod 4
    int32_t* const outputs = work.Causal.data();
    uint8_t* const inputs = work.Inputs.data();
    const auto outputRow = [&](int t) { return outputs + static_cast<size_t>(t + 4) * row; };
    const auto sampleRow = [&](int t) { return first + std::clamp(t, 0, steps - 1) * stride; };
    const auto inputRing = [&](int t) { return inputs + static_cast<size_t>(t & 3) * row; };
    const TNumeratorLanes n = NumeratorLanes(k.N), m = NumeratorLanes(k.M);
    __m256i d[4];
    Broadcast(k.D, d);
    const __m256i causalGain = _mm256_set1_epi32(k.CausalGain);
    const __m256i antiCausalGain = _mm256_set1_epi32(k.AntiCausalGain);

    for (int l = 0; l < vectorLanes; l += 8) {
        const __m256i start = _mm256_mullo_epi32(causalGain, LoadLanes(first + l));
        for (int t = -4; t < 0; ++t)
            StoreLanes(outputRow(t) + l, start);
    }
    for (int t = 0; t < steps; ++t) {
        Prefetch(sampleRow(t + PrefetchSteps), vectorLanes);
        const uint8_t* const in[4] = {sampleRow(t), sampleRow(t - 1), sampleRow(t - 2), sampleRow(t - 3)};
        const int32_t* const y[4] = {outputRow(t - 1), outputRow(t - 2), outputRow(t - 3), outputRow(t - 4)};
        int32_t* const out = outputRow(t);
        for (int l = 0; l < vectorLanes; l += 8)
            StoreLanes(out + l, FilterStep(n, in, d, y, l));
    }

    const uint8_t* last = sampleRow(steps - 1);
    for (int l = 0; l < vectorLanes; l += 8) {
        const __m256i start = _mm256_mullo_epi32(antiCausalGain, LoadLanes(last + l));
        for (int t = steps; t < steps + 4; ++t) {
            StoreLanes(outputRow(t) + l, start);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(inputRing(t) + l), LoadBytes(last + l));
        }
    }
    const __m256i half = _mm256_set1_epi32(32768);
    for (int t = steps - 1; t >= 0; --t) {
        uint8_t* line = first + t * stride;
        Prefetch(sampleRow(t - PrefetchSteps), vectorLanes);
        const int32_t* const y[4] = {outputRow(t + 1), outputRow(t + 2), outputRow(t + 3), outputRow(t + 4)};
        const uint8_t* const xs[4] = {inputRing(t + 1), inputRing(t + 2), inputRing(t + 3), inputRing(t + 4)};
        uint8_t* const nextInputs = inputRing(t + 4); // takes this step's input for the step before
        int32_t* const out = outputRow(t);
        for (int l = 0; l < vectorLanes; l += 8) {
            const __m256i anti = FilterStep(m, xs, d, y, l);
            const __m256i sum = _mm256_add_epi32(LoadLanes(out + l), anti);
            StoreLanes(out + l, anti);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(nextInputs + l), LoadBytes(line + l));
            // Negative sums give 0 after the shift or through the saturation to bytes.
            const __m256i rounded = _mm256_srai_epi32(_mm256_add_epi32(sum, half), 16);
            const __m128i words =
                _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(line + l), _mm_packus_epi16(words, words));
        }
    }
}

namespace {

// The AVX2 variant of the floating-point filter, laid out as the fixed-point one: four
// lanes per vector, the causal outputs of step T in row T + 4 of the work buffer. Every
// sum is taken in the common filter's order, without fused multiplies, so that each
// output is the same double.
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
