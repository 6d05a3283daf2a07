// Test support for the simplex engine: a problem store filled as the reader
// would leave it, and the shipped solve loop with an observer that records
// what it was told.
#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/problem_store.h"
#include "engine/simplex.h"
#include "engine/solve_loop.h"
#include "engine/solve_state.h"
#include "engine/tableau_setup.h"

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

// Beale's example cycles under the largest-criterion rule with ties to the
// lowest row (optimum -1.25); the guard against cycling must break the cycle.
inline LpSpec Beale() {
    return {{"X4", "X5", "X6", "X7"},
            {{"R1", {0.25, -8, -1, 9}, 'L', 0},
             {"R2", {0.5, -12, -0.5, 3}, 'L', 0},
             {"R3", {0, 0, 1, 0}, 'L', 1}},
            {{"Z", {-0.75, 20, -0.5, 6}}},
            true};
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

// What the solve loop told its observer, in order: "T<n>" for each computed
// tableau, "cycling" for the guard taking over.
struct RecordingObserver : SolveObserver {
    bool TableauComputed(const ProblemStore&, const SolveState& state) override {
        events.push_back("T" + std::to_string(state.TableauNumber));
        return true;
    }
    void CyclingPrevented() override { events.push_back("cycling"); }
    void TableauRebuilt() override { events.push_back("rebuilt"); }
    bool ReadsEveryTableau() const override { return false; }
    std::vector<std::string> events;
};

// Stops the solve once tableau `last` is computed.
struct StopAfter : RecordingObserver {
    explicit StopAfter(int tableau) : last(tableau) {}
    bool TableauComputed(const ProblemStore& store, const SolveState& state) override {
        RecordingObserver::TableauComputed(store, state);
        return state.TableauNumber < last;
    }
    int last;
};

// The problem's numbers as typed, for a store filled as the reader would
// leave it: each Real read as the shortest decimal that gives it back.
inline ExactProblem TypedNumbers(const ProblemStore& store) {
    return ExactProblem::FromStore(store);
}

// Set-up and the copies the driver keeps for the accuracy check; the
// problem's numbers as typed, taken before.
inline ExactProblem SetUpProblem(ProblemStore& store, Real zeroCriterion, bool& faulted) {
    ExactProblem exact = TypedNumbers(store);
    faulted = static_cast<bool>(SetUpTableau(store, zeroCriterion));
    SaveInitialTableau(store);
    return exact;
}

// Set-up and the shipped solve loop.
inline SolveState SetUpAndSolve(ProblemStore& store, Real zeroCriterion,
                                RecordingObserver& observer, const SolveOptions& options = {}) {
    SolveState state;
    bool faulted = false;
    const ExactProblem exact = SetUpProblem(store, zeroCriterion, faulted);
    if (faulted) {
        state.Ending = SolveEnding::ArithmeticFault;
        return state;
    }
    Solve(store, exact, state, zeroCriterion, observer, options);
    return state;
}

inline SolveState SetUpAndSolve(ProblemStore& store, Real zeroCriterion = 5E-6,
                                const SolveOptions& options = {}) {
    RecordingObserver observer;
    return SetUpAndSolve(store, zeroCriterion, observer, options);
}

// A problem set up and solved by the shipped loop.
struct SolvedLp {
    std::unique_ptr<ProblemStore> store;
    SolveState state;
};

inline SolvedLp SolveLp(const LpSpec& lp, Real zeroCriterion = 5E-6) {
    SolvedLp solved{MakeStore(lp), {}};
    solved.state = SetUpAndSolve(*solved.store, zeroCriterion);
    return solved;
}

// Whether an Extra column stays basic at a value above `tolerance`.
inline bool Infeasible(const ProblemStore& s, Real tolerance) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        if (IsArtificialColumn(s, s.Basis[i]) && s.Rhs[i] > tolerance) return true;
    }
    return false;
}

}  // namespace pv::testing
