// The kernels every x86-64 runs (SSE2) and the choice among the variants.
#include "engine/tableau_kernels.h"

#include <emmintrin.h>
#include <sys/platform/x86.h>

#include "engine/tableau_kernels_body.h"

namespace pv {
namespace {

// The two-lane operations on doubles that the shared kernel bodies are built from; a mask is a
// double vector whose lanes are all ones (true) or all zeros (false).
struct Sse2 {
    using Vec = __m128d;
    using Count = __m128i;
    static constexpr int Width = 2;

    static Vec Broadcast(Real x) { return _mm_set1_pd(x); }
    static Vec Load(const Real* p) { return _mm_loadu_pd(p); }
    static void Store(Real* p, Vec v) { _mm_storeu_pd(p, v); }
    // A part of a two-lane vector is its first lane.
    static Vec LoadPart(const Real* p, int) { return _mm_load_sd(p); }
    // Writes the first lane only; like LoadPart, it ignores the count.
    static void StorePart(Real* p, Vec v, int) { _mm_store_sd(p, v); }
    static Vec Add(Vec a, Vec b) { return _mm_add_pd(a, b); }
    static Vec Mul(Vec a, Vec b) { return _mm_mul_pd(a, b); }
    static Vec Sub(Vec a, Vec b) { return _mm_sub_pd(a, b); }
    static Vec Div(Vec a, Vec b) { return _mm_div_pd(a, b); }
    static Vec Max(Vec a, Vec b) { return _mm_max_pd(a, b); }
    static Vec Min(Vec a, Vec b) { return _mm_min_pd(a, b); }

    // Clears only the sign bit, since -0.0 has no other bit set, so -0.0 becomes 0.0.
    static Vec Abs(Vec v) { return _mm_andnot_pd(_mm_set1_pd(-0.0), v); }

    using Mask = __m128d;
    static Mask NoLanes() { return _mm_setzero_pd(); }
    static Mask AllLanes() { return _mm_castsi128_pd(_mm_set1_epi64x(-1)); }
    // _mm_set_epi64x takes the high lane first, so -1 lands in lane 0: the first lane, which
    // LoadPart and StorePart use.
    static Mask PartLanes(int) { return _mm_castsi128_pd(_mm_set_epi64x(0, -1)); }
    static Mask Less(Vec a, Vec b) { return _mm_cmplt_pd(a, b); }
    static Mask Equal(Vec a, Vec b) { return _mm_cmpeq_pd(a, b); }
    static Mask Greater(Vec a, Vec b) { return _mm_cmpgt_pd(a, b); }
    static Mask AtLeast(Vec a, Vec b) { return _mm_cmpge_pd(a, b); }
    static Mask And(Mask a, Mask b) { return _mm_and_pd(a, b); }
    static Mask Or(Mask a, Mask b) { return _mm_or_pd(a, b); }
    static Mask AndNot(Mask a, Mask b) { return _mm_andnot_pd(a, b); }
    // A bitwise blend: lanes of `a` where the mask is all ones, of `b` elsewhere. It relies on
    // each mask lane being all ones or all zeros.
    static Vec Select(Mask m, Vec a, Vec b) {
        return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b));
    }
    static unsigned Bits(Mask m) { return static_cast<unsigned>(_mm_movemask_pd(m)); }

    using Limit = Vec;
    static Limit SmallLimit(Real zc) { return _mm_set1_pd(zc); }
    // True for a non-zero value below `zc` in magnitude. With zc 1E-9: 3E-10 is true; 0 and -2E-9
    // are false, and NaN fails both comparisons.
    static Mask Small(Vec v, Limit zc) {
        const Vec size = _mm_andnot_pd(_mm_set1_pd(-0.0), v);
        return _mm_and_pd(_mm_cmplt_pd(size, zc), _mm_cmpneq_pd(size, _mm_setzero_pd()));
    }
    // A true lane is all ones, -1 as an integer.
    static void CountLanes(Count& count, Mask m) {
        // Each true lane subtracts -1, so it adds one to that lane's count.
        count = _mm_sub_epi64(count, _mm_castpd_si128(m));
    }
    static Count NoCount() { return _mm_setzero_si128(); }
    // Adds the two lanes' 64-bit counts and keeps the low 32 bits.
    static uint32_t Total(Count c) {
        return static_cast<uint32_t>(_mm_cvtsi128_si64(c) +
                                     _mm_cvtsi128_si64(_mm_unpackhi_epi64(c, c)));
    }
};

// Tries the widest set first: AVX-512, then AVX2, then SSE2, which every x86-64 has.
InstructionSet WidestSupported() {
    if (Supported(InstructionSet::Avx512)) return InstructionSet::Avx512;
    if (Supported(InstructionSet::Avx2)) return InstructionSet::Avx2;
    return InstructionSet::Sse2;
}

InstructionSet& Selected() {
    // A function-local static is initialised once, on the first call, so the processor is asked
    // only then; SelectInstructionSet writes through the returned reference.
    static InstructionSet selected = WidestSupported();
    return selected;
}

}  // namespace

const TableauKernels Sse2Kernels = KernelsOf<Sse2>();

// A value outside the three named cases falls through to "SSE2" as well.
const char* InstructionSetName(InstructionSet set) {
    switch (set) {
        case InstructionSet::Avx512:
            return "AVX512";
        case InstructionSet::Avx2:
            return "AVX2";
        case InstructionSet::Sse2:
            break;
    }
    return "SSE2";
}

// The C library has asked the processor and the system at start-up already;
// asking again costs more than a small solve where the processor is virtual.
bool Supported(InstructionSet set) {
    switch (set) {
        case InstructionSet::Sse2:
            return true;
        case InstructionSet::Avx2:
            return x86_cpu_active(x86_cpu_AVX2);
        case InstructionSet::Avx512:
            return x86_cpu_active(x86_cpu_AVX512F);
    }
    // Any value outside the enumerators counts as unsupported.
    return false;
}

// Does not itself ask Supported; SelectInstructionSet asks before it changes the selection.
const TableauKernels& KernelsFor(InstructionSet set) {
    switch (set) {
        case InstructionSet::Avx512:
            return Avx512Kernels;
        case InstructionSet::Avx2:
            return Avx2Kernels;
        case InstructionSet::Sse2:
            break;
    }
    return Sse2Kernels;
}

// The table of the selected set: the widest supported one, unless SelectInstructionSet has changed
// it.
const TableauKernels& Kernels() {
    return KernelsFor(Selected());
}

InstructionSet SelectedInstructionSet() {
    return Selected();
}

bool SelectInstructionSet(InstructionSet set) {
    // An unsupported set leaves the current selection as it is.
    if (!Supported(set)) return false;
    Selected() = set;
    return true;
}

}  // namespace pv
