// Where a problem comes from (keyboard or file) and where its report goes
// (screen, file or printer).
#pragma once

#include "common/short_text.h"

namespace pv {

// The prompts of the two file names; a preset name is offered after them.
inline constexpr const char* InputNamePrompt = "INPUT FILE NAME? ";
inline constexpr const char* OutputNamePrompt = "OUTPUT FILE NAME? ";

class Console;
struct RunSettings;
struct ReportSettings;

// A name whose file is a character device (/dev/zero, /dev/tty, a printer):
// as input it never ends, as output it takes every write at once.
bool IsCharacterDevice(const ShortText& name);

// Asks INPUT FROM FILE and, for a file, its name. False when no usable input
// file was chosen (the file is missing or the name refused).
bool ChooseInput(Console& console, RunSettings& run);

// Asks the output name when the problem came from a file; with keyboard input
// the report goes to the screen. False when the name is the input file's or
// the user declines to overwrite.
bool ChooseOutput(Console& console, RunSettings& run, ReportSettings& report);

}  // namespace pv
