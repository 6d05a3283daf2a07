// The stream console: what reaches standard output, and how input bytes become keys.
#include "console/stream_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "common/exit_handler.h"
#include "console/prompt.h"

namespace pv {
namespace {

// A stream console reading the given bytes and writing into a temporary file.
class StreamFixture {
  public:
    // The whole input is written and the write end is closed before the console reads. Reads
    // therefore meet end of input after the last byte, and the input has to fit in the pipe's
    // buffer, or the write would block with no reader.
    explicit StreamFixture(const std::string& input) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
        close(fds[1]);
        in_ = fds[0];
        // Output goes to a temporary file, which Output reads back.
        out_ = std::tmpfile();
        console_ = std::make_unique<StreamConsole>(in_, out_);
    }
    ~StreamFixture() {
        // The console is destroyed first, while its descriptor and file are still open.
        console_.reset();
        close(in_);
        std::fclose(out_);
    }
    StreamConsole& console() { return *console_; }
    // What is on standard output so far; a row still being edited is not.
    std::string Output() {
        // Output flushes, rewinds and reads to the end. That leaves the position at the end, so
        // later writes are appended after what was read.
        std::fflush(out_);
        std::string text;
        std::rewind(out_);
        for (int c; (c = std::fgetc(out_)) != EOF;)
            text.push_back(static_cast<char>(c));
        return text;
    }
    // Each value is one ReadKey. An extended key gives two values, so a count has to include both.
    std::vector<int> Keys(int count) {
        std::vector<int> keys;
        for (int i = 0; i < count; ++i)
            keys.push_back(console_->ReadKey());
        return keys;
    }

