// The Linux command lines' shared pieces.
#include "common/long_options.h"

#include <getopt.h>

#include <cstdio>

namespace pv {

bool IsLinuxArgument(std::string_view argument, bool operands) {
    if (argument.starts_with("--") || argument == "-" || argument.starts_with("-o")) return true;
    return operands && !argument.empty() && argument[0] != '/' && argument[0] != '-' &&
           argument != "?";
}

bool AnyLinuxArgument(std::span<char* const> arguments, bool operands) {
    for (const char* argument : arguments) {
        if (IsLinuxArgument(argument, operands)) return true;
    }
    return false;
}

std::string RefusedOption(int argc, char** argv) {
    const int at = optind - 1;
    return at > 0 && at < argc ? std::string(argv[at]) : std::string();
}

void WriteUsageError(std::string_view program, std::string_view reason) {
    std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help' for more information.\n",
                 static_cast<int>(program.size()), program.data(), static_cast<int>(reason.size()),
                 reason.data(), static_cast<int>(program.size()), program.data());
}

int StandardOutputStatus() {
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 4;
}

}  // namespace pv
