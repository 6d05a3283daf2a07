// The clock as seconds since midnight and the date, time and elapsed-time
// texts. The clock source can be pinned so tests see fixed times.
#pragma once

#include <functional>

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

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
// Date and time of one reading, so a line written at midnight cannot mix two days.
ShortText DateTimeText();  // Sat-20-November-1993 09:05:07
// hh:mm:ss.cc between two clock readings.
ShortText ElapsedText(Real startSeconds, Real nowSeconds);

}  // namespace pv
