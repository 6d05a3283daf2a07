// The kernels written once over a vector type V, included by the file of each
// instruction set, which is compiled for that set and supplies V:
//   Vec, Count                   a vector of Real; a vector of counts
//   Width                        values in a Vec
//   Broadcast(x), Load(p), Store(p, v), LoadPart(p, n), StorePart(p, v, n)
//                                (the Part forms: the first n < Width lanes,
//                                 the others read as zero and not written)
//   Mul, Sub, Div                one IEEE operation per lane
//   RoundOff(v, zc, count)       v with its small lanes zeroed, counted
//   NoCount(), Total(count)
// Everything here has internal linkage: each instruction set's file keeps its
// own copy, so no code built for a wide set is shared with the others.
#pragma once

#include <cstdint>

#include "engine/tableau_kernels.h"

namespace pv {
namespace {

// Applies `op` to the values a vector at a time and rounds each result off.
// op(current, load) gets the current values and a loader of the same lanes of
// another row.
template <class V, class Op>
[[gnu::always_inline]] inline uint32_t Sweep(Real* values, int count, Real zeroCriterion, Op op) {
    const typename V::Vec zc = V::Broadcast(zeroCriterion);
    typename V::Count zeroed = V::NoCount();
    int j = 0;
    for (; j + V::Width <= count; j += V::Width) {
        const auto load = [j](const Real* row) { return V::Load(row + j); };
        V::Store(values + j, V::RoundOff(op(V::Load(values + j), load), zc, zeroed));
    }
    if (j < count) {
        const int rest = count - j;
        const auto load = [j, rest](const Real* row) { return V::LoadPart(row + j, rest); };
        const typename V::Vec result = op(V::LoadPart(values + j, rest), load);
        V::StorePart(values + j, V::RoundOff(result, zc, zeroed), rest);
    }
    return V::Total(zeroed);
}

template <class V>
uint32_t EliminateRow(Real* target, const Real* source, Real f, int count, Real zeroCriterion) {
    const typename V::Vec factor = V::Broadcast(f);
    return Sweep<V>(target, count, zeroCriterion, [source, factor](auto current, auto load) {
        return V::Sub(current, V::Mul(load(source), factor));
    });
}

template <class V>
uint32_t DivideRow(Real* values, Real p, int count, Real zeroCriterion) {
    const typename V::Vec divisor = V::Broadcast(p);
    return Sweep<V>(values, count, zeroCriterion,
                    [divisor](auto current, auto) { return V::Div(current, divisor); });
}

template <class V>
uint32_t RoundOffRow(Real* values, int count, Real zeroCriterion) {
    return Sweep<V>(values, count, zeroCriterion, [](auto current, auto) { return current; });
}

template <class V>
constexpr TableauKernels KernelsOf() {
    return {EliminateRow<V>, DivideRow<V>, RoundOffRow<V>};
}

}  // namespace

// The variants, each defined in the file of its instruction set.
extern const TableauKernels Sse2Kernels;
extern const TableauKernels Avx2Kernels;
extern const TableauKernels Avx512Kernels;

}  // namespace pv
