// The equation reader: every rule of the format with its message, the forms it
// accepts, the echo of file lines, and rows typed at the keyboard.
#include "dialog/equation_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "common/exit_handler.h"
#include "common/text_files.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// Extended-key sequences for the line editor's Up, Home and Delete keys. They are spliced into
// typed key strings, so one test input can mix text, editing keys and Enter.
const std::string Up = ScriptedConsole::Extended(Scan::Up);
const std::string Home = ScriptedConsole::Extended(Scan::Home);
const std::string Delete = ScriptedConsole::Extended(Scan::Delete);

// A long row cut into lines of `width` characters ending in "&".
std::string Continued(const std::string& row, std::size_t width = 100) {
    // Each piece of `width` characters gets "&" and a line end, except the last, which gets only a
    // line end. A 250-character row at width 100 gives pieces 0–99 and 100–199 ending "&\n", then
    // 200–249 ending "\n". A row of exactly `width` characters is one plain line. An empty row
    // gives no text at all.
    std::string text;
    for (std::size_t at = 0; at < row.size(); at += width) {
        text += row.substr(at, width);
        text += at + width < row.size() ? "&\n" : "\n";
    }
    return text;
}

// "+V1+V2..." for `count` variables from V<first>.
std::string Terms(int first, int count) {
    // Every term carries its own leading "+". Terms(1, 3) is "+V1+V2+V3", so the result can follow
    // "C1:" directly. A count of 0 gives an empty string.
    std::string text;
    for (int i = first; i < first + count; ++i)
        text += "+V" + std::to_string(i);
    return text;
}

// Lines as typed at the keyboard: each ended with Enter.
std::string Typed(std::string lines) {
    // The scripted keyboard takes '\r' as Enter, so each file-style line end becomes one key
    // press.
    std::replace(lines.begin(), lines.end(), '\n', '\r');
    return lines;
}

// Wraps the row under test into a complete problem. The row sits in the constraint section and a
// one-term objective follows, so the only fault in the file is the row itself.
std::string WithConstraint(const std::string& row) {
    return row + "\nEND\nZ: X1\nEND\n";
}
// Puts a valid constraint first, so the row under test is read in the objective section.
std::string WithObjective(const std::string& row) {
    return "C1: X1 + X2 < 5\nEND\n" + row + "\nEND\n";
}

// The size check comes first so that `compare` is never given an offset past the start of `text`.
bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The lines as the 40-column console shows them, wrapped where it wraps.
std::string AsShown(std::initializer_list<std::string> lines) {
    // Sends the expected lines through a console of the same kind. The expected text is then
    // wrapped at 40 columns exactly as the reader's output is, and no test has to wrap long
    // messages by hand.
    ScriptedConsole console;
    for (const std::string& line : lines)
        console.WriteLine(line);
    return console.Transcript();
}

// AbortLine() itself starts with '\a'. A count of 1 on a file abort therefore means the message
// before it brought no bell of its own.
long Bells(const std::string& transcript) {
    return std::count(transcript.begin(), transcript.end(), '\a');
}

// Each test gets a fresh scratch folder, console, settings and store. `store_` is held by pointer
// so a test can swap in a new empty store between reads.
class EquationReaderTest : public ::testing::Test {
  protected:
    const std::string& WriteInput(const std::string& text) {
        // `path_` is set before writing because AbortLine(), the PREMATURE END message and
        // EquationSource all quote it.
        path_ = scratch_.File("problem.equ");
        std::ofstream(path_, std::ios::binary) << text;
        return path_;
    }

    // Constraints come before objectives. If reading the constraints already ends the program, the
    // objective section is never started, so errors found in the constraints cannot be masked by
    // objective messages.
    ReadEnding ReadUntilEnding(Console& on, TextReader* file) {
        EquationSource source{file, path_};
        // Only ProgramEnds stops the sequence here; any other ending of the constraint section
        // goes on to the objectives.
        if (ReadConstraints(on, run_, *store_, source) == ReadEnding::ProgramEnds) {
            return ReadEnding::ProgramEnds;
        }
        return ReadObjectives(on, run_, *store_, source);
    }

    void ReadProblem(Console& on, TextReader* file) {
        EXPECT_EQ(ReadUntilEnding(on, file), ReadEnding::ProblemRead);
    }

    // A whole problem from a file, in this process.
    void ReadFile(const std::string& text) {
        WriteInput(text);
        TextReader file;
        // ASSERT in a void helper returns only from the helper. The test then goes on with an
        // unread store, and its own checks fail as well.
        ASSERT_EQ(file.Open(path_), 0);
        ReadProblem(console_, &file);
    }

    void ReadKeyboard(const std::string& keys) {
        // The keys are queued on the fixture console before reading starts, because the reader
        // pulls every key from that queue.
        console_.AddKeys(keys);
        ReadProblem(console_, nullptr);
    }

