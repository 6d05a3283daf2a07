// Runs end-to-end cases: each case directory holds the command line, the bytes
// of standard input and the expected transcript and files; the program runs in
// a fresh working directory with a time limit.
//
//   e2e_runner PROGRAM CASES_DIR [CASE ...]
//
// A case directory may hold: args (one argument per line), stdin, expect.txt,
// exit (expected exit code, default 0), stderr.txt, files/ (copied into the
// working directory first) and expect/ (files expected there afterwards).
// In expected text "{...}" matches any run of characters within a line and
// "{TMP}" stands for the working directory.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr auto TimeLimit = std::chrono::seconds(30);

// Reads in binary mode, so CR bytes and NUL bytes reach the comparison unchanged; a file that
// cannot be opened yields an empty string.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Cuts at each '\n' and always keeps the piece after the last one. For example, "a\nb\n" gives
// "a", "b", "", and "" gives one empty line. A missing final newline therefore shows up as a
// difference in line count.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains `from` is not
    // rewritten again.
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Literal pieces between "{...}" marks must appear in order, anchored at both ends.
bool LineMatches(const std::string& expected, const std::string& actual) {
    static const std::string Wild = "{...}";
    // Without a wildcard, the line must equal the actual line exactly.
    if (expected.find(Wild) == std::string::npos) return expected == actual;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = expected.find(Wild, start)) != std::string::npos;
         start = at + Wild.size()) {
        pieces.push_back(expected.substr(start, at - start));
    }
    pieces.push_back(expected.substr(start));
    const std::string& first = pieces.front();
    const std::string& last = pieces.back();
    // The first and last pieces are pinned to the two ends. Middle pieces are then searched left
    // to right, each after the previous one and before the last piece. For example,
    // "a{...}b{...}c" against "axbyc" gives pieces a, b, c, with position 1 and limit 4; b is
    // found at 2, and 2+1 <= 4, so the line matches.
    if (actual.compare(0, first.size(), first) != 0) return false;
    // This keeps the first and last pieces from overlapping. Otherwise "ab{...}bc" would match
    // "abc".
    if (actual.size() < first.size() + last.size()) return false;
    if (actual.compare(actual.size() - last.size(), last.size(), last) != 0) return false;
    std::size_t position = first.size();
    const std::size_t limit = actual.size() - last.size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        const std::size_t found = actual.find(pieces[i], position);
        if (found == std::string::npos || found + pieces[i].size() > limit) return false;
        position = found + pieces[i].size();
    }
    return true;
}

// Control characters are spelled out so that a failure report shows bytes that would be invisible
// in the terminal. Tab prints as "<9>"; bytes 127 and above pass through unchanged.
std::string Visible(const std::string& line) {
    std::string shown;
    for (unsigned char c : line) {
        if (c == '\a') {
            shown += "<BEL>";
        } else if (c == '\r') {
            shown += "<CR>";
        } else if (c < 32) {
            shown += "<" + std::to_string(c) + ">";
        } else {
            shown.push_back(static_cast<char>(c));
        }
    }
    return shown;
}

// Empty when the texts match, else a description of the first difference.
std::string Compare(const std::string& what, const std::string& expectedText,
                    const std::string& actualText) {
    const auto expected = SplitLines(expectedText);
    const auto actual = SplitLines(actualText);
    // Only the first differing line is reported. Line numbers count from 1.
    const std::size_t common = std::min(expected.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (!LineMatches(expected[i], actual[i])) {
            std::ostringstream out;
            out << what << " line " << i + 1 << " differs\n  expected: " << Visible(expected[i])
                << "\n  actual:   " << Visible(actual[i]) << "\n";
            return out.str();
        }
    }
    // Every shared line matched, so the first surplus line, from whichever side has more, is shown
    // at index `common`.
    if (expected.size() != actual.size()) {
        std::ostringstream out;
        out << what << " has " << actual.size() << " lines, expected " << expected.size() << "\n";
        const auto& longer = expected.size() > actual.size() ? expected : actual;
        out << "  first extra " << (expected.size() > actual.size() ? "expected" : "actual")
            << " line: " << Visible(longer[common]) << "\n";
        return out.str();
    }
    return {};
}

struct Outcome {
    bool timedOut = false;
    // This stays -1 when the child was killed by a signal or by the time limit.
    int exitCode = -1;
    std::string signal;
};

