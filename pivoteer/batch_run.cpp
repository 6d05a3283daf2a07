// PIVOTEER's batch run: one problem from the file to the report, no questions.
// The report is the one the interactive run writes to a file for the same
// answers; what the screen would show is kept back, but for its notes.
#include "pivoteer/batch_run.h"

#include <cstdio>
#include <memory>
#include <string>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/file_names.h"
#include "common/long_options.h"
#include "common/system.h"
#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "engine/solve_loop.h"
#include "engine/solve_state.h"
#include "engine/tableau_setup.h"
#include "pivoteer/json_result.h"
#include "pivoteer/note_console.h"
#include "reports/report_output.h"
#include "reports/solve_printout.h"

namespace pv {
namespace {

// "pivoteer: WHERE: MESSAGE" on standard error; the message in code page 437.
void Report(const std::string& where, std::string_view message) {
    const std::string text = Cp437ToUtf8(message);
    std::fprintf(stderr, "pivoteer: %s: %s\n", where.c_str(), text.c_str());
}

// The answers the command line gave to the reports' questions; no pauses.
class BatchAnswers : public ReportPrompts {
  public:
    explicit BatchAnswers(const BatchOptions& options) : options_(options) {}
    void ContinuePause() override {}
    void AwaitPrinter() override {}
    bool AskStatistics() override { return options_.statistics; }
    bool AskSensitivityAnalysis() override { return options_.ranges; }