    // What the console showed when the reading ended with the problem unread.
    std::string EndingRead(ScriptedConsole& console, TextReader* file) {
        // A test may call this after an earlier read. Clearing the store and the page header makes
        // the refusal depend only on this input.
        ClearProblem(*store_);
        store_->PageHeaderText.clear();
        // A RunEnded here means the scripted keys were used up while the reader still waited for
        // input. That is recorded as a test failure instead of escaping the test. The transcript
        // is returned either way.
        try {
            EXPECT_EQ(ReadUntilEnding(console, file), ReadEnding::ProgramEnds);
        } catch (const RunEnded&) {
            ADD_FAILURE() << "the keys ran out before the reading ended";
        }
        return console.Transcript();
    }

    std::string EndingFileRead(const std::string& text) {
        WriteInput(text);
        TextReader file;
        // This is EXPECT, not ASSERT, so the read still runs and its transcript still comes back
        // even if the file did not open.
        EXPECT_EQ(file.Open(path_), 0);
        // A console of its own keeps the transcript to this read alone. The fixture's `console_`
        // is left untouched.
        ScriptedConsole console;
        return EndingRead(console, &file);
    }

    std::string EndingKeyboardRead(const std::string& keys) {
        ScriptedConsole console(keys);
        return EndingRead(console, nullptr);
    }

    // Because this quotes `path_`, call it only after WriteInput has run for the current case.
    std::string AbortLine() const { return "\aABORT: ERROR IN " + path_; }

    // Screen row holding `text`, or 0.
    int RowShowing(const std::string& text) const {
        // Screen rows are numbered from 1, which lets 0 mean "not shown". `rfind(text, 0) == 0` is
        // a prefix test, and the topmost matching row wins.
        for (int row = 1; row <= ScriptedConsole::Rows; ++row) {
            if (console_.ScreenRow(row).rfind(text, 0) == 0) return row;
        }
        return 0;
    }

    testing::ScratchFolder scratch_{"pv_reader"};
    std::string path_;
    ScriptedConsole console_;
    RunSettings run_;
    std::unique_ptr<ProblemStore> store_ = std::make_unique<ProblemStore>();
};

struct RuleCase {
    std::string message;
    std::string input;
};

