// What every console shares: the bell, the flush of typed-ahead keys, the
// failure report, and the DATE and ELAPSED lines.
#include "console/console.h"

#include <gtest/gtest.h>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "console/clock_lines.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// The scripted console starts with two keys typed ahead. The test checks only that FlushKeyboard
// reached the console once, not which keys are left.
TEST(ConsoleHelpers, BeepWritesTheBellAndFlushDiscardsKeys) {
    ScriptedConsole console("ab");
    Beep(console);
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Transcript(), "\a");
    FlushKeyboard(console);
    EXPECT_EQ(console.FlushCount(), 1);
}

TEST(ConsoleHelpers, FailureReportIsTheBellAndItsLines) {
    ScriptedConsole console;
    // The address 0x0A1F03C2 is shown as its high and low 16 bits, each as four hex digits after a
    // dollar sign. The bell comes before the first report line.
    console.WriteFailureReport(FailureReportLines(205, 0x0A1F03C2));
    EXPECT_EQ(console.BeepCount(), 1);
    EXPECT_EQ(console.Transcript(),
              "\a\n"
              "A runtime error number 205 has occurred\n"
              "Floating point overflow\n"
              "The error address is $0A1F:$03C2\n"
              "\n"
              "Please report this unexpected error\n"
              "with the data that caused the error\n"
              // the 40-column screen wraps the e-mail line
              "by email to prof Ivo Marten ivo.marten@e\nxample.org\n"
              "\n");
}

TEST(ClockLines, DateAndElapsedLinesOfOneRun) {
    ClockReading r;
    r.weekday = 6, r.day = 20, r.month = 11, r.year = 1993;
    r.hour = 0, r.minute = 0, r.second = 10;
    // The clock is fixed at Saturday 00:00:10. It is cleared with an empty source before the
    // transcript is compared.
    SetClockSource([r] { return r; });
    ScriptedConsole console;
    WriteDateLine(console);
    console.WriteLineEnd();
    // A start of 86390 seconds is 23:59:50, so the elapsed time is counted across midnight: 20
    // seconds up to 00:00:10.
    WriteElapsed(console, 86390.0);  // across midnight
    console.WriteLineEnd();
    // With a start of 5.5 the closing ELAPSED line gives 10 - 5.5 = 4.5 seconds. Both closing
    // lines begin with one blank.
    WriteClosingLines(console, 5.5);
    SetClockSource({});
    EXPECT_EQ(console.Transcript(),
              "DATE: Sat-20-November-1993 00:00:10\n"
              "ELAPSED: 00:00:20.00\n"
              " DATE: Sat-20-November-1993 00:00:10\n"
              " ELAPSED: 00:00:04.50\n");
}

}  // namespace
}  // namespace pv
