// The clock as seconds since midnight, the date and time texts and the
// elapsed-time line. The clock source can be pinned so tests see fixed times.
#pragma once

#include <functional>

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

class Console;

struct ClockReading {
    int year = 1993, month = 11, day = 20;
    int weekday = 6;  // 0 = Sunday
    int hour = 0, minute = 0, second = 0, hundredth = 0;
};

using ClockSource = std::function<ClockReading()>;

// The local system clock.
ClockReading SystemClock();
// Replaces the clock for the whole process (tests); an empty source restores the system clock.
void SetClockSource(ClockSource source);
ClockReading ReadClock();

Real ClockSeconds();
ShortText DateText();  // Sat-20-November-1993
ShortText TimeText();  // 09:05:07
// "DATE: " date, a blank, time; no line end.
void WriteDateLine(Console& console);
// "ELAPSED: hh:mm:ss.cc" since `start`; no line end.
void WriteElapsed(Console& console, Real start);
// The text WriteElapsed writes after "ELAPSED: ", between two clock readings.
ShortText ElapsedText(Real startSeconds, Real nowSeconds);

}  // namespace pv
