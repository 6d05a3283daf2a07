// The MPS reader: the field splitter, the section order, each section's rules
// and what lands in the store.
#include "rowform/mps_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text_files.h"
#include "format/number_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"
#include "tests/unit/rowform/mps_text.h"

namespace pv {
namespace {

// Runs SplitFields with the MaxFields limit and returns the fields as strings. The success flag
// goes to *ok when one is given, so a caller can check both the fields and whether the line was
// accepted.
std::vector<std::string> Split(std::string_view line, bool* ok = nullptr) {
    MpsFields fields;
    const bool split = SplitFields(line, MaxFields, fields);
    if (ok != nullptr) *ok = split;
    std::vector<std::string> out;
    for (int i = 0; i < fields.count; ++i)
        out.emplace_back(fields.field[i]);
    return out;
}

using Fields = std::vector<std::string>;

TEST(SplitFields, CutsAtBlanksCommasAndTabsCountingRunsAsOne) {
    // Blanks, commas and tabs separate fields in any mix, and a run of them counts as one, so no
    // empty fields appear. A NUL byte is an ordinary character inside a field. Byte 255 ends the
    // line wherever it stands, so the fields after it are not counted against the ten.
    const std::pair<std::string, Fields> cases[] = {
        {" X1 LIM1 2", {"X1", "LIM1", "2"}},
        {"X1,,LIM1,,2", {"X1", "LIM1", "2"}},
        {"\tX1\t, LIM1 ,\t2\t", {"X1", "LIM1", "2"}},
        {",", {}},
        {"   ", {}},
        {"a", {"a"}},
        {"1 2 3 4 5 6 7 8 9 10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        // character 255 ends the line wherever it stands
        {"X1 LIM1\xff 2", {"X1", "LIM1"}},
        {"\xffX1", {}},
        {"1 2 3 4 5 6 7 8 9 10\xff 11 12", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {std::string("A\0B C", 5), {std::string("A\0B", 3), "C"}},
    };
    // Every case must also succeed, including those that give no fields at all.
    for (const auto& [line, expected] : cases) {
        bool ok = false;
        EXPECT_EQ(Split(line, &ok), expected) << line;
        EXPECT_TRUE(ok) << line;
    }
}

TEST(SplitFields, RefusesLongLinesAndAnythingAfterTheTenthField) {
    // Ten fields followed by a single separator are refused just like an eleventh field. A line of
    // 248 characters is refused whether it is one field or mostly blanks, while 247 characters are
    // still accepted as one field.
    const std::string refused[] = {
        "1 2 3 4 5 6 7 8 9 10 11",
        "1 2 3 4 5 6 7 8 9 10 ",  // not even a separator after the tenth
        std::string(248, 'x'),
        std::string(247, ' ') + "x",
    };
    for (const auto& line : refused) {
        bool ok = true;
        Split(line, &ok);
        EXPECT_FALSE(ok) << line.size();
    }
    bool ok = false;
    EXPECT_EQ(Split(std::string(247, 'x'), &ok).size(), 1u);
    EXPECT_TRUE(ok);
}

// Returns the 1-based position of the last byte above the blank, or 0 when there is none. Tab, CR
// and byte 1 count as blank. Byte 0xe5 counts as a character, so bytes are compared as unsigned
// values.
TEST(LastNonBlank, FindsTheLastCharacterAboveTheBlank) {
    EXPECT_EQ(LastNonBlank(""), 0);
    EXPECT_EQ(LastNonBlank(" \t\r\x01 "), 0);
    EXPECT_EQ(LastNonBlank("ab  "), 2);
    EXPECT_EQ(LastNonBlank("\xe5 "), 1);  // code page 437 letters count
}

// N rows are stored apart from constraint rows, each numbered in the order read, and rowTypes is
// indexed like the constraints, so LIM2 is 'G' at index 1. Coefficients are indexed [row][column].
// An entry never given, such as X2 in LIM2, stays zero, and NumberText returns the text as read.
TEST(MpsReader, ReadsTheWorkedExampleIntoTheStore) {
    const auto read = ReadMpsText(DemoMps);
    ASSERT_EQ(read.last, MpsLineResult::EndOfData);
    const MpsStore& store = *read.store;
    EXPECT_EQ(store.problemName, "DEMO");
    ASSERT_EQ(store.constraintCount, 2);
    ASSERT_EQ(store.objectiveCount, 1);
    ASSERT_EQ(store.columnCount, 3);
    EXPECT_EQ(store.constraintNames[0], "LIM1");
    EXPECT_EQ(store.rowTypes[1], 'G');
    EXPECT_EQ(store.objectiveNames[0], "COST");
    EXPECT_EQ(store.columnNames[2], "X3");
    EXPECT_EQ(NumberText(store.constraintCoefs[1][0]), "2.50");
    EXPECT_TRUE(store.constraintCoefs[1][1].zero);
    EXPECT_EQ(NumberText(store.objectiveCoefs[0][2]), "0.5");
    EXPECT_EQ(NumberText(store.rhs[1]), "1.0");
}

// Every line before the last must be accepted; the result compared is that of the line that
// stopped the reading.
struct LineCase {
    const char* name;
    std::string text;  // the last line decides
    MpsLineResult result;
};

// Keywords match in any case and after leading blanks. Section words used as a column or RHS
// vector name are read as section lines, and ENDATA as a column name ends the data. Numbers take
// only digits, a sign and a point. Row and column names take at most 10 characters, while an RHS
// vector name may be longer. A "*" cuts the rest of the line before the length check, even when it
// hides a needed field. Row names may repeat across N and constraint rows but not within either,
// whatever their case.
TEST(MpsReader, SectionOrderAndDataLineRules) {
    const std::string rows = "ROWS\n N COST\n L LIM1\n";
    const std::string columns = rows + "COLUMNS\n";
    const std::string rhs = columns + " X1 LIM1 1\nRHS\n";
    const LineCase cases[] = {
        {"keyword in any case and column", "  rows\n N Z\n", MpsLineResult::Accepted},
        {"name after rows", "ROWS\nNAME X\n", MpsLineResult::OutOfSequence},
        {"rows twice", "ROWS\nROWS\n", MpsLineResult::OutOfSequence},
        {"rows after columns", "COLUMNS\nROWS\n", MpsLineResult::OutOfSequence},
        {"rhs vector named RHS", rhs + " RHS LIM1 5\n", MpsLineResult::OutOfSequence},
        {"column named NAME", columns + " NAME LIM1 1\n", MpsLineResult::OutOfSequence},
        {"column named ROWS", columns + " ROWS LIM1 1\n", MpsLineResult::OutOfSequence},
        {"column named COLUMNS", columns + " columns LIM1 1\n", MpsLineResult::OutOfSequence},
        {"rhs after columns", rhs + " B LIM1 5\n", MpsLineResult::Accepted},
        {"rhs of two fields", rhs + " B LIM1\n", MpsLineResult::SyntaxError},
        {"rhs row name of 11", rhs + " B ABCDEFGHIJK 5\n", MpsLineResult::SyntaxError},
        {"rhs exponent", rhs + " B LIM1 5E1\n", MpsLineResult::SyntaxError},
        {"rhs for an unknown row", rhs + " B LIM9 5\n", MpsLineResult::SyntaxError},
        {"column of four fields", columns + " X1 LIM1 1 2\n", MpsLineResult::SyntaxError},
        {"row of one field", "ROWS\n L\n", MpsLineResult::SyntaxError},
        {"row type of two letters", "ROWS\n LL R1\n", MpsLineResult::SyntaxError},
        {"text before ROWS is skipped", "hello world\nNAME x\nmore text here\n",
         MpsLineResult::Accepted},
        {"ranges before rows ignored", "RANGES\n", MpsLineResult::Accepted},
        {"ranges after rows", rows + "RANGES\n", MpsLineResult::SyntaxError},
        {"bounds in columns", columns + "BOUNDS\n", MpsLineResult::SyntaxError},
        {"a lone comma in rows", "ROWS\n,\n", MpsLineResult::SyntaxError},
        {"row type X", "ROWS\n X R1\n", MpsLineResult::SyntaxError},
        {"row type in small letters", "ROWS\n l r1\n", MpsLineResult::Accepted},
        {"three fields in rows", "ROWS\n L R1 R2\n", MpsLineResult::SyntaxError},
        {"row name of 11", "ROWS\n L ABCDEFGHIJK\n", MpsLineResult::SyntaxError},
        {"row name of 10", "ROWS\n L ABCDEFGHIJ\n", MpsLineResult::Accepted},
        {"two N rows one name", "ROWS\n N Z\n N z\n", MpsLineResult::SyntaxError},
        {"two L rows one name", "ROWS\n L R\n E R\n", MpsLineResult::SyntaxError},
        {"N and G row one name", "ROWS\n N R\n G R\n", MpsLineResult::Accepted},
        {"two entries on a line", columns + " X1 LIM1 1 COST 2\n", MpsLineResult::SyntaxError},
        {"exponent", columns + " X1 LIM1 1E3\n", MpsLineResult::SyntaxError},
        {"small exponent", columns + " X1 LIM1 1e3\n", MpsLineResult::SyntaxError},
        {"D exponent", columns + " X1 LIM1 2.5D0\n", MpsLineResult::SyntaxError},
        {"sign alone", columns + " X1 LIM1 -\n", MpsLineResult::SyntaxError},
        {"point alone", columns + " X1 LIM1 .\n", MpsLineResult::SyntaxError},
        {"unknown row", columns + " X1 LIM9 1\n", MpsLineResult::SyntaxError},
        {"column name of 11", columns + " ABCDEFGHIJK LIM1 1\n", MpsLineResult::SyntaxError},
        {"comment cuts the line", columns + " X1 LIM1 2 * note\n", MpsLineResult::Accepted},
        {"comment hides a field", columns + " X1 LIM1 *2\n", MpsLineResult::SyntaxError},
        {"rhs for an N row", rhs + " B COST 1\n", MpsLineResult::SyntaxError},
        {"rhs vector name may be long", rhs + " VERYLONGVECTORNAME LIM1 5\n",
         MpsLineResult::Accepted},
        {"column named ENDATA", columns + " ENDATA LIM1 1\n", MpsLineResult::EndOfData},
        {"eleven fields", "A B C D E F G H I J K\n", MpsLineResult::SplitFailed},
        {"line of 248", std::string(248, 'A') + "\n", MpsLineResult::SplitFailed},
        {"long line cut by a comment", std::string(10, 'A') + "*" + std::string(300, 'B') + "\n",
         MpsLineResult::Accepted},
    };
    // Each case reads into a fresh store with a fresh state.
    for (const auto& c : cases) {
        EXPECT_EQ(ReadMpsText(c.text).last, c.result) << c.name;
    }
}

TEST(MpsReader, ColumnsAndRightHandSides) {
    // Names are folded to upper case, so "x1" is X1 and "r" is R. The second RHS keyword is out of
    // sequence and ends the reading, but the values stored before it remain.
    const auto read = ReadMpsText(
        "ROWS\n N R\n G R\n N Z\nCOLUMNS\n x1 r 2\n X2 Z 3.0\n X1 R 4.00\n X1 Z -1\n"
        "RHS\n B1 R 1\n B2 R 7.5\nRHS\n");
    ASSERT_EQ(read.last, MpsLineResult::OutOfSequence);
    const MpsStore& store = *read.store;
    // X1 is the first column met, by way of "x1", so it holds index 0.
    ASSERT_EQ(store.columnCount, 2);  // x1 and X1 are one column
    EXPECT_EQ(store.columnNames[0], "X1");
    // A name shared by an N row and a constraint row means the constraint.
    EXPECT_EQ(NumberText(store.constraintCoefs[0][0]), "4.00");  // the later entry wins
    // Row R is both an N row and a G row; its column entries all went to the constraint, so
    // objective 0 (R) stays empty.
    EXPECT_TRUE(store.objectiveCoefs[0][0].zero);
    // Objective index 1 is Z, and column index 1 is X2.
    EXPECT_EQ(NumberText(store.objectiveCoefs[1][1]), "3.0");
    EXPECT_EQ(NumberText(store.objectiveCoefs[1][0]), "-1");
    EXPECT_EQ(NumberText(store.rhs[0]), "7.5");  // vectors merge, the later entry wins
}

TEST(MpsReader, NameKeepsItsWordsAndCase) {
    // NAME takes its remaining fields joined by single blanks with their case kept. Runs of
    // separators and trailing blanks collapse, a comment cuts the name short, and NAME alone gives
    // an empty name.
    const std::pair<const char*, const char*> cases[] = {
        {"NAME Test problem 1\n", "Test problem 1"},
        {"name\tTest,,problem\t,1  \n", "Test problem 1"},
        {"NAME\n", ""},
        {"NAME  small * comment\n", "small"},
    };
    for (const auto& [text, name] : cases) {
        EXPECT_EQ(ReadMpsText(text).store->problemName, name) << text;
    }
}

TEST(MpsReader, ColumnsMayOpenTheRhsSectionByName) {
    // In COLUMNS, a first field of RHS is taken as the RHS keyword and its other fields are
    // dropped. The line " X R 3" that follows is then read as vector X, row R, value 3.
    const auto read = ReadMpsText("ROWS\n L R\nCOLUMNS\n X R 1\n RHS R 2\n X R 3\n");
    // RHS as a column name opens the section; the next line is a right-hand side
    EXPECT_EQ(read.last, MpsLineResult::Accepted);
    EXPECT_EQ(read.store->columnCount, 1);
    EXPECT_EQ(NumberText(read.store->rhs[0]), "3");
}

// Up to 80 constraint rows, 11 N rows and 120 columns are accepted. Each row or column beyond
// these ends the reading with a result of its own.
TEST(MpsReader, CapacityEndsTheReadingAtTheFirstRowOrColumnTooMany) {
    std::string rows = "ROWS\n";
    for (int i = 1; i <= 80; ++i)
        rows += " L R" + std::to_string(i) + "\n";
    EXPECT_EQ(ReadMpsText(rows).last, MpsLineResult::Accepted);
    EXPECT_EQ(ReadMpsText(rows + " G R81\n").last, MpsLineResult::TooManyConstraints);

    std::string objectives = "ROWS\n";
    for (int i = 1; i <= 11; ++i)
        objectives += " N Z" + std::to_string(i) + "\n";
    EXPECT_EQ(ReadMpsText(objectives).last, MpsLineResult::Accepted);
    EXPECT_EQ(ReadMpsText(objectives + " N Z12\n").last, MpsLineResult::TooManyObjectives);

    std::string columns = "ROWS\n L R\nCOLUMNS\n";
    for (int k = 1; k <= 120; ++k)
        columns += " X" + std::to_string(k) + " R 1\n";
    // At full capacity, another entry for a column already known is still accepted and changes no
    // count.
    const auto full = ReadMpsText(columns + " X1 R 2\n");
    EXPECT_EQ(full.last, MpsLineResult::Accepted);
    EXPECT_EQ(full.store->columnCount, 120);
    // The column is looked up before the row, so a new 121st column reports capacity even when its
    // row is unknown.
    EXPECT_EQ(ReadMpsText(columns + " X121 R 1\n").last, MpsLineResult::TooManyColumns);
    // the column is met before its row: capacity is told first
    EXPECT_EQ(ReadMpsText(columns + " X121 NOSUCH 1\n").last, MpsLineResult::TooManyColumns);
    // a known column with an unknown row is a syntax error, at full capacity too
    EXPECT_EQ(ReadMpsText(columns + " X1 NOSUCH 1\n").last, MpsLineResult::SyntaxError);
    // Each result has its message text, and that is the text the driver writes.
    EXPECT_EQ(MpsLineMessage(MpsLineResult::TooManyColumns), "OUT OF MEMORY: OVER 120 COLUMNS");
}

// Clearing resets the counts and zeroes the coefficient and rhs arrays, so a store can be read
// into again.
TEST(MpsReader, ClearEmptiesCountsAndValues) {
    auto read = ReadMpsText(DemoMps);
    ClearMpsStore(*read.store);
    EXPECT_EQ(read.store->constraintCount, 0);
    EXPECT_EQ(read.store->columnCount, 0);
    EXPECT_TRUE(read.store->constraintCoefs[1][0].zero);
    EXPECT_TRUE(read.store->rhs[0].zero);
}

// The lines as the 40-column test console shows them.
std::string Shown(std::initializer_list<std::string_view> lines) {
    // Each line goes through the same 40-column ScriptedConsole, so the expected transcript has
    // the console's own wrapping and line endings.
    ScriptedConsole console;
    for (const std::string_view line : lines)
        console.WriteLine(line);
    return console.Transcript();
}

// What ends the reading comes back to the driver, its messages written.
TEST(MpsReader, ARefusedLineIsToldWithTheLineAsRead) {
    const testing::ScratchFolder scratch("pv_mps");
    const std::string path = scratch.File("refused.mps");
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // The file has CRLF endings, and row type Q is refused. The echoed line has lost its CR but
    // kept its comment, so it is the line as read, not as split.
    std::fputs("ROWS\r\n L R1\r\n Q R2 * odd\r\n", file);
    std::fclose(file);
    ScriptedConsole console;
    TextReader input;
    ASSERT_EQ(input.Open(path), 0);
    auto store = AllocateMpsStore(console);
    ASSERT_NE(store, nullptr);
    // The store is cleared after allocation and before reading, in the same order as the driver's
    // own steps.
    ClearMpsStore(*store);
    // A syntax error ends the program. The transcript opens with a bell, then the message and the
    // offending line.
    EXPECT_EQ(ReadMpsFile(console, input, path, *store), MpsReadEnding::ProgramEnds);
    EXPECT_EQ(console.Transcript(),
              "\a" + Shown({"SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW", " Q R2 * odd"}));
    input.Close();
}

// The splitter's internal failure is the one end with exit code 1.
TEST(MpsReader, SplitterFailureWritesItsTwoLines) {
    ScriptedConsole console;
    // Exactly the two lines are written, and unlike a refused line, no bell comes before them.
    WriteSplitterFailure(console);
    EXPECT_EQ(console.Transcript(),
              Shown({"PROGRAM FAILURE IN PROCEDURE PURASANA",
                     "PLEASE DOCUMENT THE DETAILS AND NOTIFY THE AUTHOR, #7"}));
}

}  // namespace
}  // namespace pv