Outcome Run(const std::string& program, const std::vector<std::string>& args,
            const fs::path& workDir, const fs::path& stdinPath, const fs::path& stdoutPath,
            const fs::path& stderrPath) {
    // The child sets up its directory and streams before execv. Status 126 means that setup
    // failed, and 127 means execv returned. execv does no PATH search, which is why main makes the
    // program path absolute.
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(126);
        // With no stdin file, the program reads from /dev/null and sees end of input at once,
        // rather than sharing the runner's input.
        const int in = open(stdinPath.empty() ? "/dev/null" : stdinPath.c_str(), O_RDONLY);
        const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // This fixes TERM so that a program that adapts its output to the terminal writes the same
        // transcript on every machine.
        setenv("TERM", "dumb", 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    const auto deadline = std::chrono::steady_clock::now() + TimeLimit;
    for (;;) {
        int status = 0;
        // Polls without blocking every 5 ms so the deadline can be checked between polls.
        const pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) {
            if (WIFEXITED(status)) outcome.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) outcome.signal = std::to_string(WTERMSIG(status));
            return outcome;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // The blocking wait reaps the killed child so it does not linger as a zombie.
            waitpid(child, &status, 0);
            outcome.timedOut = true;
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::string RunCase(const std::string& program, const fs::path& caseDir) {
    // mkdtemp rewrites the X's in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/e2e_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) return "cannot make a working directory\n";
    const fs::path root = made;
    // The program runs in a subdirectory, while its transcripts go to the root. This keeps
    // stdout.txt and stderr.txt out of the files the program sees and out of the expect/
    // comparison.
    const fs::path work = root / "work";
    fs::create_directory(work);
    if (fs::exists(caseDir / "files")) {
        // Links stay links: a case may be about where one leads.
        fs::copy(caseDir / "files", work,
                 fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    }
    const std::string tmp = work.string();

    std::vector<std::string> args;
    if (fs::exists(caseDir / "args")) {
        for (auto& line : SplitLines(ReadFile(caseDir / "args"))) {
            // Strips a CR so that args files with CRLF line ends give the same arguments. Blank
            // lines are skipped, so an argument cannot be empty.
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) args.push_back(ReplaceAll(line, "{TMP}", tmp));
        }
    }
    // An empty path tells Run to use /dev/null.
    const fs::path stdinPath = fs::exists(caseDir / "stdin") ? caseDir / "stdin" : fs::path();
    const Outcome outcome =
        Run(program, args, work, stdinPath, root / "stdout.txt", root / "stderr.txt");

    std::string failures;
    if (outcome.timedOut) failures += "timed out\n";
    if (!outcome.signal.empty()) failures += "ended by signal " + outcome.signal + "\n";
    int expectedExit = 0;
    // atoi ignores a trailing newline. A file without a leading number reads as 0.
    if (fs::exists(caseDir / "exit")) expectedExit = std::atoi(ReadFile(caseDir / "exit").c_str());
    // An exit code is compared only for a normal exit; a timeout or signal has already been
    // reported.
    if (!outcome.timedOut && outcome.signal.empty() && outcome.exitCode != expectedExit) {
        failures += "exit code " + std::to_string(outcome.exitCode) + ", expected " +
                    std::to_string(expectedExit) + "\n";
    }
    // Expected texts get the same {TMP} substitution as the arguments, so paths that the program
    // prints can be matched.
    auto expectedText = [&](const fs::path& path) {
        return ReplaceAll(ReadFile(path), "{TMP}", tmp);
    };
    if (fs::exists(caseDir / "expect.txt")) {
        failures +=
            Compare("stdout", expectedText(caseDir / "expect.txt"), ReadFile(root / "stdout.txt"));
    }
    if (fs::exists(caseDir / "stderr.txt")) {
        failures +=
            Compare("stderr", expectedText(caseDir / "stderr.txt"), ReadFile(root / "stderr.txt"));
    }
    if (fs::exists(caseDir / "expect")) {
        // Only regular files under expect/ are checked. Extra files the program leaves in the
        // working directory do not fail the case.
        for (const auto& entry : fs::recursive_directory_iterator(caseDir / "expect")) {
            if (!entry.is_regular_file()) continue;
            const fs::path relative = fs::relative(entry.path(), caseDir / "expect");
            if (!fs::exists(work / relative)) {
                failures += "missing output file " + relative.string() + "\n";
                continue;
            }
            failures +=
                Compare(relative.string(), expectedText(entry.path()), ReadFile(work / relative));
        }
    }
    // A failing case keeps its whole temporary tree, including the transcripts, for inspection.
    if (failures.empty()) {
        fs::remove_all(root);
    } else {
        failures += "  (working directory kept: " + root.string() + ")\n";
    }
    return failures;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: e2e_runner PROGRAM CASES_DIR [CASE ...]\n";
        return 2;
    }
    // The path is made absolute because the child changes directory before execv.
    const std::string program = fs::absolute(argv[1]).string();
    const fs::path casesDir = fs::absolute(argv[2]);
    std::vector<fs::path> cases;
    // Cases named on the command line are taken as given, without a check that their directories
    // exist.
    if (argc > 3) {
        for (int i = 3; i < argc; ++i)
            cases.push_back(casesDir / argv[i]);
    } else if (fs::exists(casesDir)) {
        for (const auto& entry : fs::directory_iterator(casesDir)) {
            if (entry.is_directory()) cases.push_back(entry.path());
        }
    }
    // Sorting fixes the run order, since directory_iterator yields entries in no set order.
    std::sort(cases.begin(), cases.end());
    int failed = 0;
    for (const auto& caseDir : cases) {
        const std::string failures = RunCase(program, caseDir);
        if (failures.empty()) {
            std::cout << "ok      " << caseDir.filename().string() << "\n";
        } else {
            ++failed;
            std::cout << "FAILED  " << caseDir.filename().string() << "\n" << failures;
        }
    }
    std::cout << cases.size() - failed << " of " << cases.size() << " cases passed\n";
    // The exit status is 0 when all cases pass, including when there are none, and 1 when any case
    // fails; a usage error returns 2.
    return failed == 0 ? 0 : 1;
}
