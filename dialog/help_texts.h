// The "?" help texts of the solver's questions and prompts, with their colours.
#pragma once

#include "console/screen.h"

namespace pv {

class Console;

enum class HelpTopic {
    InputFromFile,
    InputFileName,
    Maximize,
    Minimize,
    OutputFileName,
    Formfeed,
    LeftMargin,
    Tableaux,
    Statistics,
    SelfExplanatory,  // the questions whose meaning is plain from the question itself
};

// Writes the help text in the help colour and sets the normal text colour again.
// The statistics text waits for a key between its two halves.
void WriteHelp(Console& console, const ColorRoles& colors, HelpTopic topic);

// "Line editing: Keys ..." in the edit-keys colour, the last line of the prompt helps.
void WriteEditKeysLine(Console& console, const ColorRoles& colors);

}  // namespace pv
