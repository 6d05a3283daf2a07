// The text console both programs talk to: a 40 x 25 colour text screen with a
// scrolling window, keys with PC scan codes, and the standard streams. The
// program logic holds a Console& and never knows which one it has.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "common/exit_handler.h"
#include "common/short_text.h"

namespace pv {

// Extended keys arrive as 0 followed by one of these scan codes.
namespace Scan {
inline constexpr int Home = 71, Up = 72, PageUp = 73, Left = 75, Right = 77, End = 79, Down = 80,
                     PageDown = 81, Insert = 82, Delete = 83, F1 = 59;
}

namespace Key {
inline constexpr int Extended = 0, CtrlC = 3, BackSpace = 8, Tab = 9, Enter = 13, Esc = 27;
}

struct CursorShape {
    int start = 6;
    int end = 7;
};

// How many characters an answer typed after a prompt may hold.
struct AnswerRoom {
    int characters = 0;
    // A longer answer is refused whole, where the screen turns away each key
    // past its room with the bell.
    bool refuseLonger = false;
};

class Console : public ExitConsole {
  public:
    virtual ~Console() = default;

    // 40 x 25 colour text mode, screen cleared.
    virtual void SelectTextMode() = 0;
    // Later output stays in columns left..right of rows top..bottom (1-based
    // screen coordinates) and scrolls there; the cursor goes to its top left.
    virtual void SetWindow(int left, int top, int right, int bottom) = 0;
    // The window filled with blanks in the current background, cursor top left.
    virtual void ClearWindow() = 0;
    virtual void SetTextColor(int color) = 0;        // 0..15
    virtual void SetBackgroundColor(int color) = 0;  // low three bits used

    // Row and column of the cursor inside the window, from 1.
    virtual int CurrentRow() = 0;
    virtual int CurrentColumn() = 0;
    virtual void MoveToColumn(int column) = 0;

    // Code page 437 bytes. Character 7 rings the bell and takes no column;
    // a character written in the window's last column moves to the next row.
    virtual void Write(std::string_view text) = 0;
    void Write(char c) { Write(std::string_view(&c, 1)); }
    virtual void WriteLineEnd() = 0;
    void WriteLine(std::string_view text) {
        Write(text);
        WriteLineEnd();
    }

    // The next key: a character code, or 0 and then the scan code of an extended key.
    virtual int ReadKey() = 0;
    // True when a key can be read at once.
    virtual bool KeyWaiting() = 0;
    // Blocks until a key can be read.
    virtual void WaitForKey() = 0;
    // Discards typed-ahead keys (the stream console keeps them: they are the script).
    virtual void FlushKeys() = 0;
    // Reads a line from standard input ("Return to continue"); false at its end.
    virtual bool ReadStandardLine(std::string& line) = 0;
    // An answer is about to be typed in the current row: `screenRoom` columns
    // are left to the window's edge, `answerLimit` characters are what the
    // answer itself may hold. The screen has its room only; the stream
    // console takes the answer's limit and lets the row run past the edge
    // until it ends, so that no key of a piped line is lost.
    virtual AnswerRoom BeginAnswer(int screenRoom, int /*answerLimit*/) { return {screenRoom}; }

    virtual CursorShape GetCursorShape() = 0;
    virtual void SetCursorShape(CursorShape shape) = 0;

    // Ctrl-Break and Ctrl-C never end the program.
    virtual void BreakCheckingOff() = 0;
    // From now on writes go to standard output and reads come from standard input.
    virtual void UseStandardStreams() = 0;
    // Text columns of the current mode.
    virtual int ColumnCount() = 0;
    // Everything written so far reaches the user.
    void Flush() override = 0;
    // Puts the terminal back the way it was found; the console is not used afterwards.
    void Restore() override = 0;
    // The bell, then each line.
    void WriteFailureReport(std::span<const ShortText> lines) final;

    // What happens when a key is awaited after standard input has ended; then
    // the run ends (RunEnded is thrown to the driver). The solver writes the
    // closing lines of a confirmed abort.
    void SetEndOfInputAction(std::function<void()> action) { endOfInput_ = std::move(action); }

  protected:
    [[noreturn]] void EndOfInput();

  private:
    std::function<void()> endOfInput_;
};

// The bell character on the console.
void Beep(Console& console);
// Discards every key typed ahead.
void FlushKeyboard(Console& console);

}  // namespace pv
