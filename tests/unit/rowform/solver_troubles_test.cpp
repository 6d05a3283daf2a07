// Warnings for what the solver would refuse or misread in the converted text.
#include "rowform/solver_troubles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/rowform/mps_text.h"

namespace pv {
namespace {

// Reads the text, expects it accepted up to its end, and returns SolverTroubles' warning lines.
// The zeroes flag is passed on, so the warnings follow what would be written with or without /z.
std::vector<std::string> Troubles(std::string_view mps, bool zeroes = false) {
    const auto read = ReadMpsText(mps);
    EXPECT_TRUE(read.last == MpsLineResult::Accepted || read.last == MpsLineResult::EndOfData);
    return SolverTroubles(*read.store, zeroes);
}

TEST(SolverTroubles, NoneForTheWorkedExample) {
    EXPECT_TRUE(Troubles(DemoMps).empty());
}

// 120 columns with long coefficients: every line fits, the joined row does not.
std::string LongRow() {
    // There are 120 columns, COLUMNN100 to COLUMNN219, each with a long coefficient in C1 and 1 in
    // Z. The writer keeps each line within its limit, but joined, row C1 comes to more than the
    // solver's 4095.
    std::string mps = "ROWS\n N Z\n L C1\nCOLUMNS\n";
    for (int k = 100; k < 220; ++k) {
        const std::string column = "COLUMNN" + std::to_string(k);
        mps += " " + column + " C1 12345678901234567890.12345678901\n";
        mps += " " + column + " Z 1\n";
    }
    return mps + "RHS\n B C1 1\n";
}

TEST(SolverTroubles, OneLinePerKindNamingTheFirstOffender) {
    struct Case {
        const char* name;
        std::string mps;
        std::string warning;
    };
    const std::string head = "ROWS\n N Z\n L C1\nCOLUMNS\n";
    // Each case is built to trigger one kind of warning, and the warning names the first offender
    // in reading order: X#1 is named, not X#2. A relation character in an objective name is
    // reported as an illegal character, while the relation warning is given for constraint rows.
    // Most cases add an X1 entry in Z so that no other warning joins in.
    const Case cases[] = {
        {"illegal character", head + " X#1 C1 1\n X#2 C1 1\n X#1 Z 1\n",
         "WARNING: NAME X#1 HOLDS \"#\", PIVOTEER WILL SAY ILLEGAL CHARACTER #"},
        {"colon", "ROWS\n N Z\n L C:1\nCOLUMNS\n X1 C:1 1\n X1 Z 1\n",
         "WARNING: NAME C:1 HOLDS \":\", PIVOTEER WILL SAY USE ONE COLON (:)"},
        {"relation in a constraint row", "ROWS\n N Z\n L C<1\nCOLUMNS\n X1 C<1 1\n X1 Z 1\n",
         "WARNING: NAME C<1 HOLDS \"<\", PIVOTEER WILL SAY USE < OR = OR >"},
        {"relation in an objective", "ROWS\n N Z=\n L C1\nCOLUMNS\n X1 C1 1\n X1 Z= 1\n",
         "WARNING: NAME Z= HOLDS \"=\", PIVOTEER WILL SAY ILLEGAL CHARACTER ="},
        {"comment mark", head + " X!1 C1 1\n X!1 Z 1\n",
         "WARNING: NAME X!1 HOLDS \"!\", PIVOTEER WILL READ THE REST OF THE LINE AS A COMMENT"},
        {"continuation mark", head + " X&1 C1 1\n X&1 Z 1\n",
         "WARNING: NAME X&1 HOLDS \"&\", PIVOTEER WILL SAY MISPLACED CONTINUATION MARK (& or *)"},
        {"control character", head + " X\x01Y C1 1\n X\x01Y Z 1\n",
         // The control code is shown as its screen symbol, never sent to the terminal.
         "WARNING: NAME X☺Y HOLDS CHARACTER 1, PIVOTEER WILL LEAVE IT OUT OF THE NAME"},
        {"sign in a column name", head + " X-1 C1 1\n X-1 Z 1\n",
         "WARNING: NAME X-1 HOLDS \"-\", PIVOTEER WILL READ IT AS TWO TERMS"},
        {"digit first", head + " X1 C1 1\n 2A C1 3\n X1 Z 1\n",
         "WARNING: COLUMN 2A DOES NOT BEGIN WITH A LETTER, PIVOTEER WILL READ ITS FIRST "
         "CHARACTERS AS ITS COEFFICIENT"},
        {"reserved stem", head + " XSLACK C1 1\n XSLACK Z 1\n",
         "WARNING: NAME XSLACK, PIVOTEER WILL SAY Strings EXTRA, SLACK, and READY are reserved"},
        {"reserved word", "ROWS\n N Z\n L LOPPU\nCOLUMNS\n X1 LOPPU 1\n X1 Z 1\n",
         "WARNING: NAME LOPPU, PIVOTEER WILL SAY String LOPPU is reserved"},
        {"row named like an earlier variable",
         "ROWS\n N Z\n L C1\n L X1\nCOLUMNS\n X1 C1 1\n X2 X1 1\n X1 Z 1\n",
         "WARNING: ROW X1 IS NAMED LIKE A COLUMN, PIVOTEER WILL SAY X1 USED PREVIOUSLY AS "
         "VARIABLE NAME"},
        {"row named like its own variable", "ROWS\n N Z\n L X1\nCOLUMNS\n X1 X1 1\n X1 Z 1\n",
         "WARNING: ROW X1 IS NAMED LIKE A COLUMN, PIVOTEER WILL SAY DUPLICATE X1"},
        {"objective named like a constraint", "ROWS\n N C1\n L C1\nCOLUMNS\n X1 C1 1\n",
         "WARNING: OBJECTIVE C1 IS NAMED LIKE A CONSTRAINT, PIVOTEER WILL SAY C1 USED PREVIOUSLY "
         "AS CONSTRAINT NAME"},
        {"objective variable in no constraint", head + " X1 C1 1\n X2 Z 1\n",
         "WARNING: COLUMN X2 IS IN NO CONSTRAINT ROW, PIVOTEER WILL SAY FIRST OCCURRENCE OF X2"},
        {"no constraints", "ROWS\n N Z\n",
         "WARNING: NO CONSTRAINT ROWS, PIVOTEER WILL SAY NO CONSTRAINTS"},
        {"constraint row without terms", "ROWS\n N Z\n L C1\n L C2\nCOLUMNS\n X1 C1 1\n X1 Z 1\n",
         "WARNING: ROW C2 HAS NO TERMS, PIVOTEER WILL SAY LEFT-HAND SIDE MISSING"},
        {"objective without terms", head + " X1 C1 1\n X1 Z 0\n",
         "WARNING: ROW Z HAS NO TERMS, PIVOTEER WILL SAY MISSING VARIABLE NAME"},
        {"joined row too long", LongRow(),
         "WARNING: ROW C1 TAKES 5164 CHARACTERS JOINED, PIVOTEER WILL SAY THE COMBINED ROW "
         "EXCEEDS 4095 CHARACTERS"},
        {"no objectives", "ROWS\n L C1\nCOLUMNS\n X1 C1 1\n",
         "WARNING: NO N ROWS, PIVOTEER WILL SAY NO OBJECTIVES"},
        {"number too long", head + " X1 C1 1\n X1 Z 1\nRHS\n B C1 " + std::string(39, '9') + "\n",
         "WARNING: A VALUE OF 40 INTEGER DIGITS, PIVOTEER WILL SAY ILLEGAL REAL VALUE"},
    };
    // The whole list is compared, so any extra warning also fails the case.
    for (const auto& c : cases) {
        EXPECT_EQ(Troubles(c.mps), std::vector<std::string>{c.warning}) << c.name;
    }
}

TEST(SolverTroubles, ElevenObjectivesAndTheirKindsTogether) {
    // Eleven N rows pass the reader, and the one warning given is about the count of objectives.
    std::string mps = "ROWS\n L C1\n";
    for (int i = 1; i <= 11; ++i)
        mps += " N Z" + std::to_string(i) + "\n";
    mps += "COLUMNS\n X1 C1 1\n";
    for (int i = 1; i <= 11; ++i)
        mps += " X1 Z" + std::to_string(i) + " 1\n";
    EXPECT_EQ(Troubles(mps),
              std::vector<std::string>{
                  "WARNING: 11 N ROWS, PIVOTEER WILL SAY OUT OF MEMORY: OVER 10 OBJECTIVES"});
    // Each kind once, however many offenders.
    const auto many = Troubles(
        "ROWS\n N Z\n L C1\nCOLUMNS\n X#1 C1 1\n X#2 C1 1\n 1A C1 1\n 2B C1 1\n X#1 Z 1\n");
    // Both X#1 and X#2 hold an illegal character and both 1A and 2B start with a digit, yet each
    // kind gives one line naming its first offender.
    ASSERT_EQ(many.size(), 2u);
    EXPECT_NE(many[0].find("X#1"), std::string::npos);
    EXPECT_NE(many[1].find("1A"), std::string::npos);
}

// A row of 93 terms whose joined text takes exactly `length` characters:
// "C1:", the terms of ten-letter names with 33-character numbers (the first
// one shorter below 4096), and "<1".
std::string RowJoinedTo(int length) {
    // There are 93 columns, COLUMN1001 to COLUMN1093, each entered in C1 and in Z. Only the first
    // coefficient varies: it has 21 - (4096 - length) integer digits, so length 4096 gives 21
    // digits, 4095 gives 20 and 4094 gives 19. Each digit fewer shortens the joined row by one
    // character.
    std::string mps = "ROWS\n N Z\n L C1\nCOLUMNS\n";
    for (int k = 1; k <= 93; ++k) {
        const std::string column = "COLUMN" + std::to_string(1000 + k);
        const int integerDigits = k == 1 ? 21 - (4096 - length) : 21;
        mps += " " + column + " C1 " + std::string(integerDigits, '7') + ".12345678901\n";
        mps += " " + column + " Z 1\n";
    }
    return mps + "RHS\n B C1 1\n";
}

TEST(SolverTroubles, TheJoinedLimitCountsEveryCharacter) {
    // 4094 and 4095 give no warning, but 4096 does. The warning is given from the first character
    // past 4095, and the count includes every character of the joined row.
    EXPECT_TRUE(Troubles(RowJoinedTo(4094)).empty());
    EXPECT_TRUE(Troubles(RowJoinedTo(4095)).empty());
    EXPECT_EQ(Troubles(RowJoinedTo(4096)),
              std::vector<std::string>{"WARNING: ROW C1 TAKES 4096 CHARACTERS JOINED, PIVOTEER "
                                       "WILL SAY THE COMBINED ROW EXCEEDS 4095 CHARACTERS"});
}

// Column 9Q has only a zero coefficient. Without zeroes it is never written, so its leading digit
// is not reported; with zeroes it is written and gives one warning.
TEST(SolverTroubles, OnlyWrittenColumnsCount) {
    // Without /z a column with only zero coefficients is not written at all.
    const std::string mps = "ROWS\n N Z\n L C1\nCOLUMNS\n X1 C1 1\n X1 Z 1\n 9Q C1 0\n";
    EXPECT_TRUE(Troubles(mps).empty());
    EXPECT_EQ(Troubles(mps, true).size(), 1u);
    // With /z every column stands in every constraint row: no first occurrence.
    EXPECT_TRUE(Troubles("ROWS\n N Z\n L C1\nCOLUMNS\n X1 C1 1\n X2 Z 1\n", true).empty());
}

}  // namespace
}  // namespace pv
