// The "?" help texts of the solver's questions and prompts, with their colours.
#include "dialog/help_texts.h"

#include <span>
#include <string_view>

#include "common/short_text.h"
#include "console/console.h"

namespace pv {
namespace {

// Help lines are laid out for a screen this many characters wide; a line of exactly this length
// wraps to the next row by itself.
constexpr int ScreenWidth = 40;

// A line that fills the screen width moves to the next row by itself, so it
// gets no line end of its own (that would leave an empty row).
void WriteLines(Console& console, std::span<const std::string_view> lines) {
    // Each line is written as is; only its length decides the line end. "The objective(s) can
    // either be maximized" has 40 characters and gets none, while "this question, the objective(s)
    // will be" has 39 and gets one.
    for (std::string_view line : lines) {
        console.Write(line);
        if (line.size() != ScreenWidth) console.WriteLineEnd();
    }
}

// A whole example problem in the equation format: comment lines, three constraints, END, one
// objective with a trailing comment, END.
constexpr std::string_view InputFromFileText[] = {
    "If you answer N(o), input is taken from",
    "the keyboard, else you will be asked",
    "for the name of the input file.",
    "An example of acceptable input:",
    "  !Exclamation marks mean comments",
    "  COND1:  X1 + 2X2 +  X3 < 13",
    "  COND2:              X3 =  5",
    "  COND3: -X1 +  X2 + 2X3 >  8",
    "  END",
    "  Z:     2X1 + 3X2      !The objective",
    "  END",
    "You can use double exclamation marks",
    "!! for a header on each page, if the",
    "output is directed to a file.",
    "In a No/Yes question (n,Y), the upper-",
    "case option is the dedault.",
};

constexpr std::string_view InputFileNameText[] = {
    "Give the name of the file where you",  "have your linear programming problem.",
    "If you have used the /iInputFileName", "option in the program call, just press",
    "CursorUp key to invoke InputFileName",
};

// Shared by the Maximize and Minimize topics. Each topic finishes the sentence with its own last
// line, with the two directions swapped.
constexpr std::string_view DirectionFirstLines[] = {
    "The objective(s) can either be maximized",
    "or minimized. If you answer Y(es) to",
    "this question, the objective(s) will be",
};

constexpr std::string_view OutputFileNameText[] = {
    "The output can be directed to the",       "screen or to a file.",
    "To direct the output to a file, write",   "the name of the file.",
    "If you have used the /oOutputFileName",   "option in the program call, just press",
    "CursorUp key to invoke OutputFileName",   "To direct the output to the screen,",
    "just press enter, or use CON as the",     "output file name.",
    "You can also direct the output directly", "to a printer by giving PRN as the file",
    "name, but then your printer must have",   "been configured correctly. For details",
    "see your MS-DOS and Printer manuals.",
};

constexpr std::string_view FormfeedText[] = {
    "Here you select whether you want to",
    "start each page of the output with a",
    "formfeed (answer Y) or with two blank",
    "lines (answer N).",
};

constexpr std::string_view LeftMarginText[] = {
    "You have chosen to direct the output to", "the printer, and you now have the",
    "choice of the left margin, i.e. the",     "number of blanks preceeding each line",
    "of output. The range is from 0 to 20",    "blanks. If you just press enter, the",
    "default zero, that is no margin, will",   "be selected.",
};

constexpr std::string_view TableauxText[] = {
    "This question guides which of the",
    "Simplex-tableaux will be printed to the",
    "output device. The default N(o) means",
    "that none are printed. T(wo) means that",
    "the first and the last of the tableaux",
    "will be printed. A(ll) means printing",
    "all the tableaux.",
};

// The statistics help comes in two halves, with a key press between them in WriteHelp.
constexpr std::string_view StatisticsFirstHalf[] = {
    "Gives information about the problem:",   "The number of the original variables.",
    "The number of the slack variables and",  "the artificial variables added in",
    "solving the problem, and the number of", "the constraints and the objectives.",
};

constexpr std::string_view StatisticsSecondHalf[] = {
    "Also gives information about the effects",
    "of the round-off errors. The program",
    "sets small values equal to zero. The",
    "number of these round-offs is reported.",
    "The final simplex tableau is calculated",
    "anew from the inverse matrix of the",
    "basis, and compared with the original",
    "final tableau. A-accuracy is the sum of",
    "the absolute deviations in the left-hand",
    "hand side of the tableau, b-accuracy",
    "gives deviation in the solution vector,",
    "z-accuracy in the simplex-coefficients.",
    "Non-optimality gives the sum of the",
    "positive (free) simplex-coefficients in",
    "the recalculated tableau.",
};

// The screen's "press any key": on a stream console the key is part of the
// script, so it is read rather than discarded.
void WaitAnyKey(Console& console) {
    // Waits until a key is available, then consumes it rather than only noticing it.
    console.WaitForKey();
    // A key read as 0 with another key already waiting is taken as a two-part key, so its second
    // part is read too and cannot answer a later question.
    if (console.ReadKey() == 0 && console.KeyWaiting()) console.ReadKey();
    // Drops whatever else was typed during the pause.
    FlushKeyboard(console);
}

}  // namespace

// Leaves the text colour at EditKeysText; callers set the colour they want next, as WriteHelp does
// at its end and ShowRowHelp does after it.
void WriteEditKeysLine(Console& console, const ColorRoles& colors) {
    console.SetTextColor(colors.EditKeysText);
    console.WriteLine(
        "Line editing: Keys BackSpace, Del, CrLf, CrRg, PgUp, Home, End, Insert, and Esc");
}

// Starts every topic in HelpText and ends every topic in NormalText, whichever colours the topic
// switched to in between.
void WriteHelp(Console& console, const ColorRoles& colors, HelpTopic topic) {
    console.SetTextColor(colors.HelpText);
    switch (topic) {
        case HelpTopic::InputFromFile:
            WriteLines(console, InputFromFileText);
            break;
        case HelpTopic::InputFileName:
            WriteLines(console, InputFileNameText);
            // The name topics add the editing keys line because those names are typed with the
            // line editor.
            WriteEditKeysLine(console, colors);
            break;
        case HelpTopic::Maximize:
            WriteLines(console, DirectionFirstLines);
            console.WriteLine("maximized, else they will be minimized.");
            break;
        case HelpTopic::Minimize:
            WriteLines(console, DirectionFirstLines);
            console.WriteLine("minimized, else they will be maximized.");
            break;
        case HelpTopic::OutputFileName:
            WriteLines(console, OutputFileNameText);
            WriteEditKeysLine(console, colors);
            break;
        case HelpTopic::Formfeed:
            WriteLines(console, FormfeedText);
            break;
        case HelpTopic::LeftMargin:
            WriteLines(console, LeftMarginText);
            break;
        case HelpTopic::Tableaux:
            WriteLines(console, TableauxText);
            // Only the word WARNING is in WarningText; the colour goes back to HelpText for the
            // rest of the sentence.
            console.SetTextColor(colors.WarningText);
            console.Write("WARNING: ");
            console.SetTextColor(colors.HelpText);
            console.WriteLine("Extensive output will usually");
            console.WriteLine("result from selecting the A(ll) option.");
            break;
        case HelpTopic::Statistics:
            WriteLines(console, StatisticsFirstHalf);
            // The pause prompt is written in NormalText, unlike the help lines around it.
            console.SetTextColor(colors.NormalText);
            // The keyboard is flushed before the prompt, so a key typed earlier cannot skip the
            // pause.
            FlushKeyboard(console);
            console.WriteLine("To continue, press any key");
            WaitAnyKey(console);
            console.SetTextColor(colors.HelpText);
            // The colour changed for the pause, so it is set back to HelpText before the second
            // half.
            WriteLines(console, StatisticsSecondHalf);
            break;
        case HelpTopic::SelfExplanatory:
            // Written as a single WriteLine, so it takes its line end whatever its length.
            console.WriteLine("The item is self-explanatory.");
            break;
    }
    // Needed even after WriteEditKeysLine, which leaves EditKeysText behind.
    console.SetTextColor(colors.NormalText);
}

}  // namespace pv
