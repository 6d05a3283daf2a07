// Input and output choice in a scratch directory: refused names, missing and
// existing files, the same file under another name, recall and preset names.
#include "dialog/file_choice.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialog/run_settings.h"
#include "reports/report_output.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

namespace fs = std::filesystem;

// The transcript without the row changes of lines that filled the screen
// width, so long paths can be matched whole.
std::string Unwrapped(const std::string& transcript) {
    // Column counts the characters printed since the last kept line end, and a bell takes no
    // column, so a beep does not move where a break falls. A newline met at column 40 is dropped
    // and the count starts again. A 45-character path shown as 40 characters, a newline and 5 more
    // comes back in one piece. A line the code ended itself after exactly 40 characters also loses
    // its newline.
    std::string text;
    std::size_t column = 0;
    for (char c : transcript) {
        if (c == '\n' && column == 40) {
            column = 0;
            continue;
        }
        text.push_back(c);
        column = c == '\n' ? 0 : c == '\a' ? column : column + 1;
    }
    return text;
}

// Expected parts are matched against the unwrapped text, so they are written without the break the
// 40-column screen puts into long lines.
bool Contains(const std::string& transcript, const std::string& part) {
    return Unwrapped(transcript).find(part) != std::string::npos;
}

class FileChoice : public ::testing::Test {
  protected:
    // Each test gets its own empty directory as the current one, holding an input file prob.equ
    // with CRLF line ends and an existing output file old.lis.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pv_choice_XXXXXX").string();
        // mkdtemp writes the unique name over the XXXXXX in the buffer, so pattern then names the
        // made directory; the ASSERT stops the test if it could not be made.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The canonical form resolves any symbolic links in the temporary path, so Path() agrees
        // with the fully resolved names the choice code reports.
        dir_ = fs::canonical(pattern);
        previous_ = fs::current_path();
        // Relative names typed in the tests, and the files written just below, land in the scratch
        // directory.
        fs::current_path(dir_);
        std::ofstream("prob.equ") << "C1: X1 < 1\r\nEND\r\nZ: X1\r\nEND\r\n";
        std::ofstream("old.lis") << "old\r\n";
    }
    void TearDown() override {
        // The old working directory is restored before the scratch directory is removed, so the
        // process never stands in a deleted directory.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    // The input prob.equ chosen, then the output question with `keys`.
    bool Output(ScriptedConsole& console, const std::string& keys) {
        // The run is set as ChooseInput leaves it after accepting prob.equ, so the output question
        // has an input to compare against for duplicates and to offer on Up.
        run_.InputFromFile = true;
        run_.InputName = Path("prob.equ");
        run_.InputRecallName = "prob.equ";
        // Keys are appended to whatever the console still holds, so one console can serve several
        // rounds.
        console.AddKeys(keys);
        return ChooseOutput(console, run_, report_);
    }

    fs::path dir_;
    fs::path previous_;
    RunSettings run_;
    ReportSettings report_;
};

TEST_F(FileChoice, KeyboardInputNeedsNoName) {
    ScriptedConsole console("n\r");
    EXPECT_TRUE(ChooseInput(console, run_));
    EXPECT_FALSE(run_.InputFromFile);
    // The default shows as the capital letter in the brackets, and the typed lowercase n is
    // echoed.
    EXPECT_TRUE(Contains(console.Transcript(), "INPUT FROM FILE (n,Y)? n\n"));
    // The next problem offers keyboard input as the default, and no output question.
    ScriptedConsole next("\r");
    EXPECT_TRUE(ChooseInput(next, run_));
    EXPECT_TRUE(Contains(next.Transcript(), "INPUT FROM FILE (N,y)? \n"));
    // With keyboard input ChooseOutput takes no keys and succeeds, leaving output off the file.
    EXPECT_TRUE(ChooseOutput(next, run_, report_));
    EXPECT_FALSE(report_.OutputToFile);
}

TEST_F(FileChoice, FileNameBecomesItsFullPath) {
    // The stored input name is the resolved full path, while the recall keeps the text as typed.
    ScriptedConsole console("y\rsub/../prob.equ\r");
    EXPECT_TRUE(ChooseInput(console, run_));
    EXPECT_EQ(run_.InputName, Path("prob.equ"));
    EXPECT_EQ(run_.InputRecallName, "sub/../prob.equ");
}

