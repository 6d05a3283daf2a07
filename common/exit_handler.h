// The last-chance exit handler: every way out of either program passes here.
// A pending run-time failure gets its numbered report; the console is restored.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/short_text.h"

namespace pv {

// What the handler needs of the console it reports to and restores; the
// console layer's Console is one. Called after main has gone and from signal
// handlers, so it must not wait for anything.
class ExitConsole {
  public:
    // The bell, then each line with its line end.
    virtual void WriteFailureReport(std::span<const ShortText> lines) = 0;
    // Everything written so far reaches the user.
    virtual void Flush() = 0;
    // Puts the terminal back the way it was found; not used afterwards.
    virtual void Restore() = 0;

  protected:
    ~ExitConsole() = default;
};

// Installs the handler (at-exit and the crash signals). First thing in main.
void InstallExitHandler();
// The console the report goes to and that is restored at the end. A console
// that goes away before the program ends must be taken back with nullptr.
void SetExitConsole(ExitConsole* console);

// Thrown where the user ends the run deep inside a dialogue (a confirmed
// abort, the end of piped-in input, a prompt that does not fit), after the
// closing lines are written; the driver catches it and ends the program.
struct RunEnded {
    int exitCode = 0;
};

// Ends the program with the exit code; the handler runs.
[[noreturn]] void EndProgram(int exitCode = 0);

// Records a run-time failure at the caller's address and ends the program with
// exit code 0 after the handler's report.
[[noreturn]] void RunTimeFailure(uint16_t code);
// The same with a known code address (0: unknown, shown as $0000:$0001).
[[noreturn]] void RunTimeFailureAt(uint16_t code, uintptr_t address);
// The exit code after a run-time failure's report: 0 unless a run whose exit
// status tells its ending (the Linux command lines) sets another.
void SetRunTimeFailureExitCode(int exitCode);

// 205 overflow, 207 invalid operation, 200 division by zero when the
// floating-point environment has raised one since the last clear; then clears it.
void CheckFloatingPoint();
void ClearFloatingPoint();
// The same code handed back instead (0 when nothing was raised); clears it.
uint16_t TakeFloatingPointFault();

// The message of a failure code ("Error code not on the list" for the rest).
ShortText RunTimeMessage(int code);
// The lines of the report after its bell. Address: the program-relative
// address, shown as two 16-bit halves.
std::vector<ShortText> FailureReportLines(uint16_t code, uint32_t address);

}  // namespace pv