TEST_F(EquationReaderTest, EachBrokenRuleInAFileGivesItsMessageThenTheBellAndTheAbortLine) {
    // Thirty-nine nines in a row is refused as a real value. The expected message quotes the whole
    // digit string.
    const std::string digits39(39, '9');
    const std::vector<RuleCase> cases = {
        {"MISPLACED CONTINUATION MARK (& or *)", WithConstraint("C1: X1 & + X2 < 5")},
        {"MISPLACED CONTINUATION MARK (& or *)", WithConstraint("C1: X1 + X2 < 5 &*")},
        {"UNFINISHED ROW", WithConstraint("C1: X1 + &")},
        {"UNFINISHED ROW", WithConstraint("C1: X1 &\n&")},
        {"THE COMBINED ROW EXCEEDS 4095 CHARACTERS",
         Continued("C1:." + std::string(4087, '0') + "1X1<5") + "END\nZ: X1\nEND\n"},
        {"ILLEGAL CHARACTER _", WithConstraint("C1: X_1 < 5")},
        {"ILLEGAL CHARACTER $", WithConstraint("C1: X1 : X2 < 5$")},
        {"ILLEGAL CHARACTER <", WithObjective("Z: X1 < 5")},
        {"USE ONE COLON (:)", WithConstraint("C1: X1 : X2 < 5")},
        {"USE ONE COLON (:)", WithConstraint("C1:: X1 <= 5")},
        {"USE < OR = OR >", WithConstraint("C1: X1 + X2 <= 5")},
        {"USE < OR = OR >", WithConstraint("C1: X1 + X2 5")},
        {"CONSTRAINT NAME MISSING", WithConstraint("X1 + X2 < 5")},
        {"CONSTRAINT NAME MISSING", WithConstraint(": X1 < 5")},
        {"OBJECTIVE NAME MISSING", WithObjective("2X1 + X2")},
        {"CONSTRAINT NAME EXCEEDS 10 CHARACTERS", WithConstraint("CONSTRAINT1: X1 < 5")},
        {"OBJECTIVE NAME EXCEEDS 10 CHARACTERS", WithObjective("OBJECTIVE12: X1")},
        {"RIGHT-HAND SIDE MISSING", WithConstraint("C1: X1 <")},
        {"RIGHT-HAND SIDE MISSING", WithConstraint("C1: <")},
        {"LEFT-HAND SIDE MISSING", WithConstraint("C1: < 5")},
        {"DISORDER (: APPEARS TOO LATE)", WithConstraint("C1 < 5 : X1")},
        {"Strings EXTRA, SLACK, and READY are reserved", WithConstraint("ALREADY: X1 < 5")},
        {"Strings EXTRA, SLACK, and READY are reserved", WithConstraint("C1: X1 + XSLACK < 5")},
        {"Strings EXTRA, SLACK, and READY are reserved", WithConstraint("C1: X1 < EXTRA")},
        {"Strings EXTRA, SLACK, and READY are reserved", WithObjective("Z: X1 + 2EXTRAX")},
        {"ILLEGAL REAL VALUE 1E3", WithConstraint("C1: X1 < 1E3")},
        {"ILLEGAL REAL VALUE 5-3", WithConstraint("C1: X1 < 5-3")},
        {"ILLEGAL REAL VALUE " + digits39, WithConstraint("C1: X1 < " + digits39)},
        {"ILLEGAL REAL VALUE -1.2.3", WithConstraint("C1: -1.2.3X1 < 5")},
        {"ILLEGAL REAL VALUE +.", WithConstraint("C1: X2 + .X1 < 5")},
        {"ILLEGAL REAL VALUE -.", WithConstraint("C1: X1 < -.")},
        {"OUT OF MEMORY: OVER 120 VARIABLES ON A ROW",
         Continued("C1:" + Terms(1, 121) + "<5") + "END\nZ: V1\nEND\n"},
        {"MISSING VARIABLE NAME", WithConstraint("C1: 2X1 + 3 < 5")},
        {"MISSING VARIABLE NAME", WithConstraint("C1: X1 ++ X2 < 5")},
        {"MISSING VARIABLE NAME", WithObjective("Z: 2X1 +")},
        {"MISSING VARIABLE NAME", WithObjective("Z:")},
        {"VARIABLE123 EXCEEDS 10 CHARACTERS", WithConstraint("C1: 2VARIABLE123 < 5")},
        {"DUPLICATE X1", WithConstraint("C1: X1 + X2 + X1 < 5")},
        {"DUPLICATE C1", WithConstraint("C1: X1 + C1 < 5")},
        {"DUPLICATE X1", WithObjective("X1: X1")},
        // The first term in order that is twinned or named like the row.
        {"DUPLICATE X2", WithConstraint("C1: X2 + X1 + C1 + X2 < 5")},
        {"DUPLICATE C1", WithConstraint("C1: X1 + C1 + X2 + X2 < 5")},
        {"DUPLICATE V57", Continued("C1:" + Terms(1, 119) + "+V57<5") + "END\nZ: V1\nEND\n"},
        {"DUPLICATE END", WithConstraint("C1: END + END < 5")},
        // Variables met in an earlier row, alone and among new ones.
        {"DUPLICATE X1", WithConstraint("C1: X1 + X2 < 5\nC2: X3 + X1 + X4 + X1 < 5")},
        {"DUPLICATE X3", WithConstraint("C1: X1 + X2 < 5\nC2: X3 + X1 + X2 + X3 < 5")},
        {"DUPLICATE X2", WithConstraint("C1: X1 + X2 < 5\nX2: X3 + X2 < 5")},
        {"DUPLICATE X2", WithObjective("Z: X2 + X1 + X2")},
        {"C1 USED PREVIOUSLY", WithConstraint("C1: X1 < 5\nC1: X2 < 5")},
        {"X1 USED PREVIOUSLY AS VARIABLE NAME", WithConstraint("C1: X1 < 5\nX1: X2 < 5")},
        {"C1 USED PREVIOUSLY", WithConstraint("C1: X1 < 5\nC2: C1 < 1\nC1: X2 < 1")},
        {"C1 USED PREVIOUSLY", WithConstraint("C1: X1 < 5\nC1: END < 1")},
        {"Z USED PREVIOUSLY", WithObjective("Z: X1\nZ: X2")},
        {"C1 USED PREVIOUSLY AS CONSTRAINT NAME", WithObjective("C1: X1")},
        {"C1 USED PREVIOUSLY AS CONSTRAINT NAME", "C1: X1 < 5\nC2: C1 < 3\nEND\nC1: X1\nEND\n"},
        {"X2 USED PREVIOUSLY AS VARIABLE NAME", WithObjective("X2: X1")},
        {"String END is reserved", WithConstraint("END: X1 < 5")},
        {"String LOPPU is reserved", WithConstraint("C1: X1 + LOPPU < 5")},
        {"String LOPPU is reserved", WithObjective("LOPPU: X1")},
        {"FIRST OCCURRENCE OF X9", WithObjective("Z: 2X1 + 3X9")},
        {"NO OBJECTIVES", "C1: X1 < 5\nEND\nEND\n"},
        {"OUT OF MEMORY: OVER 120 VARIABLES IN THE PROBLEM",
         Continued("C1:" + Terms(1, 120) + "<5") + "C2: V1 + V121 < 5\nEND\nZ: V1\nEND\n"},
    };
    // Every case starts a fresh read on a freshly written file, so one case cannot leave names or
    // rows behind for the next.
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.input.substr(0, 80));
        const std::string transcript = EndingFileRead(rule.input);
        // Only the tail is compared, because the echoed input before the message differs from case
        // to case.
        EXPECT_TRUE(EndsWith(transcript, AsShown({rule.message, AbortLine()}))) << transcript;
        EXPECT_EQ(Bells(transcript), 1) << transcript;
    }
}

