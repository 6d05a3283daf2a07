// Sensitivity figures against GLPK: on seeded feasible, non-degenerate
// single-objective problems the shadow prices, reduced costs, objective-
// coefficient ranges and right-hand-side ranges must agree with glpsol
// --ranges (prices alone where a negative right-hand side makes the report
// refuse the ranges); and every finite cost or right-hand-side limit is
// checked by moving the value to the limit (the solution stays optimal) and
// past it (it does not).
//
// Sign conventions, ours against GLPK's (GLPK speaks in the user's objective):
// - Shadow price: we print -v, v the criterion of the internal minimisation at
//   the row's initial basic column (+v for a row negated for its negative
//   right-hand side). Maximise: ours = GLPK row marginal.
//   Minimise: ours = -(GLPK row marginal).
// - Reduced cost: we print -v, v the column's internal criterion z_j - c_j.
//   Maximise: ours = -(GLPK column marginal). Minimise: ours = GLPK marginal.
// - Objective-coefficient range of a decision variable: the same interval as
//   GLPK's "Obj coef range" of the column.
// - Coefficient range of a slack column: GLPK ranges the row's activity r
//   instead. For a "<" row the slack is b - r, so our interval is GLPK's
//   negated and turned round; for a ">" row the slack is r - b, the same interval.
// - Right-hand-side range: for an active row (GLPK status NL, NU, NS) GLPK's
//   "Activity range"; for an inactive row GLPK reports something else there,
//   and the range is [activity, infinite) for "<" and (-infinite, activity] for ">".
// Degenerate problems are skipped: their ranges and prices are not unique.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ranges.h"
#include "engine/simplex.h"
#include "reports/solution_report.h"
#include "tests/differential/glpsol.h"
#include "tests/differential/random_lp.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv {
namespace {

using testing::LpSpec;
using testing::ReportHarness;

constexpr int ProblemCount = 600;
constexpr Real Degenerate = 1E-7;

struct GlpkEntry {
    std::string status;
    Real activity = 0, marginal = 0;
    Real activityLow = 0, activityHigh = 0;
    Real costLow = 0, costHigh = 0;
};

struct GlpkRanges {
    std::map<std::string, GlpkEntry> rows, columns;
};

Real GlpkNumber(const std::string& token) {
    if (token == ".") return 0;
    if (token == "+Inf") return Infinity;
    if (token == "-Inf") return -Infinity;
    return std::stod(token);
}

std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;)
        tokens.push_back(t);
    return tokens;
}

// The printable sensitivity report: two lines per row or column.
GlpkRanges ParseRanges(const std::string& path) {
    GlpkRanges ranges;
    std::ifstream in(path);
    std::map<std::string, GlpkEntry>* section = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("Row name") != std::string::npos) section = &ranges.rows;
        if (line.find("Column name") != std::string::npos) section = &ranges.columns;
        const auto first = Tokens(line);
        if (section == nullptr || first.size() < 9 ||
            first[0].find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::string next;
        std::getline(in, next);
        const auto second = Tokens(next);
        GlpkEntry e;
        e.status = first[2];
        e.activity = GlpkNumber(first[3]);
        e.activityLow = GlpkNumber(first[6]);
        e.costLow = GlpkNumber(first[7]);
        e.marginal = GlpkNumber(second[0]);
        e.activityHigh = GlpkNumber(second[2]);
        e.costHigh = GlpkNumber(second[3]);
        (*section)[first[1]] = e;
    }
    return ranges;
}

// Small problems from the differential generator, feasible at a known point,
// closed by a capacity row over all variables so that none is unbounded.
LpSpec RandomProblem(uint64_t seed) {
    std::mt19937_64 random(seed);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    testing::LpShape shape;
    shape.rows = pick(1, 4);
    shape.columns = pick(2, 6);
    shape.density = 0.7;
    LpSpec lp = testing::RandomLp(seed, shape);
    lp.rows.push_back({"CAP", std::vector<Real>(lp.variables.size(), 1), 'L',
                       static_cast<Real>(5 * shape.columns + pick(1, 10))});
    return lp;
}

struct Solution {
    bool feasible = false;
    Real value = 0;  // in the user's sign
    std::vector<Real> x;
};

Solution SolveOurs(const LpSpec& lp) {
    ReportHarness h(false);
    Solution s;
    if (!h.Solve(lp)) return s;
    const ProblemStore& store = *h.store;
    // At a range limit the problem turns degenerate, and an artificial may stay
    // basic at zero: the solution is still feasible.
    const FeasibilityTest test = TestFeasibility(store, h.settings.ZeroCriterion);
    s.feasible = test.feasible || test.artificialsZero;
    s.value = lp.minimize ? store.ObjectiveValues[2] : -store.ObjectiveValues[2];
    s.x.assign(lp.variables.size(), 0);
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (store.Basis[i] <= store.OriginalVariableCount) s.x[store.Basis[i] - 1] = store.Rhs[i];
    }
    return s;
}

