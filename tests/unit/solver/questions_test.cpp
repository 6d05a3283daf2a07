// The question kinds: answers, defaults, refusals, help and the abort path.
#include "dialog/questions.h"

#include <gtest/gtest.h>

#include <string>

#include "dialog/help_texts.h"
#include "dialog/run_settings.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// The transcript is searched as it stands, so expected parts must contain any line breaks exactly
// as written.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// A defaultAnswer of '-' gives a question with no default; beeps counts the refused answers.
struct YesNoCase {
    char defaultAnswer;
    std::string keys;
    bool yes;
    bool help;
    std::string expected;  // a part of the transcript
    int beeps;
};

TEST(AskYesNo, AnswersDefaultsAndRefusals) {
    // A lowercase default letter still shows as the capital choice. A help answer gives
    // helpRequested with yes false, and each refusal beeps once and asks again.
    const YesNoCase cases[] = {
        {'Y', "\r", true, false, "INPUT FROM FILE (n,Y)? \n", 0},
        {'y', "n\r", false, false, " (n,Y)? n\n", 0},
        {'N', "\r", false, false, " (N,y)? \n", 0},
        {'N', "Y\r", true, false, " (N,y)? Y\n", 0},
        {'Y', "?\r", false, true, " (n,Y)? ?\n", 0},
        {'Y', "yes\ry\r", true, false,
         "yes\n\aType N or Y or ?\nor just press Enter\n(for the upper-case choice)\n", 1},
        {'-', "\rn\r", false, false, " (n,y)? \n\aType N or Y or ?\nINPUT FROM FILE (n,y)? n\n", 1},
        {'Y', "x\r?\r", false, true, "Type N or Y or ?", 1},
    };
    for (const YesNoCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedConsole console(c.keys);
        RunSettings run;
        // AskYesNo only reports a help request and leaves printing the help to the caller.
        const YesNoAnswer answer = AskYesNo(console, run, "INPUT FROM FILE", c.defaultAnswer);
        EXPECT_EQ(answer.yes, c.yes);
        EXPECT_EQ(answer.helpRequested, c.help);
        EXPECT_TRUE(Contains(console.Transcript(), c.expected)) << console.Transcript();
        EXPECT_EQ(console.BeepCount(), c.beeps);
        // No keys left shows that each case reads its whole script and nothing more.
        EXPECT_EQ(console.KeysLeft(), 0u);
    }
}

TEST(AskYesNo, NoDefaultRefusesEnterWithTheShortMessageOnly) {
    ScriptedConsole console("\ry\r");
    RunSettings run;
    // Enter is refused because '-' sets no default, and the retry message leaves out the Enter
    // hint since Enter does not count here.
    EXPECT_TRUE(AskYesNoHelped(console, run, "AGAIN (from beginning)", '-'));
    EXPECT_FALSE(Contains(console.Transcript(), "or just press Enter"));
}

TEST(AskYesNoHelped, AnswersHelpItselfInTheHelpColour) {
    ScriptedConsole console("?\rn\r");
    RunSettings run;
    // AskYesNoHelped prints the help itself and asks again, so only the final yes or no comes
    // back.
    EXPECT_FALSE(AskYesNoHelped(console, run, "OVERWRITE", 'N'));
    EXPECT_TRUE(
        Contains(console.Transcript(),
                 "OVERWRITE (N,y)? ?\nThe item is self-explanatory.\nOVERWRITE (N,y)? n\n"));
    // Row 2 is the help line in the help colour, and row 3 is the repeated question back in the
    // normal colour.
    EXPECT_EQ(console.TextColorAt(2, 1), run.Colors.HelpText);
    EXPECT_EQ(console.TextColorAt(3, 1), run.Colors.NormalText);
}

TEST(Questions, CancelledAbortAsksAgain) {
    // Ctrl-C opens the abort confirmation, any key but TAB cancels it, and the question is then
    // asked again and answered with y.
    ScriptedConsole console(std::string("\x03") + "x" + "y\r");
    RunSettings run;
    EXPECT_TRUE(AskYesNoHelped(console, run, "OVERWRITE", 'N'));
    EXPECT_TRUE(Contains(console.Transcript(), "You requested program abort"));
}