TEST_F(EquationReaderTest, CapacitiesAreRefusedOneRowPastTheLimit) {
    // Eighty-one one-term constraints: the limit is 80, so the refusal must come right at row 81.
    // Its echo under prompt CON81 comes just before the message.
    std::string rows;
    for (int i = 1; i <= 81; ++i)
        rows += "C" + std::to_string(i) + ": X1 < 1\n";
    std::string transcript = EndingFileRead(rows + "END\nZ: X1\nEND\n");
    EXPECT_TRUE(EndsWith(transcript, AsShown({"CON81>C81: X1 < 1",
                                              "OUT OF MEMORY: OVER 80 CONSTRAINTS", AbortLine()})))
        << transcript;

    // Eleven objectives against a limit of 10. The eleventh is echoed under OBJ11 before it is
    // refused.
    std::string objectives;
    for (int i = 1; i <= 11; ++i)
        objectives += "Z" + std::to_string(i) + ": X1\n";
    transcript = EndingFileRead("C1: X1 < 1\nEND\n" + objectives + "END\n");
    EXPECT_TRUE(EndsWith(
        transcript, AsShown({"OBJ11>Z11: X1", "OUT OF MEMORY: OVER 10 OBJECTIVES", AbortLine()})))
        << transcript;
}

TEST_F(EquationReaderTest, ALineLongerThan132IsReportedOnThePromptLineAndNotShown) {
    // Each line is 133 characters. The three cases show that comment lines are measured too ("!"
    // plus 132), and that trailing blanks count: "C1: X1 < 5" is 10 characters plus 123 blanks.
    // The whole transcript is compared, so the over-long line is never echoed after its prompt.
    for (const std::string& line : {std::string(133, 'C'), "!" + std::string(132, 'x'),
                                    "C1: X1 < 5" + std::string(123, ' ')}) {
        SCOPED_TRACE(line);
        const std::string transcript = EndingFileRead(WithConstraint(line));
        EXPECT_EQ(transcript,
                  AsShown({"CON01>A ROW MUST NOT EXCEED 132 CHARACTERS, APPLY CONTINUATION MARKS &",
                           AbortLine()}));
    }
}

TEST_F(EquationReaderTest, AFileThatEndsTooSoonStopsWithItsName) {
    // The four inputs are: an empty file; an objective section with no END; the same file with a
    // Ctrl-Z followed only by blank lines, which counts as the end of the file; and a continued
    // row that the file never finishes. The expected ">\n" shows a prompt was left waiting when
    // the file ran out.
    for (const std::string& input :
         {std::string(), std::string("C1: X1 < 5\nEND\nZ: X1\n"),
          std::string("C1: X1 < 5\nEND\nZ: X1\n\x1A\r\n\n"), std::string("C1: X1 + &")}) {
        SCOPED_TRACE(input);
        const std::string transcript = EndingFileRead(input);
        EXPECT_TRUE(
            EndsWith(transcript, ">\n" + AsShown({"PREMATURE END OF FILE " + path_, AbortLine()})))
            << transcript;
    }
}

