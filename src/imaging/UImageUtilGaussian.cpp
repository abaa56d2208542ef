// The recursive (fourth-order, causal plus anti-causal) approximation of the Gaussian,
// applied first down the columns and then along the rows. Independent lines are
// filtered side by side: the samples of one step of many lines lie next to each other
// (a row of the bitmap in the column pass, a transposed block of rows in the row pass),
// so the inner loops run across lines and the cost per pixel does not depend on the radius.

#include "imaging/CpuDispatch.h"
#include "imaging/PixelRows.h"
#include "imaging/PixelTranspose.h"
#include "imaging/UImageUtil.h"
#include "platform/graphics/ParallelRows.h"
#include "platform/text/MathUtil.h"

#include <immintrin.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

using vcl::TRect;

namespace {

constexpr double FixedPointRadiusLimit = 50;
constexpr int ColumnLanes = 128;               // columns' channels filtered together in the column pass
constexpr int RowBlock = 16;                   // rows filtered together in the row pass
constexpr int LaneBlock = 16;                  // lanes of one vectorised step
// Lines filtered together where the work buffer is to fit in the second-level cache.
constexpr int MinCacheLanes = 32, MaxCacheLanes = 256;
constexpr int64_t DefaultCacheBytes = 1 << 20; // second-level cache where the system does not tell

struct TGaussianCoefficients {
    double N[4]; // causal numerators, for x[i] .. x[i-3]
    double M[4]; // anti-causal numerators, for x[i+1] .. x[i+4]
    double D[4]; // denominators, for the outputs one to four steps back
    double CausalGain;     // steady-state causal output per unit of a constant input
    double AntiCausalGain; // the same for the anti-causal filter
};

TGaussianCoefficients GaussianCoefficients(double radius)
{
    const double sigma = (std::fabs(radius) + 1) / std::sqrt(2 * std::log(255.0));
    const double a0 = 1.6803, a1 = 3.735, c0 = -0.6803, c1 = -0.2598;
    const double b0 = 1.783 / sigma, b1 = 1.723 / sigma, w0 = 0.6318 / sigma, w1 = 1.997 / sigma;
    const double e0 = std::exp(-b0), e1 = std::exp(-b1);
    const double cos0 = std::cos(w0), sin0 = std::sin(w0), cos1 = std::cos(w1), sin1 = std::sin(w1);
    const double n0 = a0 + c0;
    const double n1 = e1 * (c1 * sin1 - (c0 + 2 * a0) * cos1) + e0 * (a1 * sin0 - (2 * c0 + a0) * cos0);
    const double n2 = 2 * e0 * e1 * ((a0 + c0) * cos1 * cos0 - a1 * cos1 * sin0 - c1 * cos0 * sin1) +
                      c0 * e0 * e0 + a0 * e1 * e1;
    const double n3 = e1 * e0 * e0 * (c1 * sin1 - c0 * cos1) + e0 * e1 * e1 * (a1 * sin0 - a0 * cos0);
    const double scale = 1 / (sigma * 2.5066282746310005);

    TGaussianCoefficients k{};
    k.D[0] = -2 * e1 * cos1 - 2 * e0 * cos0;
    k.D[1] = 4 * cos1 * cos0 * e0 * e1 + e1 * e1 + e0 * e0;
    k.D[2] = -2 * cos0 * e0 * e1 * e1 - 2 * cos1 * e1 * e0 * e0;
    k.D[3] = e0 * e0 * e1 * e1;
    k.N[0] = n0 * scale;
    k.N[1] = n1 * scale;
    k.N[2] = n2 * scale;
    k.N[3] = n3 * scale;
    for (int i = 0; i < 3; ++i)
        k.M[i] = k.N[i + 1] - k.D[i] * k.N[0];
    k.M[3] = -k.D[3] * k.N[0];
    const double poles = 1 + k.D[0] + k.D[1] + k.D[2] + k.D[3];
    k.CausalGain = (k.N[0] + k.N[1] + k.N[2] + k.N[3]) / poles;
    k.AntiCausalGain = (k.M[0] + k.M[1] + k.M[2] + k.M[3]) / poles;
    return k;
}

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
    std::vector<uint8_t> Inputs; // the AVX2 filter's anti-causal inputs, 4 per lane
    std::vector<uint8_t> Block;  // a transposed block of rows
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

// Samples of lines that lie a row apart miss the cache at every step (and, in large
// bitmaps, the address translation buffer): they are asked for this many steps ahead.
constexpr int PrefetchSteps = 8;

LD_AVX2 inline void Prefetch(const uint8_t* bytes, int count)
{
    _mm_prefetch(reinterpret_cast<const char*>(bytes), _MM_HINT_T0);
    _mm_prefetch(reinterpret_cast<const char*>(bytes + count - 1), _MM_HINT_T0);
}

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

// The floating-point filter has one variant: compiled for AVX2 it runs no faster.
template <typename Arithmetic>
constexpr auto FilterLanesKernel = FilterLanes<Arithmetic>;
template <>
constexpr auto FilterLanesKernel<TFixedArithmetic> =
    TCpuKernel<decltype(FilterLanes<TFixedArithmetic>)>{&FilterLanes<TFixedArithmetic>, &FilterFixedLanesAvx2};

// Whether the lines take the AVX2 fixed-point filter, which keeps its work buffer within
// the cache; the common filter runs best on long lane loops (ColumnLanes, RowBlock).
template <typename Arithmetic>
bool FitsLanesToCache()
{
    return std::is_same_v<Arithmetic, TFixedArithmetic> && CurrentCpuPath() == TCpuPath::Avx2;
}

// Filtering costs about this many times a plain pass over the same bytes; the row
// bands are cut by that weight.
constexpr int64_t FilterCostPerByte = 16;

// Lanes whose work buffer over Steps steps (a 32-bit value per step and lane) fits in
// half of a core's second-level cache, in whole blocks of LaneBlock lanes; at most
// MaxCacheLanes.
int LanesFittingCache(int steps)
{
    static const int64_t cacheBytes = [] {
        const long bytes = sysconf(_SC_LEVEL2_CACHE_SIZE);
        return bytes > 0 ? int64_t(bytes) : DefaultCacheBytes;
    }();
    const int64_t lanes = cacheBytes / 2 / (int64_t(steps + 8) * int64_t(sizeof(int32_t)));
    return static_cast<int>(std::min<int64_t>(lanes - lanes % LaneBlock, MaxCacheLanes));
}

// Calls Fn(Item, Work) for the independent items 0 .. Count - 1 in bands on the thread
// pool, every band with work buffers of its own. A band takes the next item left until
// none is, so that the bands whose threads start late or run slowly leave theirs to the others.
template <typename Value, typename Fn>
void ForEachItemOnPool(int count, int64_t bytesPerItem, Fn&& fn)
{
    std::atomic<int> next{0};
    vcl::ForEachRowBand(count, bytesPerItem, [&](int, int) {
        TFilterWork<Value> work;
        for (int item = next++; item < count; item = next++)
            fn(item, work);
    });
}

// Strips of channels, independent of each other, on the thread pool.
template <typename Arithmetic>
void FilterColumns(TPixelRows rows, const TRect& r, int bpp, double radius)
{
    const auto k = Arithmetic::Convert(GaussianCoefficients(radius));
    uint8_t* top = rows.Row(r.Top) + r.Left * bpp;
    const int channels = (r.Right - r.Left) * bpp;
    const int height = r.Bottom - r.Top;
    const int stripLanes = FitsLanesToCache<Arithmetic>() ? std::max(MinCacheLanes, LanesFittingCache(height))
                                                          : ColumnLanes;
    const int strips = (channels + stripLanes - 1) / stripLanes;
    ForEachItemOnPool<typename Arithmetic::Value>(
        strips, int64_t(height) * stripLanes * FilterCostPerByte, [&](int strip, auto& work) {
            const int lane = strip * stripLanes;
            FilterLanesKernel<Arithmetic>(top + lane, rows.Stride, height, std::min(stripLanes, channels - lane), k,
                                          work);
        });
}

// Blocks of rows, independent of each other, on the thread pool; blocks for the
// cache have as many whole RowBlocks of rows as fit in it, at least one.
template <typename Arithmetic>
void FilterRows(TPixelRows rows, const TRect& r, int bpp, double radius)
{
    const auto k = Arithmetic::Convert(GaussianCoefficients(radius));
    const int width = r.Right - r.Left;
    const int fitting = LanesFittingCache(width) / bpp;
    const int rowBlock = FitsLanesToCache<Arithmetic>() ? std::max(RowBlock, fitting - fitting % RowBlock) : RowBlock;
    const int blocks = (r.Bottom - r.Top + rowBlock - 1) / rowBlock;
    ForEachItemOnPool<typename Arithmetic::Value>(
        blocks, int64_t(width) * bpp * rowBlock * FilterCostPerByte, [&](int block, auto& work) {
            const int y0 = r.Top + block * rowBlock;
            const int count = std::min(rowBlock, r.Bottom - y0);
            const int lanes = count * bpp;
            work.Block.resize(static_cast<size_t>(width) * static_cast<size_t>(lanes));
            uint8_t* const left = rows.Row(y0) + r.Left * bpp;
            TransposePixels(bpp, left, rows.Stride, work.Block.data(), lanes, count, width);
            FilterLanesKernel<Arithmetic>(work.Block.data(), lanes, width, lanes, k, work);
            TransposePixels(bpp, work.Block.data(), lanes, left, rows.Stride, width, count);
        });
}

template <typename Arithmetic>
void Blur(vcl::TBitmap& bitmap, const TRect& r, int bpp, double radiusX, double radiusY, bool filterX, bool filterY)
{
    const TPixelRows rows = WritableRows(bitmap);
    if (filterY)
        FilterColumns<Arithmetic>(rows, r, bpp, radiusY);
    if (filterX)
        FilterRows<Arithmetic>(rows, r, bpp, radiusX);
}

} // namespace

void GaussianBlurRect(vcl::TBitmap* bitmap, const TRect& rect, double radiusX, double radiusY)
{
    if (!bitmap)
        return;
    const int bpp = KernelBytesPerPixel(bitmap->PixelFormat());
    TRect r;
    if (bpp == 0 || !IntersectRectStrict(r, rect, TRect{0, 0, bitmap->Width(), bitmap->Height()}))
        return;
    // Not-a-number radii count as below 1.
    const bool filterX = radiusX >= 1 && std::isfinite(radiusX);
    const bool filterY = radiusY >= 1 && std::isfinite(radiusY);
    if (!filterX && !filterY)
        return;
    if (std::max(filterX ? radiusX : 0, filterY ? radiusY : 0) <= FixedPointRadiusLimit)
        Blur<TFixedArithmetic>(*bitmap, r, bpp, radiusX, radiusY, filterX, filterY);
    else
        Blur<TFloatArithmetic>(*bitmap, r, bpp, radiusX, radiusY, filterX, filterY);
}

void BlurBitmap(vcl::TBitmap* bitmap, double radius)
{
    if (bitmap)
        GaussianBlurRect(bitmap, TRect{0, 0, bitmap->Width(), bitmap->Height()}, radius, radius);
}
