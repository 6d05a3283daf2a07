// ROWFORM: the MPS to equation-format converter.
#include <unistd.h>

#include <vector>

#include "common/clock.h"
#include "common/exit_handler.h"
#include "common/long_options.h"
#include "common/short_text.h"
#include "console/stream_console.h"
#include "rowform/conversion_run.h"
#include "rowform/converter_driver.h"

int main(int argc, char** argv) {
    if (pv::SelectsLinuxConversion({argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0)})) {
        pv::InstallLinuxExitHandler();
        return pv::RunLinuxConversion(argc, argv);
    }
    const pv::Real programStartTime = pv::ClockSeconds();
    pv::InstallExitHandler();
    std::vector<pv::ShortText> parameters;
    // Parameters come as UTF-8; names are held in code page 437 like every text.
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        parameters.push_back(
            pv::Short(pv::IsNonAsciiUtf8(argument) ? pv::Utf8ToCp437(argument) : argument));
    }
    // Equation text on a standard output that is no terminal is meant for a
    // file: the program's own lines then go to standard error.
    const bool textApart = pv::TextGoesToConsole(parameters) && isatty(STDOUT_FILENO) == 0;
    pv::StreamConsole console(0, textApart ? stderr : stdout);
    pv::StreamConsole text(0, stdout, false);
    pv::SetExitConsole(&console);
    console.UseStandardStreams();
    // Standard output has no screen rows to wrap: lines stand as written.
    console.SetWindow(1, 1, 4096, 24);
    text.SetWindow(1, 1, 4096, 24);
    try {
        pv::RunConverter(console, textApart ? text : console, parameters, programStartTime);
    } catch (const pv::RunEnded& ended) {
        pv::EndProgram(ended.exitCode);
    }
    // Ends through the exit handler while the consoles it restores still exist.
    pv::EndProgram(0);
}
