// The converter's command line, file checks and run from start to end.
#include "rowform/converter_driver.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/file_names.h"
#include "common/system.h"
#include "common/text_files.h"
#include "console/clock_lines.h"
#include "console/console.h"
#include "console/file_name_check.h"
#include "rowform/common_mps_conversion.h"
#include "rowform/common_mps_reader.h"
#include "rowform/equation_writer.h"
#include "rowform/mps_reader.h"
#include "rowform/solver_troubles.h"

namespace pv {

namespace {

constexpr const char* ProgramName = "ROWFORM";
// Stands where the run-time library names itself before an error number.
constexpr const char* RunTimeName = "C++20";

// This line stands under the first usage line in ShowUsage, as the third parameter form.
constexpr const char* CommonMpsSwitch = "[/m(ps as other tools write it)]";

// NarrowHelp is cut for a 40-column screen, and WideHelp holds the same text for a wide one;
// ShowHelp writes every line of the chosen one.
constexpr std::array<const char*, 19> NarrowHelp = {
    "The linear programming and linear goal",
    "programming solver pivoteer.exe uses",
    "the \"as is\" equation format for input",
    "(see pivoteer.lis for the details).",
    "The most important advantage of the",
    "equation format is that it is very",
    "easy to visualize. There is, however,",
    "a second, older standard for linear",
    "programming input called the mps",
    "format. ROWFORM converts mps formatted",
    "linear programming (and linear goal",
    "programming) input into the equation",
    "format understood by pivoteer.exe.",
    "See ROWFORM.INF and DEMO.MPS for more",
    "information.",
    "With /m ROWFORM reads mps files as",
    "other tools write them: two entries on",
    "a line, exponents, RANGES, BOUNDS,",
    "OBJSENSE and long names.",
};

constexpr std::array<const char*, 9> WideHelp = {
    "The linear programming and linear goal programming solver pivoteer.exe uses",
    "the \"as is\" equation format for input (see pivoteer.lis for the details). The",
    "most important advantage of the equation format is that it is very easy to",
    "visualize. There is, however, a second, older standard for linear programming",
    "input called the mps format. ROWFORM converts mps formatted linear",
    "programming (and linear goal programming) input into the equation format",
    "understood by pivoteer.exe. See ROWFORM.INF and DEMO.MPS for more information.",
    "With /m ROWFORM reads mps files as other tools write them: two entries on a",
    "line, exponents, RANGES, BOUNDS, OBJSENSE and long names.",
};

ShortText AuthorshipNotice() {
    return "written by " + AuthorName();
}

// The date right-aligned in 11 characters.
ShortText DateField(const ShortText& date) {
    // PadLeft puts blanks in front up to 11 characters; a 10-character date, for example, gets one
    // blank.
    return PadLeft(date, 11);
}

void WriteRunTimeErrorLine(Console& console, int code) {
    console.WriteLine(ShortText(RunTimeName) + " RUN-TIME ERROR NUMBER " + IntText(code));
}

// The type bits of what stands under the name; 0 when nothing does.
mode_t FileType(const ShortText& name) {
    // SystemPath may give an empty path, and that counts as nothing there, as a failing stat does;
    // stat follows links, so a link is judged by its target.
    struct stat info {};
    const std::string path = SystemPath(name);
    if (path.empty() || stat(path.c_str(), &info) != 0) return 0;
    // Only the type bits are kept, so IsDirectory can compare exactly with S_IFDIR.
    return info.st_mode & S_IFMT;
}

bool IsDirectory(const ShortText& name) {
    return FileType(name) == S_IFDIR;
}

// Something other than a directory stands under the name, readable or not.
bool Exists(const ShortText& name) {
    // A name that cannot be looked at counts as absent.
    const mode_t type = FileType(name);
    return type != 0 && type != S_IFDIR;
}

// Ends a row that a read left open (no line end came before standard input ended).
void EndOpenRow(Console& console) {
    // A column past 1 means something stands on the row, so one line end closes it; on an empty
    // row nothing is written.
    if (console.CurrentColumn() > 1) console.WriteLineEnd();
}

void WriteConsoleLine(Console& console, std::string_view line) {
    console.Write(line);
    // The console drops blanks at a row's end; an equation line keeps them.
    if (!line.empty() && line.back() == ' ') console.Flush();
    console.WriteLineEnd();
}

// Each warning goes to standard error as a line of its own, flushed so that all of them come out
// before the equation text begins.
void WarnOnStandardError(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        std::fputs(line.c_str(), stderr);
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
}

// On a narrow screen the date and the elapsed time stand on two rows, each indented one blank; on
// a wide one they share a row, three blanks apart.
void WriteClosingLines(Console& console, bool narrowScreen, Real programStartTime) {
    console.Write(" ");
    WriteDateLine(console);
    if (narrowScreen) {
        console.WriteLineEnd();
        console.Write(" ");
    } else {
        console.Write("   ");
    }
    WriteElapsed(console, programStartTime);
    console.WriteLineEnd();
}

}  // namespace

void ShowUsage(Console& console, bool narrowScreen) {
    const ShortText program = ProgramName;
    if (narrowScreen) {
        console.WriteLine("Usage: " + program + " MpsInputFileName");
        console.WriteLine("[EquOutputFileName] [/z(eroes included)]");
        console.WriteLine(CommonMpsSwitch);
        console.WriteLine("or: " + program + " ?");
    } else {
        console.WriteLine("Usage: " + program +
                          " MpsInputFileName [EquOutputFileName] [/z(eroes included)]");
        // The indent is the length of "Usage: " plus the program name and a blank: 8 + 7 = 15 for
        // ROWFORM, so the switch stands under the input file name.
        console.WriteLine(ShortText(8 + program.size(), ' ') + CommonMpsSwitch);
        console.WriteLine("   or: " + program + " ?");
    }
}

void ShowBanner(Console& console, bool narrowScreen, const ShortText& title,
                const ShortText& version, const ShortText& date) {
    if (narrowScreen) {
        console.WriteLine(title + ", Ver. " + version);
        console.WriteLine(AuthorshipNotice());
        console.WriteLine("Faculty of Economics & Systems Sci.");
        console.WriteLine("University of Halvu, Vestmar" + DateField(date));
    } else {
        console.WriteLine(title + ", " + AuthorshipNotice() + ", (Ver. " + version + ")");
        console.WriteLine("Faculty of Economics & Systems Sci., University of Halvu, Vestmar" +
                          DateField(date));
    }
}

void ShowHelp(Console& console, bool narrowScreen) {
    // Nine empty rows come before the banner.
    for (int i = 0; i < 9; ++i)
        console.WriteLineEnd();
    ShowBanner(console, narrowScreen, ConverterTitle, ConverterVersion, ConverterDate);
    console.WriteLine("E-mail: " + AuthorEmail());
    console.WriteLineEnd();
    ShowUsage(console, narrowScreen);
    console.WriteLineEnd();
    if (narrowScreen) {
        // On a narrow screen the banner and usage stay up until enter is pressed, and only then
        // does the help text follow; EndOpenRow closes the row if input ended without a line end.
        FlushKeyboard(console);
        console.Write("Press enter");
        std::string ignored;
        console.ReadStandardLine(ignored);
        EndOpenRow(console);
        for (const char* line : NarrowHelp)
            console.WriteLine(line);
    } else {
        for (const char* line : WideHelp)
            console.WriteLine(line);
    }
}

bool IsSwitch(const ShortText& parameter) {
    // A switch begins with "/" and holds no other "/": "/z" is a switch, while "/dir/file" is
    // taken as a file name.
    return !parameter.empty() && parameter[0] == '/' && parameter.find('/', 1) == ShortText::npos;
}

void ParseSwitches(Console& console, const std::vector<ShortText>& parameters, bool narrowScreen,
                   bool& zeroesIncluded, bool& commonMps) {
    // Both flags are reset first. A lone "?" shows help before any switch is looked at, and every
    // ending here uses status 0.
    zeroesIncluded = false;
    commonMps = false;
    if (parameters.size() == 1 && parameters[0] == "?") {
        ShowHelp(console, narrowScreen);
        EndProgram(0);
    }
    for (const ShortText& parameter : parameters) {
        if (!IsSwitch(parameter)) continue;
        // Switches are compared in lower case, so "/Z" works as "/z"; an unknown switch is
        // reported and ends the run.
        const ShortText lower = LowerCaseText(parameter);
        if (lower == "/z") {
            zeroesIncluded = true;
        } else if (lower == "/m") {
            commonMps = true;
        } else if (lower == "/h") {
            ShowHelp(console, narrowScreen);
            EndProgram(0);
        } else if (lower == "/s") {
            console.WriteLineEnd();
            console.WriteLine("The /s switch has been discontinued");
            console.WriteLineEnd();
            Beep(console);
            ShowUsage(console, narrowScreen);
            EndProgram(0);
        } else {
            console.WriteLineEnd();
            console.WriteLine("Invalid parameter " + parameter);
            Beep(console);
            EndProgram(0);
        }
    }
}

void TakeFileNames(const std::vector<ShortText>& parameters, ShortText& inputName,
                   ShortText& outputName) {
    // The output is "con" unless a second name is given; names after the second are ignored, and
    // the input stays empty when no name is given.
    inputName.clear();
    outputName = "con";
    int count = 0;
    for (const ShortText& parameter : parameters) {
        if (IsSwitch(parameter)) continue;
        ++count;
        if (count == 1) inputName = parameter;
        if (count == 2) outputName = parameter;
    }
}

// It gives the open's code and closes at once; 0 means the file can be read.
int FileOpens(const ShortText& name) {
    TextReader reader;
    const int code = reader.Open(name);
    reader.Close();
    return code;
}

void CheckMpsInput(Console& console, bool narrowScreen, ShortText& inputName) {
    if (!CheckFileName(console, inputName)) {
        Beep(console);
        console.WriteLineEnd();
        ShowUsage(console, narrowScreen);
        EndProgram(0);
    }
    // A device, a named pipe or a socket reached by its path is refused as
    // the DOS device names are: reading it could wait for ever or never end.
    if (IsDeviceName(inputName) || IsSpecialFile(inputName)) {
        console.WriteLine(UpperCaseText(inputName) + " MUST NOT BE USED FOR INPUT");
        Beep(console);
        EndProgram(0);
    }
    // The full path is taken after the device checks, so every later message and open uses it.
    inputName = FullPath(inputName);
    const int code = FileOpens(inputName);
    if (code == 0) return;
    if (code == 2) {
        console.WriteLine("FILE " + inputName + " NOT FOUND");
    } else if (code == 3) {
        console.WriteLine("PATH " + SplitPath(inputName).directory + " NOT FOUND");
    } else if (code == 5 && IsDirectory(inputName)) {
        console.WriteLine(inputName + " IS A DIRECTORY");
    } else {
        // A file that is there but may not be read is not a directory either.
        console.WriteLine("FILE " + inputName + " IS NOT AVAILABLE");
        WriteRunTimeErrorLine(console, code);
    }
    Beep(console);
    EndProgram(0);
}

void CheckEquOutput(Console& console, const ShortText& inputName, ShortText& outputName,
                    bool& outputIsFile) {
    // A device name keeps its form. Every name but CON, in any case, counts as a file, so PRN goes
    // through the file path too, with no existence question for devices.
    if (!CheckFileName(console, outputName)) EndProgram(0);
    const bool device = IsDeviceName(outputName);
    if (!device) outputName = FullPath(outputName);
    outputIsFile = UpperCaseText(outputName) != "CON";
    if (outputIsFile && SameFile(inputName, outputName)) {
        console.WriteLine("SAME SOURCE AND DESTINATION " + inputName);
        Beep(console);
        EndProgram(0);
    }
    // Asked for any existing file, also one that may be written but not read.
    if (outputIsFile && !device && (FileOpens(outputName) == 0 || Exists(outputName))) {
        console.WriteLine("FILE " + outputName + " ALREADY EXISTS");
        FlushKeyboard(console);
        // The question's default is N: an empty answer or ended input keeps the existing file and
        // ends the run.
        if (!AskYesNoFromInput(console, "OVERWRITE", 'N')) EndProgram(0);
    }
}

bool PrinterStatusReady() {
    // A clock that stands still (a pinned test clock) must not hold the run.
    constexpr int MaxPolls = 150;
    // The wait lasts about one second in 10 ms steps. It ends early when the clock goes back, and
    // after 150 polls at the latest.
    const Real start = ClockSeconds();
    for (int poll = 0; poll < MaxPolls; ++poll) {
        const Real now = ClockSeconds();
        if (now < start || now - start > 1.0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return PrinterDeviceReady(SystemPath("PRN"));
}

// True means the run must stop, after the reason is shown. False means either console output or a
// created file.
bool OpenEquOutput(Console& console, TextWriter& output, const ShortText& name, bool outputIsFile) {
    if (!outputIsFile) return false;  // the text goes to the console
    if (UpperCaseText(name) == "PRN" && !PrinterStatusReady()) {
        console.WriteLine("PRINTER NOT READY");
        return true;
    }
    const int code = output.Create(name);
    if (code == 0) return false;
    console.WriteLine("FILE ACCESS TO " + name + " DENIED");
    if (code == 5) {
        console.WriteLine("FILE IS READ-ONLY OR DISK IS FULL");
    } else if (code == 150) {
        console.WriteLine("THE DISK IS WRITE-PROTECTED");
    } else {
        WriteRunTimeErrorLine(console, code);
    }
    return true;
}

void CloseReported(Console& console, TextWriter& output, const ShortText& name) {
    // A close code of 0 returns at once; any other code is shown as a possible truncation and ends
    // the run with status 0.
    if (output.Close() == 0) return;
    Beep(console);
    console.WriteLine("FAILED TO CLOSE " + name + " PROPERLY");
    console.WriteLine("DISK FULL(?), FILE MAY BE TRUNCATED");
    Beep(console);
    EndProgram(0);
}

void ShowReady(Console& console, const ShortText& name, bool outputIsFile) {
    // Console output and devices get no ready line, and the size is added only when FileSizeOf
    // gives a non-negative value.
    if (!outputIsFile || IsDeviceName(name)) return;
    ShortText line = "FILE " + name + " READY";
    const int32_t size = FileSizeOf(name);
    if (size >= 0) line += ", SIZE " + IntText(size) + " BYTES";
    console.WriteLine(line);
    console.WriteLineEnd();
}

bool AskYesNoFromInput(Console& console, const ShortText& question, char defaultLetter) {
    // The default letter is made upper case, and the prompt shows it as a capital: 'n' gives "
    // (N,y)? ". A letter other than Y or N shows both in lower case.
    const char preset = UpperCaseText(ShortText(1, defaultLetter))[0];
    const char* suffix = preset == 'Y' ? " (n,Y)? " : preset == 'N' ? " (N,y)? " : " (n,y)? ";
    for (;;) {
        console.Write(question + suffix);
        std::string answer;
        // Standard input ended: nothing more will come, so the default stands.
        const bool ended = !console.ReadStandardLine(answer);
        EndOpenRow(console);
        // An empty answer or ended input takes the default; on ended input any partial text is
        // dropped.
        if (ended || answer.empty()) answer.assign(1, preset);
        answer[0] = UpperCaseText(answer.substr(0, 1))[0];
        // Only a single Y or N in either case is taken; "yes", for example, gets a beep and the
        // question again.
        if (answer.size() == 1 && (answer[0] == 'Y' || answer[0] == 'N')) return answer[0] == 'Y';
        // Ended input with a default other than Y or N gives no; it cannot loop, because nothing
        // more can be read.
        if (ended) return false;
        Beep(console);
    }
}

bool TextGoesToConsole(const std::vector<ShortText>& parameters) {
    // The help run writes no equation text, so it does not count; otherwise an input name and the
    // CON output are both needed.
    if (parameters.size() == 1 && parameters[0] == "?") return false;
    ShortText input, output;
    TakeFileNames(parameters, input, output);
    return !input.empty() && UpperCaseText(output) == "CON";
}

namespace {

// The consoles of a run: its own lines, and the equation text when it goes
// to the console.
struct RunConsoles {
    // Both are references, so the consoles must outlive the run that uses them.
    Console& console;
    Console& text;
};

// Ends the run when the reading did not get the whole problem.
template <class Store>
void EndUnlessRead(MpsReadEnding ending, TextReader& input, std::unique_ptr<Store>& store) {
    // Every other ending closes the input, frees the store and ends the run: status 1 when the
    // program fails, 0 otherwise.
    if (ending == MpsReadEnding::ProblemRead) return;
    input.Close();
    ReleaseMpsStore(store);
    EndProgram(ending == MpsReadEnding::ProgramFails ? 1 : 0);
}

// The read problem out as equation text, then the closing lines.
template <class Store>
[[noreturn]] void WriteConverted(RunConsoles consoles, const ConverterRun& run,
                                 std::unique_ptr<Store>& store, std::vector<std::string> notes) {
    Console& console = consoles.console;
    TextWriter output;
    // The output is opened before any warning is written, so a refused output ends the run with
    // status 0 and writes nothing to standard error.
    if (OpenEquOutput(console, output, run.equOutputFileName, run.outputIsFile)) {
        ReleaseMpsStore(store);
        Beep(console);
        EndProgram(0);
    }
    for (std::string& line : SolverTroubles(*store, run.zeroesIncluded))
        notes.push_back(std::move(line));
    WarnOnStandardError(notes);
    if (run.outputIsFile) {
        WriteEquationText(*store, run.zeroesIncluded, run.narrowScreen,
                          [&output](std::string_view line) {
                              // Any failed write ends the run at once as a run-time failure with
                              // the writer's error code.
                              if (!output.Write(line) || !output.WriteLineEnd()) {
                                  RunTimeFailure(static_cast<uint16_t>(output.TakeError()));
                              }
                          });
        // The flush comes before the close, so a write error shows as a run-time failure, while a
        // failing close gets the disk-full message.
        if (const int code = output.Flush(); code != 0) {
            RunTimeFailure(static_cast<uint16_t>(code));
        }
        CloseReported(console, output, run.equOutputFileName);
    } else {
        Console& text = consoles.text;
        WriteEquationText(*store, run.zeroesIncluded, run.narrowScreen,
                          [&text](std::string_view line) { WriteConsoleLine(text, line); });
        text.Flush();
    }
    ReleaseMpsStore(store);
    ShowReady(console, run.equOutputFileName, run.outputIsFile);
    WriteClosingLines(console, run.narrowScreen, run.programStartTime);
    EndProgram(0);
}

// The designed subset.
[[noreturn]] void ConvertSubset(RunConsoles consoles, const ConverterRun& run, TextReader& input) {
    // Without a store the run ends with status 0 before anything is read.
    std::unique_ptr<MpsStore> store = AllocateMpsStore(consoles.console);
    if (store == nullptr) EndProgram(0);
    ClearMpsStore(*store);
    EndUnlessRead(ReadMpsFile(consoles.console, input, run.mpsInputFileName, *store), input, store);
    input.Close();
    WriteConverted(consoles, run, store, {});
}

// /m: MPS as other tools write it.
[[noreturn]] void ConvertCommon(RunConsoles consoles, const ConverterRun& run, TextReader& input) {
    std::unique_ptr<ExactMpsStore> store = AllocateExactMpsStore(consoles.console);
    if (store == nullptr) EndProgram(0);
    ClearMpsStore(*store);
    const auto model = std::make_unique<CommonMpsModel>();
    // ReadCommonMpsText shows nothing, so ReportMpsOutcome turns its outcome into console messages
    // and the ending that EndUnlessRead acts on.
    const MpsReadOutcome outcome = ReadCommonMpsText(input, *store, *model);
    EndUnlessRead(ReportMpsOutcome(consoles.console, run.mpsInputFileName, outcome), input, store);
    input.Close();
    // ConvertCommonMps works the model into the store before the text is written; its notes go out
    // ahead of the solver warnings.
    WriteConverted(consoles, run, store, ConvertCommonMps(*store, *model, run.zeroesIncluded));
}

}  // namespace

void RunConverter(Console& console, Console& text, const std::vector<ShortText>& parameters,
                  Real programStartTime) {
    ConverterRun run;
    run.programStartTime = programStartTime;
    // Only a width of exactly 40 columns counts as narrow.
    run.narrowScreen = StandardOutputColumns() == 40;
    // Switches are read before the file names, so help or an invalid switch ends the run before
    // any banner or file check.
    ParseSwitches(console, parameters, run.narrowScreen, run.zeroesIncluded, run.commonMps);
    TakeFileNames(parameters, run.mpsInputFileName, run.equOutputFileName);
    console.WriteLineEnd();
    ShowBanner(console, run.narrowScreen, ConverterTitle, ConverterVersion, ConverterDate);
    console.WriteLineEnd();
    CheckMpsInput(console, run.narrowScreen, run.mpsInputFileName);
    CheckEquOutput(console, run.mpsInputFileName, run.equOutputFileName, run.outputIsFile);
    console.Flush();

    TextReader input;
    // The checks above opened the input and closed it again, so it is opened once more here; a
    // failure now ends the run as a run-time failure.
    if (const int code = input.Open(run.mpsInputFileName); code != 0) {
        RunTimeFailure(static_cast<uint16_t>(code));
    }
    // ConvertCommon never returns, so ConvertSubset runs only without /m.
    if (run.commonMps) ConvertCommon({console, text}, run, input);
    ConvertSubset({console, text}, run, input);
}

}  // namespace pv
