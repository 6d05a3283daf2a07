// The stream console: the screen's current row is kept as a model so that
// in-place redraws of the line editor cost nothing, and a row reaches standard
// output as the screen would finally show it.
#include "console/stream_console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/exit_handler.h"
#include "common/short_text.h"
#include "common/text_files.h"

namespace pv {

namespace {

constexpr int EscapeWaitMs = 50;
constexpr int CtrlD = 4;

int ScanCodeOfFinal(char final) {
    switch (final) {
        case 'A':
            return Scan::Up;
        case 'B':
            return Scan::Down;
        case 'C':
            return Scan::Right;
        case 'D':
            return Scan::Left;
        case 'H':
            return Scan::Home;
        case 'F':
            return Scan::End;
        default:
            return 0;
    }
}

int ScanCodeOfNumber(int number) {
    switch (number) {
        case 1:
            return Scan::Home;
        case 2:
            return Scan::Insert;
        case 3:
            return Scan::Delete;
        case 4:
            return Scan::End;
        case 5:
            return Scan::PageUp;
        case 6:
            return Scan::PageDown;
        default:
            return 0;
    }
}

// What the screen shows for a row; a row of printable ASCII, nearly every row,
// is its own UTF-8 form and goes out without a copy.
void PutScreenText(std::FILE* out, std::string_view cp437) {
    const bool plain = std::all_of(cp437.begin(), cp437.end(), [](char c) {
        const auto code = static_cast<unsigned char>(c);
        return code >= 32 && code < 127;
    });
    if (plain) {
        std::fwrite(cp437.data(), 1, cp437.size(), out);
        return;
    }
    const std::string utf8 = ScreenText(cp437);
    std::fwrite(utf8.data(), 1, utf8.size(), out);
}

}  // namespace

StreamConsole::StreamConsole(int inputDescriptor, std::FILE* out, bool rawTerminalKeys)
    : in_(inputDescriptor), out_(out) {
    // Keys typed on a terminal come one by one, unechoed, Ctrl-C as code 3:
    // the console shows the answer itself, as the screen would.
    if (rawTerminalKeys && isatty(in_) && tcgetattr(in_, &savedTerminal_) == 0) {
        termios raw = savedTerminal_;
        raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
        raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR);
        raw.c_cc[VMIN] = 1;
        raw.c_cc[VTIME] = 0;
        terminalChanged_ = tcsetattr(in_, TCSAFLUSH, &raw) == 0;
    }
}

StreamConsole::~StreamConsole() {
    Restore();
}

void StreamConsole::Restore() {
    if (terminalChanged_) {
        tcsetattr(in_, TCSAFLUSH, &savedTerminal_);
        terminalChanged_ = false;
    }
    // The last way out: output that fails now has nobody left to report to.
    // A row left open is ended, so the shell's prompt starts a line of its own.
    if (!silent_ && !line_.empty()) {
        EmitRow(false);
        std::fputc('\n', out_);
        line_.clear();
        emitted_ = 0;
        column_ = 1;
    }
    std::fflush(out_);
}

void StreamConsole::SetWindow(int left, int top, int right, int bottom) {
    EndRow();
    // Only the status row is a one-row window; it has no place in a transcript.
    silent_ = (top == bottom && top == 25);
    width_ = right - left + 1;
    if (width_ < 1) width_ = 1;
    column_ = 1;
}

void StreamConsole::MoveToColumn(int column) {
    if (silent_) return;
    if (column < 1) column = 1;
    if (column > width_ + 1 && !longRow_) column = width_ + 1;
    column_ = column;
}

AnswerRoom StreamConsole::BeginAnswer(int screenRoom, int answerLimit) {
    longRow_ = true;
    return {std::max(screenRoom, answerLimit), true};
}

