// The solver's command line: colours, recall names, zero criterion, columns
// per row, the tableaux to teach from, and the help page.
#include "dialog/command_line.h"

#include "engine/solve_state.h"

#include <array>
#include <cstdlib>
#include <string>

#include "common/exit_handler.h"
#include "common/numbers.h"
#include "console/console.h"
#include "console/line_editor.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "dialog/file_choice.h"
#include "dialog/questions.h"
#include "dialog/run_settings.h"
#include "format/equation_format.h"

namespace pv {
namespace {

// Each name fills a 12-character slot and slot 0 is blank, so a name's slot number minus one is
// its colour code; ColorValue works that slot out from the offset where the text is found.
constexpr std::string_view ColorNameTable =
    "            black       blue        green       cyan        red         magenta     "
    "brown       lightgray   darkgray    lightblue   lightgreen  lightcyan   lightred    "
    "lightmagentayellow      white       ";

// WriteUsageLines puts line ends between these lines but not after the last one; each caller ends
// the last line itself.
constexpr std::array<std::string_view, 7> UsageLines = {
    "Usage PIVOTEER [/fx (foreground color)]",
    "[/bx (background color)] [/h(elp)]",
    "[/ix (input recall filename)]",
    "[/ox (output recall filename)]",
    "[/zxx.x (zero criterion)]",
    "[/cx (columns per row in output)]",
    "[/t (tableaux to teach from)]",
};

constexpr Real LowestCriterion = FinestZeroCriterion;
constexpr Real HighestCriterion = 1E-3;

void WriteUsageLines(Console& console) {
    for (std::size_t i = 0; i < UsageLines.size(); ++i) {
        console.Write(UsageLines[i]);
        if (i + 1 < UsageLines.size()) console.WriteLineEnd();
    }
}

void DrawRunTitle(Console& console, const RunSettings& run) {
    DrawTitleBox(console, run.ProgramTitle, run.ProgramVersion, run.ProgramDate);
}

// Title, a blank line, the message and a beep, then the program ends through EndProgram with code
// 0.
[[noreturn]] void ErrorStop(Console& console, const RunSettings& run, std::string_view message) {
    DrawRunTitle(console, run);
    console.WriteLineEnd();
    console.WriteLine(message);
    Beep(console);
    EndProgram(0);
}

[[noreturn]] void InvalidSwitch(Console& console, const RunSettings& run,
                                const ShortText& parameter) {
    DrawRunTitle(console, run);
    console.WriteLine("INVALID SWITCH " + parameter);
    console.WriteLineEnd();
    WriteUsageLines(console);
    console.WriteLineEnd();
    Beep(console);
    EndProgram(0);
}

// ParseNumber only decides whether the text is a number, and strtod supplies its value. A valid
// number out of range also gets the allowed range and its value in scientific form; text that is
// no number is shown back as typed. For example, /z0.01 is valid, but 0.01 is above 1E-3, so the
// range message appears.
void CheckZeroCriterion(Console& console, RunSettings& run, const ShortText& value) {
    const ParsedNumber parsed = ParseNumber(value);
    Real criterion = 0;
    bool inRange = false;
    if (parsed.valid) {
        criterion = std::strtod(value.c_str(), nullptr);
        inRange = ZeroCriterionInRange(criterion);
        if (inRange) {
            run.ZeroCriterion = criterion;
            return;
        }
    }
    DrawRunTitle(console, run);
    console.WriteLineEnd();
    if (parsed.valid) {
        console.WriteLine("The zero criterion must be 0.0");
        console.WriteLine("or between " + FormatFixed(LowestCriterion, 13, 11) + " and " +
                          FormatFixed(HighestCriterion, 5, 3));
        console.WriteLineEnd();
    }
    console.WriteLine("INVALID ZER0-PARAMETER VALUE");
    console.WriteLine(parsed.valid ? FormatScientific(criterion, 17) : value);
    Beep(console);
    EndProgram(0);
}

// An errorPosition above zero means the text is no integer. ColumnsPerRowGiven records that /c set
// the value, as opposed to the default of 3.
void ReadColumnsPerRow(Console& console, RunSettings& run, const ShortText& value) {
    const IntegerConversion converted = ConvertInteger(value);
    if (converted.errorPosition > 0) {
        ErrorStop(console, run, "Illegal value " + value + " of the /c switch");
    }
    if (converted.value < MinColumnsPerRow || converted.value > MaxColumnsPerRow) {
        ErrorStop(console, run, "/c switch value out of range [1..15]");
    }
    run.ColumnsPerRow = converted.value;
    run.ColumnsPerRowGiven = true;
}

// A preset name is offered after its prompt as the answer ready to accept, so
// it must fit the prompt's row; found out at the start, not when it is asked.
void CheckPresetName(Console& console, const RunSettings& run, char letter, const ShortText& value,
                     const ShortText& prompt) {
    // The longest value allowed is the prompt width minus the prompt and one more character.
    if (DefaultFits(prompt, value, PromptWidth)) return;
    const auto longest = static_cast<int>(PromptWidth - prompt.size() - 1);
    ErrorStop(
        console, run,
        "/" + ShortText(1, letter) + " switch value over " + IntText(longest) + " characters");
}

}  // namespace

// Zero stands on its own; any other value must lie within the two bounds.
bool ZeroCriterionInRange(Real criterion) {
    return criterion == 0 || (criterion >= LowestCriterion && criterion <= HighestCriterion);
}

// A number is tried first, so "3" and "cyan" both give 3. Otherwise the first place the text
// occurs in the table decides, so part of a name matches too. For example, "blue" is found at
// offset 24, (24 + 1) / 12 = 2, which gives colour 1. "white" in slot 16 gives 15. With highest 7,
// "darkgray" in slot 9 is above 8 and gives -1.
int ColorValue(std::string_view value, int highest) {
    const ShortText lower = LowerCaseText(value);
    const IntegerConversion converted = ConvertInteger(lower);
    if (converted.errorPosition == 0) {
        // A negative number is no colour either: the screen has only 0 to 15.
        return converted.value >= 0 && converted.value <= highest ? converted.value : -1;
    }
    const std::size_t found = ColorNameTable.find(lower);
    if (lower.empty() || found == std::string_view::npos) return -1;
    const int k = static_cast<int>((found + 1) / 12);
    return k >= 1 && k <= highest + 1 ? k - 1 : -1;
}

void ShowHelpPage(Console& console, const RunSettings& run) {
    // The page goes out through the standard streams rather than the drawn screen.
    UseStandardStreams(console);
    console.SelectTextMode();
    console.WriteLineEnd();
    console.WriteLine(run.ProgramTitle + " Ver " + run.ProgramVersion);
    for (std::string_view line : {
             ".......................................",
             "  Solves linear programming ('LP')",
             "and linear goal programming problems.",
             "  Up to 120 variables, 80 constraints",
             "and 10 objectives.",
             "  An example of input to PIVOTEER:",
             "    COND1:  X1 + 2X2 +  X3 < 13",
             "    COND2:              X3 =  5",
             "    COND3: -X1 +  X2 + 2X3 >  8",
             "    END",
             "    Z:     2X1 + 3X2",
             "    END",
             "  A built-in help can be invoked by ?",
             "at each interactive question. Line",
             "editing keys (<- -> etc) are available.",
         }) {
        console.WriteLine(line);
    }
    WriteUsageLines(console);
}

// The settings are reset on each call, and the parameters are handled in order, so a later switch
// overrides an earlier one. Help ends the program at once, so switches that follow it are never
// read.
void ReadCommandLine(Console& console, RunSettings& run, const std::vector<ShortText>& parameters) {
    run.ColumnsPerRow = 3;
    run.ColumnsPerRowGiven = false;
    run.TeachingTableaux = false;
    run.InputRecallName.clear();
    run.OutputRecallName.clear();
    // These hold the last colours given, 15 and 0 when no switch sets them, and are compared only
    // after every parameter has been read.
    int foreground = 15;
    int background = 0;
    ColorRoles& colors = run.Colors;

    for (const ShortText& parameter : parameters) {
        if (parameter == "?") {
            ShowHelpPage(console, run);
            EndProgram(0);
        }
        // Only the first two characters are lowercased and matched, so "/F" works and "/help"
        // counts as "/h". The value keeps its case; ColorValue lowercases it.
        const ShortText option = LowerCaseText(parameter.substr(0, 2));
        const ShortText value = parameter.size() > 2 ? parameter.substr(2) : ShortText();
        if (option == "/f") {
            if (!value.empty()) {
                foreground = ColorValue(value, 15);
                if (foreground < 0) ErrorStop(console, run, "Illegal foreground color " + value);
            }
            // This runs even without a value, using the current foreground. It also sets
            // NormalBackground and InverseText to 0, so a /b given before /f loses its effect on
            // those roles, while the background kept for the final check does not change.
            colors.NormalText = foreground;
            colors.NormalBackground = 0;
            colors.InverseText = 0;
            colors.InverseBackground = foreground;
            colors.HelpText = foreground;
            colors.StatusText = 0;
            colors.StatusBackground = foreground;
            colors.WarningText = foreground;
        } else if (option == "/b") {
            if (!value.empty()) {
                background = ColorValue(value, 7);
                if (background < 0) ErrorStop(console, run, "Illegal background color " + value);
            }
            // /b changes only the three roles that use the background colour.
            colors.NormalBackground = background;
            colors.InverseText = background;
            colors.StatusText = background;
        } else if (option == "/h") {
            ShowHelpPage(console, run);
            EndProgram(0);
        } else if (option == "/z") {
            if (!value.empty()) CheckZeroCriterion(console, run, value);
        } else if (option == "/i") {
            // The name is checked before it is stored, so a name that does not fit ends the
            // program.
            if (!value.empty()) CheckPresetName(console, run, 'i', value, InputNamePrompt);
            if (!value.empty()) run.InputRecallName = value;
        } else if (option == "/o") {
            if (!value.empty()) CheckPresetName(console, run, 'o', value, OutputNamePrompt);
            if (!value.empty()) run.OutputRecallName = value;
        } else if (option == "/c") {
            // Without a value the setting stays, like /z, /i and /o.
            if (!value.empty()) ReadColumnsPerRow(console, run, value);
        } else if (option == "/t") {
            // Like /h, the switch takes no value and passes over one.
            run.TeachingTableaux = true;
        } else {
            InvalidSwitch(console, run, parameter);
        }
    }
    // For example, /f0 on its own meets the default background of 0 and stops here, as does /b7
    // /f7.
    if (foreground == background) {
        ErrorStop(console, run, "The same foreground and background color");
    }
}

}  // namespace pv
