// The prompts: the Ctrl-C confirmation, the answer after a cancel, the end of
// the run a confirmation or a prompt that does not fit brings, and the "?" loop.
#include "console/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// An extended key built by the scripted console, so the test can check that a key of more than one
// byte is taken whole as the single answer.
const std::string PgUp = ScriptedConsole::Extended(Scan::PageUp);
const std::string Confirmation =
    "\nYou requested program abort\nTAB to confirm, any other key to cancel\n";

TEST(ConfirmAbort, AnyKeyButTabCancelsAndAnExtendedKeyIsReadWhole) {
    // Every key but TAB cancels, and each is followed by "z". The "z" left unread shows that the
    // read stopped at the answering key, whatever its length.
    for (const std::string& key :
         {std::string("x"), std::string("\r"), PgUp, std::string("\x1b")}) {
        // A fresh console for each key, so the key count, the flush count and the transcript start
        // again from nothing.
        ScriptedConsole console(key + "z");
        EXPECT_FALSE(ConfirmAbort(console, 0));
        EXPECT_EQ(console.KeysLeft(), 1u) << "only the answering key is read";
        EXPECT_EQ(console.FlushCount(), 1) << "typed-ahead keys are discarded first";
        EXPECT_EQ(console.Transcript(), Confirmation);
    }
}

// The keys are Ctrl-C, then "n" to cancel, then Ctrl-C again and TAB to confirm. The prompt is
// shown again after the cancel, and the run ends only on the second confirmation.
TEST(AskAnswer, CtrlCThenCancelAsksAgainAndTabEndsTheRunWithDateAndElapsed) {
    ClockReading now;
    now.hour = 9, now.minute = 5, now.second = 7;
    SetClockSource([now] { return now; });
    // The start lies 83.45 seconds before the fixed time. That is 1 minute 23.45 seconds, which
    // the transcript shows as 00:01:23.45.
    const Real start = ClockSeconds() - 83.45;
    ScriptedConsole console("\x03n\x03\t");
    EXPECT_THROW(AskAnswer(console, start, {.prompt = "? ", .defaultText = ""}), RunEnded);
    SetClockSource({});
    EXPECT_EQ(console.Transcript(), "? " + Confirmation + "? " + Confirmation +
                                        " DATE: Sat-20-November-1993 09:05:07\n"
                                        " ELAPSED: 00:01:23.45\n");
}

TEST(ReadAnswer, EnteredTextOrNoneAfterACancel) {
    ScriptedConsole typed("abc\r");
    EXPECT_EQ(ReadAnswer(typed, 0, {.prompt = "? ", .recall = "old"}), "abc");
    ScriptedConsole cancelled("\x03x");
    // After the cancel "x", ReadAnswer gives no answer rather than asking again as AskAnswer does;
    // the default text is echoed straight after the prompt.
    EXPECT_EQ(ReadAnswer(cancelled, 0, {.prompt = "? ", .defaultText = "con"}), std::nullopt);
    EXPECT_EQ(cancelled.Transcript(), "? con" + Confirmation);
}

TEST(ReadAnswer, APromptThatDoesNotFitEndsTheRunAfterTheEditorsMessage) {
    ScriptedConsole console("abc\r");
    // 38 prompt characters plus the 2 of the default make 40. That is too long, so the editor's
    // message and a bell are all that is written, without the prompt.
    EXPECT_THROW(ReadAnswer(console, 0, {.prompt = std::string(38, 'P'), .defaultText = "dd"}),
                 RunEnded);
    EXPECT_EQ(console.Transcript(),
              "Out of range error during EDREABLN\nPrompt + default too long\n\a");
}

TEST(AskUntilAnswered, ShowsTheHelpBeforeEachAskingAgain) {
    struct Answer {
        int value = 0;
        bool helpRequested = false;
    };
    // Two help requests come before the real answer. The help must run after each of them and not
    // after the answer that is taken, which gives 3 asks and 2 helps.
    std::vector<Answer> answers = {{0, true}, {0, true}, {7, false}};
    std::size_t asked = 0;
    int helps = 0;
    const Answer answer = AskUntilAnswered([&] { return answers[asked++]; }, [&] { ++helps; });
    EXPECT_EQ(answer.value, 7);
    EXPECT_EQ(asked, 3u);
    EXPECT_EQ(helps, 2);
}

}  // namespace
}  // namespace pv
