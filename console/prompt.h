// The prompts of both programs: the line editor with the Ctrl-C confirmation,
// and the "?" that shows the help and asks again.
#pragma once

#include <optional>

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

class Console;

// The last screen column of every prompt and its answer.
inline constexpr int PromptWidth = 39;

struct PromptLine {
    ShortText prompt{};
    ShortText recall{};
    std::optional<ShortText> defaultText{};  // none: the editor's form without a default
    int width = PromptWidth;
    // The most the answer may hold where no screen row limits it (a piped line).
    int limit = static_cast<int>(ShortTextLimit);
};

// "You requested program abort": TAB confirms, and the closing lines are
// written; any other key cancels.
bool ConfirmAbort(Console& console, Real programStartTime);

// One answer. A Ctrl-C goes through the confirmation: after a cancel there is
// no answer. A piped line longer than the limit is refused with a message
// that names the limit, and the prompt asked again. A confirmed abort, or a
// prompt that does not fit, ends the run (RunEnded is thrown to the driver).
std::optional<ShortText> ReadAnswer(Console& console, Real programStartTime,
                                    const PromptLine& line);
// Asks until an answer comes: a cancelled Ctrl-C asks again.
ShortText AskAnswer(Console& console, Real programStartTime, const PromptLine& line);

// The "?" loop: asks until the answer is no request for help, the help shown
// before each asking again. An answer tells by its `helpRequested`.
template <typename Ask, typename ShowHelp>
auto AskUntilAnswered(Ask ask, ShowHelp showHelp) {
    for (;;) {
        auto answer = ask();
        if (!answer.helpRequested) return answer;
        showHelp();
    }
}

}  // namespace pv
