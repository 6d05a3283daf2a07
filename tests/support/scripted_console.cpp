// The scripted console of the unit tests: the text screen model fed from a
// string of keys, with a transcript of everything written.
#include "tests/support/scripted_console.h"

namespace pv {

ScriptedConsole::ScriptedConsole(std::string keys) {
    AddKeys(keys);
}

void ScriptedConsole::AddKeys(std::string_view keys) {
    // Each byte is stored through unsigned char, so bytes above 127 come back from ReadKey as 128
    // to 255, and a 0 byte stays 0 as the extended-key prefix.
    for (char c : keys)
        keys_.push_back(static_cast<unsigned char>(c));
}

// The zero is built as a one-character string because a literal holding a NUL would end there;
// Extended(72) gives the bytes 0 and 72.
std::string ScriptedConsole::Extended(int scanCode) {
    return std::string(1, '\0') + static_cast<char>(scanCode);
}

void ScriptedConsole::Write(std::string_view text) {
    for (char c : text) {
        // A bell is counted and kept in the transcript but never goes to the screen.
        if (c == '\a') {
            ++beeps_;
            transcript_.push_back('\a');
            continue;
        }
        transcript_.push_back(c);
        // When Put reports true, the transcript gets a "\n" as well.
        if (screen_.Put(c)) transcript_.push_back('\n');
    }
}

void ScriptedConsole::WriteLineEnd() {
    transcript_.push_back('\n');
    screen_.LineEnd();
}

int ScriptedConsole::ReadKey() {
    // Running out of scripted keys goes to EndOfInput before the deque is read.
    if (keys_.empty()) EndOfInput();
    const int key = keys_.front();
    keys_.pop_front();
    return key;
}

void ScriptedConsole::WaitForKey() {
    if (keys_.empty()) EndOfInput();
}

// Characters are not echoed, only the line end; keys "AB" with no terminator give "AB" and true,
// and no keys at all give false.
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
    return screen_.RowText(row);
}

int ScriptedConsole::TextColorAt(int row, int column) const {
    return screen_.At(row, column).text;
}

int ScriptedConsole::BackgroundAt(int row, int column) const {
    return screen_.At(row, column).background;
}

}  // namespace pv
