// The console on a real terminal: ncurses draws a 40 x 25 text screen in the
// top-left corner, keys arrive raw and are turned into PC key codes.
#include "console/terminal_console.h"

#include <langinfo.h>
#include <unistd.h>

#include <array>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <string_view>

#include "common/exit_handler.h"
#include "common/short_text.h"
#include "console/stream_console.h"
#include "console/text_screen.h"

// The wide-character interface, with functions instead of macros so that
// names such as clear() and erase() do not leak into C++ code.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <ncursesw/curses.h>

namespace pv {

namespace {

constexpr int Rows = TextScreen::Rows;
constexpr int Columns = TextScreen::Columns;
constexpr int EscapeDelayMs = 25;
constexpr const char* TooSmallMessage = "The terminal must be at least 40 x 25 characters.";

// The terminal has room for the 40 x 25 screen.
bool LargeEnough() {
    int lines = 0, columns = 0;
    getmaxyx(stdscr, lines, columns);
    return lines >= Rows && columns >= Columns;
}

// Curses numbers the eight base colours differently from the PC palette.
constexpr std::array<short, 8> CursesBase = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                             COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Scan code of a curses function key; 0 for keys the programs do not know.
int ScanCodeOf(int key) {
    switch (key) {
        case KEY_UP:
            return Scan::Up;
        case KEY_DOWN:
            return Scan::Down;
        case KEY_LEFT:
            return Scan::Left;
        case KEY_RIGHT:
            return Scan::Right;
        case KEY_HOME:
        case KEY_A1:
            return Scan::Home;
        case KEY_END:
        case KEY_C1:
            return Scan::End;
        case KEY_PPAGE:
        case KEY_A3:
            return Scan::PageUp;
        case KEY_NPAGE:
        case KEY_C3:
            return Scan::PageDown;
        case KEY_IC:
            return Scan::Insert;
        case KEY_DC:
            return Scan::Delete;
        default:
            break;
    }
    if (key >= KEY_F(1) && key <= KEY_F(10)) return Scan::F1 + (key - KEY_F(1));
    if (key == KEY_F(11)) return 133;
    if (key == KEY_F(12)) return 134;
    return 0;
}

// Curses draws wide characters only in a UTF-8 character type; the numeric
// locale stays "C" so that no number anywhere changes its decimal point.
void UseUtf8CharacterType() {
    std::setlocale(LC_CTYPE, "");
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_CTYPE, name) != nullptr) return;
    }
}

class TerminalConsole final : public Console {
  public:
    enum class OpenResult { Opened, TooSmall, NoTerminal };

    static std::unique_ptr<TerminalConsole> Open(OpenResult& result);
    ~TerminalConsole() override {
        // The exit handler must not reach a console that is gone.
        SetExitConsole(nullptr);
        Restore();
    }

    void SelectTextMode() override;
    void SetWindow(int left, int top, int right, int bottom) override;
    void ClearWindow() override;
    void SetTextColor(int color) override;
    void SetBackgroundColor(int color) override;
    int CurrentRow() override;
    int CurrentColumn() override;
    void MoveToColumn(int column) override;
    void Write(std::string_view text) override;
    void WriteLineEnd() override;
    int ReadKey() override;
    bool KeyWaiting() override;
    void WaitForKey() override;
    void FlushKeys() override;
    bool ReadStandardLine(std::string& line) override;
    CursorShape GetCursorShape() override;
    void SetCursorShape(CursorShape shape) override;
    void BreakCheckingOff() override {}  // raw mode: Ctrl-C is a key, never a signal
    void UseStandardStreams() override;
    int ColumnCount() override { return Columns; }
    void Flush() override;
    void Restore() override;

  private:
    TerminalConsole(SCREEN* screen, WINDOW* window);
    void SetUpColors();
    void Paint(int row, int column);
    void Present(bool everyRow = false);
    bool ReadInput(bool wait);
    bool QueueInput(int kind, wint_t input);
    void Resized();
    void EndCurses();
    void WriteWindowToStandardOutput() const;
    void LeaveScreen(bool rawTerminalKeys);

    SCREEN* terminal_;
    WINDOW* window_;
    std::unique_ptr<StreamConsole> streams_;  // once curses has ended

