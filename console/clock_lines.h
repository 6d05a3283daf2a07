// The DATE and ELAPSED lines both programs write, and the closing lines of a run.
#pragma once

#include "common/numbers.h"

namespace pv {

class Console;

// "DATE: " date, a blank, time; no line end.
void WriteDateLine(Console& console);
// "ELAPSED: hh:mm:ss.cc" since `start`; no line end.
void WriteElapsed(Console& console, Real start);

// The closing lines of a run: a blank and the DATE line, a blank and the
// ELAPSED line. Shared by the confirmed abort, the end of input and the solver's closing.
void WriteClosingLines(Console& console, Real programStartTime);

}  // namespace pv
