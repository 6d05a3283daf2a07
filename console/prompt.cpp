// The prompts: the line editor, the Ctrl-C confirmation and the end of a run it confirms.
#include "console/prompt.h"

#include "common/exit_handler.h"
#include "console/clock_lines.h"
#include "console/console.h"
#include "console/line_editor.h"

namespace pv {

// Starts on a fresh line so the question never runs on from the row the editor left; only TAB
// confirms, and the closing lines are written before true is returned.
bool ConfirmAbort(Console& console, Real programStartTime) {
    console.WriteLineEnd();
    console.WriteLine("You requested program abort");
    console.WriteLine("TAB to confirm, any other key to cancel");
    FlushKeyboard(console);

    console.WaitForKey();
    const int key = console.ReadKey();
    if (key == Key::Tab) {
        WriteClosingLines(console, programStartTime);
        return true;
    }
    if (key == Key::Extended) console.ReadKey();  // an extended key is read whole
    return false;
}

// Only a refused over-long piped line asks again inside this loop; every other ending returns or
// throws.
std::optional<ShortText> ReadAnswer(Console& console, Real programStartTime,
                                    const PromptLine& line) {
    for (;;) {
        // An engaged default, even an empty one, takes the form whose check counts the default
        // against the width.
        const EditedLine edited =
            line.defaultText
                ? ReadEditedLine(console, line.prompt, line.recall, *line.defaultText, line.width,
                                 line.limit)
                : ReadEditedLine(console, line.prompt, line.recall, line.width, line.limit);
        switch (edited.ending) {
            case LineEnding::Entered:
                return edited.text;
            case LineEnding::CtrlC:
                if (ConfirmAbort(console, programStartTime)) throw RunEnded{};
                return std::nullopt;
            case LineEnding::TooLong:
                // Taking a part of the line would act on what was not typed.
                Beep(console);
                // The message names `line.limit`, the same limit the editor was given.
                console.WriteLine("ANSWER REFUSED: OVER " + IntText(line.limit) + " CHARACTERS");
                continue;
            // Leaves the switch for the throw below: the editor has already shown its message, and
            // asking again with the same prompt, default and width would fail the same way.
            case LineEnding::OutOfRange:
                break;
        }
        throw RunEnded{};
    }
}

// Only a cancelled Ctrl-C (no answer) asks again; a RunEnded thrown by ReadAnswer passes straight
// through.
ShortText AskAnswer(Console& console, Real programStartTime, const PromptLine& line) {
    for (;;) {
        if (std::optional<ShortText> answer = ReadAnswer(console, programStartTime, line)) {
            return *answer;
        }
    }
}

}  // namespace pv
