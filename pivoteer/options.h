// The Linux command line of PIVOTEER beside the designed switches: long
// options, the batch run's settings, --help and --version.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>

#include "common/long_options.h"
#include "common/numbers.h"
#include "reports/solve_printout.h"

namespace pv {

// Everything a batch run is told on its command line.
struct BatchOptions {
    std::string problemPath;       // "-" reads standard input
    std::optional<bool> minimize;  // unset: the designed default for the objective count
    std::string outputPath;        // empty: standard output
    std::string jsonPath;          // empty: no JSON; "-" standard output
    bool statistics = false;
    bool ranges = false;
    bool formfeed = false;
    TableauChoice tableaux = TableauChoice::None;
    Real zeroCriterion = 5E-6;
    int16_t columnsPerRow = 3;
    // --teach: the tableaux as a textbook prints them (all of them unless
    // --tableaux names others), in blocks of teachingColumns columns when
    // --columns is given, else as many as fit 80 characters.
    bool teach = false;
    int16_t teachingColumns = 0;
};

struct ParsedOptions {
    LineAction action = LineAction::Run;
    BatchOptions options;
    std::string error;  // for UsageError: the reason, without the program name
};

// True when the arguments ask for the Linux face rather than the designed
// switches: a long option, "-" or "-o", or a file operand (an argument that
// begins with neither "/" nor "-" and is not "?"). "-f14", "/z0" and "?" stay
// the designed switches.
bool SelectsLinuxCommandLine(std::span<char* const> arguments);

// Parses the whole command line (argv[0] first) with getopt_long.
ParsedOptions ParseOptions(int argc, char** argv);

// What --help and --version print, on standard output.
void WriteHelp(std::FILE* out);
void WriteVersion(std::FILE* out);

// The exit status of a batch run and of a usage error.
namespace Exit {
inline constexpr int Optimum = 0;
inline constexpr int Usage = 2;
inline constexpr int ProblemFile = 3;
inline constexpr int InputOutput = 4;
inline constexpr int NotFeasible = 10;
inline constexpr int Unbounded = 11;
}  // namespace Exit

}  // namespace pv