TEST(Questions, ConfirmedAbortEndsTheRunWithCodeZero) {
    // Ctrl-C followed by TAB confirms the abort, which leaves the question by throwing RunEnded.
    ScriptedConsole console(std::string("\x03") + "\t");
    RunSettings run;
    try {
        AskTableaux(console, run);
        // This line is reached only if no exception was thrown.
        ADD_FAILURE() << "the run went on";
    } catch (const RunEnded& ended) {
        EXPECT_EQ(ended.exitCode, 0);
    }
}

struct ConversionCase {
    std::string text;
    int value;
    std::size_t errorPosition;
};

TEST(ConvertInteger, SignedDecimalsAndErrorPositions) {
    // An errorPosition of 0 means success; otherwise it is the 1-based place of the first bad
    // character. The range is -32768 to 32767, so in "32768" the fifth digit overflows and gives
    // 5. "-" fails at 2, where a digit was wanted, and leading spaces pass while a trailing one
    // fails.
    const ConversionCase cases[] = {
        {"0", 0, 0},     {"20", 20, 0},         {"  7", 7, 0},
        {"+5", 5, 0},    {"-32768", -32768, 0}, {"32767", 32767, 0},
        {"32768", 0, 5}, {"-32769", 0, 6},      {"", 0, 1},
        {"-", 0, 2},     {"1x", 0, 2},          {"7 ", 0, 2},
        {"$10", 0, 1},   {"1.5", 0, 2},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.text);
        const IntegerConversion converted = ConvertInteger(c.text);
        EXPECT_EQ(converted.errorPosition, c.errorPosition);
        // The value is checked only for successful conversions.
        if (c.errorPosition == 0) {
            EXPECT_EQ(converted.value, c.value);
        }
    }
}

struct IntegerCase {
    std::string keys;
    int value;
    bool help;
    std::string expected;
};

TEST(AskInteger, DefaultBoundsAndErrors) {
    // Bounds are 0 to 20 with default text "0". For "21" the echo ends in "1", the answer is
    // refused as OUT OF BOUNDS and the prompt returns; for "-1" the following Enter takes the
    // default.
    const IntegerCase cases[] = {
        {"\r", 0, false, "LEFT MARGIN (DEFAULT = 0)? \n"},
        {"12\r", 12, false, "2\n"},
        {"21\r5\r", 5, false, "1\n\aOUT OF BOUNDS\nLEFT MARGIN (DEFAULT = 0)? 5\n"},
        {"-1\r\r", 0, false, "\aOUT OF BOUNDS\n"},
        {"?\r", 0, true, "? ?\n"},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedConsole console(c.keys);
        RunSettings run;
        const IntegerAnswer answer =
            AskInteger(console, run, "LEFT MARGIN (DEFAULT = 0)", 0, 20, "0");
        EXPECT_EQ(answer.value, c.value);
        EXPECT_EQ(answer.helpRequested, c.help);
        EXPECT_TRUE(Contains(console.Transcript(), c.expected)) << console.Transcript();
    }
}

// The caret is printed on the row under the answer, aligned with the offending x at position 2,
// with only spaces before it. The error message follows on row 3 with a single beep before the
// valid 3 is accepted.
TEST(AskInteger, CaretStandsUnderTheOffendingCharacter) {
    ScriptedConsole console("1x\r3\r");
    RunSettings run;
    EXPECT_EQ(AskInteger(console, run, "LEFT MARGIN (DEFAULT = 0)", 0, 20, "0").value, 3);
    const std::string answerRow = console.ScreenRow(1);
    const std::string caretRow = console.ScreenRow(2);
    EXPECT_EQ(answerRow.find('x'), caretRow.find('^'));
    EXPECT_EQ(caretRow.find_first_not_of(' '), caretRow.find('^'));
    EXPECT_EQ(console.ScreenRow(3).substr(0, 22), "ERROR IN INTEGER VALUE");
    EXPECT_EQ(console.BeepCount(), 1);
}

TEST(AskInteger, UpRecallsTheLastValueTyped) {
    ScriptedConsole console("7\r" + ScriptedConsole::Extended(Scan::Up) + "\r");
    RunSettings run;
    EXPECT_EQ(AskInteger(console, run, "LEFT MARGIN (DEFAULT = 0)", 0, 20, "0").value, 7);
    // The recall lives in RunSettings, so a later AskInteger with the same run offers "7" on Up.
    EXPECT_EQ(run.IntegerRecall, "7");
    EXPECT_EQ(AskInteger(console, run, "LEFT MARGIN (DEFAULT = 0)", 0, 20, "0").value, 7);
}

