// The questions and pauses of the reports.
#include "dialog/report_questions.h"

#include "common/short_text.h"
#include "console/console.h"
#include "console/prompt.h"
#include "dialog/help_texts.h"
#include "dialog/questions.h"
#include "dialog/run_settings.h"

namespace pv {

void ReportQuestions::ContinuePause() {
    // The counter is local and discarded. Passing false always makes the pause happen on the
    // screen.
    int16_t lineCount = 0;
    pv::ContinuePause(console_, run_, false, lineCount);
}

void ReportQuestions::AwaitPrinter() {
    FlushKeyboard(console_);
    const ShortText prompt = ShortText("TO CONTINUE: PRESS ") + '\xAE' + '\xCD' + '\xBC';
    ReadAnswer(console_, run_.ProgramStartTime, {.prompt = prompt, .defaultText = ""});
}

// Statistics defaults to yes and has its own help. Sensitivity analysis defaults to no and uses
// the self-explanatory help.
bool ReportQuestions::AskStatistics() {
    return AskYesNoHelped(console_, run_, "STATISTICS", 'Y', HelpTopic::Statistics);
}

bool ReportQuestions::AskSensitivityAnalysis() {
    return AskYesNoHelped(console_, run_, "SENSITIVITY ANALYSIS", 'N');
}

}  // namespace pv
