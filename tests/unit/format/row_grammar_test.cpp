// The row grammar as values: what each line does to a row, how a row splits,
// and which kind of breach each broken rule is (the reader's tests hold every
// message in its context).
#include "format/row_grammar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pv {
namespace {

// One run of lines fed to a fresh joiner, with the outcome, joined row, breach kind and message
// expected once the last line is taken.
struct JoinCase {
    std::vector<std::string> lines;
    LineOutcome last;   // of the last line
    std::string row;    // joined so far
    BreachKind breach;  // of the last line
    std::string message;
};

// Per the cases, the joined row is upper-cased, its blanks are dropped and the text from "!" on is
// cut. A trailing & or * continues the row, an end word in any case or spacing ends the input, and
// an end word met while a row is still continued is refused, with the joined part kept.
TEST(RowJoiner, EachLineContinuesEndsOrBreaksTheRow) {
    // Each piece is 100 digits and a trailing &, so 41 pieces would join to 4100 characters. The
    // row is refused when the 41st is taken and holds only the 4000 digits of the first 40.
    const std::string longPiece = std::string(100, '1') + "&";
    std::vector<std::string> tooLong(41, longPiece);
    const JoinCase cases[] = {
        {{"c1 : 2 x1 + &", "\tx2 < 5 ! note"},
         LineOutcome::Row,
         "C1:2X1+X2<5",
         BreachKind::None,
         ""},
        {{"C1: X1 *", "&", "+ X2 < 5"}, LineOutcome::Row, "C1:X1+X2<5", BreachKind::None, ""},
        {{"! a comment"}, LineOutcome::NeedMore, "", BreachKind::None, ""},
        {{"   "}, LineOutcome::NeedMore, "", BreachKind::None, ""},
        {{" e N d "}, LineOutcome::EndSeen, "", BreachKind::None, ""},
        {{"loppu"}, LineOutcome::EndSeen, "", BreachKind::None, ""},
        {{"C1: X1 &", "END"}, LineOutcome::Refused, "C1:X1", BreachKind::Row, "UNFINISHED ROW"},
        {{"C1: X1 & + X2"},
         LineOutcome::Refused,
         "",
         BreachKind::Row,
         "MISPLACED CONTINUATION MARK (& or *)"},
        {tooLong, LineOutcome::Refused, std::string(4000, '1'), BreachKind::Stop,
         "THE COMBINED ROW EXCEEDS 4095 CHARACTERS"},
    };
    // Every case gets its own joiner, started before its first line, and one Breach shared by all
    // of its lines, so only the last line's breach is checked. Each line list has at least one
    // line, which front() needs.
    for (const JoinCase& c : cases) {
        SCOPED_TRACE(c.lines.front());
        RowJoiner joiner;
        joiner.Start();
        LineOutcome outcome = LineOutcome::NeedMore;
        Breach breach;
        for (const std::string& line : c.lines)
            outcome = joiner.Take(line, breach);
        EXPECT_EQ(outcome, c.last);
        EXPECT_EQ(joiner.Row(), c.row);
        EXPECT_EQ(breach.kind, c.breach);
        EXPECT_EQ(breach.message, c.message);
    }
}

// Start must clear both the partial row and its continuation mark; otherwise "C2: X2 < 1" would be
// appended to the unfinished C1 row.
TEST(RowJoiner, StartForgetsTheRowAndItsMark) {
    RowJoiner joiner;
    Breach breach;
    joiner.Start();
    joiner.Take("C1: X1 &", breach);
    EXPECT_TRUE(joiner.Continued());
    joiner.Start();
    EXPECT_FALSE(joiner.Continued());
    EXPECT_EQ(joiner.Take("C2: X2 < 1", breach), LineOutcome::Row);
    EXPECT_EQ(joiner.Row(), "C2:X2<1");
}

// 132 characters is the longest line accepted, and an empty Breach tests false.
TEST(RowGrammar, ALineOfMoreThan132IsARowBreach) {
    EXPECT_FALSE(CheckLineLength(std::string(132, 'x')));
    const Breach breach = CheckLineLength(std::string(133, 'x'));
    EXPECT_EQ(breach.kind, BreachKind::Row);
    EXPECT_EQ(breach.message, "A ROW MUST NOT EXCEED 132 CHARACTERS, APPLY CONTINUATION MARKS &");
}

// SplitRow fills term slots 1 to termCount, leaving slot 0 unused, which is why each array has
// MaxVariables + 1 entries. Of runs the syntax check first and splits only a row that passes it.
struct Split {
    std::array<Real, MaxVariables + 1> coefficients{};
    std::array<std::string_view, MaxVariables + 1> names{};
    RowParts parts;

    Breach Of(RowKind kind, std::string_view row) {
        if (Breach breach = CheckRowSyntax(kind, row)) return breach;
        return SplitRow(kind, row, parts, {coefficients, names});
    }
};

// ">" is stored as relation 'G'. A term without a number gets 1 or -1 from its sign, ".5" gives
// 0.5 and "007" gives 7.
TEST(RowGrammar, SplitsNameTermsRelationAndRightHandSide) {
    Split split;
    ASSERT_FALSE(split.Of(RowKind::Constraint, "C1:2X1-X2+.5ABC+007D>-3.5"));
    EXPECT_EQ(split.parts.name, "C1");
    EXPECT_EQ(split.parts.relation, 'G');
    EXPECT_EQ(split.parts.rhs, -3.5);
    ASSERT_EQ(split.parts.termCount, 4);
    const std::vector<std::pair<Real, std::string>> terms = {
        {2, "X1"}, {-1, "X2"}, {0.5, "ABC"}, {7, "D"}};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(split.coefficients[i], terms[i - 1].first) << i;
        EXPECT_EQ(split.names[i], terms[i - 1].second) << i;
    }

