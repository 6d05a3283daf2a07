// The statistics: the question, the counts and the two measures.
#include "reports/statistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tests/unit/reports/report_fixture.h"

namespace pv {
namespace {

using testing::HelpTextExample;
using testing::Lines;
using testing::ReportHarness;

// With two objectives and three constraints, the only 'G' row (C3) adds the single artificial
// column, so the counts read 2 original, 3 slack, 1 artificial and 6 in all.
TEST(Statistics, CountsAndMeasuresOnTheScreen) {
    ReportHarness h(false, "\r");
    ASSERT_TRUE(h.Solve({{"X1", "X2"},
                         {{"C1", {1, 1}, 'L', 10}, {"C2", {1, 0}, 'L', 6}, {"C3", {0, 1}, 'G', 1}},
                         {{"G1", {1, 0}}, {"G2", {0, 1}}}}));
    // The round-off count is set by hand after the solve, so the line prints whatever the state
    // holds, right-aligned to end at column 34.
    h.state.RoundOffCount = 1234567;
    // Marking the transcript length here keeps the solve's own console lines out of the
    // comparison.
    const std::size_t start = h.console.Transcript().size();
    WriteStatistics(h.context, *h.store, h.state);
    // The Enter key answers the question with the capital default, so the report follows; the
    // blank line before the question belongs to the screen layout.
    const std::vector<std::string> expected = {
        "",
        "STATISTICS (n,Y)? ",
        "ORIGINAL VARIABLES               2",
        "SLACK VARIABLES                  3",
        "ARTIFICIAL VARIABLES             1",
        "ALL VARIABLES                    6",
        "CONSTRAINTS                      3",
        "OBJECTIVES                       2",
        "ROUND-OFFS                 1234567",
        "NON-OPTIMALITY    0.0000000000E+00",
        "INACCURACY        0.0000000000E+00",
    };
    EXPECT_EQ(Lines(h.console.Transcript(), start), expected);
}

// The count the solve made is printed; a zero criterion of 0 rounds nothing off.
TEST(Statistics, RoundOffsFollowTheZeroCriterion) {
    struct Case {
        Real zeroCriterion;
        const char* line;
    };
    // With the criterion at 5E-6 this minimisation counts one round-off; with 0 no value is small
    // enough to be rounded.
    const Case cases[] = {
        {5E-6, "ROUND-OFFS                       1"},
        {0, "ROUND-OFFS                       0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zeroCriterion);
        ReportHarness h(false, "\r");
        // Set before the solve, because the count is made during the iterations and not by the
        // report.
        h.settings.ZeroCriterion = c.zeroCriterion;
        ASSERT_TRUE(h.Solve(
            {{"X1", "X2", "X3"},
             {{"C1", {1, 1, 1}, 'G', 4}, {"C2", {1, 3, 0}, 'G', 6}, {"C3", {1, 0, 0}, 'L', 5}},
             {{"COST", {2, 3, 4}}},
             true}));
        WriteStatistics(h.context, *h.store, h.state);
        const std::vector<std::string> lines = Lines(h.console.Transcript());
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end())
            << h.console.Transcript();
    }
}

TEST(Statistics, WarningOnlyAboveTheLimit) {
    struct Case {
        Real inaccuracy;
        const char* line;
    };
    const Case cases[] = {
        {0.01, "INACCURACY        1.0000000000E-02"},
        {0.0100000001, "INACCURACY        1.0000000100E-02   *** WARNING! ***"},
        {2.5, "INACCURACY        2.5000000000E+00   *** WARNING! ***"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ReportHarness h(true, "\r");
        ASSERT_TRUE(h.Solve(
            {{"X1", "X2"}, {{"C1", {1, 0}, 'E', 4}, {"C2", {0, 1}, 'L', 3}}, {{"Z", {1, 1}}}}));
        // Only the stored right-hand side moves, so the inaccuracy equals the case amount exactly:
        // 0.01 sits at the limit and gets no warning, 0.0100000001 already does.
        h.store->Rhs[2] += c.inaccuracy;  // the recomputed value stays 3
        WriteStatistics(h.context, *h.store, h.state);
        const std::string file = h.FileText();
        // rfind takes the last INACCURACY line, which is the end of the file, so the CRLF must
        // close it.
        EXPECT_EQ(file.substr(file.rfind("INACCURACY")), std::string(c.line) + "\r\n");
    }
}

TEST(Statistics, AnswerNoWritesNothingAndChecksNothing) {
    for (bool toFile : {false, true}) {
        SCOPED_TRACE(toFile);
        ReportHarness h(toFile, "n\r");
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        // Filling the column with 7 and finding 7 afterwards shows that the accuracy check never
        // ran after the "n" answer.
        h.store->AccuracyColumn.fill(7);
        const std::size_t start = h.console.Transcript().size();
        WriteStatistics(h.context, *h.store, h.state);
        const std::vector<std::string> screen = Lines(h.console.Transcript(), start);
        // On a file the blank screen line is left out, and the file gets nothing at all.
        if (toFile) {
            EXPECT_EQ(screen, std::vector<std::string>{"STATISTICS (n,Y)? n"});
            EXPECT_EQ(h.FileText(), "");
        } else {
            EXPECT_EQ(screen, (std::vector<std::string>{"", "STATISTICS (n,Y)? n"}));
        }
        EXPECT_EQ(h.store->AccuracyColumn[1], 7);
    }
}

TEST(Statistics, HelpInTwoHalvesThenTheQuestionAgain) {
    // "?" and Enter ask for help, the space answers the pause between the two halves, and the
    // final Enter takes the default at the repeated question.
    ReportHarness h(false, "?\r \r");
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    WriteStatistics(h.context, *h.store, h.state);
    const std::string& screen = h.console.Transcript();
    const std::size_t help = screen.find("Gives information about the problem:\n");
    const std::size_t pause = screen.find("To continue, press any key\n", help);
    const std::size_t second = screen.find("Also gives information about the effects", pause);
    const std::size_t again = screen.find("STATISTICS (n,Y)? \n", second);
    ASSERT_NE(help, std::string::npos) << screen;
    EXPECT_NE(pause, std::string::npos);
    EXPECT_NE(second, std::string::npos);
    EXPECT_NE(again, std::string::npos) << screen;
    EXPECT_NE(screen.find("ORIGINAL VARIABLES               3", again), std::string::npos);
    // No key is left over, so each of the three keys was consumed by exactly one prompt.
    EXPECT_EQ(h.console.KeysLeft(), 0u);
}

// On a file the section starts a page, its title line is not counted, and
// nothing but the question reaches the screen.
TEST(Statistics, OwnPageOnAFile) {
    ReportHarness h(true, "y\r");
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    h.store->PageHeaderText = "TEST HEADER";
    WriteStatistics(h.context, *h.store, h.state);
    const std::string file = h.FileText();
    // A prefix test: the section opens a new page with two line ends and the page header, and the
    // title is followed directly by the first count, with no count line of its own.
    EXPECT_EQ(file.rfind("\r\n\r\nPIVOTEER for PC compatibles by Ivo Marten, "
                         "Sat-20-November-1993 14:05:09\r\n/WORK/PROB.EQU\r\nTEST HEADER\r\n"
                         "STATISTICS\r\nORIGINAL VARIABLES               3\r\n",
                         0),
              0u)
        << file;
    // Only the question and the echoed answer reach the screen; the report itself goes to the
    // file.
    EXPECT_EQ(Lines(h.console.Transcript()).back(), "STATISTICS (n,Y)? y");
}

}  // namespace
}  // namespace pv