Real Dot(const std::vector<Real>& a, const std::vector<Real>& b) {
    Real sum = 0;
    for (std::size_t k = 0; k < a.size(); ++k)
        sum += a[k] * b[k];
    return sum;
}

// GLPK prints five decimals; our own solves agree to rounding.
constexpr Real GlpkPrecision = 2E-5;
constexpr Real SolvePrecision = 1E-9;

bool Near(Real ours, Real theirs, Real precision = GlpkPrecision) {
    if (std::abs(ours) >= Infinity || std::abs(theirs) >= Infinity) return ours == theirs;
    return std::abs(ours - theirs) <= precision * std::max(1.0, std::abs(theirs));
}

// Strictly better for the problem's direction, beyond rounding.
bool Better(const LpSpec& lp, Real candidate, Real reference) {
    const Real margin = 1E-7 * std::max(1.0, std::abs(reference));
    return lp.minimize ? candidate < reference - margin : candidate > reference + margin;
}

bool NonDegenerate(const ProblemStore& s) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        if (std::abs(s.Rhs[i]) < Degenerate) return false;
    }
    for (int j = 1; j <= s.ColumnCount; ++j) {
        bool basic = false;
        for (int i = 1; i <= s.ConstraintCount; ++i)
            basic = basic || s.Basis[i] == j;
        if (!basic && !IsArtificialColumn(s, j) && std::abs(s.CriterionRows[2][j]) < Degenerate) {
            return false;
        }
    }
    return true;
}

int RowOfSlack(const ProblemStore& s, const ShortText& slackName) {
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        if (UpperCaseAccented(slackName) == s.ConstraintNames[i]) return i;
    }
    return 0;
}

// glpsol's sensitivity report for the problem, or an empty result when
// glpsol could not be run.
GlpkRanges RunGlpk(const LpSpec& lp, const std::string& stem) {
    const std::string lpPath = stem + ".lp";
    const std::string rangesPath = stem + ".txt";
    std::remove(rangesPath.c_str());
    std::ofstream(lpPath) << testing::CplexLpText(lp);
    const int status = testing::RunGlpsol({"--lp", lpPath, "--ranges", rangesPath});
    if (status != 0) {
        ADD_FAILURE() << "glpsol (package glpk-utils) failed on\n" << testing::CplexLpText(lp);
        return {};
    }
    return ParseRanges(rangesPath);
}

// What one problem was compared on.
enum class Compared { Nothing, PricesOnly, PricesAndRanges };

// Shadow prices and reduced costs as the report prints them. A row that set-up
// negated for its negative right-hand side is priced as the user wrote it,
// which is the row glpsol sees.
void CheckPrices(const LpSpec& lp, const ProblemStore& s, const GlpkRanges& glpk) {
    const Real sign = lp.minimize ? -1 : 1;
    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const GlpkEntry& g = glpk.rows.at(s.ConstraintNames[i]);
        const Real shadow = ShadowPrice(s, i);
        EXPECT_TRUE(Near(shadow, sign * g.marginal))
            << "row " << s.ConstraintNames[i] << ": " << shadow << " vs " << g.marginal;
    }
    for (int j = 1; j <= s.OriginalVariableCount; ++j) {
        const GlpkEntry& g = glpk.columns.at(s.ColumnNames[j]);
        const Real reduced = ReducedCost(s, j);
        EXPECT_TRUE(Near(reduced, -sign * g.marginal))
            << "column " << s.ColumnNames[j] << ": " << reduced << " vs " << g.marginal;
    }
}

// One problem; the ranges are left out where the report refuses them.
Compared CheckProblem(const LpSpec& lp, const GlpkRanges& glpk) {
    ReportHarness h(false);
    if (!h.Solve(lp)) return Compared::Nothing;
    const ProblemStore& s = *h.store;
    if (!TestFeasibility(s, h.settings.ZeroCriterion).feasible || !NonDegenerate(s)) {
        return Compared::Nothing;
    }
    CheckPrices(lp, s, glpk);
    if (s.NegativeRhs) return Compared::PricesOnly;

    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const std::string name = s.ConstraintNames[i];
        SCOPED_TRACE("row " + name);
        const GlpkEntry& g = glpk.rows.at(name);
        const BoundRange rhs = RhsRange(s, i, h.settings.ZeroCriterion).range;
        const char relation = lp.rows[static_cast<std::size_t>(i - 1)].relation;
        BoundRange expected{g.activityLow, g.activityHigh};
        if (g.status == "BS") {
            expected = relation == 'L' ? BoundRange{g.activity, Infinity}
                                       : BoundRange{-Infinity, g.activity};
        }
        EXPECT_TRUE(Near(rhs.low, expected.low)) << rhs.low << " vs " << expected.low;
        EXPECT_TRUE(Near(rhs.high, expected.high)) << rhs.high << " vs " << expected.high;
    }

    for (int j = 1; j <= s.ColumnCount; ++j) {
        const std::string name = s.ColumnNames[j];
        if (IsArtificialColumn(s, j)) continue;
        SCOPED_TRACE("column " + name);
        const BoundRange ours = CoefficientRange(s, j, h.settings.ZeroCriterion).range;
        BoundRange expected;
        if (j <= s.OriginalVariableCount) {
            const GlpkEntry& g = glpk.columns.at(name);
            expected = {g.costLow, g.costHigh};
        } else {
            const int row = RowOfSlack(s, name);
            const GlpkEntry& g = glpk.rows.at(s.ConstraintNames[row]);
            expected = s.Relations[row] == 'L' ? BoundRange{-g.costHigh, -g.costLow}
                                               : BoundRange{g.costLow, g.costHigh};
        }
        EXPECT_TRUE(Near(ours.low, expected.low)) << ours.low << " vs " << expected.low;
        EXPECT_TRUE(Near(ours.high, expected.high)) << ours.high << " vs " << expected.high;
    }
    return Compared::PricesAndRanges;
}