void StreamConsole::Write(std::string_view text) {
    if (silent_) return;
    // Whole runs at a time: up to a bell or the end of the row, whichever comes first.
    while (!text.empty()) {
        if (text.front() == '\a') {
            std::fputc('\a', out_);
            text.remove_prefix(1);
            continue;
        }
        const std::size_t room =
            longRow_ ? text.size() : static_cast<std::size_t>(width_ - column_ + 1);
        const std::size_t run = std::min({text.find('\a'), text.size(), room});
        const std::size_t at = static_cast<std::size_t>(column_ - 1);
        if (line_.size() < at) line_.append(at - line_.size(), ' ');
        line_.replace(at, std::min(run, line_.size() - at), text.substr(0, run));
        column_ += static_cast<int>(run);
        text.remove_prefix(run);
        // The screen moves to the next row by itself after the last column.
        if (column_ > width_ && !longRow_) WriteLineEnd();
    }
}

void StreamConsole::WriteLineEnd() {
    if (silent_) return;
    EmitRow(true);
    std::fputc('\n', out_);
    line_.clear();
    emitted_ = 0;
    column_ = 1;
    longRow_ = false;
}

void StreamConsole::EndRow() {
    if (!line_.empty()) WriteLineEnd();
}

void StreamConsole::EmitRow(bool atLineEnd) {
    std::string_view rest;
    if (emitted_ < line_.size()) rest = std::string_view(line_).substr(emitted_);
    if (atLineEnd) {
        // Blanks the editor wrote to clear its line are not part of the answer.
        while (!rest.empty() && rest.back() == ' ')
            rest.remove_suffix(1);
    }
    // An answer's row longer than the window goes out in rows of its width,
    // as the screen would have wrapped it.
    const auto width = static_cast<std::size_t>(width_);
    while (!rest.empty()) {
        if (emitted_ > 0 && emitted_ % width == 0) std::fputc('\n', out_);
        const std::size_t run = std::min(rest.size(), width - emitted_ % width);
        PutScreenText(out_, rest.substr(0, run));
        rest.remove_prefix(run);
        emitted_ += run;
    }
}

void StreamConsole::BeforeRead() {
    // The prompt (the row up to the cursor) is shown before its answer is read;
    // the answer itself follows when the row ends.
    if (emitted_ == 0 && !line_.empty()) {
        std::size_t upTo = static_cast<std::size_t>(column_ - 1);
        if (upTo > line_.size()) upTo = line_.size();
        PutScreenText(out_, std::string_view(line_).substr(0, upTo));
        emitted_ = upTo;
    }
    PushOutput();
}

void StreamConsole::Flush() {
    if (!silent_) EmitRow(false);
    PushOutput();
}

// A console that can no longer be written to is a run-time failure; the error
// is cleared first so that the report gets its own try.
void StreamConsole::PushOutput() {
    if (std::fflush(out_) == 0 && std::ferror(out_) == 0) return;
    const Dos::Error code = DosErrorCode(errno);
    std::clearerr(out_);
    RunTimeFailure(code != Dos::None ? code : Dos::DiskWriteError);
}

int StreamConsole::NextByte(int timeoutMs) {
    if (!bytes_.empty()) {
        const int b = bytes_.front();
        bytes_.pop_front();
        return b;
    }
    if (inputEnded_) return EndOfBytes;
    if (timeoutMs >= 0) {
        pollfd descriptor{in_, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&descriptor, 1, timeoutMs);
        } while (ready < 0 && errno == EINTR);
        if (ready == 0) return NoByteYet;
    }
    // One byte at a time: a problem read from CON takes the following lines of
    // standard input itself, so the console must not have swallowed them.
    unsigned char byte = 0;
    ssize_t count;
    do {
        count = ::read(in_, &byte, 1);
    } while (count < 0 && errno == EINTR);
    if (count <= 0) {
        inputEnded_ = true;
        return EndOfBytes;
    }
    return byte;
}

bool StreamConsole::DecodeKey(int timeoutMs) {
    for (;;) {
        const int b = NextByte(timeoutMs);
        if (b == NoByteYet) return false;
        if (b == EndOfBytes) return false;
        const bool afterCr = afterCarriageReturn_;
        afterCarriageReturn_ = (b == '\r');
        if (b == '\n' && afterCr) continue;  // CR LF is one Enter
        if (b == '\r' || b == '\n') {
            keys_.push_back(Key::Enter);
        } else if (b == Key::Esc) {
            DecodeEscape();
        } else if (b == 127) {
            keys_.push_back(Key::BackSpace);  // what terminals send for BackSpace
        } else if (b >= 0xC0 && b <= 0xF4) {
            DecodeUtf8(b);
        } else {
            keys_.push_back(b);
        }
        return true;
    }
}