    TextScreen screen_;
    std::array<wchar_t, 256> glyphs_{};
    bool colors_ = false;
    bool sixteenColors_ = false;
    CursorShape shape_;
    std::deque<int> keys_;
};

TerminalConsole::TerminalConsole(SCREEN* screen, WINDOW* window)
    : terminal_(screen), window_(window) {
    for (int b = 0; b < 256; ++b) {
        glyphs_[static_cast<std::size_t>(b)] =
            static_cast<wchar_t>(ScreenGlyph(static_cast<unsigned char>(b)));
    }
    SetUpColors();
}

std::unique_ptr<TerminalConsole> TerminalConsole::Open(OpenResult& result) {
    UseUtf8CharacterType();
    SCREEN* screen = newterm(nullptr, stdout, stdin);
    if (screen == nullptr) {
        result = OpenResult::NoTerminal;
        return nullptr;
    }
    set_term(screen);
    // A terminal that cannot put the cursor where it is wanted (TERM=dumb, an
    // editor's shell buffer) would draw every row on one line: it gets the
    // stream console.
    const char* cursorAddress = tigetstr("cup");
    if (cursorAddress == nullptr || cursorAddress == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(screen);
        result = OpenResult::NoTerminal;
        return nullptr;
    }
    if (!LargeEnough()) {
        endwin();
        delscreen(screen);
        result = OpenResult::TooSmall;
        return nullptr;
    }
    raw();
    noecho();
    nonl();
    set_escdelay(EscapeDelayMs);
    WINDOW* window = newwin(Rows, Columns, 0, 0);
    keypad(window, TRUE);
    meta(window, TRUE);
    result = OpenResult::Opened;
    return std::unique_ptr<TerminalConsole>(new TerminalConsole(screen, window));
}

void TerminalConsole::SetUpColors() {
    if (!has_colors()) return;
    start_color();
    colors_ = true;
    // Pair 0 is the terminal's own; pin it to light gray on black, which is
    // what the eight-colour numbering below gives it.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    sixteenColors_ = COLORS >= 16 && COLOR_PAIRS > 8 * 16;
    for (short fg = 0; fg < (sixteenColors_ ? 16 : 8); ++fg) {
        for (short bg = 0; bg < 8; ++bg) {
            if (sixteenColors_) {
                init_pair(static_cast<short>(1 + fg * 8 + bg), fg, bg);
            } else if (bg * 8 + (7 - fg) != 0) {
                init_pair(static_cast<short>(bg * 8 + (7 - fg)), fg, bg);
            }
        }
    }
}

void TerminalConsole::Paint(int row, int column) {
    const TextScreen::Cell& cell = screen_.At(row, column);
    const int bright = cell.text >= 8 ? 8 : 0;
    const short fg = CursesBase[static_cast<std::size_t>(cell.text & 7)];
    const short bg = CursesBase[static_cast<std::size_t>(cell.background & 7)];
    attr_t attributes = A_NORMAL;
    short pair = 0;
    if (sixteenColors_) {
        pair = static_cast<short>(1 + (fg + bright) * 8 + bg);
    } else {
        if (bright != 0) attributes |= A_BOLD;
        if (colors_) pair = static_cast<short>(bg * 8 + (7 - fg));
    }
    const wchar_t glyph[2] = {glyphs_[static_cast<unsigned char>(cell.ch)], L'\0'};
    cchar_t character;
    setcchar(&character, glyph, attributes, pair, nullptr);
    // The bottom-right cell cannot advance the cursor; the cell is drawn anyway.
    mvwadd_wch(window_, row - 1, column - 1, &character);
}

// Draws the rows that changed (or all of them) and puts the cursor where the
// screen has it.
void TerminalConsole::Present(bool everyRow) {
    const auto changed = screen_.TakeChangedRows();
    for (int r = 1; r <= Rows; ++r) {
        if (!everyRow && !changed.test(static_cast<std::size_t>(r - 1))) continue;
        for (int c = 1; c <= Columns; ++c)
            Paint(r, c);
    }
    wmove(window_, screen_.Row() - 1, screen_.Column() - 1);
    wrefresh(window_);
}

