// The tableau printout: the whole current tableau as one report section.
#pragma once

namespace pv {

struct ProblemStore;
struct ReportContext;
struct SolveState;

// Names, objective coefficients (with the user's signs), constraint rows,
// simplex criteria, the basis with its values and the level values, then the
// forced pause on the screen. Reads TableauNumber from `state`.
void PrintTableau(ReportContext& report, const ProblemStore& store, const SolveState& state);

}  // namespace pv
