// PIVOTEER: start-up, the problem cycle and the closing.
#include <memory>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/file_names.h"
#include "common/numbers.h"
#include "common/short_text.h"
#include "common/system.h"
#include "common/text_files.h"
#include "console/clock_lines.h"
#include "console/console.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/terminal_console.h"
#include "dialog/command_line.h"
#include "dialog/equation_reader.h"
#include "dialog/file_choice.h"
#include "dialog/help_texts.h"
#include "dialog/questions.h"
#include "dialog/report_questions.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "engine/solve_loop.h"
#include "engine/solve_state.h"
#include "engine/tableau_setup.h"
#include "pivoteer/batch_run.h"
#include "pivoteer/options.h"
#include "reports/report_output.h"
#include "reports/solve_printout.h"

namespace pv {
namespace {

// RunProblem's verdict; Run keeps calling RunProblem while it gives Again.
enum class Next { Again, Close };

// argv[0] is left out. An argument with non-ASCII UTF-8 is converted to code page 437; any other
// argument is taken as it is, then passed through Short.
std::vector<ShortText> Parameters(int argc, char** argv) {
    std::vector<ShortText> parameters;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        parameters.push_back(
            Short(IsNonAsciiUtf8(argument) ? Utf8ToCp437(argument) : ShortText(argument)));
    }
    return parameters;
}

// The bar is 34 characters wide, the width of the middle line's text between its borders, so all
// three lines line up. The colour goes back to normal text afterwards.
void WriteInformationBox(Console& console, const ColorRoles& colors) {
    const ShortText bar(34, '\xCD');
    console.SetTextColor(colors.HelpText);
    console.WriteLine("\xC9" + bar + "\xBB");
    console.WriteLine("\xBA Enter ? for information any time \xBA");
    console.WriteLine("\xC8" + bar + "\xBC");
    console.SetTextColor(colors.NormalText);
}

// AskUntilAnswered repeats the question, an integer from 0 to 20 with "0" as the default, and
// shows the LeftMargin help when it is asked for.
int16_t AskLeftMargin(Console& console, RunSettings& run) {
    return AskUntilAnswered(
               [&] { return AskInteger(console, run, "LEFT MARGIN (DEFAULT = 0)", 0, 20, "0"); },
               [&] { WriteHelp(console, run.Colors, HelpTopic::LeftMargin); })
        .value;
}

// A report that stopped: the fault of its arithmetic or the failed write.
[[noreturn]] void EndOnReportFailure(const ReportContext& report) {
    // An arithmetic fault is reported by its code; otherwise the report stopped on a write, told
    // as a device error.
    if (report.fault) RunTimeFailure(report.fault.code);
    WriteDeviceError(report.console);
    EndProgram(0);
}

// The solve and its reports; the failures of either end the program here.
void Solve(ReportContext& report, ProblemStore& store, const ExactProblem& exact,
           TableauChoice choice) {
    SolvePrintout printout(report, choice);
    SolveState state;
    // The failing endings have no break; each one ends in a call meant to end the program. The
    // reports are written only for the other endings.
    switch (Solve(store, exact, state, report.settings.ZeroCriterion, printout)) {
        case SolveEnding::ArithmeticFault:
            RunTimeFailure(state.Fault.code);
        case SolveEnding::NoLevelLeft:
            WriteProgramFailure(report.console);
            EndProgram(0);
        case SolveEnding::Stopped:
            EndOnReportFailure(report);
        default:
            break;
    }
    WriteEndingReports(report, store, state, choice);
    // Writing the ending reports can itself stop the report, so this is checked again before the
    // caller finishes the file.
    if (report.Stopped()) EndOnReportFailure(report);
}

// READY at the end of the report, the close, the file's size on the console.
void FinishReportFile(ReportContext& report) {
    Console& console = report.console;
    ReportSettings& settings = report.settings;
    const ShortText& name = settings.OutputName;
    WriteMargin(report);
    int16_t lineCount = 0;
    WriteReportLine(report, false, "READY", lineCount);
    if (report.Stopped()) EndOnReportFailure(report);
    // A device takes every write at once, so one that refuses (a full or
    // missing device) is known here; a disk file tells only when it is closed.
    if (IsCharacterDevice(name) && settings.ReportFile.Flush() != 0) {
        WriteDeviceError(console);
        EndProgram(0);
    }
    // Closed first: a disk that fills takes the last of the text only now,
    // and READY is said only of a file that closed.
    if (settings.ReportFile.Close() != 0) {
        Beep(console);
        console.WriteLine("FAILED TO CLOSE " + name + " PROPERLY");
        console.WriteLine("DISK FULL(?), FILE MAY BE TRUNCATED");
        EndProgram(0);
    }
    // The size is shown for a disk file and for NUL (in any case); other devices, such as a
    // printer, get no FILE READY line.
    if (!IsDeviceName(name) || UpperCaseText(name) == "NUL") {
        console.Write("FILE " + name + " READY");
        console.WriteLine(", SIZE " + IntText(FileSizeOf(name)) + " BYTES");
    }
}

void ReadProblem(Console& console, RunSettings& run, ProblemStore& store, ExactProblem& exact) {
    TextReader input;
    // Without InputFromFile the reader stays unopened and the source gets null, which sends the
    // rows to the keyboard. An open error is passed on as a run-time failure code.
    if (run.InputFromFile) {
        const int code = input.Open(run.InputName);
        if (code != 0) RunTimeFailure(static_cast<uint16_t>(code));
    }
    ClearProblem(store);
    store.PageHeaderText.clear();
    EquationSource source{run.InputFromFile ? &input : nullptr, run.InputName};
    source.exact = &exact;
    // Because of the short-circuit, objectives are not read once the constraints end the program.
    // The input is closed on both paths.
    if (ReadConstraints(console, run, store, source) == ReadEnding::ProgramEnds ||
        ReadObjectives(console, run, store, source) == ReadEnding::ProgramEnds) {
        input.Close();
        EndProgram(0);
    }
    input.Close();
}

// One problem from the input choice to the report's end; says whether the
// user wants another.
Next RunProblem(Console& console, RunSettings& run, ReportSettings& report, ProblemStore& store,
                ExactProblem& exact) {
    // Declining AGAIN here ends the problem cycle without reading anything.
    while (!ChooseInput(console, run)) {
        if (!AskYesNoHelped(console, run, "AGAIN (from beginning)", 'Y')) return Next::Close;
    }
    ReadProblem(console, run, store, exact);

    // Both questions default to Y, so pressing Enter maximises one level and minimises several,
    // the same defaults the batch run applies.
    if (store.LevelCount == 1) {
        store.Minimize = !AskYesNoHelped(console, run, "MAXIMIZE", 'Y', HelpTopic::Maximize);
    } else {
        store.Minimize = AskYesNoHelped(console, run, "MINIMIZE", 'Y', HelpTopic::Minimize);
    }

    while (!ChooseOutput(console, run, report)) {
        if (!AskYesNoHelped(console, run, "AGAIN (from output choice)", 'Y')) return Next::Close;
    }
    // The margin and formfeed are reset for each problem, so a screen report never keeps a
    // previous file's answers. The left margin is asked only for a printer name.
    report.LeftMargin = 0;
    report.FormfeedPages = false;
    if (report.OutputToFile) {
        report.FormfeedPages =
            AskYesNoHelped(console, run, "FORMFEED TO SEPARATE PAGES", 'N', HelpTopic::Formfeed);
        if (IsPrinterName(report.OutputName)) report.LeftMargin = AskLeftMargin(console, run);
    }
    report.RunStamp = DateText() + " " + TimeText();
    report.ColumnsPerRow = run.ColumnsPerRow;
    report.InputName = run.InputName;
    report.ZeroCriterion = run.ZeroCriterion;
    report.TeachingTableaux = run.TeachingTableaux;
    // Teaching columns stay 0 unless the columns per row were given.
    report.TeachingColumns = run.ColumnsPerRowGiven ? run.ColumnsPerRow : 0;

    // The set-up notices are written before the fault is acted on, so they reach the console even
    // when the fault ends the run.
    const ArithmeticFault fault = SetUpTableau(store, run.ZeroCriterion);
    WriteSetUpNotices(console, store);
    if (fault) RunTimeFailure(fault.code);
    SaveInitialTableau(store);

    const TableauChoice tableauChoice = AskTableaux(console, run);
    ReportQuestions questions(console, run);
    ReportContext context{console, report, questions};
    bool solve = true;
    // If the report file cannot be created, the problem is not solved and the cycle goes straight
    // to the AGAIN question.
    if (report.OutputToFile && report.ReportFile.Create(report.OutputName) != 0) {
        Beep(console);
        console.WriteLine("ACCESS TO " + report.OutputName + " DENIED BY MS-DOS");
        report.OutputToFile = false;
        solve = false;
    }
    if (solve) {
        Solve(context, store, exact, tableauChoice);
        if (report.OutputToFile) FinishReportFile(context);
    }
    // The window is cleared only when another problem follows.
    if (!AskYesNoHelped(console, run, "AGAIN (from beginning)", '-')) return Next::Close;
    console.ClearWindow();
    return Next::Again;
}

// The closing lines are followed by three empty lines.
void Closing(Console& console, const RunSettings& run) {
    WriteClosingLines(console, run.ProgramStartTime);
    for (int i = 0; i < 3; ++i)
        console.WriteLineEnd();
}

// The run from the command line to the closing lines.
void Run(Console& console, RunSettings& run, const std::vector<ShortText>& parameters) {
    console.BreakCheckingOff();
    run.ProgramTitle = "Prof. " + AuthorName() + " " + run.ProgramTitle;

    // The colours are set and the window cleared both before and after the command line is read.
    // The recall names it leaves become the defaults for the first file questions.
    console.SelectTextMode();
    NormalColors(console, run.Colors);
    console.ClearWindow();
    ReadCommandLine(console, run, parameters);
    run.InputDefaultName = run.InputRecallName;
    run.OutputDefaultName = run.OutputRecallName;

    NormalColors(console, run.Colors);
    console.ClearWindow();
    DrawTitleBox(console, run.ProgramTitle, run.ProgramVersion, run.ProgramDate);
    DrawStatusLine(console, run.Colors);
    SetWorkWindow(console);

    const int64_t available = AvailableMemory();
    console.WriteLine("HEAP AVAILABLE " + IntText(available) + ", REQUIRED " +
                      IntText(StoreBytes()));
    // The store is allocated once, from the memory just reported, and serves every problem of the
    // run; without it the program ends.
    const std::unique_ptr<ProblemStore> store = AllocateStore(available);
    if (store == nullptr) {
        Beep(console);
        console.WriteLine("OUT OF MEMORY");
        EndProgram(0);
    }
    // Input from a file is the starting choice.
    run.InputFromFile = true;
    console.WriteLine("ZERO CRITERION " + FormatFixed(run.ZeroCriterion, 13, 11));
    run.IntegerRecall.clear();
    WriteInformationBox(console, run.Colors);

    ReportSettings report;
    // The problem's numbers as typed, beside the store; its room grows with
    // the problems and is kept from one to the next.
    ExactProblem exact;
    while (RunProblem(console, run, report, *store, exact) == Next::Again) {
    }
    Closing(console, run);
}

}  // namespace
}  // namespace pv

int main(int argc, char** argv) {
    using namespace pv;
    // Only the arguments after the program name are looked at; the argc test keeps the count from
    // going negative when argc is 0. A Linux command line returns here, before any console is
    // opened or exit handler installed.
    if (SelectsLinuxCommandLine({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)})) {
        return RunLinuxCommandLine(argc, argv);
    }
    InstallExitHandler();
    RunSettings run;
    run.ProgramStartTime = ClockSeconds();
    const std::unique_ptr<Console> owned = OpenConsole();
    if (!owned) EndProgram(0);  // the terminal is too small; OpenConsole said so
    Console& console = *owned;
    SetExitConsole(&console);
    // The end of a piped-in session ends the run as a confirmed abort would.
    console.SetEndOfInputAction([&console, &run] {
        if (console.CurrentColumn() > 1) console.WriteLineEnd();
        WriteClosingLines(console, run.ProgramStartTime);
    });
    try {
        Run(console, run, Parameters(argc, argv));
    } catch (const RunEnded& ended) {
        EndProgram(ended.exitCode);
    }
    EndProgram(0);
}
