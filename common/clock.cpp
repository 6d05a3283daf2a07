// The clock and the date, time and elapsed-time texts.
#include "common/clock.h"

#include <cmath>
#include <ctime>
#include <string_view>

namespace pv {
namespace {

// Pinned by tests; empty means the system clock.
ClockSource& Source() {
    // Built on first use and left empty until SetClockSource fills it, so ReadClock reads the
    // system clock by default.
    static ClockSource source;
    return source;
}

// Three letters per day, taken at weekday * 3: weekday 6 starts at offset 18, "Sat".
constexpr std::string_view WeekdayNames = "SunMonTueWedThuFriSat";
constexpr std::string_view MonthNames[] = {"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};

// Only the last two decimal digits are kept, with a leading zero: 7 gives "07" and 123 gives "23".
ShortText TwoDigits(int value) {
    return ShortText{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

ShortText DateTextOf(const ClockReading& r) {
    const ShortText weekday =
        r.weekday >= 0 && r.weekday <= 6 ? ShortText(WeekdayNames.substr(r.weekday * 3, 3)) : "???";
    const ShortText month =
        r.month >= 1 && r.month <= 12 ? ShortText(MonthNames[r.month - 1]) : IntText(r.month);
    return weekday + "-" + IntText(r.day) + "-" + month + "-" + IntText(r.year);
}

ShortText TimeTextOf(const ClockReading& r) {
    return TwoDigits(r.hour) + ":" + TwoDigits(r.minute) + ":" + TwoDigits(r.second);
}

// Truncating quotient with a zero divisor read as 1.
Real Quotient(Real a, Real b) {
    return std::trunc(a / (b == 0 ? 1 : b));
}

// Tens and units are written separately, so 5 gives "05", and a value of 100 or more keeps every
// digit: 123 gives "12" then "3".
ShortText DigitPair(Real x) {
    const Real tens = Quotient(x, 10);
    return IntText(static_cast<long long>(tens)) + IntText(static_cast<long long>(x - 10 * tens));
}

}  // namespace

ClockReading SystemClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    ClockReading r;
    r.year = local.tm_year + 1900;
    r.month = local.tm_mon + 1;
    r.day = local.tm_mday;
    r.weekday = local.tm_wday;
    r.hour = local.tm_hour;
    r.minute = local.tm_min;
    r.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second would read as 60
    // Nanoseconds are cut down to hundredths, not rounded: 987654321 ns gives 98.
    r.hundredth = static_cast<int>(now.tv_nsec / 10'000'000);
    return r;
}

void SetClockSource(ClockSource source) {
    Source() = std::move(source);
}

ClockReading ReadClock() {
    return Source() ? Source()() : SystemClock();
}

Real ClockSeconds() {
    const ClockReading r = ReadClock();
    // Seconds since midnight: 09:05:07 and 25 hundredths gives 32400 + 300 + 7 + 0.25 = 32707.25.
    return r.hour * 3600.0 + r.minute * 60.0 + r.second + r.hundredth / 100.0;
}

ShortText DateText() {
    return DateTextOf(ReadClock());
}

ShortText TimeText() {
    return TimeTextOf(ReadClock());
}

ShortText DateTimeText() {
    const ClockReading r = ReadClock();
    return DateTextOf(r) + " " + TimeTextOf(r);
}

ShortText ElapsedText(Real startSeconds, Real nowSeconds) {
    Real d = nowSeconds - startSeconds;
    if (d < 0) d = d + 86400;  // passed midnight
    // The fraction is rounded to hundredths: 12.996 gives 99.6 + 0.5, truncated to 100, which the
    // next step carries into the seconds.
    Real hundredths = std::trunc((d - std::trunc(d)) * 100 + 0.5);
    d = std::trunc(d);
    if (hundredths >= 100) {
        // The field has two digits: a fraction that rounds to a whole second is one.
        hundredths -= 100;
        d += 1;
    }
    // For example, 3725 seconds gives 1 hour, 125 seconds left, 2 minutes and 5 seconds, shown as
    // "01:02:05".
    const Real hours = Quotient(d, 3600);
    d = d - 3600 * hours;
    const Real minutes = Quotient(d, 60);
    const Real seconds = d - 60 * minutes;
    return DigitPair(hours) + ":" + DigitPair(minutes) + ":" + DigitPair(seconds) + "." +
           DigitPair(hundredths);
}

}  // namespace pv
