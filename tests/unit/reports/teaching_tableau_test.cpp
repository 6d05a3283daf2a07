// The tableaux to teach from: whole printouts against stored files, on a
// report file and on the screen, and the steps they show against the pivots
// the engine takes.
#include "reports/teaching_tableau.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "reports/solve_printout.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv::testing {
namespace {

// The shipped solve loop with the teaching printouts the tableaux answer asks
// for, then the last tableau and the unbounded notice as the driver writes them.
SolveState SolveTeaching(ReportContext& report, ProblemStore& store, TableauChoice choice,
                         SolveObserver* observer = nullptr) {
    report.settings.TeachingTableaux = true;
    bool faulted = false;
    const ExactProblem exact = SetUpProblem(store, 5E-6, faulted);
    EXPECT_FALSE(faulted);
    SolvePrintout printout(report, choice);
    SolveState state;
    Solve(store, exact, state, 5E-6, observer != nullptr ? *observer : printout);
    PrintLastTableau(report, store, state, choice);
    if (state.Ending == SolveEnding::Unbounded) WriteUnboundedNotice(report, store, state);
    return state;
}

// Minimise the cost of a mix of two foods that meets three needs.
LpSpec Diet() {
    return {{"OATS", "BEANS"},
            {{"PROTEIN", {3, 8}, 'G', 24}, {"IRON", {2, 1}, 'G', 6}, {"FIBRE", {5, 2}, 'G', 10}},
            {{"COST", {0.4, 1.1}}},
            true};
}

// Two levels: reach the profit goal first, then keep the overtime down. The
// goal's SHORT column is basic from the start, so there is no Extra level.
LpSpec Goals() {
    return {{"CHAIRS", "TABLES", "OVER", "SHORT", "EXCESS"},
            {{"LABOUR", {2, 3, -1, 0, 0}, 'L', 120},
             {"WOOD", {4, 2, 0, 0, 0}, 'L', 160},
             {"PROFIT", {30, 50, 0, 1, -1}, 'E', 2400}},
            {{"MISSED", {0, 0, 0, 1, 0}}, {"OVERTIME", {0, 0, 1, 0, 0}}},
            true};
}

// Nothing holds X back once Y is at its floor.
LpSpec Unbounded() {
    return {{"X", "Y"},
            {{"LIMIT", {1, -1}, 'L', 4}, {"FLOOR", {0, 1}, 'G', 1}},
            {{"Z", {1, 1}}},
            false};
}

// Nine products on three machines: twelve columns, wider than the screen.
LpSpec Wide() {
    return {{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"},
            {{"MILL", {1, 2, 1, 3, 1, 2, 1, 1, 2}, 'L', 40},
             {"LATHE", {2, 1, 3, 1, 2, 1, 1, 3, 1}, 'L', 50},
             {"HOURS", {1, 1, 1, 1, 1, 1, 1, 1, 1}, 'L', 20}},
            {{"PROFIT", {3, 4, 5, 2, 3, 4, 2, 5, 3}}},
            false};
}

// Values beyond the designed field: stars.
LpSpec Big() {
    return {{"BIG", "SMALL"},
            {{"HUGE", {1, 1}, 'L', 1E9}, {"DEEP", {1, -1}, 'G', -2E7}},
            {{"COST", {-3, 1}}},
            true};
}

struct GoldenCase {
    const char* file;
    LpSpec lp;
    TableauChoice choice;
    bool toFile;
    int16_t columns;  // per block in a file; 0 fits the line
    int16_t margin;
};

std::vector<GoldenCase> GoldenCases() {
    return {
        {"demo_all.txt", HelpTextExample(), TableauChoice::All, true, 0, 0},
        {"demo_all_screen.txt", HelpTextExample(), TableauChoice::All, false, 0, 0},
        {"diet_minimize_first_and_last.txt", Diet(), TableauChoice::FirstAndLast, true, 0, 0},
        {"goals_two_levels_all.txt", Goals(), TableauChoice::All, true, 0, 0},
        {"unbounded_all.txt", Unbounded(), TableauChoice::All, true, 0, 0},
        {"wide_first_and_last.txt", Wide(), TableauChoice::FirstAndLast, true, 0, 0},
        {"wide_first_and_last_screen.txt", Wide(), TableauChoice::FirstAndLast, false, 0, 0},
        {"stars_two_per_block_margin.txt", Big(), TableauChoice::FirstAndLast, true, 2, 4},
    };
}

class TeachingGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TeachingGolden, PrintoutMatchesTheStoredFile) {
    const GoldenCase c = GoldenCases()[GetParam()];
    const ScratchFolder scratch("pv_teaching");
    const std::string path = scratch.File(c.file);
    ScreenReport report;
    report.console.AddKeys(std::string(200, '\r'));
    report.settings.OutputToFile = c.toFile;
    report.settings.OutputName = c.toFile ? path : "con";
    report.settings.TeachingColumns = c.columns;
    report.settings.LeftMargin = c.margin;
    report.settings.RunStamp = "Sat-20-November-1993 14:05:09";
    report.settings.InputName = "/work/prob.equ";
    if (c.toFile) {
        ASSERT_EQ(report.settings.ReportFile.Create(path), 0);
    }
    auto store = MakeStore(c.lp);
    SolveTeaching(report.context, *store, c.choice);
    if (c.toFile) {
        ASSERT_EQ(report.settings.ReportFile.Close(), 0);
    }
    const std::string text = c.toFile ? ReadFile(path) : report.console.Transcript();

