// A conversion with the long options: the MPS text in, the equation text out,
// every message on standard error as "rowform: FILE:LINE: MESSAGE".
#include "rowform/conversion_run.h"

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "common/exit_handler.h"
#include "common/long_options.h"
#include "common/short_text.h"
#include "common/text_files.h"
#include "rowform/common_mps_conversion.h"
#include "rowform/common_mps_reader.h"
#include "rowform/equation_writer.h"
#include "rowform/mps_reader.h"
#include "rowform/solver_troubles.h"

namespace pv {
namespace {

// One message on standard error; `where` is "FILE" or "FILE:LINE".
void Report(const std::string& where, std::string_view message) {
    // The message is written with its explicit length, so a string_view that has no terminating
    // null is printed exactly as far as its size.
    std::fprintf(stderr, "rowform: %s: %.*s\n", where.c_str(), static_cast<int>(message.size()),
                 message.data());
}

// The name of a code page 437 text as the terminal shows it.
std::string Shown(std::string_view cp437) {
    return Cp437ToUtf8(cp437);
}

bool Exists(const std::string& path) {
    // lstat looks at a symbolic link itself and not at its target, so a link that points nowhere
    // still counts as an existing output and --no-clobber keeps it.
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

// The refused line's message, and the line as read below it.
int ReportRefusedLine(const ConversionOptions& options, const MpsReadOutcome& outcome) {
    // The place is "FILE:LINE", with the line number that the read outcome carries.
    const std::string where = options.inputPath + ":" + std::to_string(outcome.lineNumber);
    // A splitter failure gets this fixed message and exit status 1 instead of the MPS error
    // status, and its line is not echoed.
    if (outcome.result == MpsLineResult::SplitterFailure) {
        Report(where, "PROGRAM FAILURE IN PROCEDURE PURASANA");
        return 1;  // the designed internal failure
    }
    Report(where, MpsLineMessage(outcome.result));
    // The refused line follows its message on a row of its own, turned from code page 437 into
    // UTF-8.
    std::fprintf(stderr, "%s\n", Shown(outcome.line).c_str());
    return ConversionExit::MpsError;
}

// Both are defined in the second anonymous namespace below RunConversion; they are declared here
// so that RunConversion can call them.
int ReportOutcome(const ConversionOptions& options, const MpsReadOutcome& outcome);
template <class Store>
int WriteConverted(const ConversionOptions& options, const Store& store,
                   const std::vector<std::string>& notes);

}  // namespace

// Help and version fall through to StandardOutputStatus, so a failed write of their text still
// shows in the exit status; a usage error and a run give their own status directly.
int RunLinuxConversion(int argc, char** argv) {
    const ParsedConversion parsed = ParseConversionOptions(argc, argv);
    switch (parsed.action) {
        case LineAction::Help:
            WriteConversionHelp(stdout);
            break;
        case LineAction::Version:
            WriteConversionVersion(stdout);
            break;
        case LineAction::UsageError:
            WriteUsageError("rowform", parsed.error);
            return ConversionExit::Usage;
        case LineAction::Run:
            return RunConversion(parsed.options);
    }
    return StandardOutputStatus();
}

int RunConversion(const ConversionOptions& options) {
    const std::string& inputPath = options.inputPath;
    const std::string& outputPath = options.outputPath;
    // An empty output path sends the equation text to standard output.
    const bool toFile = !outputPath.empty();
    TextReader input;
    // "-" stands for standard input; opening it gives no code to check.
    if (inputPath == "-") {
        input.OpenStandardInput();
    } else if (const int code = input.OpenPath(inputPath); code != 0) {
        Report(inputPath, RunTimeMessage(code));
        return ConversionExit::InputOutput;
    }
    // The sameness check is made only when both ends are named files, and only after the input has
    // opened.
    if (toFile && inputPath != "-" && SameExistingFile(inputPath, outputPath)) {
        Report(outputPath, "SAME SOURCE AND DESTINATION");
        return ConversionExit::InputOutput;
    }
    // Both output checks come before any reading, so a refused output costs no parse of the input.
    if (toFile && options.noClobber && Exists(outputPath)) {
        Report(outputPath, "ALREADY EXISTS, KEPT (--no-clobber)");
        return ConversionExit::InputOutput;
    }

    // With the common layout the text goes into the exact store and the side model;
    // ConvertCommonMps then works the model into the store and gives the notes that are reported
    // before the text.
    if (options.commonMps) {
        auto store = std::make_unique<ExactMpsStore>();
        // The store is cleared before reading; the model starts from its members' defaults.
        ClearMpsStore(*store);
        const auto model = std::make_unique<CommonMpsModel>();
        const MpsReadOutcome outcome = ReadCommonMpsText(input, *store, *model);
        // The input is closed before the outcome is looked at, so it is closed on every path from
        // here on.
        input.Close();
        // A status of 0 or more ends the run with it; -1 means the whole text was read and writing
        // goes on.
        if (const int refused = ReportOutcome(options, outcome); refused >= 0) return refused;
        return WriteConverted(options, *store,
                              ConvertCommonMps(*store, *model, options.zeroesIncluded));
    }
    auto store = std::make_unique<MpsStore>();
    ClearMpsStore(*store);
    const MpsReadOutcome outcome = ReadMpsText(input, *store);
    input.Close();
    if (const int refused = ReportOutcome(options, outcome); refused >= 0) return refused;
    return WriteConverted(options, *store, {});
}

namespace {

// A read error comes before the line's result: the text may have stopped at it. EndOfData is the
// one good ending and gives -1.
int ReportOutcome(const ConversionOptions& options, const MpsReadOutcome& outcome) {
    const std::string& inputPath = options.inputPath;
    if (outcome.readError != 0) {
        Report(inputPath, RunTimeMessage(outcome.readError));
        return ConversionExit::InputOutput;
    }
    if (outcome.result != MpsLineResult::EndOfData) return ReportRefusedLine(options, outcome);
    return -1;
}

template <class Store>
int WriteConverted(const ConversionOptions& options, const Store& store,
                   const std::vector<std::string>& notes) {
    const std::string& inputPath = options.inputPath;
    const std::string& outputPath = options.outputPath;
    const bool toFile = !outputPath.empty();
    // The conversion's notes come first, then the solver warnings, all before the output is
    // opened, so they are shown even when creating the output fails.
    for (const std::string& note : notes)
        Report(inputPath, note);
    for (const std::string& warning : SolverTroubles(store, options.zeroesIncluded))
        Report(inputPath, warning);

    TextWriter output;
    if (!toFile) {
        output.UseStandardOutput();
    } else if (const int code = output.CreatePath(outputPath); code != 0) {
        Report(outputPath, RunTimeMessage(code));
        return ConversionExit::InputOutput;
    }
    // The text as an equation file holds it, whatever the terminal's width.
    WriteEquationText(store, options.zeroesIncluded, false, [&output](std::string_view line) {
        output.Write(line);
        output.WriteLineEnd();
    });
    // Close gives a code for the writes that fail only when the text is flushed; with no output
    // file the message names standard output.
    if (const int code = output.Close(); code != 0) {
        Report(toFile ? outputPath : std::string("standard output"), RunTimeMessage(code));
        return ConversionExit::InputOutput;
    }
    return ConversionExit::Converted;
}

}  // namespace

}  // namespace pv
