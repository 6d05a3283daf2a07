// The solution report: layout, feasibility notices, signs and the lists; and
// the golden report files of whole solves (report, statistics, ranges).
#include "reports/solution_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>

#include "engine/simplex.h"
#include "reports/sensitivity.h"
#include "reports/statistics.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv {
namespace {

using testing::HelpTextExample;
using testing::Lines;
using testing::LpSpec;
using testing::ReportHarness;

TEST(SolutionReport, HelpTextExampleOnTheScreen) {
    ReportHarness h(false, "\r");
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    const std::size_t start = h.console.Transcript().size();
    WriteSolutionReport(h.context, *h.store, h.state);

    const std::vector<std::string> expected = {
        "",
        "MAXIMUM IN TABLEAU " + std::to_string(h.state.TableauNumber),
        "VARIABLES:",
        "X1          =            4.000",
        "X2          =            2.000",
        "X3          =            5.000",
        "If not in list then      0.000",
        "SLACKS:",
        "If not in list then      0.000",
        "OBJECTIVES:",
        "Extra       =            0.000",
        "Z           =           14.000",
        "SHADOW PRICES:",
        "COND1       =            1.667",
        "COND2       =           -1.000",
        "COND3       =           -0.333",
        "If not in list then      0.000",
        "REDUCED COST:",
        "ENTER TO CONTINUE: ",  // after the 18th line of the section
        "If not in list then      0.000",
    };
    EXPECT_EQ(Lines(h.console.Transcript(), start), expected);
    // The level is minimised inside the tableau; the report turns it back.
    EXPECT_DOUBLE_EQ(h.store->ObjectiveValues[2], -14);
    EXPECT_TRUE(h.state.Feasibility.feasible);
    // Nothing but the report itself reaches the screen.
    EXPECT_EQ(h.console.Transcript().find("FOUND"), std::string::npos);
}

// Shadow prices and reduced costs keep the internal minimisation's sign in both
// directions, while the objective value is shown in the user's sign.
TEST(SolutionReport, SignsOfAMinimisation) {
    ReportHarness h(false, "\r");
    ASSERT_TRUE(
        h.Solve({{"X1", "X2", "X3"},
                 {{"C1", {1, 1, 1}, 'G', 4}, {"C2", {1, 3, 0}, 'G', 6}, {"C3", {1, 0, 0}, 'L', 5}},
                 {{"COST", {2, 3, 4}}},
                 true}));
    const std::size_t start = h.console.Transcript().size();
    WriteSolutionReport(h.context, *h.store, h.state);
    const auto lines = Lines(h.console.Transcript(), start);
    const std::vector<std::string> tail(lines.begin() + 1, lines.end());
    const std::vector<std::string> expected = {
        "MINIMUM IN TABLEAU " + std::to_string(h.state.TableauNumber),
        "VARIABLES:",
        "X1          =            3.000",
        "X2          =            1.000",
        "If not in list then      0.000",
        "SLACKS:",
        "C3          =            2.000",
        "If not in list then      0.000",
        "OBJECTIVES:",
        "Extra       =            0.000",
        "COST        =            9.000",
        "SHADOW PRICES:",
        "C1          =           -1.500",
        "C2          =           -0.500",
        "If not in list then      0.000",
        "REDUCED COST:",
        "X3          =            2.500",
        "ENTER TO CONTINUE: ",
        "If not in list then      0.000",
    };
    EXPECT_EQ(tail, expected);
}

// An artificial still basic: its value against the zero criterion decides
// between the two-line and the three-line notice.
TEST(SolutionReport, ArtificialInTheBasis) {
    struct Case {
        Real value;
        Real zeroCriterion;
        bool zeroNotice;
    };
    const Case cases[] = {
        {3E-6, 5E-6, true}, {5E-6, 5E-6, true}, {1E-5, 5E-6, false}, {0, 0, true}, {2, 5E-6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ReportHarness h(true);
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        h.settings.ZeroCriterion = c.zeroCriterion;
        // Put Extra2 back into row 2 of the solved tableau with the case's value.
        ProblemStore& s = *h.store;
        s.Basis[2] = 6;
        s.Rhs[2] = c.value;
        h.state.Feasibility = TestFeasibility(s, c.zeroCriterion);
        WriteSolutionReport(h.context, s, h.state);
        EXPECT_FALSE(h.state.Feasibility.feasible);
        const std::string file = h.FileText();
        if (c.zeroNotice) {
            EXPECT_NE(file.find("MAXIMUM IN TABLEAU " + std::to_string(h.state.TableauNumber) +
                                "\r\n"
                                "*** AN Extra VARIABLE WITH ZERO VALUE REMAINS IN BASIS ***\r\n"
                                "*** CHECK YOUR PROBLEM FOR LINEAR DEPENDENCIES         ***\r\n"
                                "*** SEE THE LAST SIMPLEX TABLEAU FOR THE SOLUTION      ***\r\n"),
                      std::string::npos)
                << file;
        } else {
            EXPECT_NE(file.find("*** AN Extra VARIABLE REMAINS IN BASIS ***\r\n"
                                "*** MAXIMUM SOLUTION IS NOT FEASIBLE   ***\r\n"),
                      std::string::npos)
                << file;
        }
        EXPECT_EQ(file.find("VARIABLES:"), std::string::npos);
        EXPECT_NE(h.console.Transcript().find("FOUND A NON-FEASIBLE MAXIMUM\n"), std::string::npos);
    }
}

// A basic slack is found through its column's small-letter name, accented
// letters included, and printed under its constraint's name.
TEST(SolutionReport, BasicSlackUnderItsConstraintsName) {
    for (const std::string name : {"COND", "\x8F\x8E\x99"}) {  // ÅÄÖ in code page 437
        SCOPED_TRACE(name);
        ReportHarness h(true);
        ASSERT_TRUE(h.Solve(
            {{"X1"}, {{name + "1", {1}, 'L', 4}, {name + "2", {1}, 'L', 9}}, {{"Z", {1}}}}));
        WriteSolutionReport(h.context, *h.store, h.state);
        EXPECT_NE(h.FileText().find("SLACKS:\r\n" + PadRight(name + "2", 12) +
                                    "=            5.000\r\nIf not in list"),
                  std::string::npos);
    }
}

// A variable named like an earlier constraint (the reader accepts it) is a
// variable: listed once under VARIABLES, never as that constraint's slack.
TEST(SolutionReport, VariableNamedLikeAConstraintIsNoSlack) {
    ReportHarness h(false, "\r");
    ASSERT_TRUE(
        h.Solve({{"X1", "C1"}, {{"C1", {1, 0}, 'L', 5}, {"C2", {1, 1}, 'L', 7}}, {{"Z", {1, 1}}}}));
    const std::size_t start = h.console.Transcript().size();
    WriteSolutionReport(h.context, *h.store, h.state);
    const std::vector<std::string> lines = Lines(h.console.Transcript(), start);
    const auto slacks = std::find(lines.begin(), lines.end(), "SLACKS:");
    ASSERT_NE(slacks, lines.end());
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 2, slacks + 2),
              (std::vector<std::string>{
                  "VARIABLES:", "X1          =            5.000", "C1          =            2.000",
                  "If not in list then      0.000", "SLACKS:", "If not in list then      0.000"}));
}