// The terminal changed its size. One smaller than the screen says so and
// waits until it has room again (keys typed meanwhile are kept); then the
// whole screen is drawn again from its model, whatever the terminal lost.
void TerminalConsole::Resized() {
    while (!LargeEnough()) {
        werase(stdscr);
        mvwaddstr(stdscr, 0, 0, TooSmallMessage);
        wrefresh(stdscr);
        keypad(stdscr, TRUE);
        wint_t input = 0;
        const int kind = wget_wch(stdscr, &input);
        if (kind != ERR && !(kind == KEY_CODE_YES && input == KEY_RESIZE)) {
            QueueInput(kind, input);
        }
    }
    werase(stdscr);
    wnoutrefresh(stdscr);
    // The library shrinks a window that no longer fits; it gets its size back.
    wresize(window_, Rows, Columns);
    clearok(curscr, TRUE);
    Present(true);
}

void TerminalConsole::SelectTextMode() {
    if (streams_) return streams_->SelectTextMode();
    screen_.SelectTextMode();
    Present();
}

void TerminalConsole::SetWindow(int left, int top, int right, int bottom) {
    if (streams_) return streams_->SetWindow(left, top, right, bottom);
    screen_.SetWindow(left, top, right, bottom);
}

void TerminalConsole::ClearWindow() {
    if (streams_) return streams_->ClearWindow();
    screen_.ClearWindow();
    Present();
}

void TerminalConsole::SetTextColor(int color) {
    if (streams_) return streams_->SetTextColor(color);
    screen_.SetTextColor(color);
}

void TerminalConsole::SetBackgroundColor(int color) {
    if (streams_) return streams_->SetBackgroundColor(color);
    screen_.SetBackgroundColor(color);
}

int TerminalConsole::CurrentRow() {
    if (streams_) return streams_->CurrentRow();
    return screen_.WindowRow();
}

int TerminalConsole::CurrentColumn() {
    if (streams_) return streams_->CurrentColumn();
    return screen_.WindowColumn();
}

void TerminalConsole::MoveToColumn(int column) {
    if (streams_) return streams_->MoveToColumn(column);
    screen_.MoveToColumn(column);
}

void TerminalConsole::Write(std::string_view text) {
    if (streams_) return streams_->Write(text);
    for (const char c : text) {
        if (c == '\a') {
            beep();
        } else {
            screen_.Put(c);
        }
    }
    Present();
}

void TerminalConsole::WriteLineEnd() {
    if (streams_) return streams_->WriteLineEnd();
    screen_.LineEnd();
    Present();
}

// Reads one input event and queues the key codes it stands for. False when
// nothing came (no wait) or the event is no key of the programs.
bool TerminalConsole::ReadInput(bool wait) {
    wtimeout(window_, wait ? -1 : 0);
    wint_t input = 0;
    const int kind = wget_wch(window_, &input);
    if (kind == ERR) return false;
    if (kind == KEY_CODE_YES && input == KEY_RESIZE) {
        Resized();
        return false;
    }
    return QueueInput(kind, input);
}

// Queues the key codes of one input event; false for a key the programs do not know.
bool TerminalConsole::QueueInput(int kind, wint_t input) {
    if (kind == KEY_CODE_YES) {
        switch (input) {
            case KEY_BACKSPACE:
                keys_.push_back(Key::BackSpace);
                return true;
            case KEY_ENTER:
                keys_.push_back(Key::Enter);
                return true;
            default:
                break;
        }
        const int scan = ScanCodeOf(static_cast<int>(input));
        if (scan == 0) return false;
        keys_.push_back(Key::Extended);
        keys_.push_back(scan);
        return true;
    }
    if (input == 127) {
        keys_.push_back(Key::BackSpace);  // what most terminals send for BackSpace
    } else if (input == '\n') {
        keys_.push_back(Key::Enter);
    } else if (input < 128) {
        keys_.push_back(static_cast<int>(input));
    } else {
        const int code = Cp437Code(static_cast<char32_t>(input));
        keys_.push_back(code < 0 ? '?' : code);  // as a UTF-8 character outside code page 437
    }
    return true;
}

