// The exit handler: the failure report, its message table and every way out.
#include "common/exit_handler.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cfenv>
#include <csignal>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "tests/support/scripted_console.h"

namespace pv {
namespace {

// Shows on standard error what reaches the console, so a death test can match it.
class EchoConsole : public ScriptedConsole {
  public:
    // Each text is recorded by the scripted console and also copied to standard error, because
    // standard error is the only output EXPECT_EXIT matches in the child process.
    void Write(std::string_view text) override {
        ScriptedConsole::Write(text);
        std::fwrite(text.data(), 1, text.size(), stderr);
    }
    // The line end is recorded in the same way and echoed as a real newline, so the expected
    // patterns can be written line by line.
    void WriteLineEnd() override {
        ScriptedConsole::WriteLineEnd();
        std::fputc('\n', stderr);
    }
    // Flush and Restore write markers instead of recording anything. The order of "<flushed>" and
    // "<restored>" in the output shows which of the two the exit path called, and when.
    void Flush() override { std::fputs("<flushed>", stderr); }
    void Restore() override { std::fputs("<restored>\n", stderr); }
};

// A console that fails while the report is being written.
class FailingConsole : public EchoConsole {
  public:
    // Raises run-time failure 160 at the first line end of the report. The bell written before it
    // still reaches standard error, which is how the test sees how far the report got.
    void WriteLineEnd() override { RunTimeFailure(160); }
};

// The closing lines of every report, written as a regular expression. The points are escaped so
// they match only literal points, and the outer "\n" are the blank lines around the request.
const std::string Tail =
    "\n"
    "Please report this unexpected error\n"
    "with the data that caused the error\n"
    "by email to prof Ivo Marten ivo\\.marten@example\\.org\n"
    "\n";

// Builds the regular expression a whole report must match, anchored at its start by the bell. For
// example, Report("205", "Floating point overflow") expects the bell, a blank line, the code line,
// the message, the address line and Tail. The default address accepts any two halves of four
// uppercase hexadecimal digits.
std::string Report(const std::string& code, const std::string& message,
                   const std::string& address = "\\$[0-9A-F]{4}:\\$[0-9A-F]{4}") {
    return "^\a\nA runtime error number " + code + " has occurred\n" + message +
           "\nThe error address is " + address + "\n" + Tail;
}

// Deep enough to exhaust any stack; the volatile keeps every frame.
int Recurse(int depth) {
    // The volatile array gives each call a 512-byte frame the compiler cannot drop, and the write
    // at depth % 512 touches it.
    volatile char frame[512] = {};
    frame[depth % 512] = static_cast<char>(depth);
    // Adding frame[0] after the recursive call keeps it from being a tail call, so every level
    // keeps its frame on the stack.
    return depth < 1'000'000'000 ? Recurse(depth + 1) + frame[0] : 0;
}

// Points descriptor 1 at standard error. Without a console the report goes to standard output, and
// the death test sees only standard error.
void WithStandardOutputOnStandardError() {
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

// Checks every code in the message table. It then checks codes in the gaps (7, 107, 163), just
// before (0, 99, 199) and past the end (216, 65535), which must all give the fallback text.
TEST(RunTimeMessage, WholeTableAndTheRest) {
    const std::pair<int, const char*> cases[] = {
        {1, "Invalid DOS function code"},
        {2, "File not found"},
        {3, "Path not found"},
        {4, "Too many open files"},
        {5, "File access denied"},
        {6, "Invalid file handle"},
        {8, "Not enough memory"},
        {12, "Invalid file access code"},
        {15, "Invalid drive number"},
        {16, "Cannot remove current directory"},
        {17, "Cannot rename across drives"},
        {100, "Disk read error"},
        {101, "Disk write error"},
        {102, "File not assigned"},
        {103, "File not open"},
        {104, "File not open for input"},
        {105, "File not open for output"},
        {106, "Invalid numeric format"},
        {150, "Disk is write-protected"},
        {151, "Unknown unit"},
        {152, "Drive not ready"},
        {153, "Unknown command"},
        {154, "CRC error in data"},
        {155, "Bad drive request structure length"},
        {156, "Disk seek error"},
        {157, "Unknown media type"},
        {158, "Sector not found"},
        {159, "Printer out of paper"},
        {160, "Device write fault"},
        {161, "Device read fault"},
        {162, "Hardware failure"},
        {200, "Division by zero"},
        {201, "Range check error"},
        {202, "Stack overflow error"},
        {203, "Heap overflow error"},
        {204, "Invalid pointer operation"},
        {205, "Floating point overflow"},
        {206, "Floating point underflow"},
        {207, "Invalid floating point opertion"},
        {208, "Overlay manager not installed"},
        {209, "Overlay file read error"},
        {210, "Object not initialized"},
        {211, "Call to abstract method"},
        {212, "Stream registration error"},
        {213, "Collection index out of range"},
        {214, "Collection overflow error"},
        {215, "Arithmetic overflow"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(RunTimeMessage(code), text) << code;
    for (const int code : {0, 7, 9, 18, 99, 107, 149, 163, 199, 216, 65535}) {
        EXPECT_EQ(RunTimeMessage(code), "Error code not on the list") << code;
    }
}

// The 32-bit address splits into a high and a low 16-bit half, each shown as four uppercase
// hexadecimal digits: 0x0A1F03C2 gives "$0A1F:$03C2". The report has nine lines, with blank lines
// first, after the address and last.
TEST(FailureReportLines, CodeMessageAndAddressHalves) {
    const std::vector<ShortText> expected = {"",
                                             "A runtime error number 205 has occurred",
                                             "Floating point overflow",
                                             "The error address is $0A1F:$03C2",
                                             "",
                                             "Please report this unexpected error",
                                             "with the data that caused the error",
                                             "by email to prof Ivo Marten ivo.marten@example.org",
                                             ""};
    EXPECT_EQ(FailureReportLines(205, 0x0A1F03C2), expected);
}

using ExitHandlerDeathTest = ::testing::Test;

// With no console set, the report goes to standard output, and the process still exits with status
// 0. Code 99 is not in the table, so the report keeps the number and shows the fallback message.
TEST_F(ExitHandlerDeathTest, FailureReportOnStandardOutputWithoutAConsole) {
    EXPECT_EXIT(
        {
            InstallExitHandler();
            WithStandardOutputOnStandardError();
            RunTimeFailure(205);
        },
        ::testing::ExitedWithCode(0), Report("205", "Floating point overflow"));
    EXPECT_EXIT(
        {
            InstallExitHandler();
            WithStandardOutputOnStandardError();
            RunTimeFailure(99);
        },
        ::testing::ExitedWithCode(0), Report("99", "Error code not on the list"));
}

// An address of 0 is shown as $0000:$0001.
TEST_F(ExitHandlerDeathTest, UnknownAddressShowsOneNeverZero) {
    EXPECT_EXIT(
        {
            InstallExitHandler();
            WithStandardOutputOnStandardError();
            RunTimeFailureAt(2, 0);
        },
        ::testing::ExitedWithCode(0), Report("2", "File not found", "\\$0000:\\$0001"));
}

// With a console set, the report goes through its Write and WriteLineEnd, and Restore follows it.
// No "<flushed>" may appear between Tail and "<restored>", so this path restores without flushing.
TEST_F(ExitHandlerDeathTest, ReportGoesToTheConsoleWhichIsThenRestored) {
    EXPECT_EXIT(
        {
            InstallExitHandler();
            static EchoConsole console;
            SetExitConsole(&console);
            RunTimeFailure(101);
        },
        ::testing::ExitedWithCode(0),
        "^\a\nA runtime error number 101 has occurred\nDisk write error\n"
        "The error address is \\$[0-9A-F]{4}:\\$[0-9A-F]{4}\n" +
            Tail + "<restored>\n");
}

// A normal end with a console flushes and then restores, and writes no report. Without a console,
// EndProgram(3) leaves standard error empty and exits with the status it was given.
TEST_F(ExitHandlerDeathTest, NormalEndWritesNothingButRestores) {
    EXPECT_EXIT(
        {
            InstallExitHandler();
            static EchoConsole console;
            SetExitConsole(&console);
            EndProgram(0);
        },
        ::testing::ExitedWithCode(0), "^<flushed><restored>\n");
    EXPECT_EXIT(
        {
            InstallExitHandler();
            EndProgram(3);
        },
        ::testing::ExitedWithCode(3), "^$");
}

// The second failure, raised inside WriteLineEnd, produces no report of its own. The run still
// ends with status 0 after the bell and the restore.
TEST_F(ExitHandlerDeathTest, FailureWhileReportingIsNotReportedAgain) {
    EXPECT_EXIT(
        {
            InstallExitHandler();
            static FailingConsole console;
            SetExitConsole(&console);
            RunTimeFailure(204);
        },
        ::testing::ExitedWithCode(0), "^\a<restored>\n$");
}

// Each operation sets a floating-point exception flag, and CheckFloatingPoint turns it into a
// run-time failure. Overflow gives 205, 0/0 gives 207 and 1/0 gives 200.
TEST_F(ExitHandlerDeathTest, FloatingPointExceptionsAreRunTimeFailures) {
    struct Case {
        const char* code;
        const char* message;
        double (*operation)();
    };
    static const Case cases[] = {
        {"205", "Floating point overflow",
         [] {
             // volatile stops the compiler from folding the operation at compile time, so the flag
             // is raised while the test runs.
             volatile double big = 1e308;
             return big * 10;
         }},
        {"207", "Invalid floating point opertion",
         [] {
             volatile double zero = 0;
             return zero / zero;
         }},
        {"200", "Division by zero",
         [] {
             volatile double zero = 0;
             return 1 / zero;
         }},
    };
    // ClearFloatingPoint runs first so that only the flag from the operation is seen. exit(9) runs
    // only if CheckFloatingPoint returned, and status 9 fails the expected 0.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                InstallExitHandler();
                WithStandardOutputOnStandardError();
                ClearFloatingPoint();
                volatile double result = c.operation();
                (void)result;
                CheckFloatingPoint();
                std::exit(9);
            },
            ::testing::ExitedWithCode(0), Report(c.code, c.message))
            << c.code;
    }
}

// Exact ordinary arithmetic leaves CheckFloatingPoint quiet. After a real overflow,
// ClearFloatingPoint lets the check return, and fetestexcept shows the flag itself is gone, not
// merely ignored.
TEST(CheckFloatingPoint, QuietWhenNothingWasRaisedAndAfterAClear) {
    ClearFloatingPoint();
    volatile double x = 1.5;
    volatile double y = x * 2 + 1;
    (void)y;
    CheckFloatingPoint();  // returns
    volatile double big = 1e308;
    volatile double huge = big * 10;
    (void)huge;
    ClearFloatingPoint();
    CheckFloatingPoint();  // the overflow was cleared
    EXPECT_EQ(std::fetestexcept(FE_OVERFLOW), 0);
}

// Each crash reaches the handler through a signal or the new handler installed by
// InstallExitHandler and becomes a normal report. A bad write, stack exhaustion, SIGSEGV and
// SIGBUS give 204, SIGFPE gives 200, and memory exhaustion gives 203.
TEST_F(ExitHandlerDeathTest, CrashSignalsAndMemoryExhaustion) {
    struct Case {
        const char* code;
        const char* message;
        void (*crash)();
    };
    static const Case cases[] = {
        {"204", "Invalid pointer operation",
         [] {
             // A small fixed address that the write faults on; without volatile the compiler could
             // treat the store as undefined and remove it.
             volatile uintptr_t wild = 16;  // hidden from the optimiser
             *reinterpret_cast<volatile int*>(wild) = 1;
         }},
        {"204", "Invalid pointer operation", [] { Recurse(1); }},  // stack overflow
        {"204", "Invalid pointer operation", [] { std::raise(SIGSEGV); }},
        {"204", "Invalid pointer operation", [] { std::raise(SIGBUS); }},
        {"200", "Division by zero", [] { std::raise(SIGFPE); }},
        // What operator new calls when memory runs out.
        {"203", "Heap overflow error", [] { std::get_new_handler()(); }},
    };
    // exit(9) runs only if the crash did not end the process through the handler, and its status
    // fails the expected 0.
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                InstallExitHandler();
                WithStandardOutputOnStandardError();
                c.crash();
                std::exit(9);
            },
            ::testing::ExitedWithCode(0), Report(c.code, c.message))
            << c.code;
    }
}

// Termination signals write no report. They restore the console and then end the process by the
// same signal, so the parent sees the signal rather than an exit code.
TEST_F(ExitHandlerDeathTest, TerminationRestoresTheConsoleAndEndsBySignal) {
    for (const int signal : {SIGTERM, SIGHUP, SIGPIPE}) {
        EXPECT_EXIT(
            {
                InstallExitHandler();
                static EchoConsole console;
                SetExitConsole(&console);
                std::raise(signal);
                std::exit(9);
            },
            ::testing::KilledBySignal(signal), "^<restored>\n");
    }
}

}  // namespace
}  // namespace pv
