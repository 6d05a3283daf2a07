// A small program for the terminal tests: the solver's screen, a prompt that
// echoes its answer (FAIL ends with a run-time failure), and a prompt that
// writes numbered rows to make the window scroll.
#include <string>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/numbers.h"
#include "console/clock_lines.h"
#include "console/console.h"
#include "console/prompt.h"
#include "console/screen.h"
#include "console/terminal_console.h"
#include "format/equation_format.h"

namespace {

// Asks until an answer comes; Ctrl-C goes through the abort confirmation.
pv::ShortText Ask(pv::Console& console, const pv::ShortText& prompt,
                  const pv::ShortText& defaultText, pv::Real start) {
    return pv::AskAnswer(console, start, {.prompt = prompt, .defaultText = defaultText});
}

}  // namespace

int main() {
    pv::InstallExitHandler();
    const pv::Real start = pv::ClockSeconds();
    auto console = pv::OpenConsole();
    if (!console) pv::EndProgram(0);
    console->SetEndOfInputAction([&] { pv::WriteClosingLines(*console, start); });
    const pv::ColorRoles colors;

    console->SelectTextMode();
    pv::NormalColors(*console, colors);
    console->ClearWindow();
    pv::DrawTitleBox(*console, "Prof. " + pv::AuthorName() + " PIVOTeer 40", "1.0", "20-Nov-93");
    pv::DrawStatusLine(*console, colors);
    pv::SetWorkWindow(*console);

    try {
        for (;;) {
            const pv::ShortText name = Ask(*console, "NAME: ", "con", start);
            if (name == "END") break;
            if (name == "FAIL") pv::RunTimeFailure(205);
            console->WriteLine("ANSWER: " + name);
            const pv::ParsedNumber rows = pv::ParseNumber(Ask(*console, "ROWS: ", "", start));
            for (int row = 1; rows.valid && row <= static_cast<int>(rows.value); ++row)
                console->WriteLine("ROW " + pv::IntText(row));
        }
        pv::WriteClosingLines(*console, start);
    } catch (const pv::RunEnded& ended) {
        pv::EndProgram(ended.exitCode);
    }
    pv::EndProgram(0);
}
