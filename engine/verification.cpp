// The verification of an ending: first the floating figures with rigorous
// bounds, then, where they cannot settle it, the exact factors of the final
// basis: the design's decisions replayed on them and the reported numbers
// compared at the precision the reports print them.
#include "engine/verification.h"

#include <vector>

#include "common/short_text.h"
#include "engine/basis_rebuild.h"
#include "engine/exact_basis.h"
#include "engine/exact_simplex.h"
#include "engine/float_certificate.h"
#include "engine/problem_store.h"
#include "engine/ranges.h"
#include "engine/reported_figures.h"

namespace pv {

namespace {

// Values, slacks, objective levels, shadow prices and reduced costs are
// printed with three decimals, ranges with two.
constexpr int ValueDecimals = 3;
constexpr int RangeDecimals = 2;

bool SameText(Real a, Real b, int decimals) {
    return FormatFixed(a, 0, decimals) == FormatFixed(b, 0, decimals);
}

// A bound as the reports print it: the sentinels as words, others as numbers.
bool SameBound(Real a, Real b) {
    const bool aOpen = a == Infinity || a == -Infinity;
    const bool bOpen = b == Infinity || b == -Infinity;
    if (aOpen || bOpen) return a == b;
    return SameText(a, b, RangeDecimals);
}

Fraction Sum(const Fraction& a, const Fraction& b) {
    return {a.num * b.den + b.num * a.den, a.den * b.den};
}

// -d / e.
Fraction NegatedRatio(const Fraction& d, const Fraction& e) {
    return Quotient(-(d.num * e.den), d.den * e.num);
}

Fraction Magnitude(Fraction value) {
    value.num = abs(value.num);
    return value;
}

// The design's sentinels stay what they are; anything else moves by `base`.
Real ShiftedReal(const Fraction& base, const Fraction& offset, bool open, Real sentinel) {
    if (open) return sentinel;
    return NearestReal(Sum(base, offset));
}

std::vector<int> BasisRows(const ExactView& t) {
    std::vector<int> rows(static_cast<std::size_t>(t.ColumnCount() + 1), 0);
    for (int i = 1; i <= t.RowCount(); ++i)
        rows[static_cast<std::size_t>(t.BasicColumn(i))] = i;
    return rows;
}

// The design's range formulas on the accurate tableau, as Reals.
struct ExactRange {
    Real low = -Infinity;
    Real high = Infinity;
};

ExactRange ExactCoefficientRange(const ExactView& t, const ExactTableau& setUp,
                                 const ProblemStore& s, int column, Real zeroCriterion) {
    const Fraction cost = setUp.Cost(2, column);
    const std::vector<int> basisRow = BasisRows(t);
    const int r = basisRow[static_cast<std::size_t>(column)];
    ExactRange internal;
    if (r == 0) {
        // Non-basic: the cost may fall until it reaches z_j.
        internal.low = NearestReal(Sum(cost, t.LevelValue(2, column)));
    } else {
        const Fraction criterion = FractionOf(zeroCriterion);
        Fraction lo = FractionOf(-Infinity), hi = FractionOf(Infinity);
        bool loOpen = true, hiOpen = true;
        t.ReadingRow(r);
        for (int k = 1; k <= t.ColumnCount(); ++k) {
            if (basisRow[static_cast<std::size_t>(k)] != 0 || IsArtificialColumn(s, k)) continue;
            const int sign = t.Sign(r, k);
            if (sign == 0) continue;
            const Fraction entry = t.Value(r, k);
            if (Compare(Magnitude(entry), criterion) < 0) continue;
            const Fraction q = NegatedRatio(t.LevelValue(2, k), entry);
            if (sign > 0 && Compare(q, hi) < 0) {
                hi = q;
                hiOpen = false;
            } else if (sign < 0 && Compare(q, lo) > 0) {
                lo = q;
                loOpen = false;
            }
        }
        internal.low = ShiftedReal(cost, lo, loOpen, -Infinity);
        internal.high = ShiftedReal(cost, hi, hiOpen, Infinity);
    }
    if (s.Minimize) return internal;
    // A maximised objective is held negated: turn the range back.
    return {-internal.high, -internal.low};
}

ExactRange ExactRhsRange(const ExactView& t, const ExactTableau& setUp, const ProblemStore& s,
                         int row, Real zeroCriterion) {
    const int c = s.InitialBasis[row];
    const Fraction criterion = FractionOf(zeroCriterion);
    Fraction lo = FractionOf(-Infinity), hi = FractionOf(Infinity);
    bool loOpen = true, hiOpen = true;
    for (int r = 1; r <= t.RowCount(); ++r) {
        const int sign = t.Sign(r, c);
        if (sign == 0 || Compare(Magnitude(t.Value(r, c)), criterion) <= 0) continue;
        Fraction q = t.Quotient(r, c);
        q.num = -q.num;
        if (sign > 0 && Compare(q, lo) > 0) {
            lo = q;
            loOpen = false;
        }
        if (sign < 0 && Compare(q, hi) < 0) {
            hi = q;
            hiOpen = false;
        }
    }
    const Fraction base = setUp.InitialRhs(row);
    return {ShiftedReal(base, lo, loOpen, -Infinity), ShiftedReal(base, hi, hiOpen, Infinity)};
}

bool RangesAgree(const ExactView& t, const ExactTableau& setUp, const ProblemStore& s,
                 const ExactProblem& exact, Real zeroCriterion) {
    switch (CertifyRanges(s, exact, zeroCriterion, t)) {
        case RangeCheck::Agrees:
            return true;
        case RangeCheck::Differs:
            return false;
        case RangeCheck::Undecided:
            break;
    }
    for (int j = 1; j <= s.ColumnCount; ++j) {
        if (IsArtificialColumn(s, j)) continue;
        const RangeResult shown = CoefficientRange(s, j, zeroCriterion);
        const ExactRange accurate = ExactCoefficientRange(t, setUp, s, j, zeroCriterion);
        if (shown.fault || !SameBound(shown.range.low, accurate.low) ||
            !SameBound(shown.range.high, accurate.high)) {
            return false;
        }
    }
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const RangeResult shown = RhsRange(s, i, zeroCriterion);
        const ExactRange accurate = ExactRhsRange(t, setUp, s, i, zeroCriterion);
        if (shown.fault || !SameBound(shown.range.low, accurate.low) ||
            !SameBound(shown.range.high, accurate.high)) {
            return false;
        }
    }
    return true;
}

// The reported figures of an optimal feasible ending, each against its
// accurate value at the printed precision; which shadow prices and reduced
// costs are listed at all (the non-zero ones) must agree too.
bool ReportedNumbersAgree(const ExactView& t, const ExactTableau& setUp, const ProblemStore& s,
                          const ExactProblem& exact, const FeasibilityTest& feasibility,
                          Real zeroCriterion) {
    const bool agree = ForEachReportedFigure(s, [&](ReportedFigure figure, int k, Real sign) {
        switch (figure) {
            case ReportedFigure::Value:
                return SameText(s.Rhs[k], NearestReal(t.Value(k, 0)), ValueDecimals);
            case ReportedFigure::Level: {
                const Real accurate = NearestReal(t.LevelValue(k, 0));
                return SameText(sign * s.ObjectiveValues[k], sign * accurate, ValueDecimals) &&
                       OptimumClose(s.ObjectiveValues[k], accurate);
            }
            case ReportedFigure::Criterion:
                break;
        }
        const Real shown = s.CriterionRows[2][k];
        const bool listed = shown != 0;
        if (listed != (t.LevelSign(2, k) != 0)) return false;
        return !listed ||
               SameText(sign * shown, sign * NearestReal(t.LevelValue(2, k)), ValueDecimals);
    });
    if (!agree) return false;
    if (s.LevelCount != 2 || !feasibility.feasible || s.NegativeRhs) return true;
    return RangesAgree(t, setUp, s, exact, zeroCriterion);
}

bool IsRay(SolveEnding ending) {
    return ending == SolveEnding::Unbounded || ending == SolveEnding::NotFeasible;
}

// Whether some column is eligible at `level` (no negative criterion above)
// with a positive criterion there.
bool LevelOpen(const ExactView& t, int level) {
    for (int j = 1; j <= t.ColumnCount(); ++j) {
        bool eligible = true;
        for (int l = 1; l < level && eligible; ++l)
            eligible = t.LevelSign(l, j) >= 0;
        if (eligible && t.LevelSign(level, j) > 0) return true;
    }
    return false;
}

// The ending the exact figures prove for the floating solve's final basis.
EndingCheck Judge(const ExactView& t, const ExactTableau& setUp, const ProblemStore& store,
                  const ExactProblem& exact, const SolveState& state, Real zeroCriterion) {
    EndingCheck check;
    if (!ExactBasisFeasible(t)) {
        check.infeasibleBasis = true;
        return check;
    }
    check.feasibility = ExactFeasibility(t, store);
    FeasibilityTest& feasibility = check.feasibility;
    if (!feasibility.artificialsZero) {
        // An Extra value above zero at the Extra level's optimum proves the
        // problem infeasible, whatever the levels below it would do.
        if (LevelOpen(t, 1)) return check;
        check.ending =
            state.Ending == SolveEnding::Optimal ? SolveEnding::Optimal : SolveEnding::NotFeasible;
        check.agrees = true;
        return check;
    }
    SolveState replay;
    replay.Cycling.smallestSubscript = state.Cycling.smallestSubscript;
    ExactTestOptimality(t, replay);
    if (!replay.Optimal) {
        // A ray: every level above the floating solve's own closed, and its
        // column eligible and gaining there, with no entry above zero. With
        // the Extra values at zero the problem is unbounded.
        const int level = state.CurrentLevel;
        const int c = state.PivotColumn;
        if (!IsRay(state.Ending) || level > t.LevelCount() || c == 0) return check;
        for (int l = 1; l < level; ++l) {
            if (LevelOpen(t, l)) return check;
        }
        for (int l = 1; l < level; ++l) {
            if (t.LevelSign(l, c) < 0) return check;
        }
        if (t.LevelSign(level, c) <= 0) return check;
        for (int i = 1; i <= t.RowCount(); ++i) {
            if (t.Sign(i, c) > 0) return check;
        }
        check.ending = SolveEnding::Unbounded;
        check.agrees = true;
        return check;
    }
    if (state.Ending != SolveEnding::Optimal || replay.MultipleOptimum != state.MultipleOptimum) {
        return check;
    }
    check.ending = SolveEnding::Optimal;
    if (!feasibility.feasible) {
        // An Extra column at zero proves nothing: it leaves the basis where a
        // column that is not artificial can take its row.
        for (int i = 1; i <= t.RowCount(); ++i) {
            if (!IsArtificialColumn(store, t.BasicColumn(i))) continue;
            const int column = PivotOutColumn(t, store, i);
            if (column == 0) continue;
            check.pivotOutRow = i;
            check.pivotOutColumn = column;
            check.agrees = true;
            return check;
        }
        feasibility.feasible = true;
        feasibility.dependentRows = true;
    }
    check.agrees = ReportedNumbersAgree(t, setUp, store, exact, feasibility, zeroCriterion);
    return check;
}

// Whether a figure the reports print from the floating tableau `shown` is
// shown otherwise from `proven`, whose figures all print as the accurate ones
// do: the values, the objective levels (to their tolerance as well), and with
// one objective which shadow prices and reduced costs are listed, and their
// texts.
bool ShownFiguresDiffer(const TableauSnapshot& shown, const ProblemStore& proven) {
    return !ForEachReportedFigure(proven, [&](ReportedFigure figure, int k, Real sign) {
        switch (figure) {
            case ReportedFigure::Value:
                return SameText(shown.rhs[k], proven.Rhs[k], ValueDecimals);
            case ReportedFigure::Level: {
                const Real value = shown.objectiveValues[k];
                const Real accurate = proven.ObjectiveValues[k];
                return SameText(sign * value, sign * accurate, ValueDecimals) &&
                       !OptimumFar(value, accurate);
            }
            case ReportedFigure::Criterion:
                break;
        }
        const Real value = shown.Criterion(2, k);
        const Real accurate = proven.CriterionRows[2][k];
        return (value != 0) == (accurate != 0) &&
               SameText(sign * value, sign * accurate, ValueDecimals);
    });
}

// Whether the accurate tableau in the store, its figures proved by the quick
// check, shows the floating ending `floating` wrong: another decision of the
// optimality test, or a figure the reports print.
bool AccurateDisproves(const ProblemStore& store, const TableauSnapshot& floating,
                       const ExactProblem& exact, const SolveState& state, Real zeroCriterion) {
    SolveState replay;
    replay.Cycling.smallestSubscript = state.Cycling.smallestSubscript;
    TestOptimality(store, replay);
    if (!replay.Optimal) return CertifySigns(store, exact, zeroCriterion);
    replay.Ending = SolveEnding::Optimal;
    FeasibilityTest feasibility;
    ShownRanges ranges;
    if (!CertifyOptimalEnding(store, exact, replay, zeroCriterion, feasibility, ranges) ||
        !feasibility.feasible) {
        return false;
    }
    return replay.MultipleOptimum != state.MultipleOptimum || ShownFiguresDiffer(floating, store);
}

enum class RebuildVerdict { Undecided, Agrees, Disproved };

// An optimal ending the quick check could not settle, most often because
// the floating tableau's own inverse has drifted too far to prove anything:
// the store's tableau is rebuilt the quick way for the same basis, and kept
// where it proves the ending wrong. Otherwise the floating tableau is put
// back and checked again with the accurate inverse, which settles a right
// ending whose figures hold at their printed precision.
RebuildVerdict JudgeByRebuild(ProblemStore& store, const ExactProblem& exact,
                              const SolveState& state, Real zeroCriterion, EndingCheck& check) {
    TableauSnapshot floating;
    floating.Save(store);
    if (!RebuildTableau(
            exact, store,
            {floating.basis.data(), static_cast<std::size_t>(store.ConstraintCount + 1)})) {
        floating.Restore(store);
        return RebuildVerdict::Undecided;
    }
    if (AccurateDisproves(store, floating, exact, state, zeroCriterion)) {
        return RebuildVerdict::Disproved;
    }
    const std::vector<Real> inverse = TableauInverse(store);
    floating.Restore(store);
    if (CertifyOptimalEnding(store, exact, state, zeroCriterion, check.feasibility, check.ranges,
                             inverse)) {
        return RebuildVerdict::Agrees;
    }
    check.feasibility = {};
    check.ranges = {};
    return RebuildVerdict::Undecided;
}

}  // namespace

EndingCheck VerifyEnding(ProblemStore& store, const ExactProblem& exact, const SolveState& state,
                         Real zeroCriterion, ExactTableau& tableau) {
    EndingCheck check;
    if (CertifyOptimalEnding(store, exact, state, zeroCriterion, check.feasibility, check.ranges)) {
        check.agrees = true;
        check.ending = SolveEnding::Optimal;
        return check;
    }
    if (state.Ending == SolveEnding::Optimal) {
        switch (JudgeByRebuild(store, exact, state, zeroCriterion, check)) {
            case RebuildVerdict::Agrees:
                check.agrees = true;
                check.ending = SolveEnding::Optimal;
                return check;
            case RebuildVerdict::Disproved:
                check.rebuilt = true;
                return check;
            case RebuildVerdict::Undecided:
                break;
        }
    }
    tableau.SetUp(exact, store);
    ExactBasis basis;
    if (!basis.Factor(tableau,
                      {store.Basis.data(), static_cast<std::size_t>(store.ConstraintCount + 1)})) {
        check.singularBasis = true;
        return check;
    }
    return Judge(basis, tableau, store, exact, state, zeroCriterion);
}

}  // namespace pv
