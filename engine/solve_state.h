// The state of one solve, owned by the solve loop and read by the reports.
#pragma once

#include <array>
#include <cstdint>

namespace pv {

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

struct SolveState {
    int16_t TableauChoice = 0;  // 0 none, 2 first and last, 8 all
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
    bool Feasible = false;
    bool CyclingPrevented = false;  // the notice is shown once per problem
    CyclingGuard Cycling;
};

}  // namespace pv