void StreamConsole::DecodeEscape() {
    const int next = NextByte(EscapeWaitMs);
    if (next != '[') {
        keys_.push_back(Key::Esc);
        if (next >= 0) bytes_.push_front(next);
        return;
    }
    int number = 0;
    for (;;) {
        const int b = NextByte(EscapeWaitMs);
        if (b < 0) {
            keys_.push_back(Key::Esc);  // a broken sequence: keep what the user sent as keys
            keys_.push_back('[');
            return;
        }
        if (b >= '0' && b <= '9') {
            number = number * 10 + (b - '0');
            if (number > 999) number = 999;
            continue;
        }
        if (b == ';') continue;
        keys_.push_back(Key::Extended);
        keys_.push_back(b == '~' ? ScanCodeOfNumber(number)
                                 : ScanCodeOfFinal(static_cast<char>(b)));
        return;
    }
}

void StreamConsole::DecodeUtf8(int lead) {
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::string sequence(1, static_cast<char>(lead));
    for (int i = 1; i < length; ++i) {
        const int b = NextByte(EscapeWaitMs);
        if (b < 0 || (b & 0xC0) != 0x80) {
            if (b >= 0) bytes_.push_front(b);
            for (char c : sequence)
                keys_.push_back(static_cast<unsigned char>(c));
            return;
        }
        sequence.push_back(static_cast<char>(b));
    }
    const std::string cp437 = Utf8ToCp437(sequence);
    for (char c : cp437)
        keys_.push_back(static_cast<unsigned char>(c));
}

int StreamConsole::ReadKey() {
    if (keys_.empty()) {
        BeforeRead();
        if (!DecodeKey(-1) && keys_.empty()) {
            EmitRow(false);
            EndOfInput();
        }
    }
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

bool StreamConsole::KeyWaiting() {
    if (!keys_.empty()) return true;
    if (inputEnded_ && bytes_.empty()) return true;  // the next read ends the run
    DecodeKey(0);
    return !keys_.empty() || (inputEnded_ && bytes_.empty());
}

void StreamConsole::WaitForKey() {
    if (!keys_.empty()) return;
    BeforeRead();
    if (!DecodeKey(-1) && keys_.empty()) {
        EmitRow(false);
        EndOfInput();
    }
}

bool StreamConsole::ReadStandardLine(std::string& line) {
    line.clear();
    BeforeRead();
    for (;;) {
        if (keys_.empty() && !DecodeKey(-1) && keys_.empty()) return !line.empty();
        const int key = keys_.front();
        keys_.pop_front();
        if (key == Key::Enter) {
            WriteLineEnd();  // a typed line is echoed with its line end
            return true;
        }
        // On a terminal Ctrl-C and Ctrl-D end the typed line as the end of input would.
        if (terminalChanged_ && (key == Key::CtrlC || key == CtrlD)) return false;
        if (terminalChanged_) {
            EchoTyped(key, line);
        } else {
            line.push_back(static_cast<char>(key));
        }
    }
}

// A terminal in raw mode echoes nothing: show the line as it is typed, with
// BackSpace taking back the last character, as the terminal itself would.
void StreamConsole::EchoTyped(int key, std::string& line) {
    if (key == Key::BackSpace) {
        if (line.empty()) return;
        line.pop_back();
        if (column_ > 1 && emitted_ == line_.size()) {
            line_.pop_back();
            --emitted_;
            --column_;
            std::fputs("\b \b", out_);
        }
    } else if (key >= 32 && key != 127) {
        const char typed = static_cast<char>(key);
        line.push_back(typed);
        Write(std::string_view(&typed, 1));
        EmitRow(false);
    }
    std::fflush(out_);
}

void StreamConsole::UseStandardStreams() {}

}  // namespace pv
