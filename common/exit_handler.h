// The last-chance exit handler: every way out of either program passes here.
// A pending run-time failure gets its numbered report; the console is restored.
#pragma once

#include <cstdint>
#include <functional>

#include "common/short_text.h"

namespace pv {

class Console;

// Installs the handler (at-exit and the crash signals). First thing in main.
void InstallExitHandler();
// The console the report goes to and that is restored at the end. A console
// that goes away before the program ends must be taken back with nullptr.
void SetExitConsole(Console* console);

// Ends the program with the exit code; the handler runs.
[[noreturn]] void EndProgram(int exitCode = 0);

// Records a run-time failure at the caller's address and ends the program with
// exit code 0 after the handler's report.
[[noreturn]] void RunTimeFailure(uint16_t code);
// The same with a known code address (0: unknown, shown as $0000:$0001).
[[noreturn]] void RunTimeFailureAt(uint16_t code, uintptr_t address);

// 205 overflow, 207 invalid operation, 200 division by zero when the
// floating-point environment has raised one since the last clear; then clears it.
void CheckFloatingPoint();
void ClearFloatingPoint();

// The message of a failure code ("Error code not on the list" for the rest).
ShortText RunTimeMessage(int code);
// The lines of the report, as written on the console, for tests.
// Address: the program-relative address, split into two 16-bit halves.
void WriteFailureReport(Console& console, uint16_t code, uint32_t address);

}  // namespace pv
