// The number type, and the fixed-point and scientific texts every report and
// message writes.
#pragma once

#include <string>
#include <string_view>

#include "common/short_text.h"

namespace pv {

using Real = double;
inline constexpr Real Infinity = 1E38;

// Fixed point with `decimals` decimals, right-justified in `width` (wider when
// the number needs it). A value that is zero never shows a minus sign; a
// non-zero value that rounds to zero keeps it (-0.000).
ShortText FormatFixed(Real value, int width, int decimals);

// Scientific notation of 17 characters: a blank or '-', one digit, '.', ten
// digits, 'E', the exponent's sign and two digits ( 5.0000000000E-06),
// right-justified in `width` when that is wider.
ShortText FormatScientific(Real value, int width = 17);

// A whole number in plain decimal, no leading blanks.
ShortText IntText(long long value);

}  // namespace pv
