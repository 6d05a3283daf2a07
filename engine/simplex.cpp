// The simplex iteration: optimality test, pivot column and row, the pivot in
// the designed order of operations, the round-off pass and the cycling guard.
#include "engine/simplex.h"

#include <array>
#include <cmath>

#include "engine/problem_store.h"
#include "engine/solve_state.h"
#include "engine/tableau_kernels.h"

namespace pv {

namespace {

bool Eligible(const ProblemStore& s, int level, int j) {
    for (int l = 1; l < level; ++l) {
        if (s.CriterionRows[l][j] < 0) return false;
    }
    return true;
}

// Whether the round-off would count v: non-zero and below the criterion.
bool Small(Real v, Real zeroCriterion) {
    return v != 0 && std::fabs(v) < zeroCriterion;
}

// An order-free key of the set of basic columns.
uint64_t ColumnKey(int column) {
    uint64_t z = static_cast<uint64_t>(column) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

void ForgetBases(CyclingGuard& guard) {
    guard.count = 0;
}

void RememberBasis(CyclingGuard& guard, uint64_t key) {
    guard.keys[static_cast<std::size_t>(guard.count)] = key;
    ++guard.count;
}

bool BasisSeen(const CyclingGuard& guard, uint64_t key) {
    for (int k = 0; k < guard.count; ++k) {
        if (guard.keys[static_cast<std::size_t>(k)] == key) return true;
    }
    return false;
}

}  // namespace

uint64_t BasisKey(const ProblemStore& s) {
    uint64_t key = 0;
    for (int i = 1; i <= s.ConstraintCount; ++i)
        key ^= ColumnKey(s.Basis[i]);
    return key;
}

// A pivot that makes no progress may be part of a cycle: a basis met twice
// since the last progress switches to the rule that cannot cycle, and so does
// a run of degenerate pivots longer than the memory of bases, which could
// otherwise hide a long cycle and never end.
void TrackCycling(const ProblemStore& s, SolveState& state, bool progress, uint64_t keyBefore) {
    CyclingGuard& guard = state.Cycling;
    if (progress) {
        ForgetBases(guard);
        guard.smallestSubscript = false;
        return;
    }
    if (guard.smallestSubscript) return;
    if (guard.level != state.CurrentLevel) {
        ForgetBases(guard);
        guard.level = state.CurrentLevel;
    }
    if (guard.count == 0) RememberBasis(guard, keyBefore);
    const uint64_t key = BasisKey(s);
    if (BasisSeen(guard, key) || guard.count == CyclingGuard::Capacity) {
        ForgetBases(guard);
        guard.smallestSubscript = true;
        return;
    }
    RememberBasis(guard, key);
}

void TestOptimality(const ProblemStore& s, SolveState& state) {
    state.Optimal = true;
    state.MultipleOptimum = false;
    const int n = s.ColumnCount;
    for (int j = 1; j <= n && state.Optimal; ++j) {
        bool open = true;
        for (int l = 1; l <= s.LevelCount; ++l) {
            const Real criterion = s.CriterionRows[l][j];
            if (criterion < 0) open = false;
            if (open && criterion > 0) state.Optimal = false;
        }
    }
    if (!state.Optimal) return;
    std::array<bool, MaxColumns + 1> basic{};
    for (int i = 1; i <= s.ConstraintCount; ++i)
        basic[s.Basis[i]] = true;
    for (int j = 1; j <= n; ++j) {
        if (basic[j]) continue;
        bool allZero = true;
        for (int l = 1; l <= s.LevelCount; ++l)
            allZero = allZero && s.CriterionRows[l][j] == 0;
        if (allZero) state.MultipleOptimum = true;
    }
}

ColumnChoice ChoosePivotColumn(const ProblemStore& s, SolveState& state) {
    if (state.CurrentLevel > s.LevelCount) return ColumnChoice::NoLevelLeft;
    const int level = state.CurrentLevel;
    const TableauRow& criteria = s.CriterionRows[level];
    const bool lowest = state.Cycling.smallestSubscript;
    int candidate = 0;
    if (lowest) {
        for (int j = 1; j <= s.ColumnCount; ++j) {
            if (Eligible(s, level, j) && criteria[j] > 0) {
                candidate = j;
                break;
            }
        }
    } else {
        // The first of the largest eligible criteria, when it is positive.
        std::array<const Real*, MaxLevels> blockers;
        for (int l = 1; l < level; ++l)
            blockers[l - 1] = s.CriterionRows[l].data() + 1;
        candidate = 1 + Kernels().largestEligible(criteria.data() + 1, blockers.data(), level - 1,
                                                  s.ColumnCount);
    }
    return SettleColumnChoice(state, candidate != 0 && criteria[candidate] > 0 ? candidate : 0);
}

ColumnChoice SettleColumnChoice(SolveState& state, int column) {
    if (column != 0) {
        state.PivotColumn = static_cast<int16_t>(column);
        state.LevelAdvanced = false;
        if (state.Cycling.smallestSubscript) state.CyclingPrevented = true;
        return ColumnChoice::Chosen;
    }
    ++state.CurrentLevel;
    state.LevelAdvanced = true;
    return ColumnChoice::LevelAdvanced;
}

FeasibilityTest TestFeasibility(const ProblemStore& store, Real zeroCriterion) {
    FeasibilityTest test;
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (!IsArtificialColumn(store, store.Basis[i])) continue;
        test.feasible = false;
        if (std::abs(store.Rhs[i]) > zeroCriterion) test.artificialsZero = false;
    }
    return test;
}

Real RowRatio(const ProblemStore& s, int row, int column) {
    const Real entry = s.Tableau[row][column];
    return entry > 0 ? s.Rhs[row] / entry : Infinity;
}

ArithmeticFault FindPivotRow(const ProblemStore& s, SolveState& state, Real zeroCriterion) {
    WatchArithmetic();
    const int c = state.PivotColumn;
    const int m = s.ConstraintCount;
    // The quotients of RowRatio, all rows at once.
    std::array<Real, MaxConstraints + 1> entries, quotients;
    for (int i = 1; i <= m; ++i)
        entries[i] = s.Tableau[i][c];
    const TableauKernels& kernels = Kernels();
    kernels.quotients(s.Rhs.data() + 1, entries.data() + 1, quotients.data() + 1, m, Infinity);
    int row = 0;
    if (state.Cycling.smallestSubscript) {
        Real best = Infinity;
        for (int i = 1; i <= m; ++i) {
            const Real q = quotients[i];
            if (q < best || (row != 0 && q == best && s.Basis[i] < s.Basis[row])) {
                best = q;
                row = i;
            }
        }
    } else {
        row = 1 + kernels.firstSmallest(quotients.data() + 1, m, Infinity);
    }
    if (const ArithmeticFault fault = TakeArithmeticFault()) return fault;
    state.PivotRow = static_cast<int16_t>(row);
    state.NoFeasibleSolution = row == 0 && !TestFeasibility(s, zeroCriterion).artificialsZero;
    state.Unbounded = row == 0 && !state.NoFeasibleSolution;
    return {};
}

namespace {

// The pivot of the design, and the round-off after it in the same sweep: each
// row the pivot changes is rounded off as it is written, the pivot row last,
// since the other rows are updated with its values before it is divided. A
// row the pivot leaves alone (f == 0) keeps the values the round-off after
// the previous pivot left, none of them small, so it needs no pass then; the
// first pivot of a problem rounds those rows too, since nothing rounded off
// the initial tableau. Each element is computed as before (no fused
// multiply-add, the same order), so values and the count are those of a pivot
// followed by a whole round-off pass. A zero criterion of 0 rounds nothing.
ArithmeticFault PivotAndRound(ProblemStore& s, SolveState& state, Real zeroCriterion,
                              uint32_t& count) {
    WatchArithmetic();
    const TableauKernels& kernels = Kernels();
    const int r = state.PivotRow;
    const int c = state.PivotColumn;
    const int m = s.ConstraintCount;
    const int n = s.ColumnCount;
    const int levels = s.LevelCount;
    const Real p = s.Tableau[r][c];
    const bool progress = s.Rhs[r] / p != 0;
    const uint64_t keyBefore = progress ? 0 : BasisKey(s);
    const bool roundAll = zeroCriterion != 0 && (state.TableauNumber == 1 ||
                                                 state.RoundedTableau != state.TableauNumber ||
                                                 state.RoundedAt != zeroCriterion);

    ++state.TableauNumber;
    s.Basis[r] = static_cast<int16_t>(c);

    // Sweeps row[1..n] less the pivot row (undivided) times `factor`. Column
    // c ends exactly 0 (1 in the pivot row) whatever the sweep computes there,
    // so it computes 0 - 0 * factor: nothing there to round off or count.
    TableauRow& row = s.Tableau[r];
    row[c] = 0;
    const Real* pivotRow = row.data() + 1;
    const auto eliminate = [&](TableauRow& target, Real factor) {
        target[c] = 0;
        count += kernels.eliminate(target.data() + 1, pivotRow, factor, n, zeroCriterion);
    };
    // A row the pivot leaves alone.
    const auto leaveAlone = [&](TableauRow& target) {
        target[c] = 0;
        if (roundAll) count += kernels.roundOff(target.data() + 1, n, zeroCriterion);
    };
    const auto roundOff = [&](Real& value) {
        if (!Small(value, zeroCriterion)) return;
        value = 0;
        ++count;
    };

    for (int i = 1; i <= m; ++i) {
        if (i == r) continue;
        const Real f = s.Tableau[i][c] / p;
        // Subtracting a zero multiple could only turn a -0 into +0, and a
        // zero prints and compares alike with either sign.
        if (f == 0) {
            leaveAlone(s.Tableau[i]);
            if (roundAll) roundOff(s.Rhs[i]);
            continue;
        }
        s.Rhs[i] = s.Rhs[i] - s.Rhs[r] * f;
        roundOff(s.Rhs[i]);
        eliminate(s.Tableau[i], f);
    }
    std::array<Real, MaxLevels + 1> pivotCriteria{};
    for (int l = 1; l <= levels; ++l) {
        pivotCriteria[l] = s.CriterionRows[l][c];
        const Real g = pivotCriteria[l] / p;
        if (g == 0) {
            leaveAlone(s.CriterionRows[l]);
        } else {
            eliminate(s.CriterionRows[l], g);
        }
    }
    count += kernels.divide(row.data() + 1, p, n, zeroCriterion);
    row[c] = 1;
    const Real theta = s.Rhs[r] / p;
    for (int l = 1; l <= levels; ++l) {
        s.ObjectiveValues[l] = s.ObjectiveValues[l] - pivotCriteria[l] * theta;
        roundOff(s.ObjectiveValues[l]);
    }
    s.Rhs[r] = s.Rhs[r] / p;
    roundOff(s.Rhs[r]);
    if (const ArithmeticFault fault = TakeArithmeticFault()) return fault;

    state.RoundedTableau = state.TableauNumber;
    state.RoundedAt = zeroCriterion;
    TrackCycling(s, state, progress, keyBefore);
    return {};
}

}  // namespace

ArithmeticFault PivotTableau(ProblemStore& s, SolveState& state) {
    uint32_t none = 0;
    const ArithmeticFault fault = PivotAndRound(s, state, 0, none);
    state.RoundedTableau = 0;
    return fault;
}

ArithmeticFault PivotAndRoundOff(ProblemStore& s, SolveState& state, Real zeroCriterion) {
    uint32_t count = 0;
    const ArithmeticFault fault = PivotAndRound(s, state, zeroCriterion, count);
    // The counter is 32 bits wide and wraps like one.
    state.RoundOffCount = static_cast<int32_t>(static_cast<uint32_t>(state.RoundOffCount) + count);
    return fault;
}

void RoundOffTableau(ProblemStore& s, Real zeroCriterion, int32_t& roundOffCount) {
    const TableauKernels& kernels = Kernels();
    const int n = s.ColumnCount;
    uint32_t count = kernels.roundOff(s.Rhs.data() + 1, s.ConstraintCount, zeroCriterion);
    for (int i = 1; i <= s.ConstraintCount; ++i)
        count += kernels.roundOff(s.Tableau[i].data() + 1, n, zeroCriterion);
    count += kernels.roundOff(s.ObjectiveValues.data() + 1, s.LevelCount, zeroCriterion);
    for (int l = 1; l <= s.LevelCount; ++l)
        count += kernels.roundOff(s.CriterionRows[l].data() + 1, n, zeroCriterion);
    roundOffCount = static_cast<int32_t>(static_cast<uint32_t>(roundOffCount) + count);
}

}  // namespace pv
