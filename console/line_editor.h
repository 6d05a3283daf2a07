// EDREABLN, the line editor behind every prompt, and ConfirmAbort, the
// confirmation that follows a Ctrl-C.
#pragma once

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

class Console;

// With a default: the text starts as `defaultText`. Width is the last screen
// column prompt and text may use (39 for every prompt of the solver).
void EDREABLN(Console& console, const ShortText& prompt, const ShortText& recall,
              const ShortText& defaultText, int width, ShortText& result, bool& abortRequested);
// Without a default (the directory listing).
void EDREABLN(Console& console, const ShortText& prompt, const ShortText& recall, int width,
              ShortText& result, bool& abortRequested);

// Returns with the flag false when the user cancels; ends the program (DATE and
// ELAPSED lines, exit code 0) when the user confirms with TAB.
void ConfirmAbort(Console& console, Real programStartTime, bool& abortRequested);

}  // namespace pv
