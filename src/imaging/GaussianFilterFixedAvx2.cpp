// The AVX2 variant of the Gaussian's fixed-point lane filter. Eight lanes are filtered
// through all the steps at once with their state in registers, so the feedback never
// waits on memory; only the causal outputs go to the work buffer. Lanes beyond the last
// group of eight take the common code. Lines with other bytes between them (a bitmap's
// columns) are gathered a cache line's lanes at a time into lines side by side, filtered
// there and put back.
//
// The feedback terms are taken in double precision, which gives each the common filter's
// bits with one fused multiply-add. A term is FixedMul's rounded product, that is
// (D x Y + 2^15) shr 16, which is D x Y / 2^16 rounded to the nearest with halves
// upwards. The outputs are kept as Z = Y + Bias, which is always positive, and the
// coefficient as D / 2^16 + 2^-45: the product then lies 2^-45 x Z (above 0, below 2^-16)
// over D x Z / 2^16, which breaks the ties upwards and moves nothing else. Subtracted
// from an integer near 1.5 x 2^52, where doubles are the integers, the product is rounded
// to the nearest once, exactly; D x Bias / 2^16 is an integer, which the numerators'
// constant takes back. A step's sum thus stays such an integer, Magic + Z, throughout:
// it starts as the bit pattern of the numerators' sum (low 32 bits) under the high 32
// bits of Magic, and its own low 32 bits are Z plus those of Magic.

#include "imaging/GaussianFilter.h"

#include <bit>
#include <cstring>
#include <type_traits>

namespace {

constexpr int GroupLanes = 8;
// Both passes' Magic have about 2^31 in their low 32 bits, the middle of the numerators' room.
constexpr double BaseMagic = 0x1.8p52 + 0x1p31;
constexpr int32_t Bias = 1 << 28;    // outputs stay within 2^26 of 0
constexpr double TieBreak = 0x1p-45; // times Z below 2^29: above 0, below 2^-16
// The anti-causal sum rounded to 16.16, less both outputs' Bias; the causal pass's
// Magic carries it, so that its outputs come with it.
constexpr int32_t OutputRounding = 32768 - 2 * Bias;
// Lanes gathered at a time. Filtered where they lie, a column strip's lines took more
// than the second-level cache (a part of each of some three cache lines a step), so that
// each group's two passes read them again from the third; gathered, a cache line's lanes
// are read from it once and filtered in the second-level cache, and the column pass of a
// 2835-pixel square took 40 % less time with cold caches.
constexpr int GatheredLanes = 64;
// The far lines are asked for this many steps ahead of their gathering.
constexpr int GatherAheadSteps = 4 * PrefetchSteps;

// A pass's constants. Its steps read them where they use them, as operands in memory,
// but for the newest output's coefficient and Magic, which stay in registers.
struct TPassLanes {
    __m256d Feedback[4]; // the negated coefficients
    __m256d Magic;
    __m256i High; // the high 32 bits of Magic
    __m256i Gain;
    // The numerators of the samples 0 and 2 steps away and of those 1 and 3 away as 16-bit
    // pairs (the nearer in the low half), for the samples kept as such pairs. Narrow ones
    // fit in 16 bits; wide ones (small radii) are split as High x 2^15 + Low. Offset
    // makes their sum the low half of Magic + Z's first value.
    __m256i Low02, Low13, High02, High13, Offset;
};

LD_AVX2 inline __m256i PairLanes(int32_t nearer, int32_t farther)
{
    return _mm256_set1_epi32(static_cast<int32_t>(uint32_t(uint16_t(nearer)) | uint32_t(uint16_t(farther)) << 16));
}

bool FitsSixteenBits(const int32_t (&n)[4])
{
    return std::all_of(n, n + 4, [](int32_t c) { return c >= INT16_MIN && c <= INT16_MAX; });
}

// The pass with numerators N (of the samples from the newest on) and feedback D.
LD_AVX2 inline TPassLanes PassLanes(const int32_t (&n)[4], const int32_t (&d)[4], int32_t gain, double magic, bool wide)
{
    TPassLanes k;
    int64_t feedbackShare = 0;
    for (int i = 0; i < 4; ++i) {
        k.Feedback[i] = _mm256_set1_pd(-(d[i] / 65536.0 + TieBreak));
        feedbackShare += int64_t(d[i]) * (Bias >> 16);
    }
    const auto low = [&](int i) { return wide ? n[i] & 0x7FFF : n[i]; };
    const auto high = [&](int i) { return n[i] >> 15; };
    k.Low02 = PairLanes(low(0), low(2));
    k.Low13 = PairLanes(low(1), low(3));
    k.High02 = PairLanes(high(0), high(2));
    k.High13 = PairLanes(high(1), high(3));
    // Magic's low half lies near 2^31, 2^29 from either end of its room at the most, and
    // Bias and its share add up to between 0 and 2^28: the sum stays within the low half.
    const int64_t magicBits = std::bit_cast<int64_t>(magic), highHalf = magicBits >> 32;
    k.Offset = _mm256_set1_epi32(static_cast<int32_t>(uint32_t(magicBits + Bias + feedbackShare - (highHalf << 32))));
    k.Magic = _mm256_set1_pd(magic);
    k.High = _mm256_set1_epi32(static_cast<int32_t>(highHalf));
    k.Gain = _mm256_set1_epi32(gain);
    return k;
}

// The doubles whose high halves are High and low halves Low's eight lanes: lanes 0, 1,
// 4 and 5 in A, lanes 2, 3, 6 and 7 in B.
LD_AVX2 inline void SplitLanes(__m256i low, __m256i high, __m256d& a, __m256d& b)
{
    a = _mm256_castsi256_pd(_mm256_unpacklo_epi32(low, high));
    b = _mm256_castsi256_pd(_mm256_unpackhi_epi32(low, high));
}

// The low 32 bits of the 64-bit lanes of A and B, back in lane order.
LD_AVX2 inline __m256i JoinLanes(__m256d a, __m256d b)
{
    return _mm256_castps_si256(_mm256_shuffle_ps(_mm256_castpd_ps(a), _mm256_castpd_ps(b), 0x88));
}

LD_AVX2 inline __m256i LoadLanes(const uint8_t* bytes)
{
    return _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes)));
}

