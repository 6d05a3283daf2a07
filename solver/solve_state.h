// The state of one solve, owned by the solve loop and read by the reports.
#pragma once

#include <cstdint>

namespace pv {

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
    bool Feasible = false;
    bool CyclingPrevented = false;  // the notice is shown once per problem
};

}  // namespace pv
