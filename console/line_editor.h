// ReadEditedLine, the line editor behind every prompt.
#pragma once

#include "common/short_text.h"

namespace pv {

class Console;

enum class LineEnding {
    Entered,
    CtrlC,       // the text is empty
    OutOfRange,  // prompt and default do not fit; the editor's message is on the console
    TooLong,     // a piped line longer than the answer may be; the text is its start
};

struct EditedLine {
    ShortText text;
    LineEnding ending = LineEnding::Entered;
};

// With a default: the text starts as `defaultText`. Width is the last screen
// column prompt and text may use; `limit` the most the answer itself may hold,
// which a console without a screen takes instead of the screen's room.
EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          const ShortText& defaultText, int width, int limit = ShortTextLimit);
// Without a default (the directory listing, the equation rows).
EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          int width, int limit = ShortTextLimit);

// The prompt and its default fit the screen row up to `width`: a default
// that does not can never be offered.
bool DefaultFits(const ShortText& prompt, const ShortText& defaultText, int width);

}  // namespace pv