struct TableauxCase {
    std::string keys;
    TableauChoice choice;
    int beeps;
};

TEST(AskTableaux, ChoicesAndTheSecondThought) {
    // Enter takes None. "a" needs a yes to the sure question, and a no returns to the tableaux
    // prompt. Anything other than a single accepted letter, such as "all", beeps and asks again.
    const TableauxCase cases[] = {
        {"\r", TableauChoice::None, 0},          {"n\r", TableauChoice::None, 0},
        {"t\r", TableauChoice::FirstAndLast, 0}, {"T\r", TableauChoice::FirstAndLast, 0},
        {"a\ry\r", TableauChoice::All, 0},       {"a\rn\rt\r", TableauChoice::FirstAndLast, 0},
        {"x\rn\r", TableauChoice::None, 1},      {"all\rn\r", TableauChoice::None, 1},
    };
    for (const TableauxCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedConsole console(c.keys);
        RunSettings run;
        EXPECT_EQ(AskTableaux(console, run), c.choice);
        EXPECT_EQ(console.BeepCount(), c.beeps);
        EXPECT_EQ(console.KeysLeft(), 0u);
    }
}

TEST(AskTableaux, SureQuestionHasNoDefault) {
    // The sure question shows both letters in lowercase; after its n, the final Enter at the
    // tableaux prompt takes the None default.
    ScriptedConsole console("a\rn\r\r");
    RunSettings run;
    EXPECT_EQ(AskTableaux(console, run), TableauChoice::None);
    EXPECT_TRUE(Contains(console.Transcript(),
                         "TABLEAUX: N(one)/t(wo)/a(ll)? a\nARE YOU QUITE SURE (n,y)? n\n"
                         "TABLEAUX: N(one)/t(wo)/a(ll)? \n"));
}

TEST(AskTableaux, HelpEndsWithTheWarningInItsColour) {
    ScriptedConsole console("?\r\r");
    RunSettings run;
    EXPECT_EQ(AskTableaux(console, run), TableauChoice::None);
    const std::string& t = console.Transcript();
    EXPECT_TRUE(Contains(t,
                         "all the tableaux.\nWARNING: Extensive output will usually\n"
                         "result from selecting the A(ll) option.\n"));
    // The last row in the 25-row screen that starts with "WARNING: " is taken as the warning row.
    int warningRow = 0;
    for (int row = 1; row <= 25; ++row) {
        if (console.ScreenRow(row).rfind("WARNING: ", 0) == 0) warningRow = row;
    }
    ASSERT_GT(warningRow, 0);
    // The nine characters of "WARNING: " are in the warning colour, and the text from column 10
    // onward and the next row are in the help colour.
    EXPECT_EQ(console.TextColorAt(warningRow, 1), run.Colors.WarningText);
    EXPECT_EQ(console.TextColorAt(warningRow, 10), run.Colors.HelpText);
    EXPECT_EQ(console.TextColorAt(warningRow + 1, 1), run.Colors.HelpText);
}

TEST(ContinuePause, WaitsOnTheScreenOnly) {
    ScriptedConsole console("\r");
    RunSettings run;
    int16_t lineCount = 18;
    // With true, the call only resets the line count, reading no key and writing nothing; with
    // false it prompts and waits for Enter.
    ContinuePause(console, run, true, lineCount);
    EXPECT_EQ(lineCount, 0);
    EXPECT_EQ(console.KeysLeft(), 1u);
    EXPECT_TRUE(console.Transcript().empty());

    lineCount = 18;
    ContinuePause(console, run, false, lineCount);
    EXPECT_EQ(lineCount, 0);
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_EQ(console.Transcript(), "ENTER TO CONTINUE: \n");
}

TEST(ContinuePause, CancelledAbortGoesOn) {
    // The cancelled abort consumes both keys, and the pause then returns without waiting for an
    // Enter.
    ScriptedConsole console(std::string("\x03") + "x");
    RunSettings run;
    int16_t lineCount = 18;
    ContinuePause(console, run, false, lineCount);
    EXPECT_EQ(console.KeysLeft(), 0u);
    EXPECT_TRUE(Contains(console.Transcript(), "TAB to confirm, any other key to cancel"));
}

