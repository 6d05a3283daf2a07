// What the Linux command lines of both programs share beside the designed
// parameters: which arguments ask for them, and their usage errors.
#pragma once

#include <getopt.h>

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace pv {

// True for an argument only the Linux command line has: a long option, "-"
// (standard input) or the short option -o. With `operands`, a file name that
// begins with neither "/" nor "-" and is not "?" counts too.
bool IsLinuxArgument(std::string_view argument, bool operands);
bool AnyLinuxArgument(std::span<char* const> arguments, bool operands);

// What the command line asks for, and of a run its one file operand.
enum class LineAction { Run, Help, Version, UsageError };
struct ScannedLine {
    LineAction action = LineAction::Run;
    std::string error;    // for UsageError: the reason, without the program name
    std::string operand;  // for Run
};

// The values of --help and --version in every option table; a program's own
// long-only options are numbered from FirstOwnOption.
inline constexpr int HelpOption = 256;
inline constexpr int VersionOption = 257;
inline constexpr int FirstOwnOption = 258;

// Takes one option (its value or null); gives the reason it is refused, or "".
using OptionTaker = std::function<std::string(int code, const char* value)>;

// Scans the whole command line (argv[0] first) with getopt_long and the
// table, which ends with a zero entry; -o is the one short option. --help and
// --version end the scan; exactly one operand is wanted, `fileKind` names it
// in the messages ("problem", "MPS") and `extraHint` follows the one about a
// second operand.
ScannedLine ScanOptions(int argc, char** argv, const option* table, std::string_view fileKind,
                        std::string_view extraHint, const OptionTaker& take);

// "PROGRAM: REASON" and the pointer to --help, on standard error.
void WriteUsageError(std::string_view program, std::string_view reason);

// 0 when what --help or --version wrote reached standard output, else 4.
int StandardOutputStatus();

// True when both Linux paths exist and are one file (one device and inode).
bool SameExistingFile(const std::string& a, const std::string& b);

// The exit handler for a run that tells its ending by its exit status: a
// run-time failure is reported on standard error (standard output may carry
// the result) and ends with exit status 4.
void InstallLinuxExitHandler();

}  // namespace pv