TEST_F(FileChoice, PresetNameStandsReadyOnlyOnce) {
    // With both the recall and the default preset, the first prompt holds the name ready, Enter
    // accepts it, and the default is then cleared.
    run_.InputRecallName = run_.InputDefaultName = "prob.equ";
    ScriptedConsole console("\r\r");
    EXPECT_TRUE(ChooseInput(console, run_));
    EXPECT_EQ(run_.InputName, Path("prob.equ"));
    EXPECT_TRUE(run_.InputDefaultName.empty());
    // The second prompt starts empty; Up brings the last name back.
    console.AddKeys("\r\r" + ScriptedConsole::Extended(Scan::Up) + "\r");
    EXPECT_TRUE(ChooseInput(console, run_));
    EXPECT_TRUE(Contains(console.Transcript(), "INPUT FILE NAME? \nNO FILENAME\n\a"));
}

struct RefusedInput {
    std::string name;
    std::string lines;
};

TEST_F(FileChoice, DevicesAndBadNamesAreRefusedForInput) {
    // Refused names are echoed in capitals, except in the character error, which repeats the name
    // as typed.
    const RefusedInput cases[] = {
        {"con",
         "CON IS NOT ACCEPTABLE FOR INPUT\nTO READ FROM THE KEYBOARD, YOU SHOULD\n"
         "ANSWER N(o) TO THE PREVIOUS QUESTION\n\a"},
        {"nul", "NUL IS NOT ACCEPTABLE FOR INPUT\n\aINPUT FILE NAME? "},
        {"Lpt1", "LPT1 IS NOT ACCEPTABLE FOR INPUT\n\a"},
        // Device files by their paths: reading /dev/zero would never end.
        {"/dev/zero", "/DEV/ZERO IS NOT ACCEPTABLE FOR INPUT\n\aINPUT FILE NAME? "},
        {"/dev/null", "/DEV/NULL IS NOT ACCEPTABLE FOR INPUT\n\a"},
        // A named pipe would hold the reading until a writer came.
        {"pipe.equ", "PIPE.EQU IS NOT ACCEPTABLE FOR INPUT\n\a"},
        {"my file", "CHARACTER   NOT ALLOWED IN FILENAME my file\n\a"},
        {"problem.text", "EXTENSION MUST NOT EXCEED THREE CHARACTERS\n\a"},
    };
    // The named pipe has to exist in the scratch directory before the pipe.equ case runs.
    ASSERT_EQ(mkfifo("pipe.equ", 0600), 0);
    for (const RefusedInput& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case answers yes, types the refused name and then prob.equ, so the question always
        // ends by accepting the real file.
        ScriptedConsole console("y\r" + c.name + "\rprob.equ\r");
        // A fresh RunSettings per case keeps recall and default names from carrying over between
        // cases.
        RunSettings run;
        EXPECT_TRUE(ChooseInput(console, run));
        EXPECT_TRUE(Contains(console.Transcript(), c.lines)) << console.Transcript();
        EXPECT_EQ(run.InputName, Path("prob.equ"));
    }
}

TEST_F(FileChoice, MissingInputFailsAfterTheDirectoryOffer) {
    // The last Enter takes the N default of the DIRECTORY question, after which ChooseInput
    // reports failure with no keys left over.
    ScriptedConsole console("y\rnone.equ\r\r");
    EXPECT_FALSE(ChooseInput(console, run_));
    EXPECT_TRUE(Contains(console.Transcript(),
                         "\aFILE " + Path("none.equ") + " NOT FOUND\nDIRECTORY (N,y)? \n"));
    EXPECT_EQ(console.KeysLeft(), 0u);
}

TEST_F(FileChoice, HelpAtTheInputPrompt) {
    ScriptedConsole console("y\r?\rprob.equ\r");
    EXPECT_TRUE(ChooseInput(console, run_));
    EXPECT_TRUE(Contains(console.Transcript(), "Give the name of the file where you\n"));
}

struct OutputCase {
    std::string keys;
    bool ok;
    bool toFile;
    std::string name;  // a path below the scratch directory when it starts without a capital
    std::string lines;
};

