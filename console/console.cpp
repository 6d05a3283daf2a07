// What every console shares: the end of input, which ends the run, the bell
// and the failure report.
#include "console/console.h"

#include "common/exit_handler.h"

namespace pv {

void Console::EndOfInput() {
    // The action is taken out first so that a read inside it cannot loop back here.
    std::function<void()> action = std::move(endOfInput_);
    endOfInput_ = nullptr;
    if (action) action();
    throw RunEnded{};
}

void Console::WriteFailureReport(std::span<const ShortText> lines) {
    Beep(*this);
    for (const ShortText& line : lines)
        WriteLine(line);
}

void Beep(Console& console) {
    console.Write('\a');
}

void FlushKeyboard(Console& console) {
    console.FlushKeys();
}

}  // namespace pv