  private:
    const BatchOptions& options_;
};

// A Linux path as the page header shows it: from the root, in code page 437.
ShortText HeaderName(const std::string& path) {
    if (path == "-") return "-";
    return FullPath(IsNonAsciiUtf8(path) ? Utf8ToCp437(path) : ShortText(path));
}

// The report's name as the report layer tests it for a device: a path that
// names a file never passes for one ("prn" here is a file called prn).
ShortText OutputNameOf(const std::string& path) {
    if (path.empty()) return "-";
    return path[0] == '/' ? ShortText(path) : "./" + path;
}

int ExitStatusOf(const SolveState& state) {
    if (state.Ending == SolveEnding::Unbounded) return Exit::Unbounded;
    if (state.Ending == SolveEnding::Optimal && state.Feasibility.feasible) return Exit::Optimum;
    return Exit::NotFeasible;
}

// The screen's notes that tell something the report does not: negative
// right-hand sides, cycling prevented, ranges that cannot be given.
void PassOnNotes(const NoteConsole& console, const std::string& where) {
    for (const std::string_view line : console.Lines()) {
        if (line.starts_with("INFORMATION:") || line.starts_with("NOT FOR ")) Report(where, line);
    }
}

// The report stopped: its arithmetic went out of range or a write failed.
int ReportStopped(const ReportContext& report, const BatchOptions& options) {
    if (report.fault) {
        Report(options.problemPath, RunTimeMessage(report.fault.code));
        return Exit::ProblemFile;
    }
    Report(options.outputPath.empty() ? "standard output" : options.outputPath,
           RunTimeMessage(report.writeError));
    return Exit::InputOutput;
}

bool WriteJson(const std::string& path, const std::string& text) {
    std::FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wbe");
    if (file == nullptr) return false;
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    written = std::fflush(file) == 0 && written;
    if (file != stdout) written = std::fclose(file) == 0 && written;
    return written;
}

// Reads the problem; false after its error has been reported.
bool ReadProblem(const BatchOptions& options, TextReader& input, ProblemStore& store,
                 ExactProblem& exact, RunSettings& run, NoteConsole& console) {
    ClearProblem(store);
    store.PageHeaderText.clear();
    EquationSource source{&input, run.InputName};
    source.exact = &exact;
    if (ReadConstraints(console, run, store, source) == ReadEnding::ProblemRead &&
        ReadObjectives(console, run, store, source) == ReadEnding::ProblemRead) {
        return true;
    }
    Report(options.problemPath + ":" + std::to_string(source.EndingLine), source.EndingMessage);
    return false;
}

int SolveAndReport(const BatchOptions& options, ProblemStore& store, const ExactProblem& exact,
                   const ShortText& headerName, NoteConsole& console) {
    const std::string& problem = options.problemPath;
    ReportSettings report;
    report.OutputToFile = true;
    report.OutputName = OutputNameOf(options.outputPath);
    report.FormfeedPages = options.formfeed;
    report.RunStamp = DateText() + " " + TimeText();
    report.ColumnsPerRow = options.columnsPerRow;
    report.InputName = headerName;
    report.ZeroCriterion = options.zeroCriterion;
    report.TeachingTableaux = options.teach;
    report.TeachingColumns = options.teachingColumns;

    if (const ArithmeticFault fault = SetUpTableau(store, options.zeroCriterion)) {
        Report(problem, RunTimeMessage(fault.code));
        return Exit::ProblemFile;
    }
    WriteSetUpNotices(console, store);
    SaveInitialTableau(store);

    if (options.outputPath.empty()) {
        report.ReportFile.UseStandardOutput();
    } else if (const Dos::Error code = report.ReportFile.CreatePath(options.outputPath)) {
        Report(options.outputPath, RunTimeMessage(code));
        return Exit::InputOutput;
    }
    BatchAnswers answers(options);
    ReportContext context{console, report, answers};
    SolvePrintout printout(context, options.tableaux);
    SolveState state;
    switch (Solve(store, exact, state, options.zeroCriterion, printout)) {
        case SolveEnding::ArithmeticFault:
            Report(problem, RunTimeMessage(state.Fault.code));
            return Exit::ProblemFile;
        case SolveEnding::NoLevelLeft:
            WriteProgramFailure(console);
            Report(problem, console.Lines().back());
            return Exit::ProblemFile;
        case SolveEnding::Stopped:
            return ReportStopped(context, options);
        default:
            break;
    }
    WriteEndingReports(context, store, state, options.tableaux);
    WriteMargin(context);
    int16_t lineCount = 0;
    WriteReportLine(context, false, "READY", lineCount);
    if (context.Stopped()) return ReportStopped(context, options);
    if (const Dos::Error code = report.ReportFile.Close()) {
        Report(options.outputPath.empty() ? "standard output" : options.outputPath,
               RunTimeMessage(code));
        return Exit::InputOutput;
    }
    PassOnNotes(console, problem);

    if (!options.jsonPath.empty()) {
        const ResultChoices choices{problem, options.statistics, options.ranges,
                                    options.zeroCriterion};
        if (!WriteJson(options.jsonPath, ResultJson(store, state, choices))) {
            Report(options.jsonPath, "the JSON result could not be written");
            return Exit::InputOutput;
        }
    }
    return ExitStatusOf(state);
}

}  // namespace

int RunLinuxCommandLine(int argc, char** argv) {
    const ParsedOptions parsed = ParseOptions(argc, argv);
    switch (parsed.action) {
        case LineAction::Help:
            WriteHelp(stdout);
            return StandardOutputStatus();
        case LineAction::Version:
            WriteVersion(stdout);
            return StandardOutputStatus();
        case LineAction::UsageError:
            WriteUsageError("pivoteer", parsed.error);
            return Exit::Usage;
        case LineAction::Run:
            break;
    }
    return RunBatch(parsed.options);
}

int RunBatch(const BatchOptions& options) {
    // A run-time failure (a crash, memory, a read that fails) is no ending of the problem.
    InstallLinuxExitHandler();

    const std::string& problem = options.problemPath;
    // What the run writes must not take the place of what it reads, nor of each other.
    for (const auto& [written, other] :
         {std::pair{options.outputPath, problem}, std::pair{options.jsonPath, problem},
          std::pair{options.jsonPath, options.outputPath}}) {
        if (!written.empty() && written != "-" && !other.empty() && other != "-" &&
            (written == other || SameExistingFile(written, other))) {
            Report(written, "DUPLICATE FILENAME");
            return Exit::InputOutput;
        }
    }
    TextReader input;
    if (problem == "-") {
        input.OpenStandardInput();
    } else if (const Dos::Error code = input.OpenPath(problem)) {
        Report(problem, RunTimeMessage(code));
        return Exit::InputOutput;
    }
    const std::unique_ptr<ProblemStore> store = AllocateStore(AvailableMemory());
    if (store == nullptr) {
        Report(problem, RunTimeMessage(Dos::NotEnoughMemory));
        return Exit::InputOutput;
    }
    RunSettings run;
    run.ProgramStartTime = ClockSeconds();
    run.ZeroCriterion = options.zeroCriterion;
    run.ColumnsPerRow = options.columnsPerRow;
    run.InputName = HeaderName(problem);
    NoteConsole console;
    ExactProblem exact;
    try {
        if (!ReadProblem(options, input, *store, exact, run, console)) return Exit::ProblemFile;
        input.Close();
        // The designed defaults: one objective is maximized, several are minimized.
        store->Minimize = options.minimize.value_or(store->LevelCount != 1);
        return SolveAndReport(options, *store, exact, run.InputName, console);
    } catch (const RunEnded&) {
        // Only a question could end the run, and a batch run asks none.
        Report(problem, "the run asked a question");
        return Exit::InputOutput;
    }
}

}  // namespace pv
