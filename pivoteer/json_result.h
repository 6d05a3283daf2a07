// The machine-readable result of a batch run: the ending, the last tableau's
// number, the objective levels, the values, prices, ranges and statistics, at
// full precision as the shortest decimals that read back to the same double,
// names as written, in UTF-8.
#pragma once

#include <string>

namespace pv {

struct ProblemStore;
struct SolveState;

struct ResultChoices {
    std::string problem;  // the problem file as given on the command line
    bool statistics = false;
    bool ranges = false;
    double zeroCriterion = 5E-6;  // of the solve, for the ranges
};

// The JSON text, ending with a line end. `store` lends its accuracy work
// space to the statistics' check.
std::string ResultJson(ProblemStore& store, const SolveState& state, const ResultChoices& choices);

}  // namespace pv
