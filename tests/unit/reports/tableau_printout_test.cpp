// The tableau printout: whole printouts against stored report files, and the
// screen layout of the level rows with the closing pause.
#include "reports/tableau_printout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "reports/solve_printout.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv::testing {
namespace {

// The shipped solve loop with the printouts the tableaux answer asks for,
// and at the end the last tableau and the unbounded notice, as the driver
// runs them (the solution report left out).
void SolvePrinting(ReportContext& report, ProblemStore& store, SolveState& state,
                   TableauChoice choice) {
    bool faulted = false;
    const ExactProblem exact = SetUpProblem(store, 5E-6, faulted);
    ASSERT_FALSE(faulted);
    SolvePrintout printout(report, choice);
    Solve(store, exact, state, 5E-6, printout);
    if (choice == TableauChoice::FirstAndLast) PrintTableau(report, store, state);
    if (state.Ending == SolveEnding::Unbounded) WriteUnboundedNotice(report, store, state);
}

struct GoldenCase {
    const char* file;
    LpSpec lp;
    TableauChoice choice;
    int16_t perRow;
    int16_t margin;
    ShortText header;
};

std::vector<GoldenCase> GoldenCases() {
    const LpSpec goal{{"X", "Y"},
                      {{"CAP", {1, 1}, 'L', 10}, {"GOAL", {1, 0}, 'G', 4}},
                      {{"P1", {0, 1}}, {"P2", {1, 0}}, {"P3", {-1, 2}}},
                      false};
    const LpSpec big{{"BIG", "SMALL"},
                     {{"HUGE", {1, 1}, 'L', 1E9}, {"DEEP", {1, -1}, 'G', -2E7}},
                     {{"COST", {-3, 1}}},
                     true};
    const LpSpec unbounded{{"X", "Y"}, {{"R", {1, -1}, 'L', 1}}, {{"Z", {1, 1}}}, false};
    return {
        {"help_example_first_and_last.txt", HelpTextExample(), TableauChoice::FirstAndLast, 3, 0,
         "Help example"},
        {"help_example_all_one_per_row.txt", HelpTextExample(), TableauChoice::All, 1, 0, ""},
        {"goal_three_five_per_row_margin.txt", goal, TableauChoice::FirstAndLast, 5, 4, "Goals"},
        {"stars_minimize.txt", big, TableauChoice::FirstAndLast, 3, 0, ""},
        {"unbounded_first_and_last.txt", unbounded, TableauChoice::FirstAndLast, 3, 0, ""},
    };
}

class TableauGolden : public ::testing::TestWithParam<std::size_t> {};

TEST_P(TableauGolden, PrintoutMatchesTheStoredFile) {
    const GoldenCase c = GoldenCases()[GetParam()];
    const testing::ScratchFolder scratch("pv_tableau");
    const std::string path = scratch.File(c.file);
    ScreenReport report;
    report.settings.OutputToFile = true;
    report.settings.OutputName = path;
    report.settings.ColumnsPerRow = c.perRow;
    report.settings.LeftMargin = c.margin;
    report.settings.RunStamp = "Sat-20-November-1993 14:05:09";
    report.settings.InputName = "/work/prob.equ";
    ASSERT_EQ(report.settings.ReportFile.Create(path), 0);
    auto store = MakeStore(c.lp);
    store->PageHeaderText = c.header;
    SolveState state;
    SolvePrinting(report.context, *store, state, c.choice);
    ASSERT_EQ(report.settings.ReportFile.Close(), 0);
    const std::string text = ReadFile(path);

    const std::string golden = std::string(PV_TEST_DATA) + "/simplex/" + c.file;
    if (std::getenv("PV_UPDATE_GOLDEN") != nullptr) std::ofstream(golden, std::ios::binary) << text;
    EXPECT_EQ(text, ReadFile(golden));
    // A report on a file never pauses on the screen.
    EXPECT_EQ(report.console.Transcript().find("ENTER TO CONTINUE"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Files, TableauGolden, ::testing::Range<std::size_t>(0, 5),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             std::string name = GoldenCases()[info.param].file;
                             return name.substr(0, name.find('.'));
                         });

// The screen after a printout of the initial tableau; `keys` answer the pauses.
struct Printout {
    std::string screen;
    std::size_t keysLeft = 0;
};

Printout PrintInitialTableau(const LpSpec& lp, int16_t perRow, const std::string& keys) {
    ScreenReport report;
    report.console.AddKeys(keys);
    report.settings.ColumnsPerRow = perRow;
    auto store = MakeStore(lp);
    EXPECT_FALSE(SetUpTableau(*store, 5E-6));
    PrintTableau(report.context, *store, SolveState{});
    return {report.console.Transcript(), report.console.KeysLeft()};
}

// The screen lines of a printout of the initial tableau, leaving out the
// pause prompts.
std::vector<std::string> ScreenLines(const LpSpec& lp, int16_t perRow) {
    std::vector<std::string> lines;
    std::istringstream screen(PrintInitialTableau(lp, perRow, "\r\r\r\r").screen);
    for (std::string line; std::getline(screen, line);) {
        if (line != "ENTER TO CONTINUE: ") lines.push_back(line);
    }
    return lines;
}

// One maximised objective, no artificial column: two levels.
LpSpec TwoLevels() {
    return {{"X"}, {{"R", {1}, 'L', 2}}, {{"Z", {5}}}, false};
}

// The last lines of the screen after a printout of the initial tableau.
std::vector<std::string> ScreenTail(const LpSpec& lp, int16_t perRow, std::size_t rows) {
    const std::vector<std::string> lines = ScreenLines(lp, perRow);
    return std::vector<std::string>(lines.end() - static_cast<long>(std::min(rows, lines.size())),
                                    lines.end());
}

// The line that follows the first line reading `title`.
std::string LineAfter(const std::vector<std::string>& lines, const std::string& title) {
    const auto at = std::find(lines.begin(), lines.end(), title);
    return at == lines.end() || at + 1 == lines.end() ? "(missing)" : *(at + 1);
}

// Only the coefficients and the level values change sign with the direction:
// the user's objective shows the signs written, the artificial column's Extra
// coefficient follows the direction, and the Extra level's value is always
// shown negated.
TEST(TableauPrintout, SignsOfCoefficientsAndValuesFollowTheDirection) {
    struct Case {
        bool minimize;
        const char* extraCoefficients;
    };
    const Case cases[] = {
        {true, "        0.000        1.000"},
        {false, "        0.000       -1.000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimize ? "minimize" : "maximize");
        // X carries a cost, so the one row gets the artificial column Extra1.
        const LpSpec lp{{"X"}, {{"R", {1}, 'E', 1}}, {{"Z", {1}}}, c.minimize};
        const std::vector<std::string> lines = ScreenLines(lp, 3);
        EXPECT_EQ(LineAfter(lines, "TABLEAU 1"), "            X       Extra1");
        EXPECT_EQ(LineAfter(lines, "COEFFICIENTS: OBJECTIVE Extra"), c.extraCoefficients);
        EXPECT_EQ(LineAfter(lines, "OBJECTIVE Z"), "        1.000        0.000");
        EXPECT_EQ(LineAfter(lines, "CONSTRAINT R"), "        1.000        1.000");
        // Criteria as stored: level 1 gains from X, the user's level by the direction.
        EXPECT_EQ(LineAfter(lines, "SIMPLEX CRITERIA: OBJECTIVE Z"),
                  c.minimize ? "       -1.000        0.000" : "        1.000        0.000");
        EXPECT_EQ(ScreenTail(lp, 3, 2), (std::vector<std::string>{
                                            "            Z        Extra",
                                            "        0.000       -1.000",
                                        }));
    }
}

TEST(TableauPrintout, LevelRowsRunDownwardAndThePauseFollows) {
    EXPECT_EQ(ScreenTail(TwoLevels(), 3, 3), (std::vector<std::string>{
                                                 "VALUES OF OBJECTIVES",
                                                 "            Z        Extra",
                                                 "        0.000        0.000",
                                             }));
    // The pause prompt stands on the line after the values.
    const std::string screen = PrintInitialTableau(TwoLevels(), 3, "\r\r\r").screen;
    EXPECT_EQ(screen.substr(screen.rfind("0.000\n") + 6), "ENTER TO CONTINUE: \n");

    const LpSpec three{{"X"}, {{"R", {2}, 'L', 2}}, {{"A", {1}}, {"B", {2}}}, true};
    EXPECT_EQ(ScreenTail(three, 3, 5), (std::vector<std::string>{
                                           "VALUES OF OBJECTIVES",
                                           "            B",
                                           "            A        Extra",
                                           "        0.000",
                                           "        0.000        0.000",
                                       }));
}

TEST(TableauPrintout, ACancelledAbortAtAPauseLetsThePrintoutGoOn) {
    // Ctrl-C at the pause after the 18th line, any key but TAB to cancel,
    // Enter at the closing pause.
    const Printout printout = PrintInitialTableau(TwoLevels(), 3, "\x03x\r");
    const std::string& screen = printout.screen;
    EXPECT_EQ(screen.substr(screen.find("VALUES OF OBJECTIVES")),
              "VALUES OF OBJECTIVES\n"
              "            Z        Extra\n"
              "ENTER TO CONTINUE: \n"
              "You requested program abort\n"
              "TAB to confirm, any other key to cancel\n"
              "        0.000        0.000\n"
              "ENTER TO CONTINUE: \n");
    EXPECT_EQ(printout.keysLeft, 0u);
}

TEST(TableauPrintout, OnePerRowHasNoClosingPause) {
    const Printout printout = PrintInitialTableau(TwoLevels(), 1, "\r\r");
    const std::string& screen = printout.screen;
    // 27 counted lines: one pause after the 18th, none at the end.
    EXPECT_EQ(screen.find("ENTER TO CONTINUE: "), screen.rfind("ENTER TO CONTINUE: "));
    EXPECT_EQ(printout.keysLeft, 1u);
    const std::string end = "            Z\n        Extra\n        0.000\n        0.000\n";
    EXPECT_EQ(screen.substr(screen.size() - end.size()), end);
}

TEST(TableauPrintout, FirstAndLastPrintsAnOptimalInitialTableauTwice) {
    ScreenReport report;
    report.console.AddKeys(std::string(10, '\r'));
    const LpSpec optimal{{"X", "Y"}, {{"R", {1, 1}, 'L', 4}}, {{"Z", {1, 0}}}, true};
    auto store = MakeStore(optimal);
    SolveState state;
    SolvePrinting(report.context, *store, state, TableauChoice::FirstAndLast);
    const std::string& screen = report.console.Transcript();
    const std::size_t first = screen.find("\nTABLEAU 1\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(screen.find("\nTABLEAU 1\n", first + 1), std::string::npos);
    EXPECT_EQ(screen.find("TABLEAU 2"), std::string::npos);
}

TEST(TableauPrintout, UnboundedWithFirstAndLastPrintsTheLastTableauBeforeTheNotice) {
    ScreenReport report;
    report.console.AddKeys(std::string(20, '\r'));
    const LpSpec unbounded{{"X", "Y"}, {{"R", {1, -1}, 'L', 1}}, {{"Z", {1, 1}}}, false};
    auto store = MakeStore(unbounded);
    SolveState state;
    SolvePrinting(report.context, *store, state, TableauChoice::FirstAndLast);
    const std::string& screen = report.console.Transcript();
    EXPECT_TRUE(state.Unbounded);
    EXPECT_NE(screen.find("TABLEAU 1\n"), std::string::npos);
    const std::size_t last = screen.find("TABLEAU 2\n");
    ASSERT_NE(last, std::string::npos);
    EXPECT_GT(screen.find("*** UNBOUNDED MAXIMUM (IN TABLEAU 2) ***"), last);
}

}  // namespace
}  // namespace pv::testing