int TerminalConsole::ReadKey() {
    if (streams_) return streams_->ReadKey();
    WaitForKey();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool TerminalConsole::KeyWaiting() {
    if (streams_) return streams_->KeyWaiting();
    if (keys_.empty()) {
        Present();
        ReadInput(false);
    }
    return !keys_.empty();
}

void TerminalConsole::WaitForKey() {
    if (streams_) return streams_->WaitForKey();
    Present();
    while (keys_.empty())
        ReadInput(true);
}

void TerminalConsole::FlushKeys() {
    if (streams_) return streams_->FlushKeys();
    keys_.clear();
    flushinp();
}

// A line typed with echo, as the standard input of the text screen reads it.
bool TerminalConsole::ReadStandardLine(std::string& line) {
    if (streams_) return streams_->ReadStandardLine(line);
    line.clear();
    for (;;) {
        const int key = ReadKey();
        if (key == Key::Enter) {
            WriteLineEnd();
            return true;
        }
        if (key == Key::Extended) {
            ReadKey();
        } else if (key == Key::BackSpace) {
            if (!line.empty() && screen_.WindowColumn() > 1) {
                line.pop_back();
                const int column = screen_.WindowColumn() - 1;
                screen_.MoveToColumn(column);
                Write(" ");
                screen_.MoveToColumn(column);
                Present();
            }
        } else if (key >= 32) {
            line.push_back(static_cast<char>(key));
            Write(std::string_view(&line.back(), 1));
        }
    }
}

CursorShape TerminalConsole::GetCursorShape() {
    if (streams_) return streams_->GetCursorShape();
    return shape_;
}

void TerminalConsole::SetCursorShape(CursorShape shape) {
    if (streams_) return streams_->SetCursorShape(shape);
    shape_ = shape;
    constexpr int CursorOff = 0x20;
    if ((shape.start & CursorOff) != 0) {
        curs_set(0);
    } else {
        // A taller cursor, as insert mode asks for, is the more visible one.
        curs_set(shape.end - shape.start >= 2 ? 2 : 1);
    }
}

void TerminalConsole::UseStandardStreams() {
    // Keys may still be read, so the terminal stays raw until the last Restore.
    if (!streams_) LeaveScreen(true);
}

void TerminalConsole::Flush() {
    if (streams_) return streams_->Flush();
    Present();
}

void TerminalConsole::EndCurses() {
    curs_set(1);
    delwin(window_);
    endwin();
    delscreen(terminal_);
}

// The normal screen gets the rows of the window in force, so that what was last
// on the screen (the DATE and ELAPSED lines) can still be read.
void TerminalConsole::WriteWindowToStandardOutput() const {
    const TextScreen::Window& window = screen_.CurrentWindow();
    const auto text = [&](int row) {
        std::string line =
            screen_.RowText(row).substr(static_cast<std::size_t>(window.left - 1),
                                        static_cast<std::size_t>(window.right - window.left + 1));
        line.erase(line.find_last_not_of(' ') + 1);
        return line;
    };
    int first = window.top;
    int last = window.bottom;
    while (first <= last && text(first).empty())
        ++first;
    while (last >= first && text(last).empty())
        --last;
    for (int r = first; r <= last; ++r) {
        std::fputs(ScreenText(text(r)).c_str(), stdout);
        std::fputc('\n', stdout);
    }
    std::fflush(stdout);
}

void TerminalConsole::LeaveScreen(bool rawTerminalKeys) {
    EndCurses();
    WriteWindowToStandardOutput();
    streams_ = std::make_unique<StreamConsole>(STDIN_FILENO, stdout, rawTerminalKeys);
}

void TerminalConsole::Restore() {
    if (streams_) {
        streams_->Restore();
        return;
    }
    // Anything written after this (a late failure report) goes out as plain
    // text, and the terminal keeps the settings curses gave back: nothing would
    // put them right again once the program has ended.
    LeaveScreen(false);
}

}  // namespace

std::unique_ptr<Console> OpenTerminalConsole() {
    TerminalConsole::OpenResult result{};
    return TerminalConsole::Open(result);
}

std::unique_ptr<Console> OpenConsole() {
    std::unique_ptr<Console> console;
    if (isatty(0) && isatty(1)) {
        TerminalConsole::OpenResult result{};
        console = TerminalConsole::Open(result);
        if (result == TerminalConsole::OpenResult::TooSmall) {
            std::fputs(TooSmallMessage, stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);
            return nullptr;
        }
    }
    // A terminal that curses does not know is used as a plain stream.
    if (!console) console = std::make_unique<StreamConsole>();
    SetExitConsole(console.get());
    return console;
}

}  // namespace pv
