// The solver's switches: accepted values, colour names and every refusal.
#include "dialog/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/exit_handler.h"
#include "console/stream_console.h"
#include "dialog/run_settings.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

RunSettings Read(const std::vector<ShortText>& parameters) {
    ScriptedConsole console;
    RunSettings run;
    ReadCommandLine(console, run, parameters);
    return run;
}

TEST(ReadCommandLine, DefaultsWithoutParameters) {
    const RunSettings run = Read({});
    EXPECT_EQ(run.Colors.NormalText, 7);
    EXPECT_EQ(run.Colors.NormalBackground, 1);
    EXPECT_EQ(run.ZeroCriterion, 5E-6);
    EXPECT_EQ(run.ColumnsPerRow, 3);
    EXPECT_TRUE(run.InputRecallName.empty());
}

struct ColorCase {
    std::string value;
    int highest;
    int color;
};

TEST(ColorValue, NumbersAndNamesFirstOccurrenceWins) {
    const ColorCase cases[] = {
        {"14", 15, 14},         {"Yellow", 15, 14},  {"YELLOW", 15, 14},  {"green", 15, 2},
        {"lightgreen", 15, 10}, {"white", 15, 15},   {"black", 15, 0},    {"16", 15, -1},
        {"-1", 15, -1},         {"pink", 15, -1},    {"7", 7, 7},         {"8", 7, -1},
        {"brown", 7, 6},        {"lightgray", 7, 7}, {"darkgray", 7, -1}, {"15", 7, -1},
    };
    for (const ColorCase& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(ColorValue(c.value, c.highest), c.color);
    }
}

TEST(ReadCommandLine, ForegroundMakesOneColourOnBlack) {
    const RunSettings run = Read({"/F14"});
    EXPECT_EQ(run.Colors.NormalText, 14);
    EXPECT_EQ(run.Colors.NormalBackground, 0);
    EXPECT_EQ(run.Colors.InverseText, 0);
    EXPECT_EQ(run.Colors.InverseBackground, 14);
    EXPECT_EQ(run.Colors.HelpText, 14);
    EXPECT_EQ(run.Colors.StatusText, 0);
    EXPECT_EQ(run.Colors.StatusBackground, 14);
    EXPECT_EQ(run.Colors.WarningText, 14);
    EXPECT_EQ(run.Colors.EditKeysText, 3);
}

TEST(ReadCommandLine, SwitchesActInTheOrderGiven) {
    const RunSettings later = Read({"/b2", "/fyellow"});
    EXPECT_EQ(later.Colors.NormalBackground, 0);
    const RunSettings earlier = Read({"/fyellow", "/b2"});
    EXPECT_EQ(earlier.Colors.NormalBackground, 2);
    EXPECT_EQ(earlier.Colors.InverseText, 2);
    EXPECT_EQ(earlier.Colors.StatusText, 2);
    EXPECT_EQ(earlier.Colors.NormalText, 14);
    EXPECT_EQ(Read({"/c4", "/c9"}).ColumnsPerRow, 9);
}

TEST(ReadCommandLine, ValuesOfTheOtherSwitches) {
    const RunSettings run = Read({"/z0", "/c5", "/iProb.EQU", "/Oout.lis", "/b7"});
    EXPECT_EQ(run.ZeroCriterion, 0);
    EXPECT_EQ(run.ColumnsPerRow, 5);
    EXPECT_EQ(run.InputRecallName, "Prob.EQU");
    EXPECT_EQ(run.OutputRecallName, "out.lis");
    EXPECT_EQ(run.Colors.NormalBackground, 7);
    EXPECT_DOUBLE_EQ(Read({"/z0.00001"}).ZeroCriterion, 1E-5);
    EXPECT_DOUBLE_EQ(Read({"/z0.001"}).ZeroCriterion, 1E-3);
    EXPECT_DOUBLE_EQ(Read({"/z0.00000000005"}).ZeroCriterion, 5E-11);
    // Switches without a value change nothing.
    // The longest presets that fit their prompts.
    const RunSettings longest = Read({"/iabcdefghijklmnopqrstu", "/oabcdefghijklmnopqrst"});
    EXPECT_EQ(longest.InputRecallName, "abcdefghijklmnopqrstu");
    EXPECT_EQ(longest.OutputRecallName, "abcdefghijklmnopqrst");
    const RunSettings bare = Read({"/z", "/i", "/o", "/c"});
    EXPECT_EQ(bare.ZeroCriterion, 5E-6);
    EXPECT_EQ(bare.ColumnsPerRow, 3);
}