// A printer margin: every logical line of the three sections carries it, the
// statistics title written straight to the file included.
TEST(SolutionReport, EveryLineCarriesThePrinterMargin) {
    ReportHarness h(true, "\ry\r");
    h.settings.LeftMargin = 2;
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    WriteSolutionReport(h.context, *h.store, h.state);
    WriteStatistics(h.context, *h.store, h.state);
    WriteSensitivityAnalysis(h.context, *h.store, h.state);
    const std::vector<std::string> lines = Lines(h.FileText());
    for (const std::string& line : lines) {
        if (line == "\r") continue;  // page separation
        EXPECT_EQ(line.rfind("  ", 0), 0u) << line;
        EXPECT_NE(line[2], ' ') << line;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  STATISTICS\r"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  COND3      FROM      2.00 TO      14.00\r"),
              lines.end());
}

// Whatever values the iterations leave in range (huge, tiny, the sentinels,
// negatives that round to zero), every line of the three sections keeps its
// width: values and bounds turn into stars, never into longer lines.
TEST(SolutionReport, ExtremeValuesKeepEveryLineInItsField) {
    const Real extremes[] = {1E150,   -1E150, 1E-300, -1E-300, 1E38, -1E38, 12345678901234.5,
                             -0.0004, 0,      -0.0,   2.5,     -7};
    std::mt19937 random(7);
    const auto pick = [&]() { return extremes[random() % std::size(extremes)]; };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ReportHarness h(true, "\ry\r");
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        ProblemStore& s = *h.store;
        for (int i = 1; i <= s.ConstraintCount; ++i) {
            s.Rhs[i] = pick();
            for (int j = 1; j <= s.ColumnCount; ++j)
                s.Tableau[i][j] = pick();
        }
        for (int l = 1; l <= s.LevelCount; ++l) {
            s.ObjectiveValues[l] = pick();
            for (int j = 1; j <= s.ColumnCount; ++j)
                s.CriterionRows[l][j] = pick();
        }
        h.state.Ranges = {};  // of the tableau before
        WriteSolutionReport(h.context, s, h.state);
        WriteStatistics(h.context, s, h.state);
        WriteSensitivityAnalysis(h.context, s, h.state);
        for (std::string line : Lines(h.FileText())) {
            line.pop_back();  // the carriage return
            if (line.find("= ") != std::string::npos) {
                EXPECT_EQ(line.size(), 30u) << line;
            } else if (line.find(" TO ") != std::string::npos) {
                EXPECT_EQ(line.size(), 39u) << line;  // every label here fits in 11
            } else if (line.rfind("NON-OPTIMALITY", 0) == 0 || line.rfind("INACCURACY", 0) == 0) {
                EXPECT_TRUE(line.size() == 34 || line.size() == 53) << line;
            }
        }
    }
}

