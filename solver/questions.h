// The four kinds of question of the solver (yes/no, integer, tableaux and the
// continue pause) and the help texts that "?" shows.
#pragma once

#include <cstdint>

#include "common/short_text.h"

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
// Asks again after the help text until a yes or no is given.
bool AskYesNoHelped(Console& console, RunSettings& run, const ShortText& question,
                    char defaultAnswer);

struct IntegerAnswer {
    int16_t value = 0;
    bool helpRequested = false;
};
IntegerAnswer AskInteger(Console& console, RunSettings& run, const ShortText& question,
                         int16_t lower, int16_t upper, const ShortText& defaultText);

// 0 none, 2 first and last, 8 all.
int16_t AskTableaux(Console& console, RunSettings& run);

// Sets lineCount to 0; on the screen asks "ENTER TO CONTINUE: ".
void ContinuePause(Console& console, RunSettings& run, bool outputToFile, int16_t& lineCount);

}  // namespace pv
