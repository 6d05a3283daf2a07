// What the round-trip tests share: glpsol's verdict on an MPS text, and the
// solver's verdict on an equation file, in the same terms.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "rowform/equation_writer.h"
#include "tests/differential/glpsol.h"
#include "tests/support/scripted_console.h"
#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {

enum class MpsLayout { Free, Fixed };

// glpsol on an MPS text, minimizing or maximizing, with `extra` arguments.
inline Outcome GlpsolOnMps(const std::string& mpsPath, bool minimize, const std::string& stem,
                           const std::vector<std::string>& extra,
                           MpsLayout layout = MpsLayout::Free) {
    const std::string solution = stem + ".sol";
    Outcome outcome;
    std::vector<std::string> arguments = {layout == MpsLayout::Free ? "--freemps" : "--mps",
                                          mpsPath,
                                          minimize ? "--min" : "--max",
                                          "--nopresol",
                                          "-w",
                                          solution};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    if (RunGlpsol(arguments) != 0) return outcome;
    outcome = OutcomeOf(ReadGlpsolSolution(solution));
    std::remove(solution.c_str());
    return outcome;
}

// ROWFORM's equation text of the store, as a file.
template <class Store>
void WriteEquationFile(const Store& store, bool zeroesIncluded, const std::string& path) {
    TextWriter out;
    ASSERT_EQ(out.Create(path), 0);
    WriteEquationText(store, zeroesIncluded, false, [&out](std::string_view line) {
        out.Write(line);
        out.WriteLineEnd();
    });
    ASSERT_EQ(out.Close(), 0);
}

// The solver's reader and solve loop on an equation file; Unknown when the
// reader refused the file.
inline Outcome SolverOnEquationText(const std::string& equPath, bool minimize) {
    auto store = std::make_unique<ProblemStore>();
    ScriptedConsole console;
    RunSettings run;
    TextReader input;
    EXPECT_EQ(input.Open(equPath), 0);
    EquationSource source{&input, equPath};
    Outcome outcome;
    if (ReadConstraints(console, run, *store, source) != ReadEnding::ProblemRead ||
        ReadObjectives(console, run, *store, source) != ReadEnding::ProblemRead) {
        ADD_FAILURE() << console.Transcript();
        return outcome;
    }
    input.Close();
    store->Minimize = minimize;
    const SolveState state = SetUpAndSolve(*store, 5E-11);
    if (store->ObjectiveValues[1] > 1E-6) {
        outcome.status = Status::Infeasible;
    } else if (state.Unbounded) {
        outcome.status = Status::Unbounded;
    } else {
        outcome.status = Status::Optimal;
        outcome.objective = minimize ? store->ObjectiveValues[2] : -store->ObjectiveValues[2];
    }
    return outcome;
}

}  // namespace pv::testing
