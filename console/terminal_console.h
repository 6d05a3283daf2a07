// The console on a real terminal, drawn with ncurses: the 40 x 25 screen in the
// top-left corner, colours, raw keys with PC scan codes.
#pragma once

#include <memory>

#include "console/console.h"

namespace pv {

// Nullptr when the terminal is smaller than 40 x 25 (the caller says so and ends).
std::unique_ptr<Console> OpenTerminalConsole();

// The terminal console when standard input and output are both terminals,
// else the stream console. A terminal that is too small gets one message and
// no console: the program ends with exit code 0.
std::unique_ptr<Console> OpenConsole();

}  // namespace pv
