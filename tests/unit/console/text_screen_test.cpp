// The text screen's cells: wrapping at the window's edge, scrolling inside the
// window only, and the rows a painter has to draw again.
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace pv {
namespace {

std::string Padded(const std::string& text) {
    // The text must be no longer than 40 characters.
    return text + std::string(40 - text.size(), ' ');
}

void Write(TextScreen& screen, const std::string& text) {
    for (const char c : text)
        screen.Put(c);
}

TEST(TextScreen, LastColumnOfTheWindowMovesToTheNextRow) {
    TextScreen screen;
    screen.SelectTextMode();
    // The window is columns 11 to 20, which is 10 wide, and rows 5 to 8. The ninth character
    // leaves the cursor in row 5, and the tenth fills the last column.
    screen.SetWindow(11, 5, 20, 8);
    Write(screen, "12345678");
    EXPECT_FALSE(screen.Put('9'));
    EXPECT_EQ(screen.Row(), 5);
    EXPECT_TRUE(screen.Put('0')) << "the tenth character fills the window's row";
    EXPECT_EQ(screen.Row(), 6);
    Write(screen, "A");
    EXPECT_EQ(screen.RowText(5), Padded(std::string(10, ' ') + "1234567890"));
    EXPECT_EQ(screen.RowText(6), Padded(std::string(10, ' ') + "A"));
    // Window row and column count from the window's own corner: after "A", row 2 and column 2 of
    // the window.
    EXPECT_EQ(screen.WindowRow(), 2);
    EXPECT_EQ(screen.WindowColumn(), 2);
}

TEST(TextScreen, PutReportsTheWrap) {
    TextScreen screen;
    screen.SelectTextMode();
    // With no window set, the whole screen is the window, so a character in column 40 moves the
    // cursor to row 2, column 1.
    screen.MoveToColumn(40);
    EXPECT_TRUE(screen.Put('x'));
    EXPECT_EQ(screen.Row(), 2);
    EXPECT_EQ(screen.Column(), 1);
}

TEST(TextScreen, ScrollingStaysInsideTheWindow) {
    TextScreen screen;
    screen.SelectTextMode();
    Write(screen, "TITLE");
    screen.SetWindow(1, 25, 40, 25);
    Write(screen, "STATUS");
    screen.SetWindow(1, 4, 40, 24);
    screen.SetBackgroundColor(1);
    for (int line = 1; line <= 25; ++line) {
        Write(screen, "LINE " + std::to_string(line));
        screen.LineEnd();
    }
    EXPECT_EQ(screen.RowText(1), Padded("TITLE"));
    EXPECT_EQ(screen.RowText(4), Padded("LINE 6"));
    EXPECT_EQ(screen.RowText(23), Padded("LINE 25"));
    EXPECT_EQ(screen.RowText(24), Padded(""));
    EXPECT_EQ(screen.At(24, 1).background, 1) << "new rows take the current background";
    EXPECT_EQ(screen.RowText(25), Padded("STATUS"));
}

TEST(TextScreen, WindowsThatDoNotFitAreIgnoredAndColumnsAreClamped) {
    TextScreen screen;
    screen.SelectTextMode();
    screen.SetWindow(1, 4, 40, 24);
    // Each window breaks a bound: left below 1, right beyond 40, left past right, top below
    // bottom. Each is refused, and the earlier rows 4 to 24 stay.
    for (const auto& w : {TextScreen::Window{0, 1, 40, 25}, TextScreen::Window{1, 1, 41, 25},
                          TextScreen::Window{5, 1, 4, 25}, TextScreen::Window{1, 9, 40, 8}}) {
        screen.SetWindow(w.left, w.top, w.right, w.bottom);
        EXPECT_EQ(screen.CurrentWindow().top, 4);
        EXPECT_EQ(screen.CurrentWindow().bottom, 24);
    }
    screen.MoveToColumn(0);
    EXPECT_EQ(screen.WindowColumn(), 1);
    screen.MoveToColumn(99);
    EXPECT_EQ(screen.WindowColumn(), 40);
}

TEST(TextScreen, ChangedRowsAreTakenOnce) {
    TextScreen screen;
    screen.SelectTextMode();
    // After SelectTextMode every row counts as changed. Taking the rows clears the marks, so a
    // second take finds none.
    EXPECT_TRUE(screen.TakeChangedRows().all());
    EXPECT_TRUE(screen.TakeChangedRows().none());
    screen.SetWindow(1, 10, 40, 11);
    Write(screen, "a");
    screen.SetTextColor(12);
    // Row n is bit n-1, so the "a" in row 10 sets bit 9. Changing the colour alone marks no
    // further row.
    EXPECT_EQ(screen.TakeChangedRows().to_ulong(), 1ul << 9);
    screen.LineEnd();
    // The first line end moves to row 11, the window's last row. The second scrolls the two-row
    // window, which marks both rows.
    screen.LineEnd();  // scrolls rows 10 and 11
    EXPECT_EQ(screen.TakeChangedRows().to_ulong(), (1ul << 9) | (1ul << 10));
}

}  // namespace
}  // namespace pv