// A Ctrl-Z with rows after it is no end of the file: they are read. (Taken
// for the end, it would stop the program with PREMATURE END OF FILE.)
TEST_F(EquationReaderTest, RowsAfterACtrlZAreRead) {
    // The read runs in a child process because a Ctrl-Z taken for the end of the file would end
    // the program. The child reports success with exit code 7; an exit with 0 or with 8 fails the
    // expectation. One Ctrl-Z sits alone on a line, one ends a row, and one ends the file.
    EXPECT_EXIT(
        {
            ReadFile("C1: X1 < 5\r\n\x1A\r\nC2: X2 < 3\x1A\r\nEND\r\nZ: X1 + X2\r\nEND\r\n\x1A");
            const bool read =
                store_->ConstraintCount == 2 && store_->Rhs[2] == 3 && store_->LevelCount == 1;
            std::exit(read ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
}

TEST_F(EquationReaderTest, EndAsTheFirstConstraintStopsWithoutBellOrAbortLine) {
    // END is matched regardless of case and of blanks between its letters, and a trailing comment
    // is allowed. The expected transcript holds no bell and no ABORT line.
    EXPECT_EQ(EndingFileRead("  e N d  ! nothing here\n"),
              "CON01>  e N d  ! nothing here\nNO CONSTRAINTS\n");
}

TEST_F(EquationReaderTest, FileLinesAreEchoedAfterTheirPrompts) {
    // CRLF lines, a comment line, aligned blanks and one continued row. The echo must keep each
    // line exactly as written.
    ReadFile(
        "  !Exclamation marks mean comments\r\n"
        "  COND1:  X1 + 2X2 +  X3 < 13\r\n"
        "  COND2:              X3 =  5\r\n"
        "  COND3: -X1 +  X2 &\r\n"
        "         + 2X3 >  8\r\n"
        "  END\r\n"
        "  Z:     2X1 + 3X2 !The objective\r\n"
        "  END\r\n");
    // A comment line keeps the prompt number CON01, because the counter moves only when a row is
    // taken. A continuation line gets the bare "     >" prompt. The END lines use the next
    // numbers, CON04 and OBJ02.
    EXPECT_EQ(console_.Transcript(),
              AsShown({"CON01>  !Exclamation marks mean comments",
                       "CON01>  COND1:  X1 + 2X2 +  X3 < 13", "CON02>  COND2:              X3 =  5",
                       "CON03>  COND3: -X1 +  X2 &", "     >         + 2X3 >  8", "CON04>  END",
                       "OBJ01>  Z:     2X1 + 3X2 !The objective", "OBJ02>  END"}));
    EXPECT_EQ(console_.BeepCount(), 0);
    EXPECT_EQ(store_->ConstraintCount, 3);
    EXPECT_EQ(store_->LevelCount, 1);
}

TEST_F(EquationReaderTest, AcceptedFormsFillTheStore) {
    // Forms shown here: the first "!!" line sets the page header, keeping everything after the
    // marks, while later "!!" lines are plain comments. Names are upper-cased, blanks may separate
    // a coefficient from its name, and a tab counts as a blank. "*" also marks a continuation, and
    // a line holding only "&" continues the row. LOPPU ends the objectives, so the "$$$" line
    // after it is never read.
    ReadFile(
        "!!  Title With  Blanks\n"
        "!!second title is a comment\n"
        "c1 : 2 x1+x2<5\n"
        "!!third\n"
        "\n"
        "C2: -X1 - X2 > -10   ! a comment\n"
        "C3: .5X1 + 2.X2 + 007X3 = -0\n"
        "C4: X1 + &\n"
        "\tx2 *\n"
        "&\n"
        " + 1E3X < -4\n"
        "C5: E2 + C1 < 1\n"
        "e n d ! the constraints are done\n"
        "Z: 2X1 + 3E2\n"
        "W: -X3 + 1.5 X2\n"
        "LOPPU\n"
        "never read $$$\n");
    const ProblemStore& s = *store_;
    EXPECT_EQ(s.PageHeaderText, "  Title With  Blanks");
    ASSERT_EQ(s.ConstraintCount, 5);
    ASSERT_EQ(s.ColumnCount, 6);
    ASSERT_EQ(s.LevelCount, 2);
    // Columns are numbered in order of first appearance. "1E3X" is coefficient 1 on the variable
    // E3X, and "3E2" is 3 on E2, so E is never an exponent. C1 may be a variable as well as a
    // constraint name.
    const std::vector<std::string> columns = {"X1", "X2", "X3", "E3X", "E2", "C1"};
    for (int j = 1; j <= 6; ++j)
        EXPECT_EQ(s.ColumnNames[j], columns[j - 1]);
    const std::vector<std::string> names = {"C1", "C2", "C3", "C4", "C5"};
    // Relations are stored as letters: "<" gives L, ">" gives G and "=" gives E. The "-0"
    // right-hand side is stored as 0.
    const std::string relations = "LGELL";
    const std::vector<Real> rhs = {5, -10, 0, -4, 1};
    const std::vector<std::vector<Real>> rows = {{2, 1, 0, 0, 0, 0},
                                                 {-1, -1, 0, 0, 0, 0},
                                                 {0.5, 2, 7, 0, 0, 0},
                                                 {1, 1, 0, 1, 0, 0},
                                                 {0, 0, 0, 0, 1, 1}};
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s.ConstraintNames[i], names[i - 1]);
        EXPECT_EQ(s.Relations[i], relations[i - 1]);
        EXPECT_EQ(s.Rhs[i], rhs[i - 1]);
        for (int j = 1; j <= 6; ++j)
            EXPECT_EQ(s.Tableau[i][j], rows[i - 1][j - 1]) << j;
    }
    EXPECT_EQ(s.ObjectiveNames[1], "Z");
    EXPECT_EQ(s.ObjectiveNames[2], "W");
    const std::vector<std::vector<Real>> objectives = {{2, 0, 0, 0, 3, 0}, {0, 1.5, -1, 0, 0, 0}};
    for (int k = 1; k <= 2; ++k) {
        for (int j = 1; j <= 6; ++j)
            EXPECT_EQ(s.ObjectiveRows[k][j], objectives[k - 1][j - 1]);
    }
    EXPECT_EQ(console_.BeepCount(), 0);
}

TEST_F(EquationReaderTest, AnyLineEndAndUtf8OrCodePage437Letters) {
    // The same letters come as two-byte UTF-8 sequences here and as single bytes in the second
    // file. Each must be stored in the single-byte form the expectations give. The line ends are
    // CRLF, a lone CR, LF, and none after the final END.
    ReadFile("C1: x\xC3\xA5 + Y < 5\r\nEND\rZ: X\xC3\xA5\nEND");
    EXPECT_EQ(store_->ColumnNames[1], "X\x8F");
    EXPECT_EQ(store_->ObjectiveRows[1][1], 1);

    ReadFile("C1: \x84x + \x94 < 5\r\nEND\r\nZ: \x8Ex\r\nEND\r\n");
    EXPECT_EQ(store_->ColumnNames[1], "\x8EX");
    EXPECT_EQ(store_->ColumnNames[2], "\x99");
    EXPECT_EQ(store_->ObjectiveRows[1][1], 1);
}

TEST_F(EquationReaderTest, HostileFilesEndWithADesignedMessage) {
    std::string binary;
    // 37 is odd, so `code * 37 % 256` visits every byte value once per round. The four rounds give
    // 1024 bytes that hold each value four times, in scrambled order.
    for (int round = 0; round < 4; ++round) {
        for (int code = 0; code < 256; ++code)
            binary += static_cast<char>((code * 37 + round) % 256);
    }
    std::string rows;
    std::string marks;
    // Ten thousand continuation pieces. Joined, "+X1" repeated 10000 times is far over 4095
    // characters. A string of lone "&" lines never completes a row before END arrives.
    for (int i = 0; i < 10000; ++i) {
        rows += "+X1&\n";
        marks += "&\n";
    }
    const std::vector<RuleCase> cases = {
        {"CON01>A ROW MUST NOT EXCEED 132 CHARACTERS, APPLY CONTINUATION MARKS &",
         std::string(100000, 'x') + "\n" + WithConstraint("C1: X1 < 5")},
        {"THE COMBINED ROW EXCEEDS 4095 CHARACTERS", "C1: " + rows + "< 5\nEND\nZ: X1\nEND\n"},
        {"UNFINISHED ROW", "C1: X1 &\n" + marks + "END\n"},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.message);
        const std::string transcript = EndingFileRead(rule.input);
        EXPECT_TRUE(EndsWith(transcript, AsShown({rule.message, AbortLine()})));
    }
    // Random bytes may break any of several rules first, so only the abort line and the single
    // bell are fixed.
    const std::string transcript = EndingFileRead(binary);
    EXPECT_TRUE(EndsWith(transcript, AsShown({AbortLine()}))) << transcript;
    EXPECT_EQ(Bells(transcript), 1);
}

