// The console on standard input and output when either is not a terminal:
// plain UTF-8 text, the 40-column wrap kept, keys decoded from the bytes of
// standard input. It makes every session scriptable.
#pragma once

#include <termios.h>

#include <cstdio>
#include <deque>
#include <string>

#include "console/console.h"

namespace pv {

class StreamConsole : public Console {
  public:
    // Reads the bytes of the descriptor, writes UTF-8 on the stream. With
    // `rawTerminalKeys` false a terminal on the descriptor is left as it is.
    explicit StreamConsole(int inputDescriptor = 0, std::FILE* out = stdout,
                           bool rawTerminalKeys = true);
    ~StreamConsole() override;
    StreamConsole(const StreamConsole&) = delete;
    StreamConsole& operator=(const StreamConsole&) = delete;

    void SelectTextMode() override {}
    void SetWindow(int left, int top, int right, int bottom) override;
    void ClearWindow() override {}
    void SetTextColor(int) override {}
    void SetBackgroundColor(int) override {}
    int CurrentRow() override { return 1; }
    int CurrentColumn() override { return column_; }
    void MoveToColumn(int column) override;
    void Write(std::string_view text) override;
    void WriteLineEnd() override;
    int ReadKey() override;
    bool KeyWaiting() override;
    void WaitForKey() override;
    void FlushKeys() override {}
    bool ReadStandardLine(std::string& line) override;
    AnswerRoom BeginAnswer(int screenRoom, int answerLimit) override;
    CursorShape GetCursorShape() override { return shape_; }
    void SetCursorShape(CursorShape shape) override { shape_ = shape; }
    void BreakCheckingOff() override {}
    void UseStandardStreams() override;
    int ColumnCount() override { return 40; }
    void Flush() override;
    void Restore() override;

  private:
    static constexpr int EndOfBytes = -1;
    static constexpr int NoByteYet = -2;

    int NextByte(int timeoutMs);    // timeoutMs < 0 waits as long as it takes
    bool DecodeKey(int timeoutMs);  // false when no key could be had in time
    void DecodeEscape();
    void DecodeUtf8(int lead);
    void BeforeRead();
    void PushOutput();
    void EmitRow(bool atLineEnd);
    // Bytes with their length: a NUL in a row must not cut it short.
    void Put(const std::string& text) { std::fwrite(text.data(), 1, text.size(), out_); }
    void EchoTyped(int key, std::string& line);
    void EndRow();

    int in_;
    std::FILE* out_;
    int width_ = 40;
    int column_ = 1;
    bool silent_ = false;      // the status line is not written on a stream
    std::string line_;         // the current row as the screen would hold it
    std::size_t emitted_ = 0;  // how much of line_ is already on standard output
    bool longRow_ = false;     // an answer's row, which may run past the edge until it ends
    bool afterCarriageReturn_ = false;
    std::deque<int> keys_;
    std::deque<int> bytes_;
    bool inputEnded_ = false;
    CursorShape shape_;
    bool terminalChanged_ = false;  // keys come from a terminal put into raw mode
    termios savedTerminal_{};
};

}  // namespace pv