  private:
    int in_ = -1;
    std::FILE* out_ = nullptr;
    std::unique_ptr<StreamConsole> console_;
};

TEST(StreamConsoleOutput, WrapsAfterTheFortiethColumnLikeTheScreen) {
    StreamFixture f("");
    f.console().Write(std::string(45, 'a'));
    f.console().Flush();
    // 45 characters make a full row of 40, then a line break, then 5 more. These last 5 are
    // written by Flush without a line end.
    EXPECT_EQ(f.Output(), std::string(40, 'a') + "\n" + std::string(5, 'a'));
}

TEST(StreamConsoleOutput, FullRowThenLineEndLeavesAnEmptyLine) {
    StreamFixture f("");
    f.console().Write(std::string(40, '='));
    f.console().WriteLineEnd();
    // A full row has already moved the cursor to the next line, so the line end adds a second
    // break, leaving an empty line as on the screen.
    EXPECT_EQ(f.Output(), std::string(40, '=') + "\n\n");
}

TEST(StreamConsoleOutput, CodePage437BecomesUtf8AndTheBellIsKept) {
    StreamFixture f("");
    f.console().Write("\xC9\xCD\xBB \x86\x84\x94\a");
    f.console().WriteLineEnd();
    // The bell comes out ahead of the row's text, because a row is written only when it ends.
    EXPECT_EQ(f.Output(), "\a╔═╗ åäö\n");
}

TEST(StreamConsoleOutput, ControlCodesShowAsScreenSymbolsAndNulAsABlank) {
    // A line echoed from a file must not send its ESC to the user's terminal,
    // and a NUL must not cut the row short.
    StreamFixture f("");
    // The length is given so that the NUL stays in the string; built from a plain char pointer,
    // the text would stop there.
    f.console().Write(std::string("A\x1b[2JB\0C\x01", 9));
    f.console().WriteLineEnd();
    EXPECT_EQ(f.Output(), "A←[2JB C☺\n");
}

TEST(StreamConsoleOutput, StatusRowIsNotWrittenAndWindowClearsAreIgnored) {
    StreamFixture f("");
    f.console().Write("title");
    f.console().WriteLineEnd();
    // Writes while the window is row 25 are not sent to standard output, and neither clear writes
    // anything, so only "title" and "work" appear.
    f.console().SetWindow(1, 25, 40, 25);
    f.console().ClearWindow();
    f.console().Write("status text");
    f.console().SetWindow(1, 4, 40, 24);
    f.console().ClearWindow();
    f.console().Write("work");
    f.console().WriteLineEnd();
    EXPECT_EQ(f.Output(), "title\nwork\n");
}

TEST(StreamConsoleOutput, PromptIsOutBeforeTheReadAndTheFinalAnswerFollows) {
    StreamFixture f("x\r");
    Console& c = f.console();
    c.Write("FILE: ");
    c.Write("con");
    // The cursor stands after "FILE: ". Only the text before it is out when the read begins; the
    // default after the cursor is not.
    c.MoveToColumn(7);
    EXPECT_EQ(c.ReadKey(), 'x');
    EXPECT_EQ(f.Output(), "FILE: ");
    // The editor redraws in place: blanks over the row, then prompt and text.
    c.MoveToColumn(1);
    c.Write(std::string(39, ' '));
    c.MoveToColumn(1);
    c.Write("FILE: xcon");
    EXPECT_EQ(c.ReadKey(), Key::Enter);
    // The redrawn row reaches the output once, when the answer ends, and not once for each redraw.
    c.WriteLineEnd();
    EXPECT_EQ(f.Output(), "FILE: xcon\n");
}

struct KeyCase {
    const char* name;
    std::string input;
    std::vector<int> keys;
};

class StreamConsoleKeys : public testing::TestWithParam<KeyCase> {};

TEST_P(StreamConsoleKeys, DecodesBytesToKeys) {
    StreamFixture f(GetParam().input);
    EXPECT_EQ(f.Keys(static_cast<int>(GetParam().keys.size())), GetParam().keys);
}

// CR, LF and CR LF each become 13. The escape sequences become a zero followed by a code. An ESC
// not followed by "[" stays 27, and DEL reads like backspace. Each two-byte UTF-8 letter becomes
// one value, while a broken sequence gives back its bytes as they are.
INSTANTIATE_TEST_SUITE_P(
    Table, StreamConsoleKeys,
    testing::Values(KeyCase{"line_ends", "a\r\nb\nc\rd", {'a', 13, 'b', 13, 'c', 13, 'd'}},
                    KeyCase{"two_crs", "\r\r", {13, 13}},
                    KeyCase{"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D", {0, 72, 0, 80, 0, 77, 0, 75}},
                    KeyCase{"home_end", "\x1b[H\x1b[F", {0, 71, 0, 79}},
                    KeyCase{
                        "tilde_keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {0, 82, 0, 83, 0, 73, 0, 81}},
                    KeyCase{"bare_escape", "\x1bx", {27, 'x'}},
                    KeyCase{"control_keys", "\x03\x09\x08\x7f", {3, 9, 8, 8}},
                    KeyCase{"utf8_letters", "\xc3\xa5\xc3\x84", {134, 142}},
                    KeyCase{"bad_utf8_kept_as_bytes", "\xc3x", {0xC3, 'x'}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST(StreamConsoleInput, KeyWaitingSeesTypedAheadKeys) {
    StreamFixture f("ab");
    EXPECT_TRUE(f.console().KeyWaiting());
    EXPECT_EQ(f.console().ReadKey(), 'a');
    // KeyWaiting does not take a key: "b" is still waiting after the read.
    EXPECT_TRUE(f.console().KeyWaiting());
}

TEST(StreamConsoleInput, ReadsAStandardLineAndEchoesItsEnd) {
    StreamFixture f("  \nrest");
    f.console().Write("Return to continue ");
    std::string line;
    // The line comes back without its newline and with its leading blanks. A line end is echoed
    // after the prompt, and "rest" stays unread.
    EXPECT_TRUE(f.console().ReadStandardLine(line));
    EXPECT_EQ(line, "  ");
    EXPECT_EQ(f.Output(), "Return to continue \n");
}

TEST(StreamConsoleInput, EndOfInputRunsTheActionAndEndsTheRun) {
    StreamFixture f("");
    int actions = 0;
    f.console().SetEndOfInputAction([&actions] { ++actions; });
    // On empty input ReadKey runs the end-of-input action once and then throws RunEnded.
    EXPECT_THROW(f.console().ReadKey(), RunEnded);
    EXPECT_EQ(actions, 1);
}

TEST(StreamConsoleOutputDeathTest, AFailedWriteIsARunTimeFailure) {
    // The block runs in a child process whose standard output is joined to stderr, where the
    // message is matched. Writes to /dev/full fail for lack of space. The matcher expects exit
    // code 0 with the disk write error report, not the 9 that std::exit(9) would give.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // where the report goes without a console
            InstallExitHandler();
            StreamConsole console(STDIN_FILENO, std::fopen("/dev/full", "w"));
            console.WriteLine("lost");
            console.Flush();
            std::exit(9);
        },
        testing::ExitedWithCode(0), "A runtime error number 101 has occurred\nDisk write error");
}

TEST(StreamConsoleInput, AnyBytesEditedUntilTheRunEnds) {
    // Bytes that lean towards escape sequences, UTF-8 leads and editing keys.
    const std::string likely =
        "\x1b\x1b[[[~~ABCDHF0123456789;\r\n\b\x7f\x03\t\xc3\xe2\x80\xa5"
        "ab";
    // Fixed seeds make each run's 4000 bytes the same every time. About half the bytes come from
    // the likely set and the rest are any byte value.
    for (const unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        std::mt19937 random(seed);
        std::string input;
        for (int i = 0; i < 4000; ++i) {
            input.push_back(random() % 2 ? likely[random() % likely.size()]
                                         : static_cast<char>(random() % 256));
        }
        StreamFixture f(input);
        ShortText recall;
        // The input's end, or a TAB that confirmed an abort, ends the run.
        EXPECT_THROW(
            for (;;) {
                // The last answer is offered as the recall for the next one, and a cancel gives an
                // empty text. The test passes only if the loop ends by RunEnded, not by another
                // exception.
                recall = ReadAnswer(f.console(), 0,
                                    {.prompt = "? ", .recall = recall, .defaultText = "x"})
                             .value_or(ShortText());
            },
            RunEnded)
            << seed;
    }
}

}  // namespace
}  // namespace pv
