// Sensitivity analysis: bounds and range lines, the refusals, and the two
// lists with the pause between them.
#include "reports/sensitivity.h"

#include <gtest/gtest.h>

#include "reports/solution_report.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv {
namespace {

using testing::HelpTextExample;
using testing::Lines;
using testing::LpSpec;
using testing::ReportHarness;

TEST(FormatBound, SentinelsNumbersAndStars) {
    struct Case {
        Real value;
        const char* text;
    };
    const Case cases[] = {
        {Infinity, "  infinite"},   {-Infinity, " -infinite"},  {12.5, "     12.50"},
        {-0.333, "     -0.33"},     {0.0, "      0.00"},        {-0.0, "      0.00"},
        {1234567.25, "1234567.25"}, {12345678.5, "******.***"}, {-1234567.25, "******.***"},
        {1E37, "******.***"},       {-1E37, "******.***"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatBound(c.value, 10, 2), c.text) << c.value;
    }
}

// A coefficient is labelled "C(name)", a right-hand side by its name alone, and the label is
// padded to 11 characters before FROM; "C(ABCDEFGHIJ)" is 13, so FROM follows it directly. Each
// line counts once.
TEST(WriteRangeLine, LabelsAndBounds) {
    struct Case {
        bool isCoefficient;
        const char* name;
        Real low, high;
        const char* line;
    };
    const Case cases[] = {
        {true, "X1", 1.5, Infinity, "C(X1)      FROM      1.50 TO   infinite"},
        {true, "cond1", -Infinity, 1.6667, "C(cond1)   FROM -infinite TO       1.67"},
        {false, "COND1", 7, 13, "COND1      FROM      7.00 TO      13.00"},
        {false, "ABCDEFGHIJ", -2, 0, "ABCDEFGHIJ FROM     -2.00 TO       0.00"},
        // A label longer than its field is not cut.
        {true, "ABCDEFGHIJ", 0, 1, "C(ABCDEFGHIJ)FROM      0.00 TO       1.00"},
    };
    for (const Case& c : cases) {
        ReportHarness h(true);
        int16_t lineCount = 0;
        WriteRangeLine(h.context, c.isCoefficient, c.name, c.low, c.high, lineCount);
        EXPECT_EQ(h.FileText(), std::string(c.line) + "\r\n");
        EXPECT_EQ(lineCount, 1);
    }
}

// The refusals go to the screen only; the report gets nothing.
TEST(SensitivityAnalysis, RefusedOnTheConsole) {
    // After "y", a problem with three or four levels is refused as goal programming, and an
    // infeasible one is refused too. The negative right-hand side refusal shows only when neither
    // of the other two applies. The store and state fields are set after solving to pose each
    // case.
    struct Case {
        int16_t levels;
        bool feasible;
        bool negativeRhs;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {3, true, false, {"NOT FOR GOAL PROGRAMMING PROBLEMS"}},
        {4, true, true, {"NOT FOR GOAL PROGRAMMING PROBLEMS"}},
        {3, false, false, {"NOT FOR GOAL PROGRAMMING PROBLEMS", "NOT FOR NON-FEASIBLE SOLUTIONS"}},
        {2, false, false, {"NOT FOR NON-FEASIBLE SOLUTIONS"}},
        {2, false, true, {"NOT FOR NON-FEASIBLE SOLUTIONS"}},
        {2, true, true, {"NOT FOR PROBLEMS WITH NEGATIVE RHS"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.levels << c.feasible << c.negativeRhs);
        ReportHarness h(true, "y\r");
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        h.store->LevelCount = c.levels;
        h.store->NegativeRhs = c.negativeRhs;
        h.state.Feasibility.feasible = c.feasible;
        // The transcript length is taken before the call, so only the lines
        // WriteSensitivityAnalysis writes are compared.
        const std::size_t start = h.console.Transcript().size();
        WriteSensitivityAnalysis(h.context, *h.store, h.state);
        std::vector<std::string> expected = {"SENSITIVITY ANALYSIS (N,y)? y"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Lines(h.console.Transcript(), start), expected);
        EXPECT_EQ(h.FileText(), "");
    }
}

// Enter is no; "?" gets the one-line help and the question again.
TEST(SensitivityAnalysis, AnswersThatWriteNoList) {
    struct Case {
        const char* keys;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"\r", {"SENSITIVITY ANALYSIS (N,y)? "}},
        {"n\r", {"SENSITIVITY ANALYSIS (N,y)? n"}},
        {"?\r\r",
         {"SENSITIVITY ANALYSIS (N,y)? ?", "The item is self-explanatory.",
          "SENSITIVITY ANALYSIS (N,y)? "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ReportHarness h(false, c.keys);
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        h.state.Feasibility.feasible = true;
        const std::size_t start = h.console.Transcript().size();
        WriteSensitivityAnalysis(h.context, *h.store, h.state);
        EXPECT_EQ(Lines(h.console.Transcript(), start), c.lines);
        EXPECT_EQ(h.console.KeysLeft(), 0u);
    }
}

// On the screen, the coefficient ranges and the right-hand side ranges are separated by one pause,
// which uses the second Enter. Coefficient labels keep the names' case, while right-hand side
// labels are in capitals.
TEST(SensitivityAnalysis, PauseBetweenTheListsOnTheScreen) {
    ReportHarness h(false, "y\r\r");
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    h.state.Feasibility.feasible = true;
    const std::size_t start = h.console.Transcript().size();
    WriteSensitivityAnalysis(h.context, *h.store, h.state);
    const std::vector<std::string> expected = {
        "SENSITIVITY ANALYSIS (N,y)? y",
        "VALUES OF VARIABLES IN MAXIMUM DO NOT",
        "CHANGE WHEN THE OBJECTIVE COEFFICIENTS:",
        "C(X1)      FROM      1.50 TO   infinite",
        "C(X2)      FROM     -2.00 TO       4.00",
        "C(X3)      FROM -infinite TO   infinite",
        "C(cond1)   FROM -infinite TO       1.67",
        "C(cond3)   FROM -infinite TO       0.33",
        "ENTER TO CONTINUE: ",
        "MAXIMUM BASIS DOES NOT CHANGE WHEN ",
        "THE RIGHT-HAND SIDES:",
        "COND1      FROM      7.00 TO   infinite",
        "COND2      FROM      1.00 TO       7.00",
        "COND3      FROM      2.00 TO      14.00",
    };
    EXPECT_EQ(Lines(h.console.Transcript(), start), expected);
    EXPECT_EQ(h.console.KeysLeft(), 0u);
}

}  // namespace
}  // namespace pv
