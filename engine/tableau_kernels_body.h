// The kernels written once over a vector type V, included by the file of each
// instruction set, which is compiled for that set and supplies V:
//   Vec, Count                   a vector of Real; a vector of counts
//   Width                        values in a Vec
//   Broadcast(x), Load(p), Store(p, v), LoadPart(p, n), StorePart(p, v, n)
//                                (the Part forms: the first n < Width lanes,
//                                 the others read as zero and not written)
//   Add, Mul, Sub, Div, Max, Min one IEEE operation per lane (Max and Min
//                                give the second operand where one is NaN)
//   Abs                          the magnitude
//   Mask, NoLanes(), AllLanes(), PartLanes(n), Less, Equal, Greater,
//   AtLeast (ordered >=), And, Or,
//   AndNot(a, b) (b and not a), Select(m, a, b) (a where m, else b),
//   Bits(m) (lane k is bit k)
//   Limit, SmallLimit(zc), Small(v, limit)
//                                the lanes the round-off sets to zero at zc
//   NoCount(), CountLanes(count, m), Total(count)
// Everything here has internal linkage: each instruction set's file keeps its
// own copy, so no code built for a wide set is shared with the others.
#pragma once

#include <cstdint>

#include "engine/tableau_kernels.h"

namespace pv {
namespace {

// Calls visit(j, lanes) for the vectors of `count` values from j = 0, `lanes`
// of them in use: Width but at the end. Stops at the first visit that returns
// true.
template <class V, class Visit>
[[gnu::always_inline]] inline void VisitVectors(int count, Visit visit) {
    int j = 0;
#pragma GCC unroll 2
    for (; j + V::Width <= count; j += V::Width) {
        if (visit(j, V::Width)) return;
    }
    if (j < count) visit(j, count - j);
}

// The same for the values from `values`, the first vector shortened so that
// the others lie on whole vectors of memory: a row of the tableau starts
// anywhere, and a vector written across two cache lines costs more.
template <class V, class Visit>
[[gnu::always_inline]] inline void VisitAligned(const Real* values, int count, Visit visit) {
    const auto element = reinterpret_cast<uintptr_t>(values) / sizeof(Real);
    const int head = static_cast<int>((V::Width - element % V::Width) % V::Width);
    if (head == 0 || head >= count) {
        VisitVectors<V>(count, visit);
        return;
    }
    visit(0, head);
    VisitVectors<V>(count - head, [&](int j, int lanes) { return visit(j + head, lanes); });
}

// The lanes in use of a vector, the others read as zero and left unwritten.
template <class V>
[[gnu::always_inline]] inline typename V::Vec LoadLanes(const Real* p, int lanes) {
    return lanes == V::Width ? V::Load(p) : V::LoadPart(p, lanes);
}

template <class V>
[[gnu::always_inline]] inline void StoreLanes(Real* p, typename V::Vec v, int lanes) {
    if (lanes == V::Width) {
        V::Store(p, v);
    } else {
        V::StorePart(p, v, lanes);
    }
}

template <class V>
[[gnu::always_inline]] inline typename V::Mask InLanes(int lanes) {
    return lanes == V::Width ? V::AllLanes() : V::PartLanes(lanes);
}

// Rounds off `count` values: the small lanes are zeroed and counted.
template <class V>
uint32_t RoundOffRow(Real* values, int count, Real zeroCriterion) {
    const typename V::Limit limit = V::SmallLimit(zeroCriterion);
    const typename V::Vec zero = V::Broadcast(0);
    typename V::Count zeroed = V::NoCount();
    VisitAligned<V>(values, count, [&](int j, int lanes) {
        const typename V::Vec v = LoadLanes<V>(values + j, lanes);
        const typename V::Mask small = V::Small(v, limit);
        V::CountLanes(zeroed, small);
        StoreLanes<V>(values + j, V::Select(small, zero, v), lanes);
        return false;
    });
    return V::Total(zeroed);
}

// Applies `op` to the values a vector at a time, and rounds them off: a
// second pass, for the seldom row where a result came out small.
// op(current, load) gets the current values and a loader of the same lanes of
// another row.
template <class V, class Op>
[[gnu::always_inline]] inline uint32_t Sweep(Real* values, int count, Real zeroCriterion, Op op) {
    const typename V::Limit limit = V::SmallLimit(zeroCriterion);
    typename V::Mask small = V::NoLanes();
    VisitAligned<V>(values, count, [&](int j, int lanes) {
        const auto load = [j, lanes](const Real* row) { return LoadLanes<V>(row + j, lanes); };
        const typename V::Vec result = op(load(values), load);
        small = V::Or(small, V::Small(result, limit));
        StoreLanes<V>(values + j, result, lanes);
        return false;
    });
    return V::Bits(small) == 0 ? 0 : RoundOffRow<V>(values, count, zeroCriterion);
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

// The lane that `better` prefers to all the others.
template <class V, class Better>
Real BestLane(typename V::Vec v, Better better) {
    Real lanes[V::Width];
    V::Store(lanes, v);
    Real best = lanes[0];
    for (const Real lane : lanes)
        best = better(lane, best) ? lane : best;
    return best;
}

// The first of the values equal to `target` among the lanes `keep(j, lanes)`
// marks; -1 when there is none.
template <class V, class Keep>
int FirstEqual(const Real* values, Real target, int count, Keep keep) {
    const typename V::Vec wanted = V::Broadcast(target);
    int found = -1;
    VisitVectors<V>(count, [&](int j, int lanes) {
        const typename V::Vec v = LoadLanes<V>(values + j, lanes);
        const unsigned hits = V::Bits(V::And(keep(j, lanes), V::Equal(v, wanted)));
        if (hits == 0) return false;
        found = j + __builtin_ctz(hits);
        return true;
    });
    return found;
}

template <class V>
int LargestEligibleColumn(const Real* values, const Real* const* blockers, int blockerCount,
                          int count) {
    const typename V::Vec zero = V::Broadcast(0);
    const auto eligible = [&](int j, int lanes) {
        typename V::Mask in = InLanes<V>(lanes);
        for (int b = 0; b < blockerCount; ++b)
            in = V::AndNot(V::Less(LoadLanes<V>(blockers[b] + j, lanes), zero), in);
        return in;
    };
    const typename V::Vec none = V::Broadcast(-__builtin_inf());
    typename V::Vec best = none;
    VisitVectors<V>(count, [&](int j, int lanes) {
        const typename V::Vec v = LoadLanes<V>(values + j, lanes);
        best = V::Max(best, V::Select(eligible(j, lanes), v, none));
        return false;
    });
    const Real largest = BestLane<V>(best, [](Real a, Real b) { return a > b; });
    if (!(largest > 0)) return -1;
    return FirstEqual<V>(values, largest, count, eligible);
}

template <class V>
void RowQuotients(const Real* rhs, const Real* entries, Real* quotients, int count, Real none) {
    const typename V::Vec zero = V::Broadcast(0), one = V::Broadcast(1);
    const typename V::Vec outside = V::Broadcast(none);
    VisitVectors<V>(count, [&](int j, int lanes) {
        // Only a positive entry is divided by, as the plain loop does.
        const typename V::Vec entry = LoadLanes<V>(entries + j, lanes);
        const typename V::Mask positive = V::Greater(entry, zero);
        const typename V::Vec q =
            V::Div(LoadLanes<V>(rhs + j, lanes), V::Select(positive, entry, one));
        StoreLanes<V>(quotients + j, V::Select(positive, q, outside), lanes);
        return false;
    });
}

template <class V>
int FirstSmallestBelow(const Real* values, int count, Real limit) {
    const typename V::Vec none = V::Broadcast(__builtin_inf());
    typename V::Vec best = none;
    VisitVectors<V>(count, [&](int j, int lanes) {
        best = V::Min(best, V::Select(InLanes<V>(lanes), LoadLanes<V>(values + j, lanes), none));
        return false;
    });
    const Real smallest = BestLane<V>(best, [](Real a, Real b) { return a < b; });
    if (!(smallest < limit)) return -1;
    return FirstEqual<V>(values, smallest, count, [](int, int lanes) { return InLanes<V>(lanes); });
}

// The sums of `Vectors` vectors of entries from `first`, kept in registers
// while the rows pass.
template <class V, int Vectors>
[[gnu::always_inline]] inline void SumBlock(const Real* const* rows, const Real* factors,
                                            int rowCount, Real* sums, int first, int lanes) {
    typename V::Vec block[Vectors];
    for (int b = 0; b < Vectors; ++b)
        block[b] = V::Broadcast(0);
    for (int t = 0; t < rowCount; ++t) {
        const typename V::Vec factor = V::Broadcast(factors[t]);
        for (int b = 0; b < Vectors; ++b) {
            const Real* p = rows[t] + first + b * V::Width;
            block[b] = V::Add(block[b], V::Mul(LoadLanes<V>(p, lanes), factor));
        }
    }
    for (int b = 0; b < Vectors; ++b)
        StoreLanes<V>(sums + first + b * V::Width, block[b], lanes);
}

template <class V>
void SumRowsOf(const Real* const* rows, const Real* factors, int rowCount, Real* sums, int count) {
    constexpr int Block = 4;
    int first = 0;
    for (; first + Block * V::Width <= count; first += Block * V::Width)
        SumBlock<V, Block>(rows, factors, rowCount, sums, first, V::Width);
    VisitVectors<V>(count - first, [&](int j, int lanes) {
        SumBlock<V, 1>(rows, factors, rowCount, sums, first + j, lanes);
        return false;
    });
}

// The sums of the products and of their magnitudes of `Vectors` vectors of
// entries from `first`; finish(j, lanes, sum, size) takes each vector.
template <class V, int Vectors, class Finish>
[[gnu::always_inline]] inline void SumAndSizeBlock(const Real* const* rows, const Real* factors,
                                                   int rowCount, int first, int lanes,
                                                   Finish finish) {
    typename V::Vec sum[Vectors], size[Vectors];
    for (int b = 0; b < Vectors; ++b) {
        sum[b] = V::Broadcast(0);
        size[b] = V::Broadcast(0);
    }
    for (int t = 0; t < rowCount; ++t) {
        const typename V::Vec factor = V::Broadcast(factors[t]);
        for (int b = 0; b < Vectors; ++b) {
            const typename V::Vec product =
                V::Mul(LoadLanes<V>(rows[t] + first + b * V::Width, lanes), factor);
            sum[b] = V::Add(sum[b], product);
            size[b] = V::Add(size[b], V::Abs(product));
        }
    }
    for (int b = 0; b < Vectors; ++b)
        finish(first + b * V::Width, lanes, sum[b], size[b]);
}

template <class V, class Finish>
[[gnu::always_inline]] inline void SumsAndSizes(const Real* const* rows, const Real* factors,
                                                int rowCount, int count, Finish finish) {
    constexpr int Block = 4;
    int first = 0;
    for (; first + Block * V::Width <= count; first += Block * V::Width)
        SumAndSizeBlock<V, Block>(rows, factors, rowCount, first, V::Width, finish);
    VisitVectors<V>(count - first, [&](int j, int lanes) {
        SumAndSizeBlock<V, 1>(rows, factors, rowCount, first + j, lanes, finish);
        return false;
    });
}

template <class V>
void SumRowsAndSizesOf(const Real* const* rows, const Real* factors, int rowCount, Real* sums,
                       Real* sizes, int count) {
    SumsAndSizes<V>(rows, factors, rowCount, count,
                    [sums, sizes](int j, int lanes, typename V::Vec sum, typename V::Vec size) {
                        StoreLanes<V>(sums + j, sum, lanes);
                        StoreLanes<V>(sizes + j, size, lanes);
                    });
}

template <class V>
void ResidualMaximaOf(const Real* const* rows, const Real* factors, int rowCount, const Real* minus,
                      Real spread, Real* maxima, int count) {
    const typename V::Vec factor = V::Broadcast(spread), none = V::Broadcast(__builtin_inf());
    SumsAndSizes<V>(rows, factors, rowCount, count,
                    [&](int j, int lanes, typename V::Vec sum, typename V::Vec size) {
                        const typename V::Vec a = LoadLanes<V>(minus + j, lanes);
                        const typename V::Vec v =
                            V::Add(V::Abs(V::Sub(sum, a)), V::Mul(factor, V::Add(size, V::Abs(a))));
                        const typename V::Vec bound = V::Select(V::Equal(v, v), v, none);
                        StoreLanes<V>(maxima + j, V::Max(LoadLanes<V>(maxima + j, lanes), bound),
                                      lanes);
                    });
}

// A vector of a row's quotients as the range check takes them.
template <class V>
struct QuotientLanes {
    typename V::Vec entry, size, w, width;
    typename V::Mask quick;
};

template <class V>
[[gnu::always_inline]] inline QuotientLanes<V> QuotientsAt(const Real* entries,
                                                           const QuotientBounds& b, int j,
                                                           int lanes) {
    QuotientLanes<V> q;
    q.entry = LoadLanes<V>(entries + j, lanes);
    q.size = V::Abs(q.entry);
    q.quick = V::And(V::Greater(q.size, LoadLanes<V>(b.quickFrom + j, lanes)),
                     V::AtLeast(V::Broadcast(0x1p100), q.size));
    // Only a quick lane's quotient is wanted: the others divide by one.
    q.w = V::Div(LoadLanes<V>(b.numerator + j, lanes), V::Select(q.quick, q.size, V::Broadcast(1)));
    q.width = V::Mul(V::Abs(q.w), LoadLanes<V>(b.relativeWidth + j, lanes));
    return q;
}

template <class V>
int QuotientCandidatesOf(const Real* entries, const QuotientBounds& bounds, int count, int* found) {
    const typename V::Vec zero = V::Broadcast(0), none = V::Broadcast(Infinity);
    typename V::Vec upper = none, lower = none;
    VisitVectors<V>(count, [&](int j, int lanes) {
        const QuotientLanes<V> q = QuotientsAt<V>(entries, bounds, j, lanes);
        const typename V::Vec high = V::Add(q.w, q.width);
        const typename V::Mask positive = V::Greater(q.entry, zero);
        // A NaN leaves the bar as it was.
        upper = V::Min(V::Select(V::And(q.quick, positive), high, none), upper);
        lower = V::Min(V::Select(V::AndNot(positive, q.quick), high, none), lower);
        return false;
    });
    const auto least = [](Real a, Real b) { return a < b; };
    const typename V::Vec upperBar = V::Broadcast(BestLane<V>(upper, least));
    const typename V::Vec lowerBar = V::Broadcast(BestLane<V>(lower, least));
    int kept = 0;
    VisitVectors<V>(count, [&](int j, int lanes) {
        const QuotientLanes<V> q = QuotientsAt<V>(entries, bounds, j, lanes);
        const typename V::Vec bar = V::Select(V::Greater(q.entry, zero), upperBar, lowerBar);
        const typename V::Mask beyond = V::And(q.quick, V::AtLeast(V::Sub(q.w, q.width), bar));
        const typename V::Mask out =
            V::AndNot(q.quick, V::Less(q.size, LoadLanes<V>(bounds.surelyOut + j, lanes)));
        for (unsigned bits = V::Bits(V::AndNot(V::Or(beyond, out), InLanes<V>(lanes))); bits != 0;
             bits &= bits - 1) {
            found[kept++] = j + __builtin_ctz(bits);
        }
        return false;
    });
    return kept;
}

// A value as the sum of two halves of 26 bits or fewer: products of halves are exact.
template <class V>
[[gnu::always_inline]] inline void SplitLanes(typename V::Vec a, typename V::Vec& high,
                                              typename V::Vec& low) {
    const typename V::Vec c = V::Mul(V::Broadcast(134217729.0), a);  // 2^27 + 1
    high = V::Sub(c, V::Sub(c, a));
    low = V::Sub(a, high);
}

template <class V, int Vectors>
[[gnu::always_inline]] inline void ResidualBlock(const Real* const* columns, const Real* high,
                                                 const Real* low, int columnCount, Real* sums,
                                                 Real* errors, int first, int lanes) {
    using Vec = typename V::Vec;
    Vec sum[Vectors], error[Vectors];
    for (int b = 0; b < Vectors; ++b) {
        sum[b] = LoadLanes<V>(sums + first + b * V::Width, lanes);
        error[b] = LoadLanes<V>(errors + first + b * V::Width, lanes);
    }
    // -0 - p is -p exactly, the sign of a zero too.
    const Vec negativeZero = V::Broadcast(-0.0);
    for (int k = 0; k < columnCount; ++k) {
        const Vec term = V::Broadcast(high[k]);
        const Vec tail = V::Broadcast(low[k]);
        Vec termHigh, termLow;
        SplitLanes<V>(term, termHigh, termLow);
        for (int b = 0; b < Vectors; ++b) {
            const Vec entry = LoadLanes<V>(columns[k] + first + b * V::Width, lanes);
            const Vec product = V::Mul(entry, term);
            Vec entryHigh, entryLow;
            SplitLanes<V>(entry, entryHigh, entryLow);
            const Vec productError =
                V::Add(V::Add(V::Add(V::Sub(V::Mul(entryHigh, termHigh), product),
                                     V::Mul(entryHigh, termLow)),
                              V::Mul(entryLow, termHigh)),
                       V::Mul(entryLow, termLow));
            const Vec negated = V::Sub(negativeZero, product);
            const Vec s = V::Add(sum[b], negated);
            const Vec z = V::Sub(s, sum[b]);
            const Vec sumError = V::Add(V::Sub(sum[b], V::Sub(s, z)), V::Sub(negated, z));
            sum[b] = s;
            error[b] =
                V::Add(error[b], V::Sub(V::Sub(sumError, productError), V::Mul(entry, tail)));
        }
    }
    for (int b = 0; b < Vectors; ++b) {
        StoreLanes<V>(sums + first + b * V::Width, sum[b], lanes);
        StoreLanes<V>(errors + first + b * V::Width, error[b], lanes);
    }
}

template <class V>
void ResidualOf(const Real* const* columns, const Real* high, const Real* low, int columnCount,
                Real* sums, Real* errors, int count) {
    constexpr int Block = 2;
    int first = 0;
    for (; first + Block * V::Width <= count; first += Block * V::Width)
        ResidualBlock<V, Block>(columns, high, low, columnCount, sums, errors, first, V::Width);
    VisitVectors<V>(count - first, [&](int j, int lanes) {
        ResidualBlock<V, 1>(columns, high, low, columnCount, sums, errors, first + j, lanes);
        return false;
    });
}

template <class V>
constexpr TableauKernels KernelsOf() {
    return {EliminateRow<V>,     DivideRow<V>,
            RoundOffRow<V>,      LargestEligibleColumn<V>,
            RowQuotients<V>,     FirstSmallestBelow<V>,
            SumRowsOf<V>,        SumRowsAndSizesOf<V>,
            ResidualMaximaOf<V>, QuotientCandidatesOf<V>,
            ResidualOf<V>};
}

}  // namespace

// The variants, each defined in the file of its instruction set.
extern const TableauKernels Sse2Kernels;
extern const TableauKernels Avx2Kernels;
extern const TableauKernels Avx512Kernels;

}  // namespace pv
