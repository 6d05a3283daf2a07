// Test support for the simplex engine: a problem store filled as the reader
// would leave it, and the solve loop without printouts.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "engine/simplex.h"
#include "engine/solve_state.h"
#include "engine/tableau_setup.h"
#include "reports/report_output.h"
#include "tests/support/scripted_console.h"

namespace pv::testing {

struct RowSpec {
    std::string name;
    std::vector<Real> coefficients;  // one per variable, in variable order
    char relation = 'L';
    Real rhs = 0;
};

struct ObjectiveSpec {
    std::string name;
    std::vector<Real> coefficients;
};

struct LpSpec {
    std::vector<std::string> variables;
    std::vector<RowSpec> rows;
    std::vector<ObjectiveSpec> objectives;
    bool minimize = false;
};

// The input help's example: COND1: X1 + 2X2 + X3 < 13, COND2: X3 = 5,
// COND3: -X1 + X2 + 2X3 > 8; maximise Z: 2X1 + 3X2 (optimum 14).
inline LpSpec HelpTextExample() {
    return {{"X1", "X2", "X3"},
            {{"COND1", {1, 2, 1}, 'L', 13},
             {"COND2", {0, 0, 1}, 'E', 5},
             {"COND3", {-1, 1, 2}, 'G', 8}},
            {{"Z", {2, 3, 0}}},
            false};
}

// Copies the problem into a store that is all zeros apart from it.
inline void FillStore(ProblemStore& s, const LpSpec& lp) {
    s.ConstraintCount = static_cast<int16_t>(lp.rows.size());
    s.ColumnCount = static_cast<int16_t>(lp.variables.size());
    s.LevelCount = static_cast<int16_t>(lp.objectives.size());
    s.Minimize = lp.minimize;
    for (std::size_t j = 0; j < lp.variables.size(); ++j)
        s.ColumnNames[j + 1] = lp.variables[j];
    for (std::size_t i = 0; i < lp.rows.size(); ++i) {
        const RowSpec& row = lp.rows[i];
        s.ConstraintNames[i + 1] = row.name;
        s.Relations[i + 1] = row.relation;
        s.Rhs[i + 1] = row.rhs;
        for (std::size_t j = 0; j < row.coefficients.size(); ++j) {
            s.Tableau[i + 1][j + 1] = row.coefficients[j];
        }
    }
    for (std::size_t l = 0; l < lp.objectives.size(); ++l) {
        s.ObjectiveNames[l + 1] = lp.objectives[l].name;
        for (std::size_t j = 0; j < lp.objectives[l].coefficients.size(); ++j) {
            s.ObjectiveRows[l + 1][j + 1] = lp.objectives[l].coefficients[j];
        }
    }
}

inline std::unique_ptr<ProblemStore> MakeStore(const LpSpec& lp) {
    auto store = std::make_unique<ProblemStore>();
    FillStore(*store, lp);
    return store;
}

// The bytes of a file as written.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A report that goes to a scripted console (the unbounded notice lands there).
struct ScreenReport {
    ScriptedConsole console;
    ReportSettings settings;
    RunSettings run;
    ReportContext context{console, settings, run};
};

// The solve loop of the driver, without printouts or notices, on a state
// that may have served an earlier problem.
inline void SolveQuietly(ProblemStore& store, ReportContext& report, SolveState& state,
                         Real zeroCriterion = 5E-6) {
    report.run.ZeroCriterion = zeroCriterion;
    state.TableauNumber = 1;
    state.RoundOffCount = 0;
    state.Unbounded = false;
    state.CurrentLevel = 1;
    for (;;) {
        TestOptimality(store, state);
        if (state.Optimal) break;
        etsi_avainsarake(report.console, store, state);
        if (state.LevelAdvanced) continue;
        FindPivotRow(report, store, state);
        if (state.Unbounded || state.NoFeasibleSolution) break;
        PivotTableau(store, state);
        RoundOffTableau(store, zeroCriterion, state.RoundOffCount);
    }
}

inline SolveState SolveQuietly(ProblemStore& store, ReportContext& report,
                               Real zeroCriterion = 5E-6) {
    SolveState state;
    SolveQuietly(store, report, state, zeroCriterion);
    return state;
}

// Set-up followed by the solve loop.
inline SolveState SetUpAndSolve(ProblemStore& store, ReportContext& report,
                                Real zeroCriterion = 5E-6) {
    SetUpTableau(report.console, store, zeroCriterion);
    return SolveQuietly(store, report, zeroCriterion);
}

// Whether an Extra column stays basic at a value above `tolerance`.
inline bool Infeasible(const ProblemStore& s, Real tolerance) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        if (s.ColumnNames[s.Basis[i]].rfind("Extra", 0) == 0 && s.Rhs[i] > tolerance) return true;
    }
    return false;
}

}  // namespace pv::testing
