// The Linux command lines' shared pieces.
#include "common/long_options.h"

#include <getopt.h>
#include <sys/stat.h>

#include <cstdio>

#include "common/exit_handler.h"

namespace pv {

bool IsLinuxArgument(std::string_view argument, bool operands) {
    // Any long option, a lone "-" and anything that begins with -o (both "-o" and "-ofile")
    // counts, whatever `operands` says.
    if (argument.starts_with("--") || argument == "-" || argument.starts_with("-o")) return true;
    // Only with `operands`: a non-empty word that starts with neither '/' nor '-' and is not "?";
    // an empty argument never counts.
    return operands && !argument.empty() && argument[0] != '/' && argument[0] != '-' &&
           argument != "?";
}

bool AnyLinuxArgument(std::span<char* const> arguments, bool operands) {
    // Stops at the first argument that counts; an empty span gives false.
    for (const char* argument : arguments) {
        if (IsLinuxArgument(argument, operands)) return true;
    }
    return false;
}

namespace {

// The option getopt_long has just refused, as the user typed it.
std::string RefusedOption(int argc, char** argv) {
    // The word just before optind is taken as the refused one; index 0 (the program itself) or an
    // index past the end gives an empty name.
    const int at = optind - 1;
    return at > 0 && at < argc ? std::string(argv[at]) : std::string();
}

ScannedLine Refused(std::string reason) {
    return {LineAction::UsageError, std::move(reason), {}};
}

}  // namespace

ScannedLine ScanOptions(int argc, char** argv, const option* table, std::string_view fileKind,
                        std::string_view extraHint, const OptionTaker& take) {
    const std::string kind(fileKind);
    optind = 0;  // a fresh scan, also when called again
    opterr = 0;  // the messages name the program as it is known, not argv[0]
    // The leading ':' makes a missing value come back as ':' instead of '?', so the two refusals
    // get their own messages; -o is the only short option, and it takes a value.
    for (int code; (code = getopt_long(argc, argv, ":o:", table, nullptr)) != -1;) {
        if (code == HelpOption) return {LineAction::Help, {}, {}};
        if (code == VersionOption) return {LineAction::Version, {}, {}};
        if (code == ':') {
            return Refused("option '" + RefusedOption(argc, argv) + "' requires an argument");
        }
        if (code == '?') return Refused("unrecognized option '" + RefusedOption(argc, argv) + "'");
        // Every other code goes to the program's taker, and the first non-empty reason ends the
        // scan.
        if (std::string reason = take(code, optarg); !reason.empty()) return Refused(reason);
    }
    // getopt_long moves operands behind the options, so after the scan optind is the first
    // operand: for "prog a -o x b" it points at "a", and "b" is named as the second.
    if (optind >= argc) return Refused("no " + kind + " file given");
    if (optind + 1 < argc) {
        return Refused("one " + kind + " file at a time, not '" + argv[optind + 1] + "' too" +
                       std::string(extraHint));
    }
    // An operand that was given but is empty ("") is refused here.
    if (argv[optind][0] == '\0') return Refused("the " + kind + " file name is empty");
    return {LineAction::Run, {}, argv[optind]};
}

void WriteUsageError(std::string_view program, std::string_view reason) {
    // %.*s with explicit lengths, since a string_view need not end in NUL; the program name
    // appears twice.
    std::fprintf(stderr, "%.*s: %.*s\nTry '%.*s --help' for more information.\n",
                 static_cast<int>(program.size()), program.data(), static_cast<int>(reason.size()),
                 reason.data(), static_cast<int>(program.size()), program.data());
}

namespace {

class StandardErrorReport : public ExitConsole {
  public:
    // Each code page 437 line goes out as UTF-8 on a line of its own.
    void WriteFailureReport(std::span<const ShortText> lines) override {
        for (const ShortText& line : lines)
            std::fprintf(stderr, "%s\n", Cp437ToUtf8(line).c_str());
    }
    void Flush() override { std::fflush(stderr); }
    // There is nothing on standard error to put back.
    void Restore() override {}
};

}  // namespace

void InstallLinuxExitHandler() {
    // Lives to the end: the handler runs after main has returned.
    static StandardErrorReport report;
    InstallExitHandler();
    SetRunTimeFailureExitCode(4);
    SetExitConsole(&report);
}

bool SameExistingFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    // Both stat calls must succeed, so a missing path gives false even when both names are equal.
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int StandardOutputStatus() {
    // fflush reports a buffered write that fails now (full disk, closed pipe), and ferror one that
    // failed earlier; either gives 4, and a failed fflush skips ferror.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 4;
}

}  // namespace pv
