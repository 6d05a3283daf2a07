// Where a problem comes from (keyboard or file) and where its report goes
// (screen, file or printer).
#include "dialog/file_choice.h"

#include <sys/stat.h>

#include <optional>
#include <string>

#include "common/file_names.h"
#include "common/short_text.h"
#include "console/console.h"
#include "console/directory_screen.h"
#include "console/file_name_check.h"
#include "console/prompt.h"
#include "dialog/help_texts.h"
#include "dialog/questions.h"
#include "dialog/run_settings.h"
#include "reports/report_output.h"

namespace pv {
namespace {

constexpr int DirectoryPauseEntries = 45;

// The input prompt until a name passes; the name as typed.
ShortText AskInputName(Console& console, RunSettings& run) {
    for (;;) {
        const std::optional<ShortText> read = ReadAnswer(console, run.ProgramStartTime,
                                                         {.prompt = InputNamePrompt,
                                                          .recall = run.InputRecallName,
                                                          .defaultText = run.InputDefaultName,
                                                          .limit = PathLimit});
        run.InputDefaultName.clear();  // offered once
        if (!read) continue;
        const ShortText& answer = *read;
        if (answer == "?") {
            WriteHelp(console, run.Colors, HelpTopic::InputFileName);
            continue;
        }
        if (!answer.empty()) run.InputRecallName = answer;
        bool valid = CheckFileName(console, answer);
        const ShortText capitals = UpperCaseAccented(answer);
        // A device, a named pipe or a socket reached by its path is refused
        // as the DOS device names are: reading it could wait for ever or never end.
        if (IsDeviceName(capitals) || IsSpecialFile(answer)) {
            console.WriteLine(capitals + " IS NOT ACCEPTABLE FOR INPUT");
            if (capitals == "CON") {
                console.WriteLine("TO READ FROM THE KEYBOARD, YOU SHOULD");
                console.WriteLine("ANSWER N(o) TO THE PREVIOUS QUESTION");
            }
            valid = false;
        }
        if (valid) return answer;
        Beep(console);
    }
}

// The output prompt until a name passes; an empty answer is the screen.
ShortText AskOutputName(Console& console, RunSettings& run) {
    for (;;) {
        const ShortText& recall =
            run.OutputRecallName.empty() ? run.InputRecallName : run.OutputRecallName;
        // A cancelled abort gives the empty answer: the report goes to the screen.
        ShortText answer = ReadAnswer(console, run.ProgramStartTime,
                                      {.prompt = OutputNamePrompt,
                                       .recall = recall,
                                       .defaultText = run.OutputDefaultName,
                                       .limit = PathLimit})
                               .value_or(ShortText());
        run.OutputDefaultName.clear();
        if (answer == "?") {
            WriteHelp(console, run.Colors, HelpTopic::OutputFileName);
            continue;
        }
        if (answer.empty()) {
            answer = "con";
        } else {
            run.OutputRecallName = answer;
        }
        bool valid = true;
        if (UpperCaseAccented(answer) == "COM") {
            console.WriteLine("COM IS NOT ACCEPTABLE");
            valid = false;
        } else {
            valid = CheckFileName(console, answer);
        }
        if (valid) return answer;
        Beep(console);
    }
}

}  // namespace

bool IsCharacterDevice(const ShortText& name) {
    struct stat info {};
    const std::string path = SystemPath(name);
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

bool ChooseInput(Console& console, RunSettings& run) {
    run.InputFromFile = AskYesNoHelped(console, run, "INPUT FROM FILE",
                                       run.InputFromFile ? 'Y' : 'N', HelpTopic::InputFromFile);
    if (!run.InputFromFile) return true;

    run.InputName = FullPath(AskInputName(console, run));
    if (FileExists(run.InputName)) return true;
    Beep(console);
    console.WriteLine("FILE " + run.InputName + " NOT FOUND");
    if (AskYesNoHelped(console, run, "DIRECTORY", 'N')) {
        ShortText patternRecall;
        DirectoryScreen(console, DirectoryPauseEntries, run.Colors, PromptWidth,
                        run.ProgramStartTime, patternRecall);
    }
    return false;
}

bool ChooseOutput(Console& console, RunSettings& run, ReportSettings& report) {
    report.OutputToFile = false;
    if (!run.InputFromFile) return true;

    const ShortText answer = AskOutputName(console, run);
    report.OutputName = IsDeviceName(answer) ? answer : FullPath(answer);
    const ShortText& name = report.OutputName;

    // Any spelling of the problem's own file, or a link to it: the report
    // would overwrite the problem.
    if (!IsDeviceName(name) && SameFile(name, run.InputName)) {
        console.WriteLine("DUPLICATE FILENAME " + name);
        Beep(console);
        return false;
    }
    if (FileExists(name) && !IsConsoleName(name) && !IsPrinterName(name)) {
        console.WriteLine("FILE " + name + " ALREADY EXISTS");
        if (!AskYesNoHelped(console, run, "OVERWRITE", 'N')) return false;
    }
    if (IsConsoleName(name)) {
        console.WriteLine("OUTPUT DIRECTED TO SCREEN");
    } else if (IsPrinterName(name)) {
        console.WriteLine("OUTPUT DIRECTED TO PRINTER");
    } else {
        console.WriteLine("ALL RESULTS FROM NOW ON WILL GO TO");
        console.WriteLine("FILE " + name);
    }
    report.OutputToFile = !IsConsoleName(name);
    return true;
}

}  // namespace pv
