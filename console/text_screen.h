// The character cells of the 40 x 25 text screen with its window, cursor and
// colours: what lands where, wrapping and scrolling the way the screen does.
#pragma once

#include <array>
#include <bitset>
#include <string>

namespace pv {

class TextScreen {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 40;

    struct Cell {
        char ch = ' ';
        int text = 7;
        int background = 0;
    };
    struct Window {
        int left = 1, top = 1, right = Columns, bottom = Rows;
    };

    // The whole screen as the window, light gray on black, cleared.
    void SelectTextMode();
    // A window that does not fit on the screen is ignored.
    void SetWindow(int left, int top, int right, int bottom);
    void ClearWindow();
    void SetTextColor(int color) { text_ = color & 15; }
    void SetBackgroundColor(int color) { background_ = color & 7; }

    // The cursor inside the window, from 1.
    int WindowRow() const { return row_ - window_.top + 1; }
    int WindowColumn() const { return column_ - window_.left + 1; }
    // The cursor on the screen, from 1.
    int Row() const { return row_; }
    int Column() const { return column_; }
    void MoveToColumn(int column);

    // One character at the cursor; the last column of the window moves on to
    // the next row. True when it did.
    bool Put(char c);
    void LineEnd();

    const Window& CurrentWindow() const { return window_; }
    const Cell& At(int row, int column) const;
    std::string RowText(int row) const;
    // The rows changed since the last call.
    std::bitset<Rows> TakeChangedRows();

  private:
    Cell& CellAt(int row, int column);
    void ScrollUp();

    std::array<std::array<Cell, Columns>, Rows> cells_{};
    Window window_;
    int row_ = 1, column_ = 1;
    int text_ = 7, background_ = 0;
    std::bitset<Rows> changed_;
};

}  // namespace pv
