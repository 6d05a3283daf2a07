// The batch run's console: lines kept, nothing shown, no keys.
#include "pivoteer/note_console.h"

namespace pv {

void NoteConsole::Write(std::string_view text) {
    // Whole runs between bells.
    for (std::size_t bell; (bell = text.find('\a')) != std::string_view::npos;) {
        text_.append(text.substr(0, bell));
        text.remove_prefix(bell + 1);
    }
    text_.append(text);
}

void NoteConsole::WriteLineEnd() {
    ends_.push_back(text_.size());
}

std::vector<std::string_view> NoteConsole::Lines() const {
    std::vector<std::string_view> lines;
    lines.reserve(ends_.size());
    std::size_t start = 0;
    for (const std::size_t end : ends_) {
        lines.emplace_back(text_.data() + start, end - start);
        start = end;
    }
    return lines;
}

bool NoteConsole::ReadStandardLine(std::string& line) {
    line.clear();
    return false;
}

}  // namespace pv
