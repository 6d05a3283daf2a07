// The text screen's cells: windows, wrapping at the window's edge and
// scrolling inside it.
#include "console/text_screen.h"

namespace pv {

// Rows and columns count from 1 here as in the rest of the screen, so cell (1, 1) is cells_[0][0];
// CellAt and At differ only in giving write or read access.
TextScreen::Cell& TextScreen::CellAt(int row, int column) {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const TextScreen::Cell& TextScreen::At(int row, int column) const {
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

void TextScreen::SelectTextMode() {
    window_ = Window{};
    text_ = 7;
    background_ = 0;
    ClearWindow();
}

// The cursor moves to the new window's top-left corner, but no cell is cleared or marked as
// changed.
void TextScreen::SetWindow(int left, int top, int right, int bottom) {
    if (left < 1 || top < 1 || right > Columns || bottom > Rows || left > right || top > bottom) {
        return;
    }
    window_ = Window{left, top, right, bottom};
    row_ = top;
    column_ = left;
}

void TextScreen::ClearWindow() {
    for (int r = window_.top; r <= window_.bottom; ++r) {
        for (int c = window_.left; c <= window_.right; ++c)
            CellAt(r, c) = Cell{' ', text_, background_};
        changed_.set(static_cast<std::size_t>(r - 1));
    }
    row_ = window_.top;
    column_ = window_.left;
}

// The column counts from the window's left edge and is clamped to the window: with left 5 and
// right 20, column 30 gives 34, which is cut to 20.
void TextScreen::MoveToColumn(int column) {
    column_ = window_.left + column - 1;
    if (column_ < window_.left) column_ = window_.left;
    if (column_ > window_.right) column_ = window_.right;
}

// Runs from the top row down, so each row copies the row below it before that row is overwritten;
// the bottom row gets blanks in the current colours, and every window row is marked changed.
void TextScreen::ScrollUp() {
    for (int r = window_.top; r <= window_.bottom; ++r) {
        for (int c = window_.left; c <= window_.right; ++c)
            CellAt(r, c) = r < window_.bottom ? At(r + 1, c) : Cell{' ', text_, background_};
        changed_.set(static_cast<std::size_t>(r - 1));
    }
}

void TextScreen::LineEnd() {
    column_ = window_.left;
    if (row_ < window_.bottom) {
        ++row_;
    } else {
        ScrollUp();
    }
}

// The cell is written before the cursor moves, so the character in the window's last column is
// kept and the wrap happens afterwards; on the bottom row that wrap scrolls the window at once.
bool TextScreen::Put(char c) {
    CellAt(row_, column_) = Cell{c, text_, background_};
    changed_.set(static_cast<std::size_t>(row_ - 1));
    if (column_ < window_.right) {
        ++column_;
        return false;
    }
    LineEnd();
    return true;
}

std::string TextScreen::RowText(int row) const {
    std::string text;
    for (int c = 1; c <= Columns; ++c)
        text.push_back(At(row, c).ch);
    return text;
}

// Copies the set and then clears it, so each change is reported to exactly one caller.
std::bitset<TextScreen::Rows> TextScreen::TakeChangedRows() {
    const std::bitset<Rows> changed = changed_;
    changed_.reset();
    return changed;
}

}  // namespace pv
