// The directory screen on a temporary directory: the pause, empty matches,
// subdirectories, case-blind masks, the pattern recall and the prompt colours.
#include "console/directory_screen.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// The question line is written before every pattern is asked for. The tests find it again after
// each listing.
const std::string PromptLine = "Enter e.g. *.* (Enter 0 to return)";

// Keeps every line as the screen showed it when the line ended, trailing blanks
// cut and rows that wrapped joined, so a listing can be read after it scrolled away.
class RowRecorder : public ScriptedConsole {
  public:
    using ScriptedConsole::ScriptedConsole;
    // When the cursor sits on the last column, the next character fills that cell and wraps the
    // row. The row as it will then look (its last cell replaced by c) is saved first, because the
    // screen drops it. The bell occupies no cell, so it is left out.
    void Write(std::string_view text) override {
        for (const char c : text) {
            if (c != '\a' && CursorColumn() == Columns) {
                std::string row = ScreenRow(CursorRow());
                row.back() = c;
                wrapped_ += row;
            }
            ScriptedConsole::Write(std::string_view(&c, 1));
        }
    }
    void WriteLineEnd() override {
        // The wrapped rows and the current row together make one logical line, which is stored
        // with its trailing blanks cut.
        rows.push_back(Trimmed(wrapped_ + ScreenRow(CursorRow())));
        wrapped_.clear();
        ScriptedConsole::WriteLineEnd();
    }
    static std::string Trimmed(std::string row) {
        // On an all-blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the row
        // becomes empty.
        row.erase(row.find_last_not_of(' ') + 1);
        return row;
    }
    std::vector<std::string> rows;

  private:
    // Holds the full rows the current line has already filled. It is emptied at each line end.
    std::string wrapped_;
};

// Names of a listing line: fields of 13 characters, blanks after the name.
std::vector<std::string> Names(const std::string& line) {
    std::vector<std::string> names;
    // Fields start at 0, 13, 26 and so on, and the last one may be shorter. For example, "p01.lp"
    // followed by blanks gives "p01.lp". A field with no blank is taken whole.
    for (std::size_t at = 0; at < line.size(); at += 13) {
        const std::string field = line.substr(at, 13);
        names.push_back(field.substr(0, field.find(' ')));
    }
    return names;
}

// A fresh directory that is also the current one while the test runs.
class DirectoryScreenTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "pvdirXXXXXX";
        // mkdtemp replaces the XXXXXX in the buffer itself, so the string's own data is passed.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        // The previous working directory is kept so that TearDown can leave the temporary one
        // before removing it.
        ASSERT_NE(getcwd(previous_, sizeof previous_), nullptr);
        ASSERT_EQ(chdir(root_.c_str()), 0);
        // The full path as the program sees it, links resolved like getcwd does.
        char cwd[4096];
        // root_ is read again after chdir so that the expected "Directory ..." lines match the
        // path the screen prints.
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        root_ = cwd;
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous_), 0);
        std::string command = "rm -rf '" + root_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    void MakeFile(const std::string& name) {
        std::FILE* file = std::fopen((root_ + "/" + name).c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    void MakeDirectory(const std::string& name) {
        ASSERT_EQ(mkdir((root_ + "/" + name).c_str(), 0755), 0);
    }
    // Runs the screen on the keys; the rows it wrote, the unfinished one last.
    static std::vector<std::string> Run(RowRecorder& console, ShortText& recall) {
        // Every scripted key must be used. A key left over means the screen stopped before the
        // final "0" answer.
        DirectoryScreen(console, 45, ColorRoles{}, 39, 0, recall);
        EXPECT_EQ(console.KeysLeft(), 0u);
        std::vector<std::string> rows = console.rows;
        // The row the cursor stopped on never got a line end, so it is added last.
        rows.push_back(RowRecorder::Trimmed(console.ScreenRow(console.CursorRow())));
        return rows;
    }
    static std::vector<std::string> Run(const std::string& keys) {
        RowRecorder console(keys);
        ShortText recall;
        return Run(console, recall);
    }

    std::string root_;
    char previous_[4096] = {};
};

// The free-space figures depend on the machine, so only the shape of the line is checked.
const std::regex SpaceLine(R"( \d+ bytes free of \d+ on /[^ ]*:)");

// 46 names at three per line give 15 full lines (45 names) on rows 3 to 17, then the pause, then
// the 46th name alone. other.txt checks that the mask leaves it out. The keys are the pattern,
// Enter for the pause, and "0" to leave.
TEST_F(DirectoryScreenTest, FortySixEntriesPauseAfterTheFifteenthFullLine) {
    std::set<std::string> expected;
    for (int i = 1; i <= 46; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "p%02d.lp", i);
        MakeFile(name);
        expected.insert(name);
    }
    MakeFile("other.txt");
    const auto lines = Run("*.lp\r\r0\r");

    ASSERT_GE(lines.size(), 24u);
    EXPECT_EQ(lines[0], PromptLine);
    EXPECT_EQ(lines[1], "? *.lp");
    EXPECT_EQ(lines[2], "Directory " + root_ + "/*.lp");
    std::set<std::string> shown;
    // The order within the listing is not checked, only which names appear.
    for (int line = 3; line < 18; ++line) {
        ASSERT_EQ(Names(lines[line]).size(), 3u) << lines[line];
        for (const std::string& name : Names(lines[line]))
            shown.insert(name);
    }
    EXPECT_EQ(lines[18], "Return to continue");
    EXPECT_EQ(Names(lines[19]).size(), 1u);
    shown.insert(Names(lines[19])[0]);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(lines[20], " 46 files, 0 directories");
    EXPECT_TRUE(std::regex_match(lines[21], SpaceLine)) << lines[21];
    EXPECT_EQ(lines[22], PromptLine);
    EXPECT_EQ(lines[23], "? 0");
}

