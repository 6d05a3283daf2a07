// ROWFORM: the MPS to equation-format converter.
#include <vector>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/short_text.h"
#include "console/stream_console.h"
#include "rowform/converter_driver.h"

int main(int argc, char** argv) {
    const pv::Real programStartTime = pv::ClockSeconds();
    pv::InstallExitHandler();
    pv::StreamConsole console(0, stdout);
    pv::SetExitConsole(&console);
    console.UseStandardStreams();
    // Standard output has no screen rows to wrap: lines stand as written.
    console.SetWindow(1, 1, 4096, 24);
    std::vector<pv::ShortText> parameters;
    // Parameters come as UTF-8; names are held in code page 437 like every text.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        parameters.push_back(
            pv::Short(pv::IsNonAsciiUtf8(argument) ? pv::Utf8ToCp437(argument) : argument));
    }
    try {
        pv::RunConverter(console, parameters, programStartTime);
    } catch (const pv::RunEnded& ended) {
        pv::EndProgram(ended.exitCode);
    }
    // Ends through the exit handler while the console it restores still exists.
    pv::EndProgram(0);
}
