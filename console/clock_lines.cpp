// The DATE and ELAPSED lines and the closing lines of a run.
#include "console/clock_lines.h"

#include "common/clock.h"
#include "console/console.h"

namespace pv {

void WriteDateLine(Console& console) {
    console.Write("DATE: " + DateTimeText());
}

void WriteElapsed(Console& console, Real start) {
    console.Write("ELAPSED: " + ElapsedText(start, ClockSeconds()));
}

void WriteClosingLines(Console& console, Real programStartTime) {
    console.Write(" ");
    WriteDateLine(console);
    console.WriteLineEnd();
    console.Write(" ");
    WriteElapsed(console, programStartTime);
    console.WriteLineEnd();
}

}  // namespace pv
