// What the Linux command lines of both programs share beside the designed
// parameters: which arguments ask for them, and their usage errors.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace pv {

// True for an argument only the Linux command line has: a long option, "-"
// (standard input) or the short option -o. With `operands`, a file name that
// begins with neither "/" nor "-" and is not "?" counts too.
bool IsLinuxArgument(std::string_view argument, bool operands);
bool AnyLinuxArgument(std::span<char* const> arguments, bool operands);

// The option getopt_long has just refused, as the user typed it.
std::string RefusedOption(int argc, char** argv);

// "PROGRAM: REASON" and the pointer to --help, on standard error.
void WriteUsageError(std::string_view program, std::string_view reason);

// 0 when what --help or --version wrote reached standard output, else 4.
int StandardOutputStatus();

}  // namespace pv