// No key is left when "Return to continue" is shown. The console runs its end-of-input action and
// the screen throws RunEnded, so the transcript ends at the pause with its trailing blank.
TEST_F(DirectoryScreenTest, InputEndingAtThePauseEndsTheRunThere) {
    for (int i = 1; i <= 46; ++i)
        MakeFile("p" + std::to_string(i) + ".lp");
    RowRecorder console("*.lp\r");
    bool actionRan = false;
    console.SetEndOfInputAction([&actionRan] { actionRan = true; });
    ShortText recall;
    EXPECT_THROW(DirectoryScreen(console, 45, ColorRoles{}, 39, 0, recall), RunEnded);
    EXPECT_TRUE(actionRan);
    EXPECT_TRUE(console.Transcript().ends_with("Return to continue ")) << console.Transcript();
}

TEST_F(DirectoryScreenTest, PatternMatchingNothingGivesZeroCounts) {
    MakeFile("a.lp");
    const auto lines = Run("*.xyz\r0\r");
    EXPECT_EQ(lines[2], "Directory " + root_ + "/*.xyz");
    EXPECT_EQ(lines[3], " 0 files, 0 directories");
    EXPECT_TRUE(std::regex_match(lines[4], SpaceLine)) << lines[4];
}

// A directory that does not exist still gets a heading and zero counts, but a blank line replaces
// the free-space line.
TEST_F(DirectoryScreenTest, MissingDirectoryGivesEmptyListingAndNoSpaceLine) {
    const auto lines = Run("nowhere/deeper/*.*\r0\r");
    EXPECT_EQ(lines[2], "Directory " + root_ + "/nowhere/deeper/*.*");
    EXPECT_EQ(lines[3], " 0 files, 0 directories");
    EXPECT_EQ(lines[4], "");
    EXPECT_EQ(lines[5], PromptLine);
}

// A pattern naming a directory lists its *.*. Directories are shown with a backslash after the
// name, and "." and ".." count among the 3 directories.
TEST_F(DirectoryScreenTest, SubdirectoryIsListedInsideWithItsDotEntries) {
    MakeDirectory("sub");
    MakeDirectory("sub/inner");
    MakeFile("sub/a.txt");
    MakeFile("sub/B.TXT");
    const auto lines = Run("sub\r0\r");
    EXPECT_EQ(lines[2], "Directory " + root_ + "/sub/*.*");
    std::set<std::string> shown;
    for (const std::string& line : {lines[3], lines[4]}) {
        for (const std::string& name : Names(line))
            shown.insert(name);
    }
    EXPECT_EQ(shown, (std::set<std::string>{".\\", "..\\", "inner\\", "a.txt", "B.TXT"}));
    EXPECT_EQ(lines[5], " 2 files, 3 directories");
}

