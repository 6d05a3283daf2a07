// The equation text: the worked examples, the layout rules, and lines kept
// within what the solver reads.
#include "rowform/equation_writer.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "tests/unit/rowform/mps_text.h"

namespace pv {
namespace {

using Lines = std::vector<std::string>;

// Reads the MPS text with ReadMpsText and collects every line that WriteEquationText hands to the
// callback, in the order written. The zeroes and narrow flags go straight to the writer.
Lines Written(std::string_view mps, bool zeroes = false, bool narrow = false) {
    const auto read = ReadMpsText(mps);
    // A failed check here is recorded but does not stop the test, so the store is still written
    // and the comparison that follows shows what was read before the refused line.
    EXPECT_TRUE(read.last == MpsLineResult::Accepted || read.last == MpsLineResult::EndOfData);
    Lines lines;
    WriteEquationText(*read.store, zeroes, narrow,
                      [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Columns X1..Xn, each with the same coefficient in row R (type L, rhs 10).
std::string OneRow(int columns, const std::string& coefficient, const std::string& rowName = "BIG",
                   const std::string& prefix = "X") {
    // Builds one L row with rhs 10 and one entry per column. For example, OneRow(2, "1") gives
    // "ROWS", " L BIG", "COLUMNS", " X1 BIG 1", " X2 BIG 1", "RHS" and " B BIG 10".
    std::string mps = "ROWS\n L " + rowName + "\nCOLUMNS\n";
    for (int k = 1; k <= columns; ++k) {
        mps += " " + prefix + std::to_string(k) + " " + rowName + " " + coefficient + "\n";
    }
    return mps + "RHS\n B " + rowName + " 10\n";
}

// Constraint rows come first and end with END, then the N rows and a second END; the NAME becomes
// a "!!" title. Coefficients keep the text they were read with ("2.50", "1.0"). Without zeroes, a
// constraint coefficient of 1 or -1 shrinks to its sign while the objective keeps "1X1". With
// zeroes, absent entries are written as "+0" and unit coefficients are written in full.
TEST(EquationWriter, WorkedExampleDefaultAndWithZeroes) {
    EXPECT_EQ(Written(DemoMps), (Lines{"!!DEMO", "LIM1: X1 -X2 < 4", "LIM2: 2.50X1 +3X3 > 1.0",
                                       "END", "COST: 1X1 -2X2 +0.5X3", "END"}));
    EXPECT_EQ(Written(DemoMps, true),
              (Lines{"!!DEMO", "LIM1: 1X1 -1X2 +0X3 < 4", "LIM2: 2.50X1 +0X2 +3X3 > 1.0", "END",
                     "COST: 1X1 -2X2 +0.5X3", "END"}));
}

// Seven terms break after the fifth with " &". The continuation is indented by the width of "BIG:
// ", five blanks, so its terms line up under the first term.
TEST(EquationWriter, ContinuesAfterTermsPerLine) {
    EXPECT_EQ(Written(OneRow(7, "1")),
              (Lines{"BIG: X1 +X2 +X3 +X4 +X5 &", "     +X6 +X7 < 10", "END", "END"}));
    // exactly five terms stay on one line
    EXPECT_EQ(Written(OneRow(5, "1"))[0], "BIG: X1 +X2 +X3 +X4 +X5 < 10");
    // three on a 40-column console
    EXPECT_EQ(Written(OneRow(7, "-1"), false, true),
              (Lines{"BIG: -X1 -X2 -X3 &", "     -X4 -X5 -X6 &", "     -X7 < 10", "END", "END"}));
    EXPECT_EQ(TermsPerLine(false), 5);
    EXPECT_EQ(TermsPerLine(true), 3);
}

// An empty store still gives both END lines, and a NAME alone adds only the title. A row whose
// only entry is zero keeps its label and relation with an empty left side, "C1:  < 0", and with no
// RHS section its rhs is 0. With zeroes the zero entry appears as "0X".
TEST(EquationWriter, EmptyRowsAndStores) {
    EXPECT_EQ(Written(""), (Lines{"END", "END"}));
    EXPECT_EQ(Written("NAME Only a name\n"), (Lines{"!!Only a name", "END", "END"}));
    EXPECT_EQ(Written("ROWS\n N Z\n L C1\nCOLUMNS\n X C1 0\n"),
              (Lines{"C1:  < 0", "END", "Z: ", "END"}));
    EXPECT_EQ(Written("ROWS\n N Z\n L C1\nCOLUMNS\n X C1 0\n", true),
              (Lines{"C1: 0X < 0", "END", "Z: 0X", "END"}));
}

// In the constraint row -1 and 1.0 reduce to a bare sign, while -0.00 counts as zero: it is left
// out by default and written as "+0.00C" with zeroes, its digits kept but its sign written as
// plus. The objective keeps "-1.0A +1B" as read, and with zeroes the columns absent from it are
// written as "+0".
TEST(EquationWriter, SignsAndUnitCoefficients) {
    const std::string mps =
        "ROWS\n N Z\n E C1\nCOLUMNS\n A C1 -1\n B C1 1.0\n C C1 -0.00\n D C1 -2.5\n"
        " A Z -1.0\n B Z 1\nRHS\n R C1 -3.50\n";
    EXPECT_EQ(Written(mps), (Lines{"C1: -A +B -2.5D = -3.50", "END", "Z: -1.0A +1B", "END"}));
    EXPECT_EQ(Written(mps, true),
              (Lines{"C1: -1A +1.0B +0.00C -2.5D = -3.50", "END", "Z: -1.0A +1B +0C +0D", "END"}));
}

// Each coefficient is cut to twelve significant digits with its count of decimals kept, so
// 123456789.12345678901 is written as 123456789.12300000000. The break therefore comes from the
// line limit, not from the term count.
TEST(EquationWriter, EveryLineFitsTheSolverLimit) {
    // Five long terms would make a 150-character line: the row continues earlier.
    const Lines lines = Written(OneRow(7, "-123456789.12345678901", "ROWNAME", "COLUMN"));
    for (const auto& line : lines)
        EXPECT_LE(line.size(), MaxLineLength) << line;
    // twelve significant digits: -123456789.12300000000, four terms and " &" take 130
    EXPECT_EQ(lines[0],
              "ROWNAME: -123456789.12300000000COLUMN1 -123456789.12300000000COLUMN2 "
              "-123456789.12300000000COLUMN3 -123456789.12300000000COLUMN4 &");
    // the count of five starts again on the line the limit opened
    EXPECT_EQ(lines[1],
              "         -123456789.12300000000COLUMN5 -123456789.12300000000COLUMN6 "
              "-123456789.12300000000COLUMN7 < 10");
    // END on the third line shows the row took exactly two lines. After a break forced by the
    // limit, the count of terms per line starts again from zero.
    EXPECT_EQ(lines[2], "END");

    // A title line is cut to fit.
    const Lines titled = Written("NAME " + std::string(200, 'T') + "\n");
    // The 200-character title is cut to 130 characters, so with "!!" the line takes 132.
    EXPECT_EQ(titled[0], "!!" + std::string(130, 'T'));
}

// Both numbers are cut to twelve significant digits with their decimals kept: the coefficient
// becomes 1234567890.1200000 and the rhs becomes 12345678901200000000.00000. The fourth term is
// not left alone at the end of the first line; it moves down together with the relation and the
// rhs, indented by the width of "R: ".
TEST(EquationWriter, RelationMovesWithTheLastTermWhenItWouldNotFit) {
    // Four terms fit; the fourth with " < rhs" would pass 132, so it opens a new line.
    const std::string coef = "1234567890.1234567";  // written with 7 decimals
    std::string mps = "ROWS\n L R\nCOLUMNS\n";
    for (int k = 1; k <= 4; ++k)
        mps += " ABCDEFGHI" + std::to_string(k) + " R " + coef + "\n";
    mps += "RHS\n B R 12345678901234567890.12345\n";
    const Lines lines = Written(mps);
    for (const auto& line : lines)
        EXPECT_LE(line.size(), MaxLineLength) << line;
    // Exactly two row lines are expected, so the relation did not open a third line by itself.
    ASSERT_EQ(lines.size(), 4u);  // two row lines, END, END
    EXPECT_EQ(lines[0].substr(lines[0].size() - 12), "ABCDEFGHI3 &");
    EXPECT_EQ(lines[1], "   +1234567890.1200000ABCDEFGHI4 < 12345678901200000000.00000");
}

// The 200 sevens round at the twelfth significant digit to eleven 7s, an 8 and 188 zeros. The
// number is longer than a line, so the writer splits it across continuation lines.
TEST(EquationWriter, HugeNumbersAreCutAcrossLinesAsTheSolverJoinsThem) {
    const std::string digits(200, '7');
    const Lines lines =
        Written("ROWS\n L R\nCOLUMNS\n X R " + digits + "\nRHS\n B R " + digits + "\n");
    std::string joined;
    for (const auto& line : lines) {
        EXPECT_LE(line.size(), MaxLineLength) << line;
        if (line == "END") break;
        std::string text = line;
        // Only a trailing " &" is removed, so each piece keeps its text as the solver would join
        // it.
        if (text.size() >= 2 && text.substr(text.size() - 2) == " &") text.resize(text.size() - 2);
        joined += text;
    }
    std::string compact;
    // Blanks are indentation and separators between pieces, not content. With them removed, the
    // joined text must equal the whole number twice, with no digit lost or repeated at a cut.
    for (char c : joined) {
        if (c != ' ') compact += c;
    }
    const std::string number = "777777777778" + std::string(188, '0');
    EXPECT_EQ(compact, "R:" + number + "X<" + number);
}

// Lines made of section keywords, names, numbers and arbitrary bytes: whatever
// the reader accepts is written within the limit, with no crash on the way.
TEST(EquationWriter, ArbitraryBytesNeverBreakTheLimit) {
    // The fixed seed gives the same 300 inputs on every run, so a failure repeats.
    std::mt19937 random(20261212);
    const std::array<std::string, 12> words = {"ROWS", "COLUMNS", "RHS", "NAME", " N", " L",
                                               " G",   " E",      "-1",  "1.0",  ".",  "*"};
    for (int round = 0; round < 300; ++round) {
        std::string mps;
        // Each round has 1 to 60 lines of 0 to 5 pieces, each piece followed by a comma or a
        // blank. A piece is a section or row word, a decimal with up to 19 repeated digits, up to
        // 11 raw bytes, or an entry with columns X0..X29 and rows R0..R7.
        const int lines = 1 + static_cast<int>(random() % 60);
        for (int l = 0; l < lines; ++l) {
            const int pieces = static_cast<int>(random() % 6);
            for (int p = 0; p < pieces; ++p) {
                switch (random() % 4) {
                    case 0:
                        mps += words[random() % words.size()];
                        break;
                    case 1:
                        mps += std::to_string(random() % 100000) + "." +
                               std::string(random() % 20, static_cast<char>('0' + random() % 10));
                        break;
                    case 2:
                        for (int b = static_cast<int>(random() % 12); b > 0; --b) {
                            const char c = static_cast<char>(random() % 256);
                            // Newlines are skipped so that the raw bytes never split a line.
                            if (c != '\n') mps += c;
                        }
                        break;
                    default:
                        mps += "X" + std::to_string(random() % 30) + " R" +
                               std::to_string(random() % 8);
                }
                mps += random() % 3 == 0 ? "," : " ";
            }
            mps += "\n";
        }
        // The fixed header declares Z, R0 and R1 and opens COLUMNS, so some generated entries are
        // accepted. Reading stops at the first line that is not accepted, and whatever was stored
        // by then is written.
        const auto read = ReadMpsText("ROWS\n N Z\n L R0\n G R1\nCOLUMNS\n" + mps);
        for (bool zeroes : {false, true}) {
            // Each store is written both without and with zeroes, on a narrow console in even
            // rounds and a wide one in odd rounds.
            WriteEquationText(*read.store, zeroes, round % 2 == 0, [&](std::string_view line) {
                EXPECT_LE(line.size(), MaxLineLength) << round;
            });
        }
    }
}

}  // namespace
}  // namespace pv