// A step's place in the rounds of four steps by which the state is kept: the state is
// a ring, and the step of phase P replaces its entry P (of pairs, P mod 2), so that no
// value moves between registers.
template <int P>
using TPhase = std::integral_constant<int, P>;

// The samples kept as pairs of 16-bit halves: the entry last replaced holds the newest
// sample and the one two samples before (the newer in the low half), the other entry
// those one and three samples before.
struct TSamplePairs {
    __m256i Pair[2];

    template <int Q>
    LD_AVX2 void Take(__m256i x)
    {
        Pair[Q % 2] = _mm256_or_si256(_mm256_slli_epi32(Pair[Q % 2], 16), x);
    }
    // The numerators' sum plus their offset after entry Q was replaced, in 32 bits
    // (modulo 2^32, as plain products).
    template <int Q, bool Wide>
    LD_AVX2 __m256i Numerators(const TPassLanes& n) const
    {
        const __m256i newer = Pair[Q % 2], older = Pair[(Q + 1) % 2];
        __m256i sum = _mm256_add_epi32(_mm256_madd_epi16(newer, n.Low02), _mm256_madd_epi16(older, n.Low13));
        if constexpr (Wide) {
            const __m256i high =
                _mm256_add_epi32(_mm256_madd_epi16(newer, n.High02), _mm256_madd_epi16(older, n.High13));
            sum = _mm256_add_epi32(sum, _mm256_slli_epi32(high, 15));
        }
        return _mm256_add_epi32(sum, n.Offset);
    }
};

LD_AVX2 inline TSamplePairs StartPairs(__m256i x)
{
    const __m256i pair = _mm256_or_si256(_mm256_slli_epi32(x, 16), x);
    return {{pair, pair}};
}

