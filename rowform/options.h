// ROWFORM's Linux command line beside the designed parameters: long options,
// --help and --version.
#pragma once

#include <cstdio>
#include <span>
#include <string>

#include "common/long_options.h"

namespace pv {

struct ConversionOptions {
    std::string inputPath;   // "-" reads standard input
    std::string outputPath;  // empty: standard output
    bool zeroesIncluded = false;
    bool noClobber = false;
    bool commonMps = false;  // --common-mps: MPS as other tools write it, as /m
};

struct ParsedConversion {
    LineAction action = LineAction::Run;
    ConversionOptions options;
    std::string error;  // for UsageError: the reason, without the program name
};

// True when the arguments ask for the Linux face: a long option, "-" or "-o".
// Every other parameter keeps its designed meaning (a name, or a switch with "/").
bool SelectsLinuxConversion(std::span<char* const> arguments);

// Parses the whole command line (argv[0] first) with getopt_long.
ParsedConversion ParseConversionOptions(int argc, char** argv);

void WriteConversionHelp(std::FILE* out);
void WriteConversionVersion(std::FILE* out);

// The exit status of a run with the options.
namespace ConversionExit {
inline constexpr int Converted = 0;
inline constexpr int Usage = 2;
inline constexpr int MpsError = 3;
inline constexpr int InputOutput = 4;
}  // namespace ConversionExit

}  // namespace pv
