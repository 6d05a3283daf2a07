// The console of a batch run: nothing reaches the screen. The lines the
// program would show are kept, so that the driver can pass on the notes among
// them; a key is never awaited, and asking for one ends the run.
#pragma once

#include <string>
#include <vector>

#include "console/console.h"

namespace pv {

class NoteConsole : public Console {
  public:
    // The lines written so far, each without its bells, in code page 437.
    const std::vector<std::string>& Lines() const { return lines_; }

    void SelectTextMode() override {}
    void SetWindow(int, int, int, int) override {}
    void ClearWindow() override {}
    void SetTextColor(int) override {}
    void SetBackgroundColor(int) override {}
    int CurrentRow() override { return 1; }
    int CurrentColumn() override { return static_cast<int>(row_.size()) + 1; }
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
    std::string row_;
    std::vector<std::string> lines_;
};

}  // namespace pv
