// Sensitivity analysis: bounds and range lines, the refusals, the two lists
// with the pause between them, and the ranges themselves.
#include "reports/sensitivity.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "reports/solution_report.h"
#include "tests/unit/solver/report_fixture.h"

namespace pv {
namespace {

using testing::HelpTextExample;
using testing::Lines;
using testing::LpSpec;
using testing::ReportHarness;
using testing::ReportOnStandardError;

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
        // A fresh harness for each case keeps FileText to the one line this call writes, ended by
        // CR LF.
        ReportHarness h(true);
        // Starting at 0 shows the call adds exactly one to the caller's count of lines.
        int16_t lineCount = 0;
        WriteRangeLine(h.context, c.isCoefficient, c.name, c.low, c.high, lineCount);
        EXPECT_EQ(h.FileText(), std::string(c.line) + "\r\n");
        EXPECT_EQ(lineCount, 1);
    }
}

// The refusals go to the screen only; the report gets nothing.
TEST(SensitivityAnalysis, RefusedOnTheConsole) {
    // The cases fix the order of the refusals. Goal programming (more than two levels) and
    // non-feasibility are each reported, and both appear when both hold. A negative right-hand
    // side is reported only when neither of the others applies, as the 4-level case and the
    // infeasible cases with negativeRhs set show.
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
        // The example is solved for real, then the three inputs to the refusals are overwritten,
        // so each case reaches the analysis with a store that is otherwise valid.
        ASSERT_TRUE(h.Solve(HelpTextExample()));
        h.store->LevelCount = c.levels;
        h.store->NegativeRhs = c.negativeRhs;
        h.state.Feasible = c.feasible;
        // Lines compares only what follows this mark, leaving out the solve's own console output.
        const std::size_t start = h.console.Transcript().size();
        WriteSensitivityAnalysis(h.context, *h.store, h.state);
        // The question and the echoed y come first in every case, so the refusals follow the
        // answer rather than replace the question.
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
        // Feasible is set so that no refusal could account for the missing list; the console lines
        // come from the question alone.
        h.state.Feasible = true;
        const std::size_t start = h.console.Transcript().size();
        WriteSensitivityAnalysis(h.context, *h.store, h.state);
        EXPECT_EQ(Lines(h.console.Transcript(), start), c.lines);
        // No keys left proves the question read just the keys given: after ?, the second Enter
        // answers the repeated question as no.
        EXPECT_EQ(h.console.KeysLeft(), 0u);
    }
}

TEST(SensitivityAnalysis, PauseBetweenTheListsOnTheScreen) {
    // The first Enter ends the y answer; the second answers the pause between the lists.
    ReportHarness h(false, "y\r\r");
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    h.state.Feasible = true;
    const std::size_t start = h.console.Transcript().size();
    WriteSensitivityAnalysis(h.context, *h.store, h.state);
    // The first list has one line per column, decision variables and the cond1 and cond3 columns
    // alike, under C(...) labels; the second has one line per constraint, under its upper-case
    // name.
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
    // All keys used means the pause took exactly one Enter and nothing else asked for input.
    EXPECT_EQ(h.console.KeysLeft(), 0u);
}

// A non-basic variable may only get worse in one direction: down to -infinite
// in a maximisation, up to infinite in a minimisation.
TEST(CoefficientRange, NonBasicVariableIsOpenOnOneSide) {
    // Worked check for the maximum: X1 and X2 both use 1 unit of C1, and X1 earns 3 and is basic,
    // so X2 stays out while its coefficient is at most 3, giving -infinite to 3. The minimum
    // mirrors it: X2 stays out while its cost is at least X1's 1.
    struct Case {
        bool minimize;
        Real low, high;
    };
    const Case cases[] = {{false, -Infinity, 3}, {true, 1, Infinity}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimize);
        ReportHarness h(false);
        const LpSpec lp =
            c.minimize ? LpSpec{{"X1", "X2"}, {{"C1", {1, 1}, 'G', 4}}, {{"Z", {1, 3}}}, true}
                       : LpSpec{{"X1", "X2"}, {{"C1", {1, 1}, 'L', 4}}, {{"Z", {3, 1}}}};
        ASSERT_TRUE(h.Solve(lp));
        // This is checked first so that column 2, X2, is the non-basic column whose range is asked
        // for.
        ASSERT_EQ(h.store->ColumnNames[h.store->Basis[1]], "X1");
        const BoundRange range = CoefficientRange(*h.store, 2, 5E-6);
        EXPECT_EQ(range.low, c.low);
        EXPECT_EQ(range.high, c.high);
    }
}

