// The last-chance exit handler: the numbered failure report and the console
// restored on every way out, crash signals and memory exhaustion included.
#include "common/exit_handler.h"

#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>

#include <array>
#include <cfenv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "common/numbers.h"

// The ELF header of the program itself, where the linker put it.
extern "C" [[gnu::weak]] const char __ehdr_start[];

namespace pv {
namespace {

struct ExitState {
    uint16_t code = 0;
    uint32_t address = 0;  // non-zero while a failure is pending
    ExitConsole* console = nullptr;
    bool installed = false;
    int failureExitCode = 0;  // the designed programs end with 0 after the report too
    volatile sig_atomic_t handling = 0;
};

// The one piece of process-wide state besides the clock: the handler runs
// after main has gone and from signal handlers, where nothing can be passed.
ExitState& State() {
    static ExitState state;
    return state;
}

struct Message {
    int code;
    const char* text;
};

constexpr auto Messages = std::to_array<Message>({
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
    {207, "Invalid floating point opertion"},  // misspelt in the design: keep it
    {208, "Overlay manager not installed"},
    {209, "Overlay file read error"},
    {210, "Object not initialized"},
    {211, "Call to abstract method"},
    {212, "Stream registration error"},
    {213, "Collection index out of range"},
    {214, "Collection overflow error"},
    {215, "Arithmetic overflow"},
});

// Offset of a code address inside the program (or library) that holds it. A
// program linked statically has no loader to ask: its code lies after its own
// ELF header, which the linker names.
uint32_t RelativeAddress(uintptr_t address) {
    uintptr_t relative = address;
    Dl_info info{};
    if (address != 0 && dladdr(reinterpret_cast<void*>(address), &info) != 0 &&
        info.dli_fbase != nullptr) {
        relative = address - reinterpret_cast<uintptr_t>(info.dli_fbase);
    } else if (const auto start = reinterpret_cast<uintptr_t>(__ehdr_start);
               address != 0 && start != 0 && address > start) {
        relative = address - start;
    }
    const auto shown = static_cast<uint32_t>(relative);
    return shown == 0 ? 1 : shown;  // a zero address would read as "no failure"
}

// Taken out first, so that a failure inside Restore cannot come back to it.
void RestoreConsole() {
    ExitState& state = State();
    ExitConsole* console = state.console;
    state.console = nullptr;
    if (console != nullptr) console->Restore();
}

// Runs once, before std::exit where the program ends itself: statics made
// after the handler was installed (a console among them) are still alive then.
void OnExit() {
    ExitState& state = State();
    if (state.handling) return;
    state.handling = 1;
    if (state.address != 0) {
        if (state.console != nullptr) {
            state.console->WriteFailureReport(FailureReportLines(state.code, state.address));
        } else {
            std::fputc('\a', stdout);
            for (const ShortText& line : FailureReportLines(state.code, state.address)) {
                std::fputs((Cp437ToUtf8(line) + "\n").c_str(), stdout);
            }
        }
        state.code = 0;
        state.address = 0;
    }
    RestoreConsole();
    std::fflush(stdout);
}

uintptr_t FaultingAddress(void* context) {
    const auto* uc = static_cast<const ucontext_t*>(context);
    if (uc == nullptr) return 0;
#if defined(__x86_64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    return static_cast<uintptr_t>(uc->uc_mcontext.pc);
#else
    return 0;
#endif
}

void OnCrash(int signal, siginfo_t*, void* context) {
    // A second fault while reporting ends the process the ordinary way.
    std::signal(SIGSEGV, SIG_DFL);
    std::signal(SIGBUS, SIG_DFL);
    std::signal(SIGFPE, SIG_DFL);
    RunTimeFailureAt(signal == SIGFPE ? 200 : 204, FaultingAddress(context));
}

void OnTermination(int signal) {
    OnExit();
    // Ended from outside: the parent still learns which signal it was.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void OnMemoryExhausted() {
    std::set_new_handler(nullptr);  // the report's own allocations may not loop here
    RunTimeFailureAt(203, 0);
}

void InstallSignal(int signal, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction action {};
    action.sa_sigaction = handler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}

// Room to report a stack overflow, which leaves no stack of its own.
std::array<char, 256 * 1024>& AlternateStack() {
    static std::array<char, 256 * 1024> stack;
    return stack;
}

}  // namespace

void InstallExitHandler() {
    ExitState& state = State();
    if (state.installed) return;
    state.installed = true;
    std::atexit(OnExit);

    stack_t alternate{};
    alternate.ss_sp = AlternateStack().data();
    alternate.ss_size = AlternateStack().size();
    sigaltstack(&alternate, nullptr);
    InstallSignal(SIGSEGV, OnCrash);
    InstallSignal(SIGBUS, OnCrash);
    InstallSignal(SIGFPE, OnCrash);
    // Ended from outside (kill, a hang-up, a reader of standard output that
    // went away, a limit): the terminal is given back before the signal ends
    // the program. Installed before the terminal console opens, so that its
    // library keeps its own handlers off these. A signal the caller ignores
    // (nohup) stays ignored.
    for (const int signal :
         {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ}) {
        if (std::signal(signal, OnTermination) == SIG_IGN) std::signal(signal, SIG_IGN);
    }
    std::set_new_handler(OnMemoryExhausted);
}

void SetExitConsole(ExitConsole* console) {
    State().console = console;
}

void EndProgram(int exitCode) {
    ExitState& state = State();
    if (state.handling) {
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    if (state.console != nullptr) state.console->Flush();
    OnExit();
    std::exit(exitCode);
}

[[gnu::noinline]] void RunTimeFailure(uint16_t code) {
    RunTimeFailureAt(code, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}

void RunTimeFailureAt(uint16_t code, uintptr_t address) {
    ExitState& state = State();
    if (state.handling) {
        // A failure while the report is written is not reported again.
        RestoreConsole();
        std::fflush(nullptr);
        std::_Exit(state.failureExitCode);
    }
    state.code = code;
    state.address = RelativeAddress(address);
    OnExit();
    std::exit(state.failureExitCode);
}

void SetRunTimeFailureExitCode(int exitCode) {
    State().failureExitCode = exitCode;
}

uint16_t TakeFloatingPointFault() {
    const int raised = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    if (raised == 0) return 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    return (raised & FE_OVERFLOW) ? 205 : (raised & FE_INVALID) ? 207 : 200;
}

[[gnu::noinline]] void CheckFloatingPoint() {
    const uint16_t code = TakeFloatingPointFault();
    if (code == 0) return;
    RunTimeFailureAt(code, reinterpret_cast<uintptr_t>(__builtin_return_address(0)));
}

void ClearFloatingPoint() {
    std::feclearexcept(FE_ALL_EXCEPT);
}

ShortText RunTimeMessage(int code) {
    for (const Message& m : Messages) {
        if (m.code == code) return m.text;
    }
    return "Error code not on the list";
}

std::vector<ShortText> FailureReportLines(uint16_t code, uint32_t address) {
    return {"",
            "A runtime error number " + IntText(code) + " has occurred",
            RunTimeMessage(code),
            "The error address is $" + HexWord(static_cast<uint16_t>(address >> 16)) + ":$" +
                HexWord(static_cast<uint16_t>(address & 0xFFFF)),
            "",
            "Please report this unexpected error",
            "with the data that caused the error",
            "by email to prof " + AuthorName() + " " + AuthorEmail(),
            ""};
}

}  // namespace pv
