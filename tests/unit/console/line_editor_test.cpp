// The line editor: every key of the editing table, the recall value, the
// limits and the length messages.
#include "console/line_editor.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "console/stream_console.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// Two-byte extended keys in the form the scripted console feeds them.
const std::string Up = ScriptedConsole::Extended(Scan::Up);
const std::string Down = ScriptedConsole::Extended(Scan::Down);
const std::string Left = ScriptedConsole::Extended(Scan::Left);
const std::string Right = ScriptedConsole::Extended(Scan::Right);
const std::string Home = ScriptedConsole::Extended(Scan::Home);
const std::string End = ScriptedConsole::Extended(Scan::End);
const std::string Ins = ScriptedConsole::Extended(Scan::Insert);
const std::string Del = ScriptedConsole::Extended(Scan::Delete);
const std::string PgUp = ScriptedConsole::Extended(Scan::PageUp);
const std::string PgDn = ScriptedConsole::Extended(Scan::PageDown);
const std::string F1 = ScriptedConsole::Extended(Scan::F1);
const std::string Esc = "\x1b";
const std::string Bs = "\b";
const std::string Enter = "\r";

std::string Times(int n, const std::string& keys) {
    std::string all;
    for (int i = 0; i < n; ++i)
        all += keys;
    return all;
}

// At width 39 the 19-character prompt leaves 20 cells, so cases with this prompt test the
// 20-character limit.
constexpr const char* Continue = "ENTER TO CONTINUE: ";  // 19 characters: room for 20
const std::string TwentyFive = "abcdefghijklmnopqrstuvwxy";

