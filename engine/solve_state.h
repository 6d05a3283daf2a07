// The state of one solve, owned by the solve loop and read by the reports.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/arithmetic_fault.h"
#include "engine/ranges.h"

namespace pv {

// The finest zero criterion above 0 a run may ask for.
inline constexpr double FinestZeroCriterion = 5E-11;

// The bases met since the last pivot that made progress, kept to notice a
// cycle of degenerate pivots. Keys are order-free hashes of the basic columns.
struct CyclingGuard {
    // A run of degenerate pivots that fills it is taken as a cycle too long to see.
    static constexpr int Capacity = 1024;
    std::array<uint64_t, Capacity> keys{};
    int count = 0;                   // keys held
    int16_t level = 0;               // the level the keys were met at
    bool smallestSubscript = false;  // the rule that cannot cycle is in force
};

// How a solve ended.
enum class SolveEnding {
    Running,
    Optimal,      // the optimality test passed; Feasibility tells whether an Extra column stays
    NotFeasible,  // a ray while an Extra column stays basic above the zero criterion
    Unbounded,
    NoLevelLeft,      // the pivot column choice ran out of levels: an internal failure
    ArithmeticFault,  // Fault holds the run-time failure code
    Stopped,          // the observer asked to stop (a report that can no longer be written)
};

// Whether an artificial ("Extra") column is still basic, and whether every
// basic artificial is zero within the zero criterion. An Extra column may stay
// basic at zero in a row that is a combination of the others: the solution is
// feasible all the same, and dependentRows tells it.
struct FeasibilityTest {
    bool feasible = true;
    bool artificialsZero = true;
    bool dependentRows = false;
};

// The sensitivity ranges as the reports print them, from the last tableau at
// `criterion`: by column (the artificial ones left open) and by row. The
// verification of an ending computes them to check them; the reports then
// print them rather than compute them again. Empty when not computed.
struct ShownRanges {
    std::vector<BoundRange> coefficients;
    std::vector<BoundRange> rhs;
    double criterion = 0;
    bool Known(double zeroCriterion) const {
        return !coefficients.empty() && criterion == zeroCriterion;
    }
};

struct SolveState {
    int16_t TableauNumber = 1;
    int16_t PivotColumn = 0;
    int16_t PivotRow = 0;
    int16_t CurrentLevel = 1;
    int32_t RoundOffCount = 0;
    bool Optimal = false;
    bool MultipleOptimum = false;
    bool LevelAdvanced = false;
    bool Unbounded = false;
    // A ray found while the Extra level is still positive: the problem has no
    // feasible solution, which the solution report tells, rather than an unbounded one.
    bool NoFeasibleSolution = false;
    bool CyclingPrevented = false;  // the notice is shown once per problem
    CyclingGuard Cycling;
    int16_t Rebuilds = 0;          // tableaux replaced by the accurate one of their basis
    bool FinishedExactly = false;  // the rest of the solve went in exact arithmetic
    SolveEnding Ending = SolveEnding::Running;
    ArithmeticFault Fault;
    // Of the last tableau, for the optimal and the not feasible ending.
    FeasibilityTest Feasibility;
    // The tableau whose every value the pivot into it rounded off, and at
    // which criterion: the next pivot need not round off the rows it leaves
    // alone. 0 when no such tableau; whatever else writes the tableau during a
    // solve must set it to 0.
    int16_t RoundedTableau = 0;
    double RoundedAt = 0;
    // Of the ending, where its verification checked them.
    ShownRanges Ranges;
};

}  // namespace pv