TEST_F(EquationReaderTest, NulBytesAndThousandsOfCommentLinesAreRead) {
    std::string comments;
    for (int i = 0; i < 1000; ++i)
        comments += "! comment " + std::to_string(i) + "\n";
    // The array holds embedded NULs, so its length comes from `sizeof` minus the terminator; a
    // C-string constructor would stop at the first NUL. Rhs 5 shows that the NULs do not break the
    // row apart.
    const char row[] = "C1:\0 X1 <\0 5\nEND\n";
    ReadFile(comments + std::string(row, sizeof row - 1) + comments + "Z: X1\nEND\n");
    EXPECT_EQ(store_->ConstraintCount, 1);
    EXPECT_EQ(store_->Rhs[1], 5);
    // The last attempt was the END line; the one before kept its tenth and later lines in entry 10.
    EXPECT_EQ(store_->RowRecall[1], "END");
    EXPECT_EQ(store_->RowRecall[2], "! comment 1");
    EXPECT_EQ(store_->RowRecall[RecallLines], "Z: X1");
}

TEST_F(EquationReaderTest, TheLimitsThemselvesAreAccepted) {
    // Exactly 120 variables on one continued row, then constraints C2 to C80 with Ci using Vi, so
    // Tableau[80][80] is 1. Ten objectives follow, with Zk using Vk.
    std::string rows = Continued("C1:" + Terms(1, 120) + "<5");
    for (int i = 2; i <= 80; ++i)
        rows += "C" + std::to_string(i) + ": V" + std::to_string(i) + "<1\n";
    rows += "END\n";
    for (int k = 1; k <= 10; ++k)
        rows += "Z" + std::to_string(k) + ": V" + std::to_string(k) + "\n";
    ReadFile(rows + "END\n");
    EXPECT_EQ(store_->ConstraintCount, 80);
    EXPECT_EQ(store_->ColumnCount, 120);
    EXPECT_EQ(store_->LevelCount, 10);
    EXPECT_EQ(store_->ColumnNames[120], "V120");
    EXPECT_EQ(store_->Tableau[80][80], 1);
    EXPECT_EQ(store_->ObjectiveRows[10][10], 1);

    // 4095 characters in the joined row, and a comment line of 132.
    ReadFile("!" + std::string(131, 'x') + "\n" +
             Continued("C1:." + std::string(4086, '0') + "1X1<5") + "END\nZ: X1\nEND\n");
    EXPECT_EQ(store_->ConstraintCount, 1);
    EXPECT_EQ(store_->Rhs[1], 5);
}