// Each finite limit, solved again at the limit and just past it.
void CheckLimitsBySolvingAgain(const LpSpec& lp) {
    ReportHarness h(false);
    ASSERT_TRUE(h.Solve(lp));
    const ProblemStore& s = *h.store;
    const Solution base = SolveOurs(lp);
    const std::size_t n = lp.variables.size();

    for (std::size_t j = 0; j < n; ++j) {
        const BoundRange range =
            CoefficientRange(s, static_cast<int>(j + 1), h.settings.ZeroCriterion).range;
        for (Real limit : {range.low, range.high}) {
            if (std::abs(limit) >= Infinity) continue;
            SCOPED_TRACE("cost of " + lp.variables[j] + " at " + std::to_string(limit));
            const Real step = 0.01 * std::max(1.0, std::abs(limit));
            const Real past = limit == range.low ? limit - step : limit + step;
            for (Real cost : {limit, past}) {
                LpSpec moved = lp;
                moved.objectives[0].coefficients[j] = cost;
                const Solution again = SolveOurs(moved);
                ASSERT_TRUE(again.feasible);
                const Real old = Dot(moved.objectives[0].coefficients, base.x);
                if (cost == limit) {
                    EXPECT_FALSE(Better(moved, again.value, old)) << again.value << " vs " << old;
                } else {
                    EXPECT_TRUE(Better(moved, again.value, old)) << again.value << " vs " << old;
                }
            }
        }
    }

    for (int i = 1; i <= s.ConstraintCount; ++i) {
        const BoundRange range = RhsRange(s, i, h.settings.ZeroCriterion).range;
        const Real shadow = (lp.minimize ? 1 : -1) * s.CriterionRows[2][s.InitialBasis[i]];
        for (Real limit : {range.low, range.high}) {
            if (std::abs(limit) >= Infinity) continue;
            SCOPED_TRACE("rhs of " + std::string(s.ConstraintNames[i]) + " at " +
                         std::to_string(limit));
            const Real step = 0.01 * std::max(1.0, std::abs(limit));
            const Real past = limit == range.low ? limit - step : limit + step;
            for (Real rhs : {limit, past}) {
                LpSpec moved = lp;
                moved.rows[static_cast<std::size_t>(i - 1)].rhs = rhs;
                const Solution again = SolveOurs(moved);
                // Within the range the value moves along the shadow price.
                const Real linear = base.value + shadow * (rhs - s.InitialRhs[i]);
                if (rhs == limit) {
                    ASSERT_TRUE(again.feasible);
                    EXPECT_TRUE(Near(again.value, linear, SolvePrecision))
                        << again.value << " vs " << linear;
                } else {
                    EXPECT_TRUE(!again.feasible || !Near(again.value, linear, SolvePrecision))
                        << again.value << " vs " << linear;
                }
            }
        }
    }
}

TEST(RangesAgainstGlpk, SeededProblems) {
    const testing::ScratchFolder scratch("pv_ranges");
    const std::string stem = scratch.File("case");
    int compared = 0, pricesOnly = 0;
    for (int k = 0; k < ProblemCount; ++k) {
        const LpSpec lp = RandomProblem(20261212 + static_cast<uint64_t>(k));
        SCOPED_TRACE("problem " + std::to_string(k));
        const GlpkRanges glpk = RunGlpk(lp, stem);
        if (HasFailure()) break;
        const Compared what = CheckProblem(lp, glpk);
        if (what == Compared::PricesOnly) ++pricesOnly;
        if (what == Compared::PricesAndRanges) {
            CheckLimitsBySolvingAgain(lp);
            ++compared;
        }
        if (HasFailure()) break;
    }
    std::cout << "ranges compared with glpsol on " << compared << " of " << ProblemCount
              << " problems, prices alone on " << pricesOnly
              << " more with a negative right-hand side\n";
    RecordProperty("compared", compared);
    RecordProperty("pricesOnly", pricesOnly);
    // The generator must keep producing comparable problems of both kinds.
    EXPECT_GE(compared, ProblemCount / 10);
    EXPECT_GE(pricesOnly, ProblemCount / 50);
}

}  // namespace
}  // namespace pv
