// ReadEditedLine, the line editor behind every prompt.
#pragma once

#include "common/short_text.h"

namespace pv {

class Console;

enum class LineEnding {
    Entered,
    CtrlC,       // the text is empty
    OutOfRange,  // prompt and default do not fit; the editor's message is on the console
};

struct EditedLine {
    ShortText text;
    LineEnding ending = LineEnding::Entered;
};

// With a default: the text starts as `defaultText`. Width is the last screen
// column prompt and text may use.
EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          const ShortText& defaultText, int width);
// Without a default (the directory listing, the equation rows).
EditedLine ReadEditedLine(Console& console, const ShortText& prompt, const ShortText& recall,
                          int width);

}  // namespace pv