TEST_F(EquationReaderTest, AKeyboardErrorAsksTheSameRowAgain) {
    // The second C2 line uses "<=" and the first Z line names X9, which no constraint uses. Each
    // brings a message, a bell and the same prompt again, with no abort. The retyped rows are the
    // ones that get stored.
    ReadKeyboard("C1: X1 < 5\rC2: X1 <= 3\rC2: X2 > 1\rEND\rZ: 2X1 + 3X9\rZ: X1 + X2\rEND\r");
    const std::string& transcript = console_.Transcript();
    EXPECT_NE(transcript.find("USE < OR = OR >\n\aCON02>"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("FIRST OCCURRENCE OF X9\n\aOBJ01>"), std::string::npos) << transcript;
    EXPECT_EQ(transcript.find("ABORT"), std::string::npos);
    EXPECT_EQ(console_.BeepCount(), 2);
    EXPECT_EQ(store_->ConstraintCount, 2);
    EXPECT_EQ(store_->Relations[2], 'G');
    EXPECT_EQ(store_->Tableau[2][2], 1);
    EXPECT_EQ(store_->LevelCount, 1);
    EXPECT_EQ(store_->ObjectiveRows[1][2], 1);
}

TEST_F(EquationReaderTest, AKeyboardLineErrorStartsTheRowAgainFromItsFirstLine) {
    // Each refusal happens on the third row, after two rows have been accepted. That shows the
    // retry repeats only the refused row and keeps the two before it.
    const std::string firstRows = "C1: X1 < 5\rC2: X1 < 4\r";
    const std::vector<RuleCase> cases = {
        {"MISPLACED CONTINUATION MARK (& or *)", "C3: X1 & + X2 < 5\r"},
        {"MISPLACED CONTINUATION MARK (& or *)", "C3: X1 + &\rX2 & < 5\r"},
        {"UNFINISHED ROW", "C3: X1 + &\r! a comment\rEND\r"},
        {"DUPLICATE X1", "C3: X1 + &\rX1 < 5\r"},
        {"ILLEGAL REAL VALUE 1E3", "C3: X1 < 1E3\r"},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.input);
        ScriptedConsole console(firstRows + rule.input + "C3: X2 > 1\rEND\rZ: X1\rEND\r");
        // Each case needs an empty store. The console is a local per case, so the fixture's
        // `console_` plays no part here.
        store_ = std::make_unique<ProblemStore>();
        ReadProblem(console, nullptr);
        EXPECT_NE(console.Transcript().find(rule.message + "\n\aCON03>"), std::string::npos)
            << console.Transcript();
        ASSERT_EQ(store_->ConstraintCount, 3);
        EXPECT_EQ(store_->ColumnCount, 2);
        EXPECT_EQ(store_->Relations[3], 'G');
        EXPECT_EQ(store_->Rhs[3], 1);
        // Of the 2 columns, the second is X2 from the retyped "X2 > 1", so the X1 term typed in
        // the refused attempt must leave no coefficient behind.
        EXPECT_EQ(store_->Tableau[3][1], 0);  // nothing left of the refused attempt
        EXPECT_EQ(store_->Tableau[3][2], 1);
    }
}

TEST_F(EquationReaderTest, ASecondProblemSeesNoneOfTheFirstProblemsNames) {
    // A first problem with variables A1 to A5. The next read then reuses A4 as a row name and A1
    // as an objective name, and uses Z as a variable.
    ReadFile("C1: A1 + A2 + A3 + A4 + A5 < 5\nC2: A5 > 1\nEND\nZ: A1\nEND\n");
    ClearProblem(*store_);
    store_->PageHeaderText.clear();
    // A4 names a row now: the old variable of that name is gone.
    ReadFile("A4: B1 + 2Z < 1\nEND\nA1: B1\nEND\n");
    ASSERT_EQ(store_->ConstraintCount, 1);
    ASSERT_EQ(store_->ColumnCount, 2);
    EXPECT_EQ(store_->ConstraintNames[1], "A4");
    EXPECT_EQ(store_->ColumnNames[2], "Z");
    EXPECT_EQ(store_->Tableau[1][2], 2);
    // Column 5 was A5 in the first problem. A zero there shows that no coefficient from the old C2
    // row survived ClearProblem.
    EXPECT_EQ(store_->Tableau[2][5], 0);
    EXPECT_EQ(store_->ObjectiveRows[1][1], 1);

    ClearProblem(*store_);
    // A3 existed only in the first problem, so here it is a first occurrence in an objective and
    // ends the read.
    const std::string transcript = EndingFileRead("B1: B2 < 1\nEND\nZ: B2 + A3\nEND\n");
    EXPECT_TRUE(EndsWith(transcript, AsShown({"FIRST OCCURRENCE OF A3", AbortLine()})))
        << transcript;
}

TEST_F(EquationReaderTest, HelpOnAContinuedLineShowsTheRowHelpAndDropsTheFirstLine) {
    // The "?" on the continuation line drops "C1: X7 + &". X7 therefore never becomes a column,
    // and the retyped row starts again from the CON01 prompt.
    ReadKeyboard("C1: X7 + &\r?\rC1: X1 < 5\rEND\rZ: X1\rEND\r");
    EXPECT_EQ(store_->ColumnCount, 1);
    EXPECT_EQ(store_->ColumnNames[1], "X1");

    const int help = RowShowing("Give one constraint. E.g.");
    ASSERT_NE(help, 0);
    // The help block starts on the row below the echoed "?". Its third row is a diagram line whose
    // frame bytes are compared exactly.
    EXPECT_EQ(console_.ScreenRow(help - 1).substr(0, 7), "     >?");
    EXPECT_EQ(console_.TextColorAt(help, 1), run_.Colors.HelpText);
    EXPECT_EQ(console_.ScreenRow(help + 2).substr(0, 37),
              "  \xB3    \xB3             \xB3\xB3  \xB3  \xC0 RH Side");
    const int keys = RowShowing("Line editing: Keys");
    // The key help sits 10 rows below the start of the row help, in its own colour. Two rows
    // further down, the prompt comes back in the normal text colour.
    ASSERT_EQ(keys, help + 10);
    EXPECT_EQ(console_.TextColorAt(keys, 1), run_.Colors.EditKeysText);
    EXPECT_EQ(console_.ScreenRow(keys + 2).substr(0, 16), "CON01>C1: X1 < 5");
    EXPECT_EQ(console_.TextColorAt(keys + 2, 1), run_.Colors.NormalText);
}