// Four lanes' state: the output of the step before, as Z, and the sums of the three
// steps on, less the feedback terms of the outputs before that one. Each output is taken
// off all four sums it enters as soon as it is known, so that a step's multiplications
// wait on nothing but it. A ring: at phase P, entry P holds this step's sum, P + 1 and
// P + 2 those of the next two steps, and P + 3 the output before.
struct TChain {
    __m256d Ring[4];

    // The start at phase 0: the outputs before the first step are all Z; Sums hold the
    // numerators of the first three steps.
    LD_AVX2_FMA void Start(const __m256d (&f)[4], __m256d z, const __m256d (&sums)[3])
    {
        Ring[3] = z;
        Ring[0] = _mm256_fmadd_pd(z, f[3], _mm256_fmadd_pd(z, f[2], _mm256_fmadd_pd(z, f[1], sums[0])));
        Ring[1] = _mm256_fmadd_pd(z, f[3], _mm256_fmadd_pd(z, f[2], sums[1]));
        Ring[2] = _mm256_fmadd_pd(z, f[3], sums[2]);
    }
    // The step of phase P, given the numerators of the step three on: Magic + Z.
    template <int P>
    LD_AVX2_FMA __m256d Step(const __m256d (&f)[4], __m256d magic, __m256d ahead)
    {
        const __m256d z = Ring[(P + 3) % 4];
        const __m256d sum = _mm256_fmadd_pd(z, f[0], Ring[P]);
        Ring[(P + 1) % 4] = _mm256_fmadd_pd(z, f[1], Ring[(P + 1) % 4]);
        Ring[(P + 2) % 4] = _mm256_fmadd_pd(z, f[2], Ring[(P + 2) % 4]);
        Ring[(P + 3) % 4] = _mm256_fmadd_pd(z, f[3], ahead);
        Ring[P] = _mm256_sub_pd(sum, magic);
        return sum;
    }
};

struct TLaneChains {
    TChain A, B; // lanes 0, 1, 4, 5 and lanes 2, 3, 6, 7

    // Every earlier output Gain x X; Sums hold the numerators of the first three steps.
    LD_AVX2_FMA void Start(const TPassLanes& k, __m256i x, const __m256i (&sums)[3])
    {
        const __m256i magicLow = _mm256_set1_epi32(static_cast<int32_t>(std::bit_cast<int64_t>(k.Magic[0])));
        // Z = Gain x X + Bias under Magic's high half, with Magic's low half.
        __m256d a, b;
        SplitLanes(_mm256_add_epi32(_mm256_add_epi32(_mm256_mullo_epi32(k.Gain, x), _mm256_set1_epi32(Bias)),
                                    magicLow),
                   k.High, a, b);
        __m256d sumsA[3], sumsB[3];
        for (int i = 0; i < 3; ++i)
            SplitLanes(sums[i], k.High, sumsA[i], sumsB[i]);
        A.Start(k.Feedback, _mm256_sub_pd(a, k.Magic), sumsA);
        B.Start(k.Feedback, _mm256_sub_pd(b, k.Magic), sumsB);
    }
    // The step of phase P with the coefficients F and Magic, given the numerators of the
    // step three on: the low halves of Magic + Z, in lane order.
    template <int P>
    LD_AVX2_FMA __m256i Step(const TPassLanes& k, const __m256d (&f)[4], __m256d magic, __m256i ahead)
    {
        __m256d a, b;
        SplitLanes(ahead, k.High, a, b);
        return JoinLanes(A.Step<P>(f, magic, a), B.Step<P>(f, magic, b));
    }
};

// Calls Step(I, Phase, AtEnd) for Count steps I from the first on, the phases in rounds
// of four from 0; AtEnd (a std::bool_constant) is false for the rounds wholly before Inner,
// whose steps read only samples within the line.
template <typename Fn>
[[gnu::always_inline]] LD_AVX2_FMA inline void ForEachStep(int count, int inner, Fn&& step)
{
    const auto round = [&](int i, auto atEnd) LD_INLINE_LANE LD_AVX2_FMA {
        step(i, TPhase<0>(), atEnd);
        step(i + 1, TPhase<1>(), atEnd);
        step(i + 2, TPhase<2>(), atEnd);
        step(i + 3, TPhase<3>(), atEnd);
    };
    int i = 0;
    for (; i + 4 <= inner; i += 4)
        round(i, std::false_type());
    for (; i + 4 <= count; i += 4)
        round(i, std::true_type());
    if (i < count)
        step(i++, TPhase<0>(), std::true_type());
    if (i < count)
        step(i++, TPhase<1>(), std::true_type());
    if (i < count)
        step(i, TPhase<2>(), std::true_type());
}

