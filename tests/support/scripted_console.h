// A console for unit tests: keys come from a string, output lands on a 40 x 25
// screen of characters and colours that a test can read back, and the whole
// output is also kept as a transcript.
#pragma once

#include <deque>
#include <string>

#include "console/console.h"
#include "console/text_screen.h"

namespace pv {

class ScriptedConsole : public Console {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 40;

    // Keys as bytes; "\0H" style pairs give extended keys (0 then scan code).
    explicit ScriptedConsole(std::string keys = {});
    void AddKeys(std::string_view keys);
    // Extended key helper: 0 then the scan code.
    static std::string Extended(int scanCode);

    void SelectTextMode() override { screen_.SelectTextMode(); }
    void SetWindow(int left, int top, int right, int bottom) override {
        screen_.SetWindow(left, top, right, bottom);
    }
    void ClearWindow() override { screen_.ClearWindow(); }
    void SetTextColor(int color) override { screen_.SetTextColor(color); }
    void SetBackgroundColor(int color) override { screen_.SetBackgroundColor(color); }
    int CurrentRow() override { return screen_.WindowRow(); }
    int CurrentColumn() override { return screen_.WindowColumn(); }
    void MoveToColumn(int column) override { screen_.MoveToColumn(column); }
    void Write(std::string_view text) override;
    void WriteLineEnd() override;
    int ReadKey() override;
    bool KeyWaiting() override { return !keys_.empty(); }
    void WaitForKey() override;
    void FlushKeys() override { ++flushes_; }
    bool ReadStandardLine(std::string& line) override;
    CursorShape GetCursorShape() override { return shape_; }
    void SetCursorShape(CursorShape shape) override { shape_ = shape; }
    void BreakCheckingOff() override {}
    void UseStandardStreams() override { ++streamSwitches_; }
    int ColumnCount() override { return Columns; }
    void Flush() override {}
    void Restore() override {}

    // Screen row (1..25) as code page 437 text, trailing blanks kept.
    std::string ScreenRow(int row) const;
    int TextColorAt(int row, int column) const;
    int BackgroundAt(int row, int column) const;
    // Everything written, line ends as "\n", bells as "\a".
    const std::string& Transcript() const { return transcript_; }
    int BeepCount() const { return beeps_; }
    int FlushCount() const { return flushes_; }
    std::size_t KeysLeft() const { return keys_.size(); }
    int CursorRow() const { return screen_.Row(); }        // screen row
    int CursorColumn() const { return screen_.Column(); }  // screen column

  private:
    TextScreen screen_;
    std::deque<int> keys_;
    std::string transcript_;
    int beeps_ = 0, flushes_ = 0, streamSwitches_ = 0;
    CursorShape shape_;
};

}  // namespace pv
