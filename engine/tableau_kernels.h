// The row operations of the pivot and the round-off, in vector code for each
// instruction set, the variant chosen once for the machine the program runs on.
//
// Every variant computes each element exactly as the plain loop would, in the
// same order of operations and without fused multiply-add, so every variant
// writes the same bits and counts the same round-offs.
#pragma once

#include <cstdint>

#include "common/numbers.h"

namespace pv {

enum class InstructionSet { Sse2, Avx2, Avx512 };

// The range check's bounds on a row's quotients -d / t, entry by entry (the
// range check in float_certificate.cpp proves what they mean).
struct QuotientBounds {
    const Real* numerator;      // -d
    const Real* quickFrom;      // above this |t|, and at most 2^100, the quotient is quick
    const Real* relativeWidth;  // a quick quotient w = -d / |t| lies within |w| times this
    const Real* surelyOut;      // below this |t| a quotient that is not quick takes no part
};

inline constexpr InstructionSet AllInstructionSets[] = {InstructionSet::Sse2, InstructionSet::Avx2,
                                                        InstructionSet::Avx512};

// The row operations work on `count` values from `values` (or `target`) and
// return how many they rounded off: a value v is set to zero when v != 0 and
// |v| < zeroCriterion. A zero criterion of 0 rounds nothing off.
struct TableauKernels {
    // target[j] := target[j] - source[j] * f, rounded off.
    uint32_t (*eliminate)(Real* target, const Real* source, Real f, int count, Real zeroCriterion);
    // values[j] := values[j] / p, rounded off.
    uint32_t (*divide)(Real* values, Real p, int count, Real zeroCriterion);
    // values[j] rounded off.
    uint32_t (*roundOff)(Real* values, int count, Real zeroCriterion);

    // The searches of the pivot's column and row: each compares exactly as a
    // plain loop over the values in order would.
    //
    // The first of the largest values among the eligible ones (those no
    // blocker row holds a negative value for), when that largest is positive;
    // -1 otherwise.
    int (*largestEligible)(const Real* values, const Real* const* blockers, int blockerCount,
                           int count);
    // quotients[i] := rhs[i] / entries[i] where the entry is positive, else `none`.
    void (*quotients)(const Real* rhs, const Real* entries, Real* quotients, int count, Real none);
    // The first of the smallest values, when that smallest is below `limit`; -1 otherwise.
    int (*firstSmallest)(const Real* values, int count, Real limit);

    // sums[i] := rows[0][i] * factors[0] + rows[1][i] * factors[1] + ..., each
    // sum from +0 and in the order of the rows (the accuracy check).
    void (*sumRows)(const Real* const* rows, const Real* factors, int rowCount, Real* sums,
                    int count);
    // The same, with sizes[i] := |rows[0][i] * factors[0]| + |rows[1][i] *
    // factors[1]| + ..., also from +0 in the order of the rows (the bounds of
    // the quick verification).
    void (*sumRowsAndSizes)(const Real* const* rows, const Real* factors, int rowCount, Real* sums,
                            Real* sizes, int count);
    // With s and z the sums and sizes of sumRowsAndSizes, a := minus[i] and
    // v := |s - a| + spread * (z + |a|), or the IEEE infinity (not the
    // design's) where that is NaN: maxima[i] := (maxima[i] > v ? maxima[i] :
    // v) (the residual's bound of the quick verification).
    void (*residualMaxima)(const Real* const* rows, const Real* factors, int rowCount,
                           const Real* minus, Real spread, Real* maxima, int count);

    // The entries of a row whose quotients may move a range's end: with w =
    // numerator / |t| for a quick entry, and a bar on each side (t > 0, t < 0)
    // the least of Infinity (the ends' own sentinel) and w + |w|
    // relativeWidth of the quick entries on that side, every entry but a
    // quick one with w - |w| relativeWidth at or above its side's bar, and
    // one that is not quick and below surelyOut. Their indices into `found`,
    // in order; how many.
    int (*quotientCandidates)(const Real* entries, const QuotientBounds& bounds, int count,
                              int* found);

    // The residual of a solve in twice the working precision (the quick
    // rebuild): for each column k in order, the value x_k held as high[k] +
    // low[k], every i: p := columns[k][i] * high[k] with its error e_p exactly
    // (Dekker's product), sums[i] := sums[i] - p with its error e_s exactly
    // (Knuth's sum), errors[i] := errors[i] + ((e_s - e_p) - columns[k][i] * low[k]).
    void (*residual)(const Real* const* columns, const Real* high, const Real* low, int columnCount,
                     Real* sums, Real* errors, int count);
};

// "SSE2", "AVX2", "AVX512".
const char* InstructionSetName(InstructionSet set);

// Whether this machine (processor and system) runs the instruction set.
bool Supported(InstructionSet set);

// The kernels of one instruction set, whether or not the machine runs it.
const TableauKernels& KernelsFor(InstructionSet set);

// The kernels in use: the widest instruction set the machine runs, unless
// another was selected.
const TableauKernels& Kernels();
InstructionSet SelectedInstructionSet();

// Makes the kernels of `set` the ones in use (tests and benchmarks compare
// the variants); false, and nothing changes, when the machine does not run it.
bool SelectInstructionSet(InstructionSet set);

}  // namespace pv