// Tells the compiler that Constants may have changed, so that the step after reads them
// where it uses them, as operands in memory. Held in registers, they would leave too few
// of the sixteen for the state, whose spills then lie on the feedback's path.
template <typename T>
[[gnu::always_inline]] inline void ReadAtUse(const T& constants)
{
    asm volatile("" : : "r"(&constants) : "memory");
}

// The values of step T in a run of eight a step.
LD_AVX2 inline __m256i LoadStep(const int32_t* values, int t)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(values + t * GroupLanes));
}

// One pass over the steps, in its own order. Its numerators take the samples from the
// step on (causal) or from the one after it (anti-causal); at either end the line goes on
// with its end sample. The pairs run three steps ahead of the pass, so that the sample a
// pass step takes is never one the anti-causal pass has replaced. The causal pass keeps
// the low halves of its Magic + Z, which carry OutputRounding, in Outputs, eight a step;
// the anti-causal one writes each output byte over the sample of its step.
template <bool Causal, bool Wide>
LD_AVX2_FMA void FilterPass(uint8_t* first, ptrdiff_t stride, int steps, const TPassLanes& k, int32_t* outputs)
{
    const int last = steps - 1;
    constexpr int delay = Causal ? 0 : 1; // of the newest sample behind the step
    const ptrdiff_t step = Causal ? stride : -stride;
    uint8_t* const start = Causal ? first : first + last * stride;
    const auto sample = [&](int i) LD_INLINE_LANE LD_AVX2 { return LoadLanes(start + std::clamp(i, 0, last) * step); };
    const __m256i end = sample(0);
    TSamplePairs x = StartPairs(end);
    __m256i numerators[3];
    numerators[0] = x.Numerators<0, Wide>(k);
    x.Take<1>(sample(1 - delay));
    numerators[1] = x.Numerators<1, Wide>(k);
    x.Take<0>(sample(2 - delay));
    numerators[2] = x.Numerators<0, Wide>(k);
    TLaneChains chains;
    chains.Start(k, end, numerators);
    const __m256d newest = k.Feedback[0], magic = k.Magic;
    // The steps before this one take samples within the line.
    const int inner = steps - 3 + delay;
    ForEachStep(steps, inner, [&](int i, auto phase, auto atEnd) LD_INLINE_LANE LD_AVX2_FMA {
        constexpr int p = decltype(phase)::value, q = (p + 1) % 2; // the pairs' phase, three steps on
        ReadAtUse(k);
        const __m256d f[4] = {newest, k.Feedback[1], k.Feedback[2], k.Feedback[3]};
        uint8_t* const line = start + i * step;
        const int ahead = i + 3 - delay;
        x.Take<q>(decltype(atEnd)::value ? sample(ahead) : LoadLanes(start + ahead * step));
        const __m256i z = chains.Step<p>(k, f, magic, x.Numerators<q, Wide>(k));
        const int t = Causal ? i : last - i;
        if constexpr (Causal) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(outputs + t * GroupLanes), z);
        } else {
            // Both low halves carry 2^31 of their Magic, which makes 2^32 and goes.
            const __m256i sum = _mm256_add_epi32(z, LoadStep(outputs, t));
            // Negative sums give 0 after the shift or through the saturation to bytes.
            const __m256i rounded = _mm256_srai_epi32(sum, 16);
            const __m128i words =
                _mm_packs_epi32(_mm256_castsi256_si128(rounded), _mm256_extracti128_si256(rounded, 1));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(line), _mm_packus_epi16(words, words));
        }
    });
}

