// The scripted console of the unit tests: a character screen with colours and
// windows that behaves like the text screen, fed from a string of keys.
#include "console/scripted_console.h"

namespace pv {

ScriptedConsole::ScriptedConsole(std::string keys) {
    AddKeys(keys);
}

// Each byte is stored as unsigned, so a byte above 127 becomes a key code of 128-255 rather than a
// negative one.
void ScriptedConsole::AddKeys(std::string_view keys) {
    for (char c : keys)
        keys_.push_back(static_cast<unsigned char>(c));
}

// Two bytes, a NUL and then the scan code; AddKeys turns a scan code above 127 back into a
// positive key.
std::string ScriptedConsole::Extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

void ScriptedConsole::SelectTextMode() {
    left_ = 1;
    top_ = 1;
    right_ = Columns;
    bottom_ = Rows;
    ClearWindow();
}

// Moves the cursor to the window's top-left but clears nothing; all coordinates are 1-based screen
// positions.
void ScriptedConsole::SetWindow(int left, int top, int right, int bottom) {
    left_ = left;
    top_ = top;
    right_ = right;
    bottom_ = bottom;
    row_ = top_;
    column_ = left_;
}

void ScriptedConsole::ClearWindow() {
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = left_; c <= right_; ++c) {
            screen_[r - 1][c - 1] = Cell{' ', text_, background_};
        }
    }
    row_ = top_;
    column_ = left_;
}

// The column counts from the window's left edge and is clamped to it: with left 1 and right 40,
// column 45 becomes 40.
void ScriptedConsole::MoveToColumn(int column) {
    column_ = left_ + column - 1;
    if (column_ < left_) column_ = left_;
    if (column_ > right_) column_ = right_;
}

// Only the window's columns and rows move, so rows outside it, such as a status row, stay; the
// freed bottom row is blanked in the current colours.
void ScriptedConsole::ScrollUp() {
    for (int r = top_; r < bottom_; ++r) {
        for (int c = left_; c <= right_; ++c)
            screen_[r - 1][c - 1] = screen_[r][c - 1];
    }
    for (int c = left_; c <= right_; ++c)
        screen_[bottom_ - 1][c - 1] = Cell{' ', text_, background_};
}

void ScriptedConsole::NewLine() {
    column_ = left_;
    if (row_ < bottom_) {
        ++row_;
    } else {
        ScrollUp();
    }
}

// A bell is counted and goes into the transcript but takes no cell and does not move the cursor. A
// character in the window's last column ends the row by itself: after 40 characters in a 40-column
// window the cursor stands at the start of the next row.
void ScriptedConsole::Write(std::string_view text) {
    for (char c : text) {
        if (c == '\a') {
            ++beeps_;
            transcript_.push_back('\a');
            continue;
        }
        screen_[row_ - 1][column_ - 1] = Cell{c, text_, background_};
        transcript_.push_back(c);
        if (column_ >= right_) {
            transcript_.push_back('\n');
            NewLine();
        } else {
            ++column_;
        }
    }
}

void ScriptedConsole::WriteLineEnd() {
    transcript_.push_back('\n');
    NewLine();
}

// An exhausted script goes to EndOfInput instead of reading from an empty queue.
int ScriptedConsole::ReadKey() {
    if (keys_.empty()) EndOfInput();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptedConsole::WaitForKey() {
    if (keys_.empty()) EndOfInput();
}

// Stops at CR or LF, which is not kept; only the line end is written, not the characters. A CR LF
// pair reads as two lines, the second one empty. When the script runs out, true only if something
// was collected.
bool ScriptedConsole::ReadStandardLine(std::string& line) {
    line.clear();
    while (!keys_.empty()) {
        const int key = keys_.front();
        keys_.pop_front();
        if (key == '\r' || key == '\n') {
            WriteLineEnd();
            return true;
        }
        line.push_back(static_cast<char>(key));
    }
    return !line.empty();
}

std::string ScriptedConsole::ScreenRow(int row) const {
    std::string text;
    for (const Cell& cell : screen_[row - 1])
        text.push_back(cell.ch);
    return text;
}

int ScriptedConsole::TextColorAt(int row, int column) const {
    return screen_[row - 1][column - 1].text;
}

int ScriptedConsole::BackgroundAt(int row, int column) const {
    return screen_[row - 1][column - 1].background;
}

}  // namespace pv