    const std::string golden = std::string(PV_TEST_DATA) + "/teaching/" + c.file;
    if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(golden));
    // Every line fits the screen, or 80 columns less the margin in a file
    // unless the columns per block are given.
    if (c.columns == 0) {
        const std::size_t width = c.toFile ? 80 - static_cast<std::size_t>(c.margin) : 39;
        for (std::string line : Lines(text)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.starts_with("PIVOTEER for PC")) continue;
            EXPECT_LE(line.size(), width) << line;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, TeachingGolden, ::testing::Range<std::size_t>(0, 8),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = GoldenCases()[info.param].file;
                             return name.substr(0, name.find('.'));
                         });

// The step lines against the pivots the engine took, told to an observer
// that passes them on to the printout. Under the guard against cycling ties
// go to the lowest basic column, not the lowest row, so only the engine's
// own choice can be right there.
TEST(TeachingTableau, EachStepIsThePivotTheEngineTook) {
    struct Recording : SolvePrintout {
        using SolvePrintout::SolvePrintout;
        bool PivotChosen(const ProblemStore& s, const SolveState& state) override {
            steps.push_back(s.ColumnNames[state.PivotColumn] + " ENTERS, " +
                            s.ColumnNames[s.Basis[state.PivotRow]] + " LEAVES");
            return SolvePrintout::PivotChosen(s, state);
        }
        std::vector<std::string> steps;
    };
    ScreenReport report;
    report.console.AddKeys(std::string(400, '\r'));
    report.settings.TeachingTableaux = true;
    Recording recording(report.context, TableauChoice::All);
    auto store = MakeStore(Beale());
    const SolveState state = SolveTeaching(report.context, *store, TableauChoice::All, &recording);
    ASSERT_EQ(state.Ending, SolveEnding::Optimal);
    ASSERT_TRUE(state.CyclingPrevented);
    std::vector<std::string> shown;
    std::vector<std::string> titles;
    for (const std::string& line : Lines(report.console.Transcript())) {
        if (line.find(" ENTERS, ") != std::string::npos) shown.push_back(line);
        if (line.starts_with("TABLEAU ")) titles.push_back(line);
    }
    EXPECT_EQ(shown, recording.steps);
    // Every tableau once, the last with its ending.
    ASSERT_EQ(titles.size(), static_cast<std::size_t>(state.TableauNumber));
    EXPECT_EQ(titles.back(), "TABLEAU " + std::to_string(state.TableauNumber));
    EXPECT_NE(report.console.Transcript().find("FOUND A FEASIBLE MINIMUM\n"), std::string::npos);
}

// First and last: an initial tableau that is already optimal is the last
// one too and is shown once, with its ending.
TEST(TeachingTableau, AnOptimalFirstTableauIsShownOnce) {
    ScreenReport report;
    report.console.AddKeys(std::string(20, '\r'));
    auto store = MakeStore({{"X", "Y"}, {{"R", {1, 1}, 'L', 4}}, {{"Z", {1, 0}}}, true});
    SolveTeaching(report.context, *store, TableauChoice::FirstAndLast);
    const std::string& screen = report.console.Transcript();
    const std::size_t first = screen.find("\nTABLEAU 1\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(screen.find("\nTABLEAU 1\n", first + 1), std::string::npos);
    EXPECT_NE(screen.find("FOUND A FEASIBLE MINIMUM\n"), std::string::npos);
    EXPECT_EQ(screen.find("RATIO"), std::string::npos);
}

// A report that can no longer be written stops the solve at the pivot.
TEST(TeachingTableau, AStoppedReportStopsTheSolveAtThePivot) {
    ScreenReport report;
    report.settings.TeachingTableaux = true;
    SolvePrintout printout(report.context, TableauChoice::All);
    auto store = MakeStore(HelpTextExample());
    ASSERT_FALSE(SetUpTableau(*store, 5E-6));
    SolveState state;
    state.PivotColumn = 3;
    state.PivotRow = 3;
    report.context.writeFailed = true;
    EXPECT_FALSE(printout.PivotChosen(*store, state));
}

}  // namespace
}  // namespace pv::testing
