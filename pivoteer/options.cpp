// PIVOTEER's long options, read with getopt_long.
#include "pivoteer/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "common/long_options.h"
#include "dialog/command_line.h"
#include "dialog/run_settings.h"

namespace pv {
namespace {

// Values of the options that have no short form.
enum Own : int {
    // Each value after MinimizeOption is one more than the one before. TakeOption's switch tells
    // these values from 'o' only as long as none of them equals that character.
    MinimizeOption = FirstOwnOption,
    MaximizeOption,
    StatisticsOption,
    RangesOption,
    TableauxOption,
    FormfeedOption,
    ZeroCriterionOption,
    ColumnsOption,
    JsonOption,
    TeachOption,
};

// In the getopt_long table, every entry has a null flag pointer, so getopt_long returns the fourth
// field as the option's code. The all-zero entry ends the table. "--output" returns 'o', so it
// reaches the same case of TakeOption as "-o". Options marked required_argument get their text as
// TakeOption's value.
constexpr option LongOptions[] = {
    {"help", no_argument, nullptr, HelpOption},
    {"version", no_argument, nullptr, VersionOption},
    {"minimize", no_argument, nullptr, MinimizeOption},
    {"maximize", no_argument, nullptr, MaximizeOption},
    {"output", required_argument, nullptr, 'o'},
    {"statistics", no_argument, nullptr, StatisticsOption},
    {"ranges", no_argument, nullptr, RangesOption},
    {"tableaux", required_argument, nullptr, TableauxOption},
    {"formfeed", no_argument, nullptr, FormfeedOption},
    {"zero-criterion", required_argument, nullptr, ZeroCriterionOption},
    {"columns", required_argument, nullptr, ColumnsOption},
    {"json", required_argument, nullptr, JsonOption},
    {"teach", no_argument, nullptr, TeachOption},
    {nullptr, 0, nullptr, 0},
};

// A whole decimal number (an exponent is welcome here), or nothing.
std::optional<Real> WholeNumber(const char* text) {
    // An empty text is refused here. strtod would read it as 0 and leave `end` on the terminating
    // zero, so the check below would accept it.
    if (*text == '\0') return std::nullopt;
    char* end = nullptr;
    // errno is cleared so that an ERANGE seen below can only come from this strtod call.
    errno = 0;
    const Real value = std::strtod(text, &end);
    // Refused are trailing characters ("3x"), a value out of range ("5E400" sets ERANGE), and the
    // "inf" and "nan" that strtod reads. "1E-4" passes as 0.0001.
    if (*end != '\0' || errno == ERANGE || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Names are matched exactly and case matters, so "All" gives nothing and leads to TakeOption's
// refusal.
std::optional<TableauChoice> TableauChoiceNamed(std::string_view name) {
    if (name == "none") return TableauChoice::None;
    if (name == "ends") return TableauChoice::FirstAndLast;
    if (name == "all") return TableauChoice::All;
    return std::nullopt;
}

// Takes one option into `options`; gives the reason it is refused, or "".
std::string TakeOption(BatchOptions& options, int code, const char* value) {
    // Options without an argument arrive with a null value. `given` is then empty, and their cases
    // never read it.
    const std::string given = value != nullptr ? value : "";
    switch (code) {
        // Both options share one assignment, so the later of --minimize and --maximize on the line
        // wins. Without either, `minimize` stays unset.
        case MinimizeOption:
        case MaximizeOption:
            options.minimize = code == MinimizeOption;
            return "";
        case 'o':
            // The empty name is stored before it is refused. The refusal is only the returned
            // message.
            options.outputPath = given;
            return given.empty() ? "the output file name is empty" : "";
        case StatisticsOption:
            options.statistics = true;
            return "";
        case RangesOption:
            options.ranges = true;
            return "";
        case TableauxOption:
            // On a refused name, `tableaux` keeps whatever it held before.
            if (const auto choice = TableauChoiceNamed(given)) {
                options.tableaux = *choice;
                return "";
            }
            return "--tableaux takes none, ends or all, not '" + given + "'";
        case FormfeedOption:
            options.formfeed = true;
            return "";
        case ZeroCriterionOption:
            // The number must pass WholeNumber and then ZeroCriterionInRange. "1E-4" is stored;
            // "1E-2" gets the message, which quotes the text as given.
            if (const auto number = WholeNumber(value); number && ZeroCriterionInRange(*number)) {
                options.zeroCriterion = *number;
                return "";
            }
            return "--zero-criterion takes 0 or a number from 5E-11 to 1E-3, not '" + given + "'";
        case ColumnsOption:
            // The floor test refuses fractions ("3.5"), while "4" and "4E0" both give 4. The
            // int16_t cast runs only after the MinColumnsPerRow..MaxColumnsPerRow test.
            if (const auto number = WholeNumber(value); number && *number == std::floor(*number) &&
                                                        *number >= MinColumnsPerRow &&
                                                        *number <= MaxColumnsPerRow) {
                options.columnsPerRow = static_cast<int16_t>(*number);
                return "";
            }
            return "--columns takes a whole number from 1 to 15, not '" + given + "'";
        case JsonOption:
            options.jsonPath = given;
            return given.empty() ? "the JSON file name is empty" : "";
        case TeachOption:
            options.teach = true;
            return "";
        // Any code not listed above is refused with this fixed reason.
        default:
            return "unknown option";
    }
}

}  // namespace

bool SelectsLinuxCommandLine(std::span<char* const> arguments) {
    return AnyLinuxArgument(arguments, true);
}

ParsedOptions ParseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    BatchOptions& options = parsed.options;
    // These flags record whether --tableaux or --columns appeared at all. The options' defaults
    // cannot show that. They are set before TakeOption runs, so a refused value still counts as
    // named.
    bool tableauxNamed = false;
    bool columnsNamed = false;
    const ScannedLine line =
        ScanOptions(argc, argv, LongOptions, "problem", "", [&](int code, const char* value) {
            tableauxNamed = tableauxNamed || code == TableauxOption;
            columnsNamed = columnsNamed || code == ColumnsOption;
            return TakeOption(options, code, value);
        });
    // Teaching is applied after every option is read, so "--teach --columns 5" and "--columns 5
    // --teach" give the same result. teachingColumns stays 0 unless --columns was named.
    if (options.teach) {
        if (!tableauxNamed) options.tableaux = TableauChoice::All;
        if (columnsNamed) options.teachingColumns = options.columnsPerRow;
    }
    parsed.action = line.action;
    parsed.error = line.error;
    options.problemPath = line.operand;
    // This check applies only to a run. "--json - demo.equ" without -o becomes a usage error,
    // while "-o demo.lis --json -" passes.
    if (parsed.action == LineAction::Run && options.outputPath.empty() && options.jsonPath == "-") {
        parsed.action = LineAction::UsageError;
        parsed.error = "the report and the JSON result cannot both go to standard output";
    }
    return parsed;
}

// The exit statuses listed here are the values of the Exit constants in options.h. The option
// limits are the ones TakeOption enforces, so the text changes along with them.
void WriteHelp(std::FILE* out) {
    std::fputs(
        "Usage: pivoteer [OPTIONS] PROBLEM.equ\n"
        "       pivoteer [/f COLOR] [/b COLOR] [/i NAME] [/o NAME] [/z X] [/c N] [/t] [/h] [?]\n"
        "\n"
        "Solves a linear programming or linear goal programming problem written in the\n"
        "equation format. With a problem file (\"-\" reads standard input) or any long\n"
        "option PIVOTEER runs once without questions and writes the report that the\n"
        "interactive run writes to a file. Without them it starts the interactive\n"
        "program, which takes the switches of the second line (see pivoteer(1)).\n"
        "\n"
        "Options:\n"
        "  -o, --output FILE       write the report to FILE (standard output by default)\n"
        "      --minimize          minimize the objectives\n"
        "      --maximize          maximize them (default for one objective; several are\n"
        "                          minimized by default)\n"
        "      --statistics        add the statistics and the accuracy check\n"
        "      --ranges            add the sensitivity analysis (ranges)\n"
        "      --tableaux WHICH    print the tableaux: none (default), ends or all\n"
        "      --formfeed          start each report page with a form feed\n"
        "      --zero-criterion X  round values below X to zero: 0, or 5E-11 to 1E-3\n"
        "                          (default 0.000005)\n"
        "      --columns N         values per printed row of a tableau, 1 to 15 (default 3)\n"
        "      --teach             print the tableaux as a textbook does, each with its\n"
        "                          step (all of them unless --tableaux says otherwise;\n"
        "                          --columns N gives N columns per block)\n"
        "      --json FILE         also write the result as JSON to FILE (\"-\": standard\n"
        "                          output, when the report goes to a file)\n"
        "      --help              show this help and end\n"
        "      --version           show the version and end\n"
        "\n"
        "Examples:\n"
        "  pivoteer examples/demo.equ\n"
        "  pivoteer --statistics --ranges -o demo.lis --json demo.json examples/demo.equ\n"
        "  rowform model.mps | pivoteer --minimize -\n"
        "\n"
        "Exit status:\n"
        "  0   an optimum was found\n"
        "  10  the problem has no feasible solution\n"
        "  11  the objective is unbounded\n"
        "  2   the command line is wrong\n"
        "  3   the problem file has an error (reported as FILE:LINE: MESSAGE)\n"
        "  4   a file could not be read or written\n",
        out);
}

// A default-constructed RunSettings supplies the title, version and date printed.
void WriteVersion(std::FILE* out) {
    const RunSettings designed;
    std::fprintf(out, "pivoteer (%s) %s, %s\n", designed.ProgramTitle.c_str(),
                 designed.ProgramVersion.c_str(), designed.ProgramDate.c_str());
}

}  // namespace pv
