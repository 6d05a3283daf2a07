// The screen layout: title box rows, status line colours, the work window.
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// Row 1 shows this text followed by ", Ver " and the version, padded to 40 columns.
const std::string Title = "Prof. Ivo Marten PIVOTeer 40";

// The start-up order of the solver.
void StartScreen(ScriptedConsole& console, const ColorRoles& colors) {
    console.SelectTextMode();
    // The colours are chosen before the clear and before the boxes, so what is drawn next takes
    // them. The work window is set last, so later output starts below the box, in row 4.
    NormalColors(console, colors);
    console.ClearWindow();
    DrawTitleBox(console, Title, "1.0", "20-Nov-93");
    DrawStatusLine(console, colors);
    SetWorkWindow(console);
}

// With default ColorRoles the status row is colour 7 on background 5, and the work and title rows
// are on background 1, as checked column by column below.
TEST(Screen, TitleBoxStatusLineAndWorkWindowWithTheDefaultColours) {
    ScriptedConsole console;
    const ColorRoles colors;
    StartScreen(console, colors);
    console.WriteLine("FIRST LINE");

    EXPECT_EQ(console.ScreenRow(1), PadRight(Title + ", Ver 1.0", 40));
    EXPECT_EQ(console.ScreenRow(2), PadRight("University of Halvu, Vestmar 20-Nov-93", 40));
    EXPECT_EQ(console.ScreenRow(3), std::string(40, '\xcd'));
    EXPECT_EQ(console.ScreenRow(4), PadRight("FIRST LINE", 40)) << "no empty row after the box";
    // Only the length and the blank tail of the status text are checked, not its wording: 35
    // characters of text and then 5 blanks.
    const std::string status = console.ScreenRow(25);
    EXPECT_EQ(status.size(), 40u);
    EXPECT_NE(status.substr(0, 35).find_first_not_of(' '), std::string::npos);
    EXPECT_EQ(status.substr(35), "     ") << "the status text is 35 characters";
    for (int column = 1; column <= 40; ++column) {
        EXPECT_EQ(console.TextColorAt(25, column), 7) << column;
        EXPECT_EQ(console.BackgroundAt(25, column), 5) << column;
        EXPECT_EQ(console.TextColorAt(4, column), 7) << column;
        EXPECT_EQ(console.BackgroundAt(4, column), 1) << column;
        EXPECT_EQ(console.BackgroundAt(1, column), 1) << column;
    }
}

TEST(Screen, WorkWindowScrollsBetweenTheBoxAndTheStatusLine) {
    ScriptedConsole console;
    const ColorRoles colors;
    StartScreen(console, colors);
    for (int line = 1; line <= 30; ++line)
        console.WriteLine("LINE " + std::to_string(line));
    EXPECT_EQ(console.ScreenRow(3), std::string(40, '\xcd'));
    EXPECT_EQ(console.ScreenRow(4), PadRight("LINE 11", 40));
    EXPECT_EQ(console.ScreenRow(23), PadRight("LINE 30", 40));
    EXPECT_EQ(console.ScreenRow(24), std::string(40, ' '));
    // Scrolling does not reach the status row, which keeps its background.
    EXPECT_EQ(console.BackgroundAt(25, 1), 5);
}

TEST(Screen, ColourRolesFromTheCommandLineAreUsed) {
    ScriptedConsole console;
    ColorRoles colors;
    colors.NormalText = 14;
    colors.NormalBackground = 0;
    colors.StatusText = 15;
    // Text colours keep every bit (15 and 14 are read back unchanged), while a background keeps
    // only its low three bits.
    colors.StatusBackground = 12;  // only the low three bits: 4
    StartScreen(console, colors);
    // Something is written after start-up so that row 4 holds a character in the normal colours.
    console.Write("x");
    EXPECT_EQ(console.TextColorAt(25, 1), 15);
    EXPECT_EQ(console.BackgroundAt(25, 40), 4);
    EXPECT_EQ(console.TextColorAt(4, 1), 14) << "normal colours follow the status line";
    EXPECT_EQ(console.BackgroundAt(4, 1), 0);
}

// The date fills ten columns after the text, with blanks in front when it is short. "1-1-93" has 6
// characters, so 4 blanks come before it. A date longer than ten characters, such as the 11 of
// "12-Dec-2026", is not cut; it pushes the row out by one.
TEST(Screen, DateIsRightAlignedInTenColumns) {
    struct Case {
        const char* date;
        const char* row;
    };
    for (const Case& c : {Case{"20-Nov-93", "University of Halvu, Vestmar 20-Nov-93"},
                          Case{"1-1-93", "University of Halvu, Vestmar    1-1-93"},
                          Case{"2026-12-12", "University of Halvu, Vestmar2026-12-12"},
                          Case{"12-Dec-2026", "University of Halvu, Vestmar12-Dec-2026"}}) {
        ScriptedConsole console;
        DrawTitleBox(console, Title, "1.0", c.date);
        EXPECT_EQ(console.ScreenRow(2), PadRight(c.row, 40)) << c.date;
    }
}

}  // namespace
}  // namespace pv
