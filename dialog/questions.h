// The four kinds of question of the solver (yes/no, integer, tableaux and the
// continue pause) and the help texts that "?" shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/short_text.h"
#include "dialog/help_texts.h"
#include "reports/solve_printout.h"

namespace pv {

class Console;
struct RunSettings;

struct YesNoAnswer {
    bool yes = false;
    bool helpRequested = false;
};
// Default 'Y', 'N' or any other character for none.
YesNoAnswer AskYesNo(Console& console, RunSettings& run, const ShortText& question,
                     char defaultAnswer);
// Asks again after the help text until a yes or no is given; a question
// without a help text of its own is "self-explanatory".
bool AskYesNoHelped(Console& console, RunSettings& run, const ShortText& question,
                    char defaultAnswer, HelpTopic help = HelpTopic::SelfExplanatory);

struct IntegerAnswer {
    int16_t value = 0;
    bool helpRequested = false;
};
IntegerAnswer AskInteger(Console& console, RunSettings& run, const ShortText& question,
                         int16_t lower, int16_t upper, const ShortText& defaultText);

TableauChoice AskTableaux(Console& console, RunSettings& run);

// Sets lineCount to 0; on the screen asks "ENTER TO CONTINUE: ".
void ContinuePause(Console& console, RunSettings& run, bool outputToFile, int16_t& lineCount);

// A decimal 16-bit integer as the integer question reads it: leading blanks, an
// optional sign, digits. errorPosition is the 1-based position of the first
// character that cannot continue the number (one past the end when the text
// stops too early), or 0 when the text is a number.
struct IntegerConversion {
    int16_t value = 0;
    std::size_t errorPosition = 0;
};
IntegerConversion ConvertInteger(std::string_view text);

}  // namespace pv