struct EditCase {
    const char* name;
    std::string prompt;
    std::string recall;
    // When this is empty, the test calls the ReadEditedLine overload that takes no default.
    std::optional<std::string> defaultText;  // none: the form without default
    std::string keys;
    std::string result;
    int beeps;
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class LineEditorKeys : public testing::TestWithParam<EditCase> {};

TEST_P(LineEditorKeys, GivesTheTextTheRowAndTheBeeps) {
    // Each case checks the text, the beep count, that the keys are used up exactly, the row after
    // all redraws, the move to row 2, and that the entry cursor shape is back.
    const EditCase& c = GetParam();
    ScriptedConsole console(c.keys);
    const CursorShape entry = console.GetCursorShape();
    const EditedLine line = c.defaultText
                                ? ReadEditedLine(console, c.prompt, c.recall, *c.defaultText, 39)
                                : ReadEditedLine(console, c.prompt, c.recall, 39);
    EXPECT_EQ(line.text, c.result);
    EXPECT_EQ(line.ending, LineEnding::Entered);
    EXPECT_EQ(console.BeepCount(), c.beeps);
    EXPECT_EQ(console.KeysLeft(), 0u) << "every key is read, none beyond Enter";
    // Redraws leave exactly prompt and answer on the row; Enter moved to the next.
    EXPECT_EQ(console.ScreenRow(1), PadRight(c.prompt + c.result, 40));
    EXPECT_EQ(console.CursorRow(), 2);
    EXPECT_EQ(console.GetCursorShape().start, entry.start);
    EXPECT_EQ(console.GetCursorShape().end, entry.end);
}

// Two traced cases. TwentyFirstCharacterBeeps types 21 letters into 20 cells, so "u" beeps and is
// dropped. FullTextRefusesEvenAnOverwrite recalls 20 letters with Up, then an overwrite of Z at
// Home beeps because the text is full. In the Esc cases the recall is replaced only by text that
// was edited and is not empty. A second Esc empties the recall, and the later Up then beeps.
const EditCase EditCases[] = {
    // Limits of the text.
    {"TwentyFirstCharacterBeeps", Continue, "", "", TwentyFive.substr(0, 21) + Enter,
     TwentyFive.substr(0, 20), 1},
    {"FullTextRefusesEvenAnOverwrite", Continue, TwentyFive, "", Up + Ins + Home + "Z" + Enter,
     TwentyFive.substr(0, 20), 1},
    {"FormWithoutDefaultStartsEmpty", "? ", "", std::nullopt, "*.lp" + Enter, "*.lp", 0},
    // A default, accepted, inserted into, overwritten, thrown away.
    {"DefaultAcceptedAsItStands", "FILE: ", "", "con", Enter, "con", 0},
    {"InsertModeTypesBeforeTheDefault", "FILE: ", "", "con", "x" + Enter, "xcon", 0},
    {"OverwriteModeTypesOverTheDefault", "FILE: ", "", "con", Ins + "x" + Enter, "xon", 0},
    {"OverwritePastTheEndAppends", "FILE: ", "", "con", Ins + End + "xy" + Enter, "conxy", 0},
    {"InsertTwiceIsInsertAgain", "FILE: ", "", "con", Ins + Ins + "x" + Enter, "xcon", 0},
    {"EscEmptiesTheLine", "FILE: ", "", "con", Esc + Enter, "", 0},
    {"EndAndHomeMoveToTheEnds", "FILE: ", "", "con", End + "x" + Home + "y" + Enter, "yconx", 0},
    // Esc and the recall value.
    {"EscKeepsAnEditedTextForUp", "? ", "old", "", "abc" + Esc + Up + Enter, "abc", 0},
    {"EscWithoutAnEditKeepsTheRecall", "? ", "old", "con", Esc + Up + Enter, "old", 0},
    {"SecondEscEmptiesTheRecall", "? ", "old", "", "abc" + Esc + Esc + Up + Enter, "", 1},
    {"EditThatEmptiedTheTextKeepsTheRecall", "? ", "old", "", "a" + Bs + Esc + Up + Enter, "old",
     0},
    {"EscAfterDelKeepsTheText", "? ", "old", "xyz", Del + Esc + Up + Enter, "yz", 0},
    // Up.
    {"UpWithEmptyRecallBeeps", "? ", "", "", Up + Enter, "", 1},
    {"UpTakesOnlyTheRoomLeft", Continue, TwentyFive, "", Up + Enter, TwentyFive.substr(0, 20), 0},
    {"UpReplacesTheTextAndEndsAfterIt", "? ", "old", "con", Up + "s" + Enter, "olds", 0},
    // Cursor limits.
    {"RightStopsAfterTheLastCharacter", "? ", "", "ab", Times(5, Right) + "x" + Enter, "abx", 0},
    {"LeftStopsAtTheStartColumn", "? ", "", "", "ab" + Times(5, Left) + "x" + Enter, "xab", 0},
    {"RightNeverPassesTheWidth", Continue, TwentyFive, "",
     Up + Home + Times(25, Right) + Del + Enter, TwentyFive.substr(0, 19), 0},
    // Deleting.
    {"BackSpaceDeletesBeforeTheCursor", "? ", "", "", "abc" + Left + Bs + Enter, "ac", 0},
    {"BackSpaceAtTheStartChangesNothing", "FILE: ", "", "con", Bs + Enter, "con", 0},
    {"DelDeletesUnderTheCursor", "FILE: ", "", "con", Del + Enter, "on", 0},
    {"DelPastTheEndChangesNothing", "FILE: ", "", "con", End + Del + Enter, "con", 0},
    // Keys the table does not take.
    {"OtherExtendedKeysBeep", "? ", "old", "ab", PgUp + PgDn + Down + F1 + Enter, "ab", 4},
    {"ControlCharactersAndCode255Beep", "? ", "", "", "\x01\x1a\xff" + Enter, "", 3},
    {"HighCharactersAreText", "? ", "", "", "\x84\xfe" + Enter, "\x84\xfe", 0},
};

INSTANTIATE_TEST_SUITE_P(Table, LineEditorKeys, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<EditCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(LineEditor, StartsWithTheCursorOnTheDefaultAndATallerCursor) {
    // A console that records the cursor while the first key is awaited.
    class Watching : public ScriptedConsole {
      public:
        using ScriptedConsole::ScriptedConsole;
        void WaitForKey() override {
            // A column of -1 marks "not yet recorded", so only the cursor at the first key wait is
            // kept.
            if (column < 0) {
                column = CursorColumn();
                shape = GetCursorShape();
            }
            ScriptedConsole::WaitForKey();
        }
        int column = -1;
        CursorShape shape;
    };
    Watching console(Ins + Enter);
    console.SetCursorShape({6, 7});
    ReadEditedLine(console, "FILE: ", "", "con", 39);
    // "FILE: " takes columns 1 to 6, so the cursor waits on column 7, the first character of the
    // default. The insert cursor 3-7 replaces the 6-7 shape that was set, and that shape is
    // restored after Enter.
    EXPECT_EQ(console.column, 7);
    EXPECT_EQ(console.shape.start, 3);
    EXPECT_EQ(console.shape.end, 7);
    EXPECT_EQ(console.GetCursorShape().start, 6);
}

TEST(LineEditor, BackSpaceAtTheStartAndDelPastTheEndRedrawTheLine) {
    // Old text on the row stays until a redraw clears the edit line.
    for (const std::string& keys : {Bs + Enter, End + Del + Enter}) {
        // The row is first filled with 39 '#' and the cursor goes back to column 1. Neither key
        // changes the text, yet the redraw must clear the leftover '#'.
        ScriptedConsole console(keys);
        console.Write(std::string(39, '#'));
        console.MoveToColumn(1);
        EXPECT_EQ(ReadEditedLine(console, "FILE: ", "", "con", 39).text, "con");
        EXPECT_EQ(console.ScreenRow(1), PadRight("FILE: con", 40)) << keys.size();
    }
}

TEST(LineEditor, CtrlCEmptiesTheResultSaysSoAndEndsNoLine) {
    // Ctrl-C after "ab" ends editing with empty text and leaves "cd" unread. The cursor stays on
    // row 1 with the default cursor shape.
    ScriptedConsole console(
        "ab\x03"
        "cd");
    const EditedLine line = ReadEditedLine(console, "? ", "", "", 39);
    EXPECT_EQ(line.ending, LineEnding::CtrlC);
    EXPECT_EQ(line.text, "");
    EXPECT_EQ(console.CursorRow(), 1) << "the cursor stays on the prompt line";
    EXPECT_EQ(console.KeysLeft(), 2u);
    EXPECT_EQ(console.GetCursorShape().start, CursorShape{}.start);
}

// The same editor on standard input and output: the keys as a terminal sends
// them, and one transcript line with the prompt and the final answer.
std::string EditOnStreams(const std::string& prompt, const std::string& recall,
                          const std::string& defaultText, const std::string& keys,
                          ShortText& result) {
    int fds[2];
    // All keys are in the pipe before reading starts. Closing the write end gives end of input
    // once they are used up.
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fds[1]);
    std::FILE* out = std::tmpfile();
    {
        StreamConsole console(fds[0], out);
        result = ReadEditedLine(console, prompt, recall, defaultText, 39).text;
        // The console's output is flushed into the temporary file before the file is rewound and
        // read.
        console.Flush();
    }
    std::rewind(out);
    std::string text;
    for (int c; (c = std::fgetc(out)) != EOF;)
        text.push_back(static_cast<char>(c));
    std::fclose(out);
    close(fds[0]);
    return text;
}

TEST(LineEditor, StreamTranscriptShowsPromptAndFinalAnswerOnOneLine) {
    struct Case {
        const char* prompt;
        std::string recall, defaultText, keys, result;
    };
    // "\x1b[D" is Left and "\x1b[2~" is Insert in terminal form. In the second case x is inserted
    // to give xcon, Left moves back onto x, Insert switches to overwrite, and y replaces x to give
    // ycon.
    const Case cases[] = {
        {"FILE: ", "", "con", "\r", "con"},
        {"FILE: ", "", "con", "x\x1b[D\x1b[2~y\r", "ycon"},             // x, Left, Insert, y over x
        {"FILE: ", "", "con", std::string("\x1b") + "abc\b\b\r", "a"},  // Esc, abc, BackSpace twice
    };
    for (const Case& c : cases) {
        ShortText result;
        const std::string text = EditOnStreams(c.prompt, c.recall, c.defaultText, c.keys, result);
        EXPECT_EQ(result, c.result) << c.keys;
        // The transcript holds only the final answer, not the redraws made while editing.
        EXPECT_EQ(text, c.prompt + c.result + "\n") << c.keys;
    }
}

// A piped line longer than the prompt's room is taken whole up to the
// answer's limit (the row wrapped where the screen would wrap it), and a
// longer one is refused whole: nothing is cut without a word.
TEST(LineEditor, StreamTakesTheWholeLineUpToTheLimitAndRefusesALongerOne) {
    ShortText result;
    // "CON01>" leaves 33 cells. The 34-character row still fits the 40 columns, while the longer
    // row wraps after column 40.
    for (const std::string row : {"C1: X1 + X2 + X3 + X4 + X5 < 10000",  // one past the room
                                  "C1: X1 + X2 + X3 + X4 + X5 + X6 + X7 + X8 < 10000"}) {
        const std::string shown = "CON01>" + row;
        EXPECT_EQ(EditOnStreams("CON01>", "", "", row + "\r", result),
                  shown.size() <= 40 ? shown + "\n"
                                     : shown.substr(0, 40) + "\n" + shown.substr(40) + "\n");
        EXPECT_EQ(result, row);
    }

    // Up recalls all 25 letters and 20 more are typed, for 45 characters. With the 19-character
    // prompt, the first row holds 21 of them and the rest wrap.
    EXPECT_EQ(
        EditOnStreams(Continue, TwentyFive, "", "\x1b[A" + std::string(20, 'z') + "\r", result),
        Continue + TwentyFive.substr(0, 21) + "\n" + TwentyFive.substr(21) + std::string(20, 'z') +
            "\n");
    EXPECT_EQ(result, TwentyFive + std::string(20, 'z'));  // Up recalls all of it

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string keys = std::string(300, 'x') + "\rok\r";
    ASSERT_EQ(write(fds[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
    close(fds[1]);
    std::FILE* out = std::tmpfile();
    {
        StreamConsole console(fds[0], out);
        // The 300 x's pass the 255 limit, so the line is refused with its first 255 characters.
        // The rest of it, through its Enter, is skipped, so the next call reads "ok".
        EditedLine line = ReadEditedLine(console, "? ", "", "", 39, 255);
        EXPECT_EQ(line.ending, LineEnding::TooLong);
        EXPECT_EQ(line.text, std::string(255, 'x'));
        line = ReadEditedLine(console, "? ", "", "", 39, 255);
        EXPECT_EQ(line.ending, LineEnding::Entered);
        EXPECT_EQ(line.text, "ok");
    }
    std::fclose(out);
    close(fds[0]);
}

TEST(LineEditor, PromptAndDefaultWiderThanTheWidthAreRefusedWithTheDesignedLines) {
    struct Case {
        std::string prompt;
        std::optional<std::string> defaultText;
        const char* transcript;  // empty: edited
    };
    // Width 39: a 30-character prompt with a 9-character default (39) is refused, and with 8 (38)
    // it is edited. A 39-character prompt alone is refused, and one of 38 is edited.
    const Case cases[] = {
        {std::string(30, 'P'), std::string(9, 'd'),
         "Out of range error during EDREABLN\nPrompt + default too long\n\a"},
        {std::string(39, 'P'), std::nullopt,
         "Out of range error during EDREABLN\nPrompt too long\n\a"},
        // One character less is still a prompt.
        {std::string(30, 'P'), std::string(8, 'd'), ""},
        {std::string(38, 'P'), std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ScriptedConsole console("abc\r");
        const EditedLine line = c.defaultText
                                    ? ReadEditedLine(console, c.prompt, "", *c.defaultText, 39)
                                    : ReadEditedLine(console, c.prompt, "", 39);
        const std::string transcript = c.transcript;
        EXPECT_EQ(line.ending, transcript.empty() ? LineEnding::Entered : LineEnding::OutOfRange)
            << c.prompt.size();
        if (!transcript.empty()) {
            EXPECT_EQ(console.Transcript(), transcript);
        }
        // A refusal writes its two lines and the bell, then returns without reading, so all four
        // keys of "abc\r" remain.
        EXPECT_EQ(console.KeysLeft(), transcript.empty() ? 0u : 4u)
            << "a refused prompt reads no key";
    }
}

}  // namespace
}  // namespace pv