// /t asks for the tableaux to teach from and, like /h, passes over a value;
// a /c with its value is known as given, since those tableaux then take it
// as their columns per block in a file.
TEST(ReadCommandLine, TeachingTableauxAndTheColumnsGiven) {
    const RunSettings plain = Read({"/c"});
    EXPECT_FALSE(plain.TeachingTableaux);
    EXPECT_FALSE(plain.ColumnsPerRowGiven);
    for (const char* teach : {"/t", "/T", "/teach"}) {
        SCOPED_TRACE(teach);
        EXPECT_TRUE(Read({teach}).TeachingTableaux);
    }
    const RunSettings given = Read({"/c3", "/t"});
    EXPECT_TRUE(given.ColumnsPerRowGiven);
    EXPECT_EQ(given.ColumnsPerRow, 3);
}

struct RefusalCase {
    std::vector<ShortText> parameters;
    std::string message;  // a regular expression over the console output
};

// The error paths end the program; their console goes to standard error so
// the death test can read it.
[[noreturn]] void ReadToStandardError(const std::vector<ShortText>& parameters) {
    StreamConsole console(0, stderr);
    SetExitConsole(&console);
    RunSettings run;
    run.ProgramTitle = "Prof. Ivo Marten PIVOTeer 40";
    ReadCommandLine(console, run, parameters);
    std::fprintf(stderr, "RETURNED");
    std::exit(1);
}

TEST(ReadCommandLineDeathTest, RefusalsEndWithCodeZero) {
    const RefusalCase cases[] = {
        {{"/f16"}, "Illegal foreground color 16"},
        {{"/fpink"}, "Illegal foreground color pink"},
        {{"/b8"}, "Illegal background color 8"},
        {{"/bdarkgray"}, "Illegal background color darkgray"},
        {{"/b15"}, "Illegal background color 15"},
        {{"/f0"}, "The same foreground and background color"},
        {{"/c0"}, "/c switch value out of range \\[1..15\\]"},
        {{"/c16"}, "/c switch value out of range \\[1..15\\]"},
        {{"/cx"}, "Illegal value x of the /c switch"},
        // A preset that cannot stand after its prompt is refused at the start.
        {{"/o/home/lecturer/alias/outputs.lis"}, "\n/o switch value over 20 characters\n"},
        {{"/iabcdefghijklmnopqrstuv"}, "\n/i switch value over 21 characters\n"},
        {{"/z1E-5"}, "INVALID ZER0-PARAMETER VALUE\n1E-5\n"},
        {{"/z0.01"},
         "The zero criterion must be 0.0\nor between 0.00000000005 and 0.001\n\n"
         "INVALID ZER0-PARAMETER VALUE\n 1.0000000000E-02\n"},
        {{"/z-0.0001"}, "INVALID ZER0-PARAMETER VALUE\n-1.0000000000E-04\n"},
        {{"/x"}, "INVALID SWITCH /x\n\nUsage PIVOTEER \\[/fx \\(foreground color\\)\\]\n"},
        {{"-f14"}, "INVALID SWITCH -f14\n"},
        {{"?"}, "Prof. Ivo Marten PIVOTeer 40 Ver 1.0\n\\.{39}\n"},
        // The last usage line has no line end of its own; the console ends it
        // as the program ends, so a shell prompt starts on a line of its own.
        {{"/H"},
         "\\[/cx \\(columns per row in output\\)\\]\n"
         "\\[/t \\(tableaux to teach from\\)\\]\n$"},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.parameters.front());
        EXPECT_EXIT(ReadToStandardError(c.parameters), ::testing::ExitedWithCode(0), c.message);
    }
}

}  // namespace
}  // namespace pv
