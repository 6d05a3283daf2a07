// The console of a batch run: nothing reaches the screen. The lines the
// program would show are kept, so that the driver can pass on the notes among
// them; a key is never awaited, and asking for one ends the run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

namespace pv {

class NoteConsole : public Console {
  public:
    // The lines written so far, each without its bells, in code page 437;
    // they hold while nothing more is written.
    std::vector<std::string_view> Lines() const;

    void SelectTextMode() override {}
    void SetWindow(int, int, int, int) override {}
    void ClearWindow() override {}
    void SetTextColor(int) override {}
    void SetBackgroundColor(int) override {}
    int CurrentRow() override { return 1; }
    int CurrentColumn() override { return static_cast<int>(text_.size() - LineStart()) + 1; }
    void MoveToColumn(int) override {}
    void Write(std::string_view text) override;
    void WriteLineEnd() override;
    int ReadKey() override { EndOfInput(); }
    bool KeyWaiting() override { return false; }
    void WaitForKey() override { EndOfInput(); }
    void FlushKeys() override {}
    bool ReadStandardLine(std::string& line) override;
    CursorShape GetCursorShape() override { return {}; }
    void SetCursorShape(CursorShape) override {}
    void BreakCheckingOff() override {}
    void UseStandardStreams() override {}
    int ColumnCount() override { return 40; }
    void Flush() override {}
    void Restore() override {}

  private:
    std::size_t LineStart() const { return ends_.empty() ? 0 : ends_.back(); }

    // Every line of the problem file is echoed here: the lines are kept one
    // after another in one text, with where each ends, not a text each.
    std::string text_;
    std::vector<std::size_t> ends_;
};

}  // namespace pv