// With a zero criterion of 0 every entry passes the magnitude test; the sign
// tests alone keep zero divisors out, and the ranges do not change.
TEST(Ranges, ZeroCriterionZeroGivesTheSameRanges) {
    // Columns 1 to 5 and rows 1 to 3 cover every coefficient and right-hand side of the example,
    // each compared exactly between the criteria 5E-6 and 0.
    ReportHarness h(false);
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    for (int j = 1; j <= 5; ++j) {
        const BoundRange a = CoefficientRange(*h.store, j, 5E-6);
        const BoundRange b = CoefficientRange(*h.store, j, 0);
        EXPECT_EQ(a.low, b.low) << j;
        EXPECT_EQ(a.high, b.high) << j;
    }
    for (int i = 1; i <= 3; ++i) {
        const BoundRange a = RhsRange(*h.store, i, 5E-6);
        const BoundRange b = RhsRange(*h.store, i, 0);
        EXPECT_EQ(a.low, b.low) << i;
        EXPECT_EQ(a.high, b.high) << i;
    }
}

// With a zero criterion of 0 a tiny divisor passes the magnitude test; a
// quotient beyond the range of Real is the arithmetic's run-time failure.
TEST(RangesDeathTest, QuotientOverflowEndsTheProgramWithItsReport) {
    // EXPECT_EXIT matches this text as a regular expression against the child's standard error,
    // and the expected exit code is 0 even though the run failed.
    const char* report = "A runtime error number 205 has occurred\nFloating point overflow";
    // InitialBasis[1] names the column that started as basic in row 1, which RhsRange reads as row
    // 1's inverse column. 1E100 over 1E-300 is 1E400, beyond the largest double.
    EXPECT_EXIT(
        {
            ReportOnStandardError();
            ReportHarness h(false);
            if (!h.Solve(HelpTextExample())) std::exit(1);
            h.store->Tableau[1][h.store->InitialBasis[1]] = 1E-300;
            h.store->Rhs[1] = 1E100;
            RhsRange(*h.store, 1, 0);
        },
        ::testing::ExitedWithCode(0), report);
    // Here the range of row 1's basic column divides a criterion entry of a non-basic column by
    // that column's row entry: -1E100 over 1E-300 has magnitude 1E400.
    EXPECT_EXIT(
        {
            ReportOnStandardError();
            ReportHarness h(false);
            if (!h.Solve(HelpTextExample())) std::exit(1);
            ProblemStore& s = *h.store;
            const int basic = s.Basis[1];
            const int slack = 4;  // cond1, not basic at the optimum
            s.Tableau[1][slack] = 1E-300;
            s.CriterionRows[2][slack] = -1E100;
            CoefficientRange(s, basic, 0);
        },
        ::testing::ExitedWithCode(0), report);
}

// An inverse column with nothing above the zero criterion leaves both ends open.
TEST(RhsRange, NoEntryAboveTheCriterionIsUnbounded) {
    // Every row of row 1's inverse column is set to 4E-6, just under the 5E-6 criterion, so no
    // entry qualifies and both bounds stay infinite.
    ReportHarness h(false);
    ASSERT_TRUE(h.Solve(HelpTextExample()));
    const int c = h.store->InitialBasis[1];
    for (int r = 1; r <= h.store->ConstraintCount; ++r)
        h.store->Tableau[r][c] = 4E-6;
    const BoundRange range = RhsRange(*h.store, 1, 5E-6);
    EXPECT_EQ(range.low, -Infinity);
    EXPECT_EQ(range.high, Infinity);
}

}  // namespace
}  // namespace pv
