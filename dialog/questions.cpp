// The four kinds of question of the solver: yes/no, integer, tableaux and the
// continue pause of the report screens.
#include "dialog/questions.h"

#include <cstddef>
#include <optional>

#include "common/short_text.h"
#include "console/console.h"
#include "console/prompt.h"
#include "dialog/help_texts.h"
#include "dialog/run_settings.h"

namespace pv {
namespace {

// Every question here passes an empty default text, so the callers decide what an empty answer
// means. The recall text is passed through unchanged.
ShortText AskLine(Console& console, const RunSettings& run, const ShortText& prompt,
                  const ShortText& recall) {
    return AskAnswer(console, run.ProgramStartTime,
                     {.prompt = prompt, .recall = recall, .defaultText = ShortText()});
}

// The default is shown in upper case. 'Y' gives " (n,Y)? ", 'N' gives " (N,y)? ", and any other
// character, such as '-', shows both in lower case and has no default.
const char* YesNoSuffix(char upperDefault) {
    switch (upperDefault) {
        case 'Y':
            return " (n,Y)? ";
        case 'N':
            return " (N,y)? ";
        default:
            return " (n,y)? ";
    }
}

char Capital(char c) {
    return UpperCaseText(std::string_view(&c, 1))[0];
}

// The yes/no loop shared by both forms; an empty optional means "?".
std::optional<bool> YesNoLoop(Console& console, RunSettings& run, const ShortText& question,
                              char defaultAnswer) {
    // The default is upper-cased first, so 'y' and 'Y' behave alike.
    const char upperDefault = Capital(defaultAnswer);
    const ShortText prompt = question + YesNoSuffix(upperDefault);
    for (;;) {
        ShortText answer = AskLine(console, run, prompt, ShortText());
        if (answer == "?") return std::nullopt;
        // An empty answer takes the default. With no default ('-'), it becomes "-", fails the Y/N
        // test and beeps.
        if (answer.empty()) answer = ShortText(1, upperDefault);
        // Only the first character is capitalised and the whole answer is compared, so "y" is
        // accepted but "yes" is rejected.
        answer[0] = Capital(answer[0]);
        if (answer == "Y" || answer == "N") return answer == "Y";
        Beep(console);
        console.WriteLine("Type N or Y or ?");
        if (upperDefault == 'Y' || upperDefault == 'N') {
            console.WriteLine("or just press Enter");
            console.WriteLine("(for the upper-case choice)");
        }
    }
}

}  // namespace

// Worked examples: "  -12" gives -12 with error 0. "12a" stops at index 2, so the error is at 3. A
// lone "-" gives error 2, one past the end. Empty text gives error 1. A trailing blank is an
// error.
IntegerConversion ConvertInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t firstDigit = i;
    long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return {0, i + 1};
        value = value * 10 + (c - '0');
        // The check after each digit keeps the value within int16_t, while still allowing -32768.
        if (value > (negative ? 32768 : 32767)) return {0, i + 1};
    }
    if (i == firstDigit) return {0, i + 1};
    return {static_cast<int16_t>(negative ? -value : value), 0};
}

YesNoAnswer AskYesNo(Console& console, RunSettings& run, const ShortText& question,
                     char defaultAnswer) {
    const std::optional<bool> answer = YesNoLoop(console, run, question, defaultAnswer);
    // On "?" the answer has helpRequested set and yes false.
    if (!answer) return {false, true};
    return {*answer, false};
}

bool AskYesNoHelped(Console& console, RunSettings& run, const ShortText& question,
                    char defaultAnswer, HelpTopic help) {
    // The first lambda asks the question, and the second writes the help text for the given topic.
    return AskUntilAnswered([&] { return AskYesNo(console, run, question, defaultAnswer); },
                            [&] { WriteHelp(console, run.Colors, help); })
        .yes;
}

IntegerAnswer AskInteger(Console& console, RunSettings& run, const ShortText& question,
                         int16_t lower, int16_t upper, const ShortText& defaultText) {
    for (;;) {
        // The previous integer answer is offered for recall. Every answer is stored, even "?" or
        // an invalid one, so it can be edited next time.
        ShortText answer = AskLine(console, run, question + "? ", run.IntegerRecall);
        run.IntegerRecall = answer;
        if (answer == "?") return {0, true};
        if (answer.empty()) answer = defaultText;
        const IntegerConversion converted = ConvertInteger(answer);
        if (converted.errorPosition > 0) {
            // The caret lines up under the bad character after the "question? " prompt. For
            // example, "ROWS" with answer "1x" gives errorPosition 2, so 4+2+1 = 7 blanks.
            console.Write(ShortText(question.size() + 2 + converted.errorPosition - 1, ' '));
            console.WriteLine("^");
            Beep(console);
            console.WriteLine("ERROR IN INTEGER VALUE");
            continue;
        }
        // The default text goes through the same conversion and bounds check as a typed answer.
        if (converted.value < lower || converted.value > upper) {
            Beep(console);
            console.WriteLine("OUT OF BOUNDS");
            continue;
        }
        return {converted.value, false};
    }
}

TableauChoice AskTableaux(Console& console, RunSettings& run) {
    FlushKeyboard(console);
    for (;;) {
        const ShortText answer =
            AskLine(console, run, "TABLEAUX: N(one)/t(wo)/a(ll)? ", ShortText());
        if (answer == "?") {
            WriteHelp(console, run.Colors, HelpTopic::Tableaux);
            continue;
        }
        // An empty answer means None. Only the whole letters N, T or A are accepted, in either
        // case.
        const ShortText choice = answer.empty() ? ShortText("N") : UpperCaseText(answer);
        if (choice == "N") return TableauChoice::None;
        if (choice == "T") return TableauChoice::FirstAndLast;
        if (choice == "A") {
            // The '-' default forces an explicit y or n. Answering n asks the tableaux question
            // again.
            if (AskYesNoHelped(console, run, "ARE YOU QUITE SURE", '-')) return TableauChoice::All;
            continue;
        }
        Beep(console);
    }
}

void ContinuePause(Console& console, RunSettings& run, bool outputToFile, int16_t& lineCount) {
    lineCount = 0;
    // Output to a file skips the pause, but lineCount is still reset.
    if (outputToFile) return;
    FlushKeyboard(console);
    // A cancelled Ctrl-C continues as Enter would.
    ReadAnswer(console, run.ProgramStartTime, {.prompt = "ENTER TO CONTINUE: ", .defaultText = ""});
}

}  // namespace pv