struct HelpCase {
    HelpTopic topic;
    std::string firstLine;
    std::string lastLine;  // the start of the last row written
};

// Every help text starts on its first line in the help colour and leaves the
// normal colour behind for what follows.
TEST(HelpTexts, EveryTopicInTheHelpColourThenNormalAgain) {
    // lastLine is matched against the start of the last row the help writes.
    const HelpCase cases[] = {
        {HelpTopic::InputFromFile, "If you answer N(o), input is taken from",
         "case option is the dedault."},
        {HelpTopic::InputFileName, "Give the name of the file where you",
         " CrRg, PgUp, Home, End, Insert, and Esc"},
        {HelpTopic::Maximize, "The objective(s) can either be maximized",
         "maximized, else they will be minimized."},
        {HelpTopic::Minimize, "The objective(s) can either be maximized",
         "minimized, else they will be maximized."},
        {HelpTopic::OutputFileName, "The output can be directed to the",
         " CrRg, PgUp, Home, End, Insert, and Esc"},
        {HelpTopic::Formfeed, "Here you select whether you want to", "lines (answer N)."},
        {HelpTopic::LeftMargin, "You have chosen to direct the output to", "be selected."},
        {HelpTopic::Tableaux, "This question guides which of the",
         "result from selecting the A(ll) option."},
        {HelpTopic::Statistics,
         "Gives information about the problem:", "the recalculated tableau."},
    };
    for (const HelpCase& c : cases) {
        SCOPED_TRACE(c.firstLine + " / " + c.lastLine);
        // The single key serves the Statistics help, which waits for a key between its halves; the
        // other topics leave it unread.
        ScriptedConsole console("x");
        RunSettings run;
        WriteHelp(console, run.Colors, c.topic);
        // After the help the cursor stands on the row below its last line. Writing "after" there
        // shows whether the normal colour was restored.
        const int lastRow = console.CursorRow() - 1;
        console.Write("after");
        EXPECT_EQ(console.ScreenRow(1).substr(0, c.firstLine.size()), c.firstLine);
        EXPECT_EQ(console.TextColorAt(1, 1), run.Colors.HelpText);
        EXPECT_EQ(console.ScreenRow(lastRow).substr(0, c.lastLine.size()), c.lastLine);
        EXPECT_EQ(console.TextColorAt(lastRow + 1, 1), run.Colors.NormalText);
    }
}

TEST(HelpTexts, FullWidthLinesTakeNoLineEndOfTheirOwn) {
    ScriptedConsole console;
    RunSettings run;
    WriteHelp(console, run.Colors, HelpTopic::Maximize);
    // Row 1 fills all 40 columns, so the next sentence starts directly on row 2 without a blank
    // row between.
    EXPECT_EQ(console.ScreenRow(1), "The objective(s) can either be maximized");
    EXPECT_EQ(console.ScreenRow(2).substr(0, 36), "or minimized. If you answer Y(es) to");
    EXPECT_EQ(console.ScreenRow(4).substr(0, 39), "maximized, else they will be minimized.");
    EXPECT_EQ(console.TextColorAt(1, 1), run.Colors.HelpText);
}

TEST(HelpTexts, PromptHelpsEndWithTheEditKeysLine) {
    ScriptedConsole console;
    RunSettings run;
    WriteHelp(console, run.Colors, HelpTopic::InputFileName);
    EXPECT_TRUE(Contains(console.Transcript(),
                         "CursorUp key to invoke InputFileName\nLine editing: Keys BackSpace, "
                         "Del, CrLf,\n CrRg, PgUp, Home, End, Insert, and Esc\n"));
    // Row 6 holds the line-editing keys line, which has its own colour.
    EXPECT_EQ(console.TextColorAt(6, 1), run.Colors.EditKeysText);
}

TEST(HelpTexts, StatisticsWaitsForOneKeyBetweenItsHalves) {
    // Of the two keys, only one is read, by the pause between the halves.
    ScriptedConsole console("xy");
    RunSettings run;
    WriteHelp(console, run.Colors, HelpTopic::Statistics);
    EXPECT_EQ(console.KeysLeft(), 1u);
    EXPECT_TRUE(Contains(console.Transcript(),
                         "the constraints and the objectives.\nTo continue, press any key\n"
                         "Also gives information about the effects\nof the round-off"));
}

}  // namespace
}  // namespace pv