TEST_F(EquationReaderTest, HelpAtAnObjectivePromptShowsTheObjectiveHelp) {
    ReadKeyboard("C1: X1 < 5\rEND\r?\rZ: X1\rEND\r");
    EXPECT_NE(RowShowing("Give an objective. E.g."), 0);
    EXPECT_NE(RowShowing("  \xB3\xC0 separator"), 0);
    EXPECT_EQ(store_->LevelCount, 1);
}

TEST_F(EquationReaderTest, UpRecallsTheLineOfTheSamePositionInThePreviousRow) {
    // Up recalls the line in the same position of the previous row. On row 2's second line it
    // brings back "X2 < 5". On row 3's first line it brings back "C2: X3 + &", which Home, Delete
    // and "D" turn into "D2: X3 + &". Up on the second line then gives "X2 < 5" again.
    ReadKeyboard(
        "C1: X1 + &\rX2 < 5\r"  // row 1 on two lines
        "C2: X3 + &\r" +
        Up + "\r" +  // line 2 recalls X2 < 5
        Up + Home + Delete + "D\r" + Up +
        "\r"  // C2: X3 + & edited to D2
        "END\rZ: X1\rEND\r");
    ASSERT_EQ(store_->ConstraintCount, 3);
    EXPECT_EQ(store_->ConstraintNames[2], "C2");
    EXPECT_EQ(store_->Tableau[2][2], 1);
    EXPECT_EQ(store_->Tableau[2][3], 1);
    EXPECT_EQ(store_->Rhs[2], 5);
    EXPECT_EQ(store_->ConstraintNames[3], "D2");
    EXPECT_EQ(store_->Tableau[3][2], 1);
    EXPECT_EQ(store_->Tableau[3][3], 1);
}

TEST_F(EquationReaderTest, TheRecallOutlivesTheProblemItCameFrom) {
    // The recall survives ClearProblem. The first Up in the keyboard read brings back "! last
    // comment" from the file's last row, and that line is echoed and read as a comment.
    ReadFile("C1: X1 < 5\nEND\nZ: X1\n! last comment\nEND\n");
    ClearProblem(*store_);
    ReadKeyboard(Up + "\rC1: X1 < 5\rEND\rZ: X1\rEND\r");
    EXPECT_NE(console_.Transcript().find("CON01>! last comment\n"), std::string::npos);
    EXPECT_EQ(store_->ConstraintCount, 1);
}

TEST_F(EquationReaderTest, CtrlCThatIsCancelledAsksTheSameLineAgain) {
    // Ctrl-C brings up the abort question; "x" answers it without ending the program. The reader
    // then asks for the same line again, and the rest of the keys complete the problem.
    ReadKeyboard(
        "C1: X1 < 5\r\x03x"
        "END\rZ: X1\rEND\r");
    EXPECT_NE(console_.Transcript().find("You requested program abort"), std::string::npos);
    EXPECT_EQ(store_->ConstraintCount, 1);
    EXPECT_EQ(store_->LevelCount, 1);
}

TEST_F(EquationReaderTest, StopsEndTheProgramAtTheKeyboardTooWithoutClosingLines) {
    // NO CONSTRAINTS ends the program with no bell.
    std::string transcript = EndingKeyboardRead("END\r");
    EXPECT_TRUE(EndsWith(transcript, "NO CONSTRAINTS\n")) << transcript;
    EXPECT_EQ(Bells(transcript), 0);

    std::string objectives;
    for (int i = 1; i <= 11; ++i)
        objectives += "Z" + std::to_string(i) + ": X1\r";
    std::string constraints;
    for (int i = 1; i <= 81; ++i)
        constraints += "C" + std::to_string(i) + ": X1 < 1\r";
    // The editor takes 33 characters after a row prompt, so long rows come in pieces.
    const std::vector<RuleCase> cases = {
        {"NO OBJECTIVES", "C1: X1 < 5\rEND\rEND\r"},
        {"OUT OF MEMORY: OVER 10 OBJECTIVES", "C1: X1 < 5\rEND\r" + objectives},
        {"OUT OF MEMORY: OVER 80 CONSTRAINTS", constraints},
        {"OUT OF MEMORY: OVER 120 VARIABLES IN THE PROBLEM",
         Typed(Continued("C1:" + Terms(1, 120) + "<5", 30)) + "C2: V1 + V121 < 5\r"},
        {"THE COMBINED ROW EXCEEDS 4095 CHARACTERS",
         Typed(Continued("C1:" + std::string(4100, '0'), 30))},
    };
    for (const RuleCase& rule : cases) {
        SCOPED_TRACE(rule.message);
        transcript = EndingKeyboardRead(rule.input);
        // At the keyboard the bell follows the message. In a file, by contrast, the bell opens the
        // ABORT line. Neither an ABORT line nor a DATE line appears.
        EXPECT_TRUE(EndsWith(transcript, AsShown({rule.message}) + "\a")) << transcript;
        EXPECT_EQ(transcript.find("DATE"), std::string::npos);
        EXPECT_EQ(transcript.find("ABORT"), std::string::npos);
    }
}

}  // namespace
}  // namespace pv