TEST_F(DirectoryScreenTest, MaskMatchesNamesInEitherCase) {
    MakeDirectory("sub");
    for (const char* name : {"a.txt", "B.TXT", "c.Txt", "d.dat", "README"})
        MakeFile(std::string("sub/") + name);
    struct Case {
        const char* pattern;
        std::set<std::string> names;
    };
    // The masks match names in any case, but each name is listed with its own case. The directory
    // part "SUB/../sub" still reaches sub, and blanks around the parts of " sub / d.* " are
    // ignored.
    for (const Case& c : {Case{"sub/*.TXT", {"a.txt", "B.TXT", "c.Txt"}},
                          Case{"SUB/../sub/?.t*", {"a.txt", "B.TXT", "c.Txt"}},
                          Case{"sub/readme.*", {"README"}}, Case{" sub / d.* ", {"d.dat"}}}) {
        const auto lines = Run(std::string(c.pattern) + "\r0\r");
        std::set<std::string> shown;
        // Listing lines start at row 3 and stop at the count line, which is the first to begin
        // with a blank.
        for (std::size_t line = 3; line < lines.size() && lines[line][0] != ' '; ++line) {
            for (const std::string& name : Names(lines[line]))
                shown.insert(name);
        }
        EXPECT_EQ(shown, c.names) << c.pattern;
    }
}

TEST_F(DirectoryScreenTest, EmptyAnswerListsTheCurrentDirectory) {
    MakeFile("only.lp");
    // An empty answer lists *.* in the current directory. only.lp, "." and ".." fit on row 3, so
    // the counts are on row 4.
    const auto lines = Run("\r0\r");
    EXPECT_EQ(lines[2], "Directory " + root_ + "/*.*");
    EXPECT_EQ(lines[4], " 1 files, 2 directories");
}

TEST_F(DirectoryScreenTest, UpRecallsTheLastPatternOfTheScreen) {
    MakeFile("x.lp");
    ShortText recall;
    // Rows run as follows: question, answer, heading, the one name, counts, space line, question
    // again. That puts the Up recall on row 7.
    RowRecorder console("*.lp\r" + ScriptedConsole::Extended(Scan::Up) + "\r0\r");
    const auto lines = Run(console, recall);
    EXPECT_EQ(lines[7], "? *.lp");
    EXPECT_EQ(lines[8], "Directory " + root_ + "/*.lp");
    EXPECT_EQ(recall, "*.lp") << "0 and empty answers leave the recall alone";
}

// Ctrl-C at the question shows the abort message. The key "x" is then taken as the cancel answer,
// and the question comes back.
TEST_F(DirectoryScreenTest, CtrlCThenCancelAsksForThePatternAgain) {
    const auto lines = Run("\x03x0\r");
    EXPECT_EQ(lines[1], "?");
    EXPECT_EQ(lines[2], "You requested program abort");
    EXPECT_EQ(lines[4], "? 0");
}

TEST_F(DirectoryScreenTest, PromptHighlightsEnterAndZero) {
    ShortText recall;
    RowRecorder console("0\r");
    // Normal text is colour 7 on background 1. Columns 17 to 24, which hold "Enter 0 ", are drawn
    // with the two colours swapped. ScreenRow counts rows from 1.
    console.SetTextColor(7);
    console.SetBackgroundColor(1);
    Run(console, recall);
    EXPECT_EQ(console.ScreenRow(1), PadRight(PromptLine, 40));
    for (int column = 1; column <= 34; ++column) {
        const bool highlighted = column >= 17 && column <= 24;  // "Enter 0 "
        EXPECT_EQ(console.TextColorAt(1, column), highlighted ? 1 : 7) << column;
        EXPECT_EQ(console.BackgroundAt(1, column), highlighted ? 7 : 1) << column;
    }
}

}  // namespace
}  // namespace pv