    // An objective row takes no relation; its single term overwrites slot 1 left over from the
    // constraint.
    ASSERT_FALSE(split.Of(RowKind::Objective, "Z:-X1"));
    EXPECT_EQ(split.parts.termCount, 1);
    EXPECT_EQ(split.coefficients[1], -1);
}

// With the third array, SplitRow also records each number as typed: its sign, its digits without
// leading zeros or zeros after the last nonzero decimal, and its count of decimals. "0.500" gives
// "5" with 1 decimal, "-0.0025" gives "25" with 4, and "30" keeps its zero.
TEST(RowGrammar, KeepsEachNumberAsTypedInSlotsUsedBefore) {
    std::array<Real, MaxVariables + 1> coefficients{};
    std::array<std::string_view, MaxVariables + 1> names{};
    std::array<TypedDecimal, MaxVariables + 1> exact{};
    RowParts parts;
    const auto split = [&](std::string_view row) {
        EXPECT_FALSE(SplitRow(RowKind::Constraint, row, parts, {coefficients, names, exact}));
    };
    struct Typed {
        bool negative;
        std::string digits;
        int decimals;
    };
    const auto expect = [&](const std::vector<Typed>& terms, const Typed& rhs) {
        ASSERT_EQ(parts.termCount, static_cast<int>(terms.size()));
        for (int i = 1; i <= parts.termCount; ++i) {
            EXPECT_EQ(exact[i].negative, terms[i - 1].negative) << i;
            EXPECT_EQ(exact[i].DigitText(), terms[i - 1].digits) << i;
            EXPECT_EQ(exact[i].decimals, terms[i - 1].decimals) << i;
        }
        EXPECT_EQ(parts.rhsExact.negative, rhs.negative);
        EXPECT_EQ(parts.rhsExact.DigitText(), rhs.digits);
        EXPECT_EQ(parts.rhsExact.decimals, rhs.decimals);
    };
    split("C1:-12345678901234567890.125X1+0.500X2-X3+007.0X4<-0.0025");
    expect({{true, "12345678901234567890125", 3}, {false, "5", 1}, {true, "1", 0}, {false, "7", 0}},
           {true, "25", 4});
    // The same slots again: nothing of the longer numbers before stays.
    split("C2:0.000X1-2X2+30X3-0.0X4>100.10");
    expect({{false, "", 0}, {true, "2", 0}, {false, "30", 0}, {false, "", 0}}, {false, "1001", 1});
}

// Every rule here is a Row breach, each with its own message. An objective row may not hold "<", a
// second relation is refused, a number in exponent form is refused, a term name containing a
// reserved string is refused, and a lone number as a term is refused.
TEST(RowGrammar, RowRulesAreRowBreachesWithTheirMessages) {
    struct Case {
        RowKind kind;
        std::string row;
        std::string message;
    };
    const Case cases[] = {
        {RowKind::Objective, "Z:X1<5", "ILLEGAL CHARACTER <"},
        {RowKind::Constraint, "C1:X1=5=", "USE < OR = OR >"},
        {RowKind::Objective, "X1+X2", "OBJECTIVE NAME MISSING"},
        {RowKind::Constraint, "C1:X1<1E3", "ILLEGAL REAL VALUE 1E3"},
        {RowKind::Constraint, "C1:X1+SLACKS<1", "Strings EXTRA, SLACK, and READY are reserved"},
        {RowKind::Objective, "Z:2X1+3", "MISSING VARIABLE NAME"},
    };
    for (const Case& c : cases) {
        Split split;
        const Breach breach = split.Of(c.kind, c.row);
        EXPECT_EQ(breach.kind, BreachKind::Row) << c.row;
        EXPECT_EQ(breach.message, c.message) << c.row;
    }
}

// Only slots 1 to the given count are examined. With 4 slots the repeated X2 is reported rather
// than slot 3 matching the row name C1, and with 3 slots the row name's match is found. For end
// words, the row name END is reported before any term, and with 1 slot LOPPU in slot 2 is never
// reached.
TEST(RowGrammar, DuplicatesAndEndWordsNameTheFirstOffenderInOrder) {
    const std::array<std::string_view, 5> names = {"", "X2", "X1", "C1", "X2"};
    EXPECT_EQ(CheckDuplicateTerms("C1", names, 4).message, "DUPLICATE X2");
    EXPECT_EQ(CheckDuplicateTerms("C1", names, 3).message, "DUPLICATE C1");
    EXPECT_FALSE(CheckDuplicateTerms("C9", names, 3));

    const std::array<std::string_view, 3> ends = {"", "X1", "LOPPU"};
    EXPECT_EQ(CheckEndWords("END", ends, 2).message, "String END is reserved");
    EXPECT_EQ(CheckEndWords("C1", ends, 2).message, "String LOPPU is reserved");
    EXPECT_FALSE(CheckEndWords("C1", ends, 1));
}

}  // namespace
}  // namespace pv
