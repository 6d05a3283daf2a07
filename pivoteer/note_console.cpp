// The batch run's console: lines kept, nothing shown, no keys.
#include "pivoteer/note_console.h"

namespace pv {

void NoteConsole::Write(std::string_view text) {
    for (char c : text) {
        if (c != '\a') row_.push_back(c);
    }
}

void NoteConsole::WriteLineEnd() {
    lines_.push_back(std::move(row_));
    row_.clear();
}

bool NoteConsole::ReadStandardLine(std::string& line) {
    line.clear();
    return false;
}

}  // namespace pv