template <bool Wide>
LD_AVX2_FMA void FilterGroups(uint8_t* first, ptrdiff_t stride, int steps, int groups,
                              const TFixedArithmetic::TCoefficients& k, int32_t* outputs)
{
    const TPassLanes causal = PassLanes(k.N, k.D, k.CausalGain, BaseMagic + OutputRounding, Wide);
    const TPassLanes antiCausal = PassLanes(k.M, k.D, k.AntiCausalGain, BaseMagic, Wide);
    for (int g = 0; g < groups; ++g) {
        uint8_t* lanes = first + g * GroupLanes;
        FilterPass<true, Wide>(lanes, stride, steps, causal, outputs);
        FilterPass<false, Wide>(lanes, stride, steps, antiCausal, outputs);
    }
}

using TFilterGroups = void(uint8_t*, ptrdiff_t, int, int, const TFixedArithmetic::TCoefficients&, int32_t*);

// By whether the numerators are wide.
constexpr TFilterGroups* FilterGroupsVariants[2] = {&FilterGroups<false>, &FilterGroups<true>};

// Copies Steps steps of Lanes lanes (at most GatheredLanes) between lines Stride bytes
// apart and lines Width bytes apart side by side (Lanes rounded up to whole groups); the
// lines apart are asked for ahead when gathered. The lanes beyond Lanes are left as they are.
template <bool Gather>
LD_AVX2 void CopyLanes(uint8_t* far, ptrdiff_t stride, int steps, int lanes, int width, uint8_t* near)
{
    const int wholeVectors = lanes / 32 * 32, wholeGroups = lanes / GroupLanes * GroupLanes;
    for (int t = 0; t < steps; ++t) {
        uint8_t* const line = far + t * stride;
        uint8_t* const to = Gather ? near + t * width : line;
        const uint8_t* const from = Gather ? line : near + t * width;
        if constexpr (Gather) {
            // A request past the lines' ends goes nowhere.
            const uintptr_t ahead = reinterpret_cast<uintptr_t>(line) + uintptr_t(GatherAheadSteps * stride);
            _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(ahead + uintptr_t(lanes - 1)), _MM_HINT_T0);
        }
        int lane = 0;
        for (; lane < wholeVectors; lane += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + lane),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + lane)));
        for (; lane < wholeGroups; lane += GroupLanes)
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + lane),
                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(from + lane)));
        if (lane < lanes)
            std::memcpy(to + lane, from + lane, size_t(lanes - lane));
    }
}

} // namespace

void FilterFixedLanesAvx2(uint8_t* first, ptrdiff_t stride, int steps, int lanes,
                          const TFixedArithmetic::TCoefficients& k, TFilterWork<int32_t>& work)
{
    TFilterGroups* const filter = FilterGroupsVariants[!FitsSixteenBits(k.N) || !FitsSixteenBits(k.M)];
    if (stride == lanes) {
        const int groups = lanes / GroupLanes, vectorLanes = groups * GroupLanes;
        if (vectorLanes < lanes)
            FilterLanes<TFixedArithmetic>(first + vectorLanes, stride, steps, lanes - vectorLanes, k, work);
        work.Causal.resize(static_cast<size_t>(steps) * GroupLanes);
        filter(first, stride, steps, groups, k, work.Causal.data());
        return;
    }
    work.Causal.resize(static_cast<size_t>(steps) * GroupLanes);
    // Gathered, the lanes beyond the last whole group take one more, whose other lanes are
    // filtered and left.
    work.Lines.resize(static_cast<size_t>(steps) * GatheredLanes);
    for (int lane = 0; lane < lanes; lane += GatheredLanes) {
        const int count = std::min(GatheredLanes, lanes - lane);
        const int width = (count + GroupLanes - 1) / GroupLanes * GroupLanes;
        CopyLanes<true>(first + lane, stride, steps, count, width, work.Lines.data());
        filter(work.Lines.data(), width, steps, width / GroupLanes, k, work.Causal.data());
        CopyLanes<false>(first + lane, stride, steps, count, width, work.Lines.data());
    }
}
