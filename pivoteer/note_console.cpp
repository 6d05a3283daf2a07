// The batch run's console: lines kept, nothing shown, no keys.
#include "pivoteer/note_console.h"

namespace pv {

void NoteConsole::Write(std::string_view text) {
    // The problem file's every line is echoed here: whole runs between bells.
    for (std::size_t bell; (bell = text.find('\a')) != std::string_view::npos;) {
        row_.append(text.substr(0, bell));
        text.remove_prefix(bell + 1);
    }
    row_.append(text);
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
