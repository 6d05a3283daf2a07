// What the user sees of a solve: the console lines that go with the pivots,
// the notices of set-up and of the endings, and the stop on a failed write.
#include "reports/solve_printout.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv::testing {
namespace {

SolveState SolveShown(ScreenReport& report, const LpSpec& lp, TableauChoice choice) {
    auto store = MakeStore(lp);
    bool faulted = false;
    const ExactProblem exact = SetUpProblem(*store, 5E-6, faulted);
    EXPECT_FALSE(faulted);
    SolvePrintout printout(report.context, choice);
    SolveState state;
    Solve(*store, exact, state, 5E-6, printout);
    return state;
}

TEST(SolvePrintout, ComputedTableauLinesAndTheCyclingNotice) {
    ScreenReport report;
    const SolveState state = SolveShown(report, Beale(), TableauChoice::None);
    ASSERT_EQ(state.Ending, SolveEnding::Optimal);
    const std::vector<std::string> lines = Lines(report.console.Transcript());
    // One line per tableau, the notice once, at the pivot the guard chose.
    std::vector<std::string> expected;
    for (int t = 1; t <= state.TableauNumber; ++t)
        expected.push_back("COMPUTED TABLEAU " + std::to_string(t));
    const auto notice = std::find(lines.begin(), lines.end(), "INFORMATION: CYCLING PREVENTED");
    ASSERT_NE(notice, lines.end());
    expected.insert(expected.begin() + (notice - lines.begin()), *notice);
    EXPECT_EQ(lines, expected);
}

// All tableaux on the screen speak for themselves; on a file the console
// still counts them.
TEST(SolvePrintout, AllTableauxOnTheScreenHaveNoComputedLines) {
    ScreenReport screen;
    screen.console.AddKeys(std::string(60, '\r'));
    SolveShown(screen, HelpTextExample(), TableauChoice::All);
    EXPECT_EQ(screen.console.Transcript().find("COMPUTED TABLEAU"), std::string::npos);
    EXPECT_NE(screen.console.Transcript().find("TABLEAU 4\n"), std::string::npos);

    ScreenReport file;
    const ScratchFolder scratch("pv_printout");
    const std::string path = scratch.File("all.txt");
    file.settings.OutputToFile = true;
    file.settings.OutputName = path;
    ASSERT_EQ(file.settings.ReportFile.Create(path), 0);
    SolveShown(file, HelpTextExample(), TableauChoice::All);
    ASSERT_EQ(file.settings.ReportFile.Close(), 0);
    EXPECT_EQ(Lines(file.console.Transcript()),
              (std::vector<std::string>{"COMPUTED TABLEAU 2", "COMPUTED TABLEAU 3",
                                        "COMPUTED TABLEAU 4"}));
}

// A report file that takes nothing more stops the solve at that tableau:
// no line on the console after it.
TEST(SolvePrintout, AFailedPrintoutStopsTheSolve) {
    ScreenReport report;
    report.settings.OutputToFile = true;
    report.settings.OutputName = "/dev/full";
    ASSERT_EQ(report.settings.ReportFile.Create("/dev/full"), 0);
    auto store = MakeStore(HelpTextExample());
    bool faulted = false;
    const ExactProblem exact = SetUpProblem(*store, 5E-6, faulted);
    ASSERT_FALSE(faulted);
    SolvePrintout printout(report.context, TableauChoice::All);
    SolveState state;
    EXPECT_EQ(Solve(*store, exact, state, 5E-6, printout), SolveEnding::Stopped);
    EXPECT_TRUE(report.context.writeFailed);
    const std::string& screen = report.console.Transcript();
    if (!screen.empty()) {
        EXPECT_EQ(screen.substr(screen.size() - 1), "\n");
        EXPECT_EQ(Lines(screen).back(),
                  "COMPUTED TABLEAU " + std::to_string(state.TableauNumber - 1));
    }
}

TEST(SolvePrintout, UnboundedNoticeOnTheScreenAndOnAFile) {
    auto store = MakeStore({{"X"}, {{"R", {-1}, 'L', 1}}, {{"Z", {1}}}, true});
    store->Minimize = true;
    SolveState state;
    state.TableauNumber = 7;
    ScreenReport screen;
    WriteUnboundedNotice(screen.context, *store, state);
    // The notice fills the 40-column line, so the line end leaves an empty row.
    EXPECT_EQ(screen.console.Transcript(), "*** UNBOUNDED MINIMUM (IN TABLEAU 7) ***\n\n");

    store->Minimize = false;
    ScreenReport file;
    const ScratchFolder scratch("pv_printout");
    const std::string path = scratch.File("unbounded.txt");
    file.settings.OutputToFile = true;
    file.settings.OutputName = path;
    file.settings.LeftMargin = 2;
    ASSERT_EQ(file.settings.ReportFile.Create(path), 0);
    WriteUnboundedNotice(file.context, *store, state);
    ASSERT_EQ(file.settings.ReportFile.Close(), 0);
    EXPECT_EQ(ReadFile(path), "  *** UNBOUNDED MAXIMUM (IN TABLEAU 7) ***\r\n");
    EXPECT_EQ(file.console.Transcript(), "FOUND AN UNBOUNDED MAXIMUM\n");
}

TEST(SolvePrintout, NoticesOfSetUpAndOfTheInternalFailure) {
    for (bool negative : {false, true}) {
        ScriptedConsole console;
        auto store = std::make_unique<ProblemStore>();
        store->NegativeRhs = negative;
        WriteSetUpNotices(console, *store);
        EXPECT_EQ(console.Transcript(), negative ? "INFORMATION: NEGATIVE RHS(s) PROCESSED\n" : "");
    }
    ScriptedConsole console;
    WriteProgramFailure(console);
    // 42 characters: the screen wraps after the 40th.
    EXPECT_EQ(console.Transcript(), "\aPROGRAM FAILURE IN MODULE etsi_avainsara\nke\n");
}

}  // namespace
}  // namespace pv::testing