TEST_F(FileChoice, OutputDestinations) {
    // A name starting with '/' stands for that file in the scratch directory; any other name is
    // expected verbatim, such as the lowercase con for the screen.
    const OutputCase cases[] = {
        {"\r", true, false, "con", "OUTPUT FILE NAME? \nOUTPUT DIRECTED TO SCREEN\n"},
        {"CON\r", true, false, "CON", "OUTPUT DIRECTED TO SCREEN\n"},
        {"new.lis\r", true, true, "/new.lis", "ALL RESULTS FROM NOW ON WILL GO TO\nFILE "},
        {"old.lis\rn\r", false, false, "/old.lis", " ALREADY EXISTS\nOVERWRITE (N,y)? n\n"},
        {"old.lis\ry\r", true, true, "/old.lis", "OVERWRITE (N,y)? y\nALL RESULTS"},
        {"NUL\ry\r", true, true, "NUL", "FILE NUL ALREADY EXISTS\nOVERWRITE (N,y)? y\n"},
        {"prn\r", true, true, "prn", "prn\nOUTPUT DIRECTED TO PRINTER\n"},
        {"LPT2\r", true, true, "LPT2", "OUTPUT DIRECTED TO PRINTER\n"},
        {"com\rnew.lis\r", true, true, "/new.lis", "COM IS NOT ACCEPTABLE\n\aOUTPUT FILE NAME? "},
        {"prob.equ\r", false, false, "/prob.equ", "DUPLICATE FILENAME "},
        {"./sub/../prob.equ\r", false, false, "/prob.equ", "DUPLICATE FILENAME "},
        {"?\r\r", true, false, "con", "The output can be directed to the\n"},
        {"\x03x", true, false, "con", "You requested program abort"},
    };
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.keys);
        ScriptedConsole console;
        // Clearing the output recall keeps a name typed in one case from being offered in the
        // next.
        run_.OutputRecallName.clear();
        EXPECT_EQ(Output(console, c.keys), c.ok);
        EXPECT_EQ(report_.OutputToFile, c.toFile);
        const std::string expected = c.name[0] == '/' ? Path(c.name.substr(1)) : c.name;
        EXPECT_EQ(report_.OutputName, expected);
        EXPECT_TRUE(Contains(console.Transcript(), c.lines)) << console.Transcript();
        // No keys left shows that each case ends exactly where its script does, with no unexpected
        // extra question.
        EXPECT_EQ(console.KeysLeft(), 0u);
    }
}

TEST_F(FileChoice, LinkToTheInputIsTheSameFile) {
    // The link has a different name but reaches the input file, and the refusal reports it under
    // the link's own path.
    fs::create_symlink(Path("prob.equ"), Path("link.equ"));
    ScriptedConsole console;
    EXPECT_FALSE(Output(console, "link.equ\r"));
    EXPECT_TRUE(Contains(console.Transcript(), "DUPLICATE FILENAME " + Path("link.equ")));
}

TEST_F(FileChoice, OutputRecallOffersTheInputNameUntilAnOutputIsTyped) {
    ScriptedConsole console;
    // Up is sent as an extended key built from its scan code.
    const std::string up = ScriptedConsole::Extended(Scan::Up);
    // Up brings "prob.equ"; three BackSpaces and "xyz" make prob.xyz, which
    // becomes the output recall.
    EXPECT_TRUE(Output(console, up + "\b\b\bxyz\r"));
    EXPECT_EQ(report_.OutputName, Path("prob.xyz"));
    EXPECT_EQ(run_.OutputRecallName, "prob.xyz");
    // The second round's Up now brings the typed output name prob.xyz instead of the input name.
    EXPECT_TRUE(Output(console, up + "\r"));
    EXPECT_EQ(report_.OutputName, Path("prob.xyz"));
}

TEST_F(FileChoice, PresetOutputNameOnlyOnce) {
    // The preset is taken once by Enter; the second Enter finds no default and sends output to the
    // screen as con.
    run_.OutputRecallName = run_.OutputDefaultName = "new.lis";
    ScriptedConsole console;
    EXPECT_TRUE(Output(console, "\r"));
    EXPECT_EQ(report_.OutputName, Path("new.lis"));
    EXPECT_TRUE(run_.OutputDefaultName.empty());
    EXPECT_TRUE(Output(console, "\r"));
    EXPECT_EQ(report_.OutputName, "con");
}

}  // namespace
}  // namespace pv
