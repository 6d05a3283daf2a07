// ROWFORM's long options, read with getopt_long.
#include "rowform/options.h"

#include "common/long_options.h"
#include "rowform/converter_driver.h"

namespace pv {
namespace {

// Each code is handed back by getopt_long as the last member of its entry in LongOptions and is
// sorted out by the switch in ParseConversionOptions. Numbering them from FirstOwnOption keeps
// them apart from the shared HelpOption and VersionOption codes.
enum Own : int { ZeroesOption = FirstOwnOption, NoClobberOption, CommonMpsOption };

// getopt_long needs the all-null last entry to find the table's end. --output gives back the code
// 'o', so the long and the short form go through the same case.
constexpr option LongOptions[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"output", required_argument, nullptr, 'o'},
    {"zeroes", no_argument, nullptr, ZeroesOption},
    {"no-clobber", no_argument, nullptr, NoClobberOption},
    {"common-mps", no_argument, nullptr, CommonMpsOption},
    {nullptr, 0, nullptr, 0},
};

}  // namespace

bool SelectsLinuxConversion(std::span<char* const> arguments) {
    // Every other parameter is a file name or a switch in the designed form.
    return AnyLinuxArgument(arguments, false);
}

ParsedConversion ParseConversionOptions(int argc, char** argv) {
    ParsedConversion parsed;
    ConversionOptions& options = parsed.options;
    // ScanOptions calls the lambda once for each option it meets. The lambda returns an empty
    // string to take the option, or a reason to refuse it. That reason then ends up in the scanned
    // line's error.
    const ScannedLine line = ScanOptions(
        argc, argv, LongOptions, "MPS", " (the output goes after -o)",
        [&options](int code, const char* value) -> std::string {
            switch (code) {
                case 'o':
                    options.outputPath = value;
                    // An empty output path means standard output, so an empty name given to -o is
                    // refused rather than quietly writing to standard output.
                    return options.outputPath.empty() ? "the output file name is empty" : "";
                case ZeroesOption:
                    options.zeroesIncluded = true;
                    return "";
                case NoClobberOption:
                    options.noClobber = true;
                    return "";
                case CommonMpsOption:
                    options.commonMps = true;
                    return "";
                // Any code that the table does not give back is refused with this reason.
                default:
                    return "unknown option";
            }
        });
    // The options are filled even when the scan ends in an error or in help or version. The caller
    // must look at action before it uses them.
    parsed.action = line.action;
    parsed.error = line.error;
    // The single operand becomes the input path. An operand of "-" is kept as it stands and means
    // standard input.
    options.inputPath = line.operand;
    return parsed;
}

void WriteConversionHelp(std::FILE* out) {
    // The exit statuses listed here are the values of ConversionExit in options.h. The long
    // options listed must match LongOptions above.
    std::fputs(
        "Usage: rowform [OPTIONS] PROBLEM.mps\n"
        "       rowform MpsInputFileName [EquOutputFileName] [/z] [/m]\n"
        "       rowform ?\n"
        "\n"
        "Converts a problem written in a free-field subset of MPS to the equation\n"
        "format that PIVOTEER reads. With a long option or -o (\"-\" reads standard\n"
        "input) the text goes to standard output or the file named by -o, which is\n"
        "replaced without a question, and messages go to standard error as\n"
        "rowform: FILE:LINE: MESSAGE. The second and third lines are the designed\n"
        "command line (see rowform(1)).\n"
        "\n"
        "Options:\n"
        "  -o, --output FILE  write the equation text to FILE\n"
        "      --no-clobber   never replace an existing output file\n"
        "      --zeroes       write every column in every row, 0 where none is given\n"
        "      --common-mps   read MPS as other tools write it (as /m does): RANGES,\n"
        "                     BOUNDS, OBJSENSE, exponents, two entries on a line\n"
        "      --help         show this help and end\n"
        "      --version      show the version and end\n"
        "\n"
        "Examples:\n"
        "  rowform -o demo.equ examples/demo.mps\n"
        "  rowform --zeroes examples/demo.mps | pivoteer -\n"
        "\n"
        "Exit status:\n"
        "  0  the equation text was written\n"
        "  2  the command line is wrong\n"
        "  3  the MPS file has an error\n"
        "  4  a file could not be read or written, or --no-clobber kept one\n",
        out);
}

void WriteConversionVersion(std::FILE* out) {
    // Writes one line: the title, the version and the date, in that order.
    std::fprintf(out, "rowform (%s) %s, %s\n", ConverterTitle, ConverterVersion, ConverterDate);
}

}  // namespace pv
