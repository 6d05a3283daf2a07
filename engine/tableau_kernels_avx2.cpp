// The kernels in 256-bit vectors; this file alone is built for AVX2.
#include <immintrin.h>

#include "engine/tableau_kernels_body.h"

namespace pv {
namespace {

// Supplies every operation the kernel body asks of V, over four doubles in a 256-bit register,
// with a mask held as a vector of all-ones or all-zero lanes.
struct Avx2 {
    using Vec = __m256d;
    using Count = __m256i;
    static constexpr int Width = 4;

    static Vec Broadcast(Real x) { return _mm256_set1_pd(x); }
    static Vec Load(const Real* p) { return _mm256_loadu_pd(p); }
    static void Store(Real* p, Vec v) { _mm256_storeu_pd(p, v); }
    static __m256i Lanes(int n) {
        // Lane k is all ones where k < n: for n = 3, lanes 0, 1 and 2 are set and lane 3 is clear,
        // so the masked load reads zero there and the masked store leaves it unwritten.
        return _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
    }
    static Vec LoadPart(const Real* p, int n) { return _mm256_maskload_pd(p, Lanes(n)); }
    static void StorePart(Real* p, Vec v, int n) { _mm256_maskstore_pd(p, Lanes(n), v); }
    static Vec Add(Vec a, Vec b) { return _mm256_add_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    static Vec Max(Vec a, Vec b) { return _mm256_max_pd(a, b); }
    static Vec Min(Vec a, Vec b) { return _mm256_min_pd(a, b); }

    // -0.0 has only the sign bit set, so and-not clears the sign and keeps the rest.
    static Vec Abs(Vec v) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), v); }

    using Mask = __m256d;
    static constexpr uint64_t TopBit = uint64_t{1} << 63;
    static Mask NoLanes() { return _mm256_setzero_pd(); }
    static Mask AllLanes() { return _mm256_castsi256_pd(_mm256_set1_epi64x(-1)); }
    static Mask PartLanes(int n) { return _mm256_castsi256_pd(Lanes(n)); }
    static Mask Less(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static Mask Equal(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Mask Greater(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Mask AtLeast(Vec a, Vec b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static Mask And(Mask a, Mask b) { return _mm256_and_pd(a, b); }
    static Mask Or(Mask a, Mask b) { return _mm256_or_pd(a, b); }
    static Mask AndNot(Mask a, Mask b) { return _mm256_andnot_pd(a, b); }
    // blendv takes its second operand where the mask is set, so the operands are swapped to give a
    // where m.
    static Vec Select(Mask m, Vec a, Vec b) { return _mm256_blendv_pd(b, a, m); }
    static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm256_movemask_pd(m)); }

    // Small: 0 < |v| < zc, compared as bits, |v| doubled by the shift that
    // drops the sign: (2|v| - 1) below 2 zc - 1 unsigned, which the signed
    // compare of AVX2 sees with the top bit flipped.
    using Limit = __m256i;
    static Limit SmallLimit(Real zc) {
        // For zc > 0 with bits B, a value is small when 2|v| - 1 < 2B - 1, which is |v| < zc for
        // non-negative doubles. A zc of 0, below zero or NaN gives 0, and nothing is below 0
        // unsigned.
        const uint64_t below = zc > 0 ? 2 * __builtin_bit_cast(uint64_t, zc) - 1 : 0;
        return _mm256_set1_epi64x(static_cast<int64_t>(below ^ TopBit));
    }
    static Mask Small(Vec v, Limit limit) {
        const __m256i doubled = _mm256_slli_epi64(_mm256_castpd_si256(v), 1);
        // Adding INT64_MAX subtracts one and flips the top bit at once. A zero lane gives all ones
        // unsigned, so it is never below the limit and never counted.
        const __m256i flipped = _mm256_add_epi64(doubled, _mm256_set1_epi64x(INT64_MAX));
        return _mm256_castsi256_pd(_mm256_cmpgt_epi64(limit, flipped));
    }
    // A true lane is all ones, -1 as an integer.
    static void CountLanes(Count& count, Mask m) {
        // Subtracting -1 adds one in each true lane.
        count = _mm256_sub_epi64(count, _mm256_castpd_si256(m));
    }
    static Count NoCount() { return _mm256_setzero_si256(); }
    // Adds the high 128-bit half to the low one, then the two remaining 64-bit counts.
    static uint32_t Total(Count c) {
        const __m128i pairs =
            _mm_add_epi64(_mm256_castsi256_si128(c), _mm256_extracti128_si256(c, 1));
        return static_cast<uint32_t>(_mm_cvtsi128_si64(pairs) + _mm_extract_epi64(pairs, 1));
    }
};

}  // namespace

// Defines the variant that the body header declares extern.
const TableauKernels Avx2Kernels = KernelsOf<Avx2>();

}  // namespace pv
