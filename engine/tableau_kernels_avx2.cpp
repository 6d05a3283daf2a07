// The kernels in 256-bit vectors; this file alone is built for AVX2.
#include <immintrin.h>

#include "engine/tableau_kernels_body.h"

namespace pv {
namespace {

struct Avx2 {
    using Vec = __m256d;
    using Count = __m256i;
    static constexpr int Width = 4;

    static Vec Broadcast(Real x) { return _mm256_set1_pd(x); }
    static Vec Load(const Real* p) { return _mm256_loadu_pd(p); }
    static void Store(Real* p, Vec v) { _mm256_storeu_pd(p, v); }
    static __m256i Lanes(int n) {
        return _mm256_cmpgt_epi64(_mm256_set1_epi64x(n), _mm256_setr_epi64x(0, 1, 2, 3));
    }
    static Vec LoadPart(const Real* p, int n) { return _mm256_maskload_pd(p, Lanes(n)); }
    static void StorePart(Real* p, Vec v, int n) { _mm256_maskstore_pd(p, Lanes(n), v); }
    static Vec Mul(Vec a, Vec b) { return _mm256_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm256_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm256_div_pd(a, b); }
    static Vec RoundOff(Vec v, Vec zc, Count& zeroed) {
        const Vec size = _mm256_andnot_pd(_mm256_set1_pd(-0.0), v);
        const Vec small = _mm256_and_pd(_mm256_cmp_pd(size, zc, _CMP_LT_OQ),
                                        _mm256_cmp_pd(size, _mm256_setzero_pd(), _CMP_NEQ_OQ));
        // A true lane is all ones, -1 as an integer.
        zeroed = _mm256_sub_epi64(zeroed, _mm256_castpd_si256(small));
        return _mm256_andnot_pd(small, v);
    }
    static Count NoCount() { return _mm256_setzero_si256(); }
    static uint32_t Total(Count c) {
        const __m128i pairs =
            _mm_add_epi64(_mm256_castsi256_si128(c), _mm256_extracti128_si256(c, 1));
        return static_cast<uint32_t>(_mm_cvtsi128_si64(pairs) + _mm_extract_epi64(pairs, 1));
    }
};

}  // namespace

const TableauKernels Avx2Kernels = KernelsOf<Avx2>();

}  // namespace pv
