// The kernels in 512-bit vectors; this file alone is built for AVX-512.
#include <immintrin.h>

#include "engine/tableau_kernels_body.h"

namespace pv {
namespace {

// Supplies the body's operations over eight doubles in a 512-bit register, with each mask an 8-bit
// lane mask.
struct Avx512 {
    using Vec = __m512d;
    using Count = __m512i;
    static constexpr int Width = 8;

    static Vec Broadcast(Real x) { return _mm512_set1_pd(x); }
    static Vec Load(const Real* p) { return _mm512_loadu_pd(p); }
    static void Store(Real* p, Vec v) { _mm512_storeu_pd(p, v); }
    // The low n bits: for n = 3 this is 0b111. The body passes n below Width, so the shift stays
    // within 8 bits.
    static __mmask8 Lanes(int n) { return static_cast<__mmask8>((1u << n) - 1); }
    // maskz fills the lanes outside the mask with zero.
    static Vec LoadPart(const Real* p, int n) { return _mm512_maskz_loadu_pd(Lanes(n), p); }
    static void StorePart(Real* p, Vec v, int n) { _mm512_mask_storeu_pd(p, Lanes(n), v); }
    static Vec Add(Vec a, Vec b) { return _mm512_add_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm512_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm512_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm512_div_pd(a, b); }
    // (The unmasked forms draw a false warning from the compiler's own header.)
    static Vec Max(Vec a, Vec b) { return _mm512_mask_max_pd(a, 0xFF, a, b); }
    // With the full mask 0xFF, this gives the same result as the unmasked form.
    static Vec Min(Vec a, Vec b) { return _mm512_mask_min_pd(a, 0xFF, a, b); }

    static Vec Abs(Vec v) { return _mm512_abs_pd(v); }

    using Mask = __mmask8;
    static Mask NoLanes() { return 0; }
    static Mask AllLanes() { return 0xFF; }
    static Mask PartLanes(int n) { return Lanes(n); }
    static Mask Less(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static Mask Equal(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Mask Greater(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GT_OQ); }
    static Mask AtLeast(Vec a, Vec b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static Mask And(Mask a, Mask b) { return a & b; }
    static Mask Or(Mask a, Mask b) { return a | b; }
    // ~a is computed in int, so the result is cast back to eight bits.
    static Mask AndNot(Mask a, Mask b) { return static_cast<Mask>(~a & b); }
    // The blend takes its second vector where the mask bit is set, so the result is a where m.
    static Vec Select(Mask m, Vec a, Vec b) { return _mm512_mask_blend_pd(m, b, a); }
    static unsigned Bits(Mask m) { return m; }

    using Limit = Vec;
    static Limit SmallLimit(Real zc) { return _mm512_set1_pd(zc); }
    // The lanes with |v| < zc, narrowed to those where |v| != 0. A NaN fails the first compare,
    // and a zc of 0 or less leaves no lane.
    static Mask Small(Vec v, Limit zc) {
        const Vec size = _mm512_abs_pd(v);
        return _mm512_mask_cmp_pd_mask(_mm512_cmp_pd_mask(size, zc, _CMP_LT_OQ), size,
                                       _mm512_setzero_pd(), _CMP_NEQ_OQ);
    }
    static void CountLanes(Count& count, Mask m) {
        // In the masked lanes, count - (-1) adds one. The other lanes keep their count.
        count = _mm512_mask_sub_epi64(count, m, count, _mm512_set1_epi64(-1));
    }
    static Count NoCount() { return _mm512_setzero_si512(); }
    // (_mm512_reduce_add_epi64 draws the same false warning.)
    static uint32_t Total(Count c) {
        // Each lane counts at most the values it visited, so the total fits the uint32_t return.
        int64_t lanes[Width];
        _mm512_storeu_si512(lanes, c);
        int64_t total = 0;
        for (const int64_t lane : lanes)
            total += lane;
        return static_cast<uint32_t>(total);
    }
};

}  // namespace

// Defines the variant that the body header declares extern.
const TableauKernels Avx512Kernels = KernelsOf<Avx512>();

}  // namespace pv
