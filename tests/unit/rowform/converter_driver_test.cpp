// The converter's command line, banner, help page and overwrite question.
#include "rowform/converter_driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "console/stream_console.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

TEST(ConverterDriver, SwitchesAndFileNames) {
    for (const char* parameter : {"/z", "/Z", "/h", "/s", "/x", "/", "/zz"}) {
        EXPECT_TRUE(IsSwitch(parameter)) << parameter;
    }
    for (const char* parameter : {"x.mps", "?", "/tmp/x.mps", "/z/", ""}) {
        EXPECT_FALSE(IsSwitch(parameter)) << parameter;
    }
    ShortText input, output;
    TakeFileNames({"/z", "a.mps", "/tmp/b.equ", "c.equ"}, input, output);
    EXPECT_EQ(input, "a.mps");
    EXPECT_EQ(output, "/tmp/b.equ");
    TakeFileNames({"/z"}, input, output);
    EXPECT_EQ(input, "");
    EXPECT_EQ(output, "con");

    ScriptedConsole console;
    bool zeroes = false;
    bool common = false;
    ParseSwitches(console, {"x.mps", "/Z", "y.equ"}, false, zeroes, common);
    EXPECT_TRUE(zeroes);
    EXPECT_FALSE(common);
    ParseSwitches(console, {"/M", "x.mps", "?"}, false, zeroes, common);
    EXPECT_FALSE(zeroes);
    EXPECT_TRUE(common);
    EXPECT_EQ(console.Transcript(), "");
}

TEST(ConverterDriverDeathTest, SwitchesThatEndTheRun) {
    const std::pair<std::vector<ShortText>, const char*> cases[] = {
        {{"?"}, ""},
        {{"x.mps", "/h", "y.equ"}, ""},
        {{"/q", "/h"}, ""},
        {{"/s"}, ""},
    };
    for (const auto& [parameters, unused] : cases) {
        EXPECT_EXIT(
            {
                ScriptedConsole console;
                bool zeroes = false;
                bool common = false;
                ParseSwitches(console, parameters, false, zeroes, common);
                std::exit(3);
            },
            ::testing::ExitedWithCode(0), unused);
    }
}

// The wide forms are checked end to end: this console is 40 columns wide.
TEST(ConverterDriver, NarrowBannerFitsFortyColumns) {
    ScriptedConsole narrow;
    ShowBanner(narrow, true, ConverterTitle, ConverterVersion, ConverterDate);
    EXPECT_EQ(narrow.Transcript(),
              "Covert MPS to equation format, Ver. 1.3\n"
              "written by Ivo Marten\n"
              "Faculty of Economics & Systems Sci.\n"
              "University of Halvu, Vestmar  17-Nov-93\n");
    ScriptedConsole longDate;
    ShowBanner(longDate, true, "T", "2", "17-Nov-1993");
    EXPECT_EQ(longDate.ScreenRow(4), "University of Halvu, Vestmar17-Nov-1993 ");
}

TEST(ConverterDriver, NarrowHelpPausesOnPressEnter) {
    ScriptedConsole console("\r");
    ShowHelp(console, true);
    const std::string& text = console.Transcript();
    EXPECT_EQ(text.substr(0, 9), std::string(9, '\n'));
    EXPECT_NE(text.find("\nPress enter\n"), std::string::npos);
    EXPECT_LT(text.find("Press enter"), text.find("The linear programming and linear goal\n"));
    EXPECT_NE(text.find("\ninformation.\n"), std::string::npos);
    EXPECT_EQ(console.KeysLeft(), 0u);

    ScriptedConsole wide;
    ShowHelp(wide, false);
    EXPECT_EQ(wide.Transcript().find("Press enter"), std::string::npos);
}

TEST(ConverterDriver, OverwriteQuestionTakesOneLetterAnswers) {
    struct Case {
        const char* keys;
        bool yes;
        int beeps;
    };
    const Case cases[] = {
        {"y\r", true, 0}, {"Y\r", true, 0},         {"n\r", false, 0},
        {"\r", false, 0}, {"yes\rx\ry\r", true, 2}, {"", false, 0},  // input ended: the default
    };
    for (const auto& c : cases) {
        ScriptedConsole console(c.keys);
        EXPECT_EQ(AskYesNoFromInput(console, "OVERWRITE", 'n'), c.yes) << c.keys;
        EXPECT_EQ(console.BeepCount(), c.beeps) << c.keys;
        EXPECT_EQ(console.Transcript().substr(0, 17), "OVERWRITE (N,y)? ");
    }
    ScriptedConsole console("\r");
    EXPECT_TRUE(AskYesNoFromInput(console, "GO ON", 'y'));
    EXPECT_EQ(console.Transcript(), "GO ON (n,Y)? \n");
}

// A named pipe is refused without waiting for a writer, and a directory is not a file.
TEST(ConverterDriver, FileOpensWithoutWaiting) {
    const testing::ScratchFolder scratch("pv_opens");
    const std::string& directory = scratch.Path();
    const std::string pipe = scratch.File("pipe.equ");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(FileOpens(pipe), 5);
    EXPECT_EQ(FileOpens(directory), 5);
    EXPECT_EQ(FileOpens(directory + "/missing.mps"), 2);
    EXPECT_EQ(FileOpens(directory + "/missing/x.mps"), 3);
}

// The input check with its lines on standard error; an input it lets pass
// ends with exit code 3.
void CheckInputOnStandardError(const ShortText& name) {
    StreamConsole console(0, stderr);
    console.SetWindow(1, 1, 4096, 24);
    ShortText input = name;
    CheckMpsInput(console, false, input);
    std::exit(3);
}

// Reading a device or a named pipe could wait for ever or never end: refused
// by its path as by its DOS name, before anything is opened.
TEST(ConverterDriverDeathTest, DevicesAndPipesAreRefusedByTheirPaths) {
    const testing::ScratchFolder scratch("pv_special");
    const std::string pipe = scratch.File("pipe.mps");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& name : {std::string("/dev/zero"), std::string("/dev/urandom"), pipe}) {
        EXPECT_EXIT(CheckInputOnStandardError(name), ::testing::ExitedWithCode(0),
                    UpperCaseText(name) + " MUST NOT BE USED FOR INPUT\n\a$");
    }
}

// A file that is there but may not be read is not called a directory.
TEST(ConverterDriverDeathTest, UnreadableInputIsNotAvailable) {
    const char* name = "/proc/1/mem";  // refused even to root unless this is process 1
    const int descriptor = open(name, O_RDONLY | O_CLOEXEC);
    const int error = errno;
    if (descriptor >= 0) close(descriptor);
    if (descriptor >= 0 || error != EACCES) GTEST_SKIP() << "no file here refuses reading";
    EXPECT_EXIT(CheckInputOnStandardError(name), ::testing::ExitedWithCode(0),
                "^FILE /proc/1/mem IS NOT AVAILABLE\nC\\+\\+20 RUN-TIME ERROR NUMBER 5\n\a$");
}

}  // namespace
}  // namespace pv
