// What every console shares: the end of input, which ends the run.
#include "console/console.h"

#include "common/exit_handler.h"

namespace pv {

void Console::EndOfInput() {
    // The action is taken out first so that a read inside it cannot loop back here.
    std::function<void()> action = std::move(endOfInput_);
    endOfInput_ = nullptr;
    if (action) action();
    EndProgram(0);
}

}  // namespace pv