// A whole solve written to a report file: solution report, statistics and
// sensitivity analysis, compared with a stored report. PV_UPDATE_GOLDEN=1 rewrites them.
struct GoldenCase {
    const char* file;
    LpSpec problem;
    std::string keys;                  // answers to STATISTICS and SENSITIVITY ANALYSIS
    std::vector<std::string> console;  // lines expected on the screen, in order
    std::function<void(ProblemStore&)> afterSolve;
};

std::vector<GoldenCase> GoldenCases() {
    // Makes one zero entry of a column outside the initial basis inexact; the
    // recomputation still gives 0 there, so the inaccuracy is exactly `amount`
    // on a tableau that is otherwise exact.
    auto perturb = [](Real amount) {
        return [amount](ProblemStore& s) {
            for (int k = 1; k <= s.ColumnCount; ++k) {
                if (std::find(&s.InitialBasis[1], &s.InitialBasis[s.ConstraintCount] + 1, k) !=
                    &s.InitialBasis[s.ConstraintCount] + 1) {
                    continue;
                }
                for (int i = 1; i <= s.ConstraintCount; ++i) {
                    if (s.Tableau[i][k] == 0) {
                        s.Tableau[i][k] = amount;
                        return;
                    }
                }
            }
        };
    };
    const LpSpec noLimit = {
        {"X1", "X2"}, {{"C1", {1, 0}, 'E', 4}, {"C2", {0, 1}, 'L', 3}}, {{"Z", {1, 1}}}};
    return {
        {"help_example.txt", HelpTextExample(), "\ry\r", {"FOUND A FEASIBLE MAXIMUM"}, {}},
        {"minimize.txt",
         {{"X1", "X2", "X3"},
          {{"C1", {1, 1, 1}, 'G', 4}, {"C2", {1, 3, 0}, 'G', 6}, {"C3", {1, 0, 0}, 'L', 5}},
          {{"COST", {2, 3, 4}}},
          true},
         "\ry\r",
         {"FOUND A FEASIBLE MINIMUM"},
         {}},
        {"multiple_optimum.txt",
         {{"X1", "X2"}, {{"C1", {1, 1}, 'L', 4}, {"C2", {1, 0}, 'L', 3}}, {{"P", {1, 1}}}},
         "n\ry\r",
         {"FOUND A FEASIBLE MAXIMUM"},
         {}},
        {"contradicting.txt",
         {{"X1", "X2"}, {{"C1", {1, 1}, 'L', 2}, {"C2", {1, 1}, 'G', 5}}, {{"Z", {1, 1}}}},
         "\ry\r",
         {"FOUND A NON-FEASIBLE MAXIMUM", "NOT FOR NON-FEASIBLE SOLUTIONS"},
         {}},
        // C2 is twice C1: the Extra column of C2 stays basic at zero, and the
        // solution is feasible all the same.
        {"redundant_equality.txt",
         {{"X1", "X2"}, {{"C1", {1, 1}, 'E', 2}, {"C2", {2, 2}, 'E', 4}}, {{"Z", {1, 2}}}, true},
         "\ry\r",
         {"FOUND A FEASIBLE MINIMUM"},
         {}},
        {"goal_two.txt",
         {{"X1", "X2"},
          {{"C1", {1, 1}, 'L', 10}, {"C2", {1, 0}, 'L', 6}},
          {{"G1", {1, 0}}, {"G2", {0, 1}}}},
         "\ry\r",
         {"FOUND A FEASIBLE MAXIMUM", "NOT FOR GOAL PROGRAMMING PROBLEMS"},
         {}},
        {"goal_three.txt",
         {{"X1", "X2"},
          {{"C1", {1, 1}, 'L', 10}, {"C2", {1, 0}, 'L', 6}},
          {{"G1", {1, 0}}, {"G2", {0, 1}}, {"G3", {1, 1}}}},
         "\ry\r",
         {"FOUND A FEASIBLE MAXIMUM", "NOT FOR GOAL PROGRAMMING PROBLEMS"},
         {}},
        {"negative_rhs.txt",
         {{"X1", "X2"}, {{"C1", {-1, -1}, 'G', -4}, {"C2", {1, 0}, 'L', 3}}, {{"Z", {1, 2}}}},
         "\ry\r",
         {"INFORMATION: NEGATIVE RHS(s) PROCESSED", "FOUND A FEASIBLE MAXIMUM",
          "NOT FOR PROBLEMS WITH NEGATIVE RHS"},
         {}},
        {"stars.txt",
         {{"X1", "X2"},
          {{"C1", {1, 0}, 'L', 100000000000000},
           {"C2", {0, 1}, 'L', 12345678.5},
           {"C3", {1, 1}, 'L', 100000024691357}},
          {{"Z", {1, 1}}}},
         "\ry\r",
         {"FOUND A FEASIBLE MAXIMUM"},
         {}},
        {"no_limit.txt", noLimit, "\ry\r", {"FOUND A FEASIBLE MAXIMUM"}, {}},
        {"inaccuracy_at_limit.txt", noLimit, "\r\r", {}, perturb(0.01)},
        {"inaccuracy_above_limit.txt", noLimit, "\r\r", {}, perturb(0.0100001)},
    };
}

class ReportGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(ReportGolden, WholeReportMatchesTheStoredFile) {
    const GoldenCase c = GoldenCases()[GetParam()];
    SCOPED_TRACE(c.file);
    ReportHarness h(true, c.keys);
    ASSERT_TRUE(h.Solve(c.problem));
    if (c.afterSolve) {
        c.afterSolve(*h.store);
        // The ranges the verification checked were of the tableau before.
        h.state.Ranges = {};
    }
    WriteSolutionReport(h.context, *h.store, h.state);
    WriteStatistics(h.context, *h.store, h.state);
    WriteSensitivityAnalysis(h.context, *h.store, h.state);
    EXPECT_EQ(h.console.KeysLeft(), 0u);
    const std::string report = h.FileText();

    const std::string name = std::string("reports/") + c.file;
    if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(std::string(PV_TEST_DATA) + "/" + name, std::ios::binary) << report;
    }
    EXPECT_EQ(report, testing::ReadTestData(name));

    const std::vector<std::string> screen = Lines(h.console.Transcript());
    auto at = screen.begin();
    for (const std::string& line : c.console) {
        at = std::find(at, screen.end(), line);
        EXPECT_NE(at, screen.end()) << "missing on the screen: " << line << "\n"
                                    << h.console.Transcript();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ReportGolden,
                         ::testing::Range<std::size_t>(0, GoldenCases().size()),
                         [](const auto& info) {
                             std::string name = GoldenCases()[info.param].file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace pv
